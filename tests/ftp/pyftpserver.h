#pragma once

#include "tests/support/kit.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A real FTP server for one test: pyftpdlib on 127.0.0.1 with a free port, a
// random user and password and a folder of its own; stopped when this dies
// (and by its own deadline should the test crash).
class PyFtpServer {
public:
    // A throttled server moves at most this many bytes a second (0: no limit).
    explicit PyFtpServer(int throttleBytesPerSecond = 0);
    ~PyFtpServer();

    // Before start(): every LIST sends lines until the client stops it.
    void sendEndlessListings() { m_endlessListings = true; }
    // Before start(): a bare LIST leaves out names that begin with a dot, as
    // many UNIX servers do; "LIST -a" shows them, with "." and "..".
    void hideDotFiles() { m_hideDotFiles = true; }
    // Before start(): LIST with an option is refused (501); implies hideDotFiles().
    void refuseListOptions() { m_refuseListOptions = m_hideDotFiles = true; }

    // The interpreter that can import pyftpdlib, empty when there is none.
    static QString python();

    bool start();
    int port() const { return m_port; }
    const QString& user() const { return m_user; }
    const QString& password() const { return m_password; }
    // The folder the user sees as "/".
    QString root() const { return m_root.path(); }
    QString output() { return m_process ? m_process->output() : QString(); }

private:
    int m_throttle = 0;
    bool m_endlessListings = false;
    bool m_hideDotFiles = false;
    bool m_refuseListOptions = false;
    QTemporaryDir m_root;
    QString m_user;
    QString m_password;
    int m_port = 0;
    std::unique_ptr<Kit::PeerProcess> m_process;
};

// Starts a server or skips (fails under CI) the test.
#define START_FTP_SERVER(server)                                                        \
    do {                                                                                \
        SUITE_REQUIRE_PEER(!PyFtpServer::python().isEmpty(), "python3 with pyftpdlib"); \
        ASSERT_TRUE((server).start()) << "the FTP server did not start: "               \
                                      << (server).output().toStdString();               \
    } while (0)
