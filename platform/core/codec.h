#pragma once

#include <QByteArray>
#include <QString>

// Code page 1250 and ISO-8859-2 with tables of our own, so every byte
// survives a round trip (undefined codes map to U+0080+n and back).
namespace Codec {

QString decode1250(const QByteArray& bytes);
// The character one byte of code page 1250 stands for.
QChar charFrom1250(char byte);
// Characters the code page cannot hold become '?'; `lossless` tells whether any did.
QByteArray encode1250(const QString& text, bool* lossless = nullptr);
bool canEncode1250(QChar c);
// Index of the first character that code page 1250 cannot hold, or -1.
qsizetype firstNot1250(const QString& text);

QString decodeIso88592(const QByteArray& bytes);
QByteArray encodeIso88592(const QString& text, bool* lossless = nullptr);

// The six Polish letters whose codes differ between the two code pages
// (ś Ś ą Ą ź Ź). Each byte or character is looked up once: no cascades.
QByteArray cp1250ToIso(const QByteArray& bytes);
QByteArray isoToCp1250(const QByteArray& bytes);
// The same conversion on text shown in code page 1250: "ś" becomes "¶"
// (the code page 1250 reading of the ISO byte) and back.
QString cp1250ToIso(const QString& text);
QString isoToCp1250(const QString& text);
// Whether the bytes hold any of the six ISO-8859-2 codes.
bool hasIsoLetters(const QByteArray& bytes);

// Valid UTF-8 holding at least one non-ASCII byte, or starting with the UTF-8 mark.
bool looksUtf8(const QByteArray& bytes);

} // namespace Codec
