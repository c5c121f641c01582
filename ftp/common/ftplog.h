#pragma once

#include <QList>
#include <QString>

// Log lines of the FTP programs.
namespace FtpLog {

// The argument of a PASS command (any case, alone or after "Sent: " or
// "Recv: ") replaced by asterisks. Every protocol line passes here before it
// is shown or written.
QString maskPassword(const QString& line);

} // namespace FtpLog

// The marked-up lines of the logs and progress lines: "<b>" bold from there
// on, "</b>" its end, "<c:red>" red from there on, "<br>" a line break. Text
// that comes from outside (names from the server or the disk) goes in through
// escape(), so a name holding "<b>" or "<img ...>" is shown as it stands.
namespace LogMarkup {

struct Run {
    QString text;
    bool bold = false;
    bool red = false;
    bool lineBreak = false; // a break before this run's text
};

QString escape(const QString& text);
QList<Run> parse(const QString& markup);
// The same line as Qt rich text: every character of the text escaped, only
// the tags above turned into markup.
QString toHtml(const QString& markup);
// The text alone, without the tags.
QString plainText(const QString& markup);
QString plainText(const QList<Run>& runs);

} // namespace LogMarkup
