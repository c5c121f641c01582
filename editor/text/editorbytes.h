#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The editor holds its page as UTF-8 with LF line ends; these read it.
namespace EditorBytes {

// The bytes as text. QString::fromUtf8 drops a U+FEFF that starts the
// bytes; here it is a character of the page (a zero-width space or a second
// mark) and stays.
QString toText(QByteArrayView bytes);

// Bytes the text takes as UTF-8 (a lone surrogate as three).
qsizetype utf8Length(QStringView text);

// UTF-16 units the (valid UTF-8) bytes decode to.
qsizetype utf16Length(QByteArrayView bytes);

} // namespace EditorBytes
