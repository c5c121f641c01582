/*
 * Forwards each write, unbuffered, to a PieceWriter held by reference, which must outlive the
 * device; a refusal returns -1.
 */
#include "platform/core/piecedevice.h"

PieceDevice::PieceDevice(const TextFile::PieceWriter& write)
    : m_write(write)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 PieceDevice::writeData(const char* data, qint64 size)
{
    if (!m_write(QByteArrayView(data, size))) {
        setErrorString(QStringLiteral("błąd zapisu"));
        return -1;
    }
    return size;
}
