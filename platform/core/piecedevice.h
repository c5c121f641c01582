#pragma once

#include "platform/core/textfile.h"

#include <QIODevice>

// A device that hands what is written to it to the writer's PieceWriter, so
// code that writes into a QIODevice (a download) writes through the one
// writer. Opened for writing when made; a piece the writer refused fails
// the write.
class PieceDevice : public QIODevice {
public:
    explicit PieceDevice(const TextFile::PieceWriter& write);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    const TextFile::PieceWriter& m_write;
};
