/*
 * Keeps the template folder: it lists the .mtp files in one stable order, builds template and link
 * list paths from a caption, appends document paths to link lists and copies files in as
 * templates. captions, fileNames and removeAll all list through templateFiles, so one index means
 * the same template in each.
 */
#include "editor/site/templatestore.h"

#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kExtension = QStringLiteral(".mtp");

QStringList templateFiles()
{
    // Hidden and system files are listed too, and the filter keeps case, so "A.MTP" is not a
    // template.
    QStringList files = QDir(Templates::folder())
                            .entryList({QStringLiteral("*.mtp")},
                                       QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    // The order ignores case and uses exact comparison only to break ties. "a.mtp" and "A.mtp"
    // both stay, with "A.mtp" first, whatever order the folder gave.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

} // namespace

namespace Templates {

QString folder() { return DataPaths::data(QStringLiteral("szablony")); }

QStringList captions()
{
    QStringList result;
    for (const QString& file : templateFiles())
        result << file.left(file.size() - kExtension.size());
    return result;
}

QStringList fileNames() { return templateFiles(); }

QString templatePath(const QString& caption) { return folder() + u'/' + caption + kExtension; }

QString linkListPath(const QString& caption) { return folder() + u'/' + caption + QStringLiteral(".inf"); }

QString linkListForFile(const QString& templateFileName)
{
    // Three characters are cut and "inf" is put after the remaining dot, so "x.mtp" becomes
    // "x.inf".
    return folder() + u'/' + templateFileName.left(templateFileName.size() - 3) + QStringLiteral("inf");
}

QStringList links(const QString& linkListPath)
{
    const auto text = TextFile::loadText(linkListPath);
    if (!text)
        return {};
    QStringList result;
    for (const QString& line : TextFile::splitLines(*text))
        if (!line.isEmpty())
            result << line;
    return result;
}

bool appendLink(const QString& linkListPath, const QString& documentPath, QString* error)
{
    QByteArray bytes;
    if (QFileInfo::exists(linkListPath)) {
        const auto old = TextFile::readBytes(linkListPath, error);
        if (!old)
            return false;
        bytes = *old;
    }
    // UTF-8 is used when the list already reads as UTF-8 or firstNot1250 gives an index into the
    // new path; otherwise the list stays in code page 1250.
    const bool utf8 = Codec::looksUtf8(bytes) || Codec::firstNot1250(documentPath) >= 0;
    if (utf8 && !bytes.isEmpty() && !Codec::looksUtf8(bytes)) {
        // The list was code page 1250 but the new path needs more: all of it becomes UTF-8.
        bytes = TextFile::decode(bytes, TextFile::Encoding::Cp1250).toUtf8();
    }
    // A last line without a break gets CR LF first, so the new path starts on its own line.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += "\r\n";
    bytes += TextFile::encode(documentPath, utf8 ? TextFile::Encoding::Utf8 : TextFile::Encoding::Cp1250);
    bytes += "\r\n";
    return TextFile::writeBytes(linkListPath, bytes, error);
}

QString addedTemplateName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // dot <= 0 covers both no dot and a leading one, so ".htaccess" gives ".htaccess.mtp". A
    // trailing dot is dropped, so "a." gives "a.mtp".
    if (dot <= 0 || dot == fileName.size() - 1)
        return (dot == fileName.size() - 1 ? fileName.left(dot) : fileName) + kExtension;
    return fileName.left(dot + 1) + QStringLiteral("mtp");
}

bool add(const QString& sourcePath, QString* error)
{
    if (error)
        error->clear();
    const QString scratch = DataPaths::temp(QStringLiteral("tmp.fil"));
    QDir().mkpath(QFileInfo(scratch).absolutePath());
    // A copy left by an earlier failed add is removed before the new copy is written.
    QFile::remove(scratch);
    // A copy cut short must not become a template.
    QString why;
    const auto bytes = TextFile::readBytes(sourcePath, &why);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("Nie można odczytać pliku ") + sourcePath + QStringLiteral(": ") + why;
        return false;
    }
    if (!TextFile::writeBytes(scratch, *bytes, &why)) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku ") + scratch + QStringLiteral(": ") + why;
        return false;
    }
    const QString target = folder() + u'/' + addedTemplateName(QFileInfo(sourcePath).fileName());
    // rename refuses an existing target, as the template folder needs.
    return QFile::rename(scratch, target);
}

// Only the .mtp file goes; the caption's .inf link list stays.
bool remove(const QString& caption) { return QFile::remove(templatePath(caption)); }

void removeAll()
{
    for (const QString& file : templateFiles())
        QFile::remove(folder() + u'/' + file);
}

} // namespace Templates
