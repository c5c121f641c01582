#pragma once

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QString>

#include <memory>

class PlainHttpProbe;
class QNetworkAccessManager;

class QSslConfiguration;
class QUrl;

// One row of the link checker: a link value of the document, the verdict
// text and its picture.
struct LinkRow {
    enum Picture { Found = 0,
                   Missing = 1,
                   None = 2 };
    QString link;
    QString result;
    int picture = None;
};

namespace LinkTexts {
inline const char* const NotChecked = "nie zweryfikowano";
inline const char* const Exists = "plik istnieje";
inline const char* const Internet = "zasób internetowy !";
inline const char* const NoFileLocal = "nie ma takiego pliku !";
inline const char* const Checking = "weryfikowanie ...";
inline const char* const LocalNotChecked = "plik lokalny - nie sprawdzam";
inline const char* const NoFileRemote = "nie ma takiego pliku";
} // namespace LinkTexts

// Every HREF, SRC and BACKGROUND value of any tag, in document order,
// duplicates kept, each "nie zweryfikowano" with no picture. The page as
// UTF-8, as the editor holds it.
QList<LinkRow> listLinks(QByteArrayView utf8);

// The local verdict of one value, resolved against the page's folder (no
// change of the process's folder). A "\" counts as "/".
void checkLocal(LinkRow& row, const QString& folder);

// Checks rows with "//" over HTTP (plain http on this thread's event loop,
// https through the network manager with the certificate checked) without
// blocking: a request that takes longer than the time-out, a refused or
// closed connection, an error status or a scheme other than http(s) is
// missing. Up to five redirects are followed. Once the status is known the
// rest of the body is dropped. Rows are started in their order, the next
// one while a request waits on the network; each verdict goes to its own
// row.
class RemoteLinkCheck : public QObject {
    Q_OBJECT
public:
    // Requests under way at once at most. One at a time is fastest against
    // the small servers that answer one request at a time anyway; more would
    // only help where each request waits long on the network.
    static constexpr int Overlap = 1;
    static constexpr int MaxRedirects = 5;

    explicit RemoteLinkCheck(QObject* parent = nullptr);
    ~RemoteLinkCheck() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // Tests trust their own certificate authority here.
    void setSslConfiguration(const QSslConfiguration& config);

    // Starts a run over the rows; false (nothing done) while one runs.
    bool start(QList<LinkRow>* rows);
    bool running() const { return m_rows != nullptr; }
    // A request under way (the window refuses to close then).
    bool busy() const { return underWay() > 0; }
    // No further row starts; the run ends when the requests under way have.
    void stop() { m_stopRequested = true; }

signals:
    void rowChanged(int row);
    void finished();

private:
    // Starts the next rows while fewer than Overlap requests are under way,
    // and ends the run when none is and no row is left to start.
    void startRows();
    // http on this thread, https through the network manager; the deadline
    // holds for the row's whole chain of redirects.
    void ask(int index, const QUrl& url, int redirects, QDeadlineTimer deadline);
    qsizetype underWay() const { return m_replies.size() + m_probes.size(); }
    void end(QNetworkReply* reply, int index, bool found);
    void settle(int index, bool found);

    QNetworkAccessManager* m_network;
    QList<LinkRow>* m_rows = nullptr;
    int m_next = 0;
    int m_timeoutMs = 15000;
    bool m_stopRequested = false;
    QList<QNetworkReply*> m_replies;
    QList<PlainHttpProbe*> m_probes;
    std::unique_ptr<QSslConfiguration> m_ssl;
};
