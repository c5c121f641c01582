// The tag definition reader on any file: the records, the panel's rows and
// the completion lists must agree with each other whatever the file holds.
#include "editor/dialogs/common/tagdefinition.h"

#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Built once per process: the temporary directory and the path are statics, so every input
// overwrites the same file. ProgramDir::set makes that root the program directory, so the name
// "fuzz" resolves to dane/definicje/fuzz.tdfa under it. If the directory could not be made, the
// system temporary path is the root instead.
const QString& definitionFile()
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/fuzz-tagdef-XXXXXX"));
    static const QString path = [] {
        const QString root = dir.isValid() ? dir.path() : QDir::tempPath();
        QDir().mkpath(root + QStringLiteral("/dane/definicje"));
        ProgramDir::set(root);
        return root + QStringLiteral("/dane/definicje/fuzz.tdfa");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& path = definitionFile();
    // An input that cannot be written is skipped rather than reported, since nothing was read.
    if (!TextFile::writeBytes(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    QStringList lines;
    if (TagDefinitionFile::readLines(QStringLiteral("fuzz"), &lines) != TagDefinitionFile::Status::Loaded)
        fail("a readable file was not read");
    // readLines must split on every CR, LF or CRLF, so no returned line may still hold one.
    for (const QString& line : lines)
        if (line.contains(u'\r') || line.contains(u'\n'))
            fail("a line holds a line end");

    const TagDefinition def = TagDefinitionFile::parse(lines);
    qsizetype named = 0;
    for (const TagAttributeRecord& a : def.attributes) {
        named += a.name.isEmpty() ? 0 : 1;
        TagDefinitionFile::splitValues(a.values);
    }
    // Each attribute with a name gives one panel row and each event gives one; attributes without
    // a name give none.
    if (TagDefinitionFile::panelRows(def).size() != named + def.events.size())
        fail("the panel's rows do not match the records");

    QString items, inserts;
    if (!TagDefinitionFile::readTagLists(QStringLiteral("fuzz"), items, inserts))
        fail("the completion lists were not read");
    // The completion lists count every attribute, named or not, plus each event. Each entry must
    // end in one carriage return, so the number of CRs is the number of entries.
    const qsizetype rows = def.attributes.size() + def.events.size();
    if (items.count(u'\r') != rows || inserts.count(u'\r') != rows)
        fail("completion items and inserts are not row-aligned");
    return 0;
}
