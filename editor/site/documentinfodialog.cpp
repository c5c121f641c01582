/*
 * Shows a two-tab dialog about a saved page. The first tab gives the page's name, size, last
 * change and download times at five speeds, then a list of every file its tags draw in, closed by
 * a total row. The second tab edits the author, expiry date and notes kept in the page's .info
 * file. showFor turns away an unsaved document and passes the path to showFile, which builds the
 * dialog, calls load and runs it modally. load fills both tabs from the file on disk using the
 * DocumentInfo helpers, and saveNotes writes the notes tab back as often as the save button is
 * pressed.
 */
#include "editor/site/documentinfodialog.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/site/documentinfo.h"
#include "platform/core/codec.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace DocumentInfo;

namespace {

// Makes an empty label with the given object name; load fills in its text.
QLabel* named(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QString stamp(const QDateTime& t)
{
    // The system locale's short date followed by its long time, used for the modified label, every
    // list row and the creation date.
    const QLocale locale = QLocale::system();
    return locale.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(t.time(), QLocale::LongFormat);
}

} // namespace

DocumentInfoDialog::DocumentInfoDialog(EditorServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("fdocinfo"));
    setWindowTitle(QStringLiteral("Informacje o dokumencie:"));
    auto* tabs = new QTabWidget(this);

    auto* elements = new QWidget(tabs);
    auto* grid = new QGridLayout(elements);
    m_name = named("Label2", elements);
    m_size = named("Label18", elements);
    m_modified = named("Label4", elements);
    grid->addWidget(new QLabel(QStringLiteral("Dokument:"), elements), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Wielkość:"), elements), 1, 0);
    grid->addWidget(m_size, 1, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Ostatnia modyfikacja:"), elements), 2, 0);
    grid->addWidget(m_modified, 2, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Czas pobierania (w sekundach):"), elements), 3, 0, 1, 5);
    // The headings follow kSpeeds order, and the time label in each column is named Label11
    // through Label15.
    const char* headings[] = {"14KBit/s", "28KBit/s", "36KBit/s", "56KBit/s", "115KBit/s"};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(headings[i]), elements), 4, i);
        m_times[i] = named(QStringLiteral("Label%1").arg(11 + i).toLatin1().constData(), elements);
        grid->addWidget(m_times[i], 5, i);
    }
    grid->addWidget(new QLabel(QStringLiteral("Elementy strony:"), elements), 6, 0, 1, 5);
    m_elements = new QTreeWidget(elements);
    m_elements->setObjectName(QStringLiteral("ListView1"));
    m_elements->setRootIsDecorated(false);
    // Eight columns: name, size and date, then one time column for each entry of kSpeeds, in
    // order.
    m_elements->setHeaderLabels({"Nazwa elementu:", "Wielkość:", "Data", "14KBit/s", "28KBit/s", "33,6KBit/s",
                                 "56KBit/s", "115KBit/s"});
    m_elements->setColumnWidth(0, 100);
    m_elements->setColumnWidth(1, 70);
    m_elements->setColumnWidth(2, 70);
    grid->addWidget(m_elements, 7, 0, 1, 5);
    auto* diagram = new QPushButton(QStringLiteral("&Diagram"), elements);
    diagram->setObjectName(QStringLiteral("Button2"));
    // Closed first, so what the diagram asks does not stand over a dialog
    // on its way out.
    // Enter closes the dialog (keyPressEvent); no button is the default.
    diagram->setAutoDefault(false);
    connect(diagram, &QPushButton::clicked, this, [this] {
        accept();
        m_services.showMainPage(QStringLiteral("tbs_diagram"));
    });
    grid->addWidget(diagram, 8, 4);
    tabs->addTab(elements, Glyphs::icon(Glyphs::Glyph::DocumentInfo), QStringLiteral("&Elementy:"));

    auto* notes = new QWidget(tabs);
    auto* form = new QFormLayout(notes);
    m_author = new QLineEdit(notes);
    m_author->setObjectName(QStringLiteral("Edit1"));
    m_created = named("Label21", notes);
    // load sets this date from the notes; the user picks a new one from a calendar popup.
    m_expires = new QDateEdit(notes);
    m_expires->setObjectName(QStringLiteral("DateTimePicker1"));
    m_expires->setCalendarPopup(true);
    m_notes = new QPlainTextEdit(notes);
    m_notes->setObjectName(QStringLiteral("Memo1"));
    auto* save = new QPushButton(QStringLiteral("&Zapisz informacje"), notes);
    save->setObjectName(QStringLiteral("Button1"));
    save->setAutoDefault(false);
    // Saving leaves the dialog open, and saveNotes reports any failure itself.
    connect(save, &QPushButton::clicked, this, [this] { saveNotes(); });
    form->addRow(QStringLiteral("&Autor:"), m_author);
    form->addRow(QStringLiteral("Data utworzenia:"), m_created);
    form->addRow(QStringLiteral("Data &wygaśnięcia:"), m_expires);
    form->addRow(QStringLiteral("&Notatki:"), m_notes);
    form->addRow(save);
    tabs->addTab(notes, Glyphs::icon(Glyphs::Glyph::Comment), QStringLiteral("&Notatki:"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
}

bool DocumentInfoDialog::load(const QString& path)
{
    m_path = path;
    const QFileInfo page(path);
    // A missing path or a folder counts as 0 bytes, so the size and time labels are filled even
    // when the read below fails.
    const qint64 size = page.isFile() ? page.size() : 0;
    m_name->setText(page.fileName());
    m_size->setText(kilobytes(size));
    const QList<double> own = times(size);
    for (int i = 0; i < 5; ++i)
        m_times[i]->setText(decimal(own[i]));
    // A path that is not a regular file is not read and gets the same message as a file that
    // cannot be read.
    const std::optional<QByteArray> text = page.isFile() ? TextFile::readBytes(path) : std::nullopt;
    if (!text) {
        Prompt::instance().message(
            this, QStringLiteral("kestrune"),
            QStringLiteral("Nie mogę pobrać informacji dotycząceych tego dokumentu.\r\rByć może dokument jest "
                           "NIEZAPISANY lub jego składnia jest NIEPRAWIDŁOWA"),
            QMessageBox::Ok, Prompt::Icon::None);
        // The elements list, the dates and the notes keep their earlier contents; the labels above
        // already show the file's name and size.
        return false;
    }
    // This one stamp is every row's date and also the creation date on the notes tab.
    const QString modified = stamp(page.lastModified());
    m_modified->setText(modified);

    m_elements->clear();
    // The page's time as shown, plus the elements' unrounded times.
    QList<double> total;
    // The page's own times are read back from the labels, so they enter the total rounded to two
    // places. The read-back works because decimal() writes no group separator for the same locale.
    for (QLabel* shown : m_times)
        total << QLocale::system().toDouble(shown->text());
    // The bytes of the listed files only; the page's own size is not added.
    qint64 totalSize = 0;
    // Drawn once, not for every row: a long page lists thousands of files.
    const QIcon pictures[] = {Glyphs::icon(Glyphs::Glyph::Image), Glyphs::icon(Glyphs::Glyph::New),
                              Glyphs::icon(Glyphs::Glyph::Open), Glyphs::icon(Glyphs::Glyph::Ok)};
    // The rows go into the list together, not one insertion each.
    QList<QTreeWidgetItem*> rows;
    // UTF-8 and ASCII as they are; a page in a code page as the documents read it.
    const bool asBytes = Codec::looksUtf8(*text)
        || std::all_of(text->cbegin(), text->cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A page that is valid UTF-8 or pure ASCII goes to the tokenizer as read. Any other page is
    // decoded as code page 1250 and re-encoded as UTF-8, because pageElements takes UTF-8.
    const QList<Element> elements
        = pageElements(asBytes ? *text : TextFile::decode(*text, TextFile::Encoding::Cp1250).toUtf8(), page.absolutePath());
    // The extra slot is for the total row.
    rows.reserve(elements.size() + 1);
    for (const Element& e : elements) {
        QStringList cells {e.caption, kilobytes(e.size), modified};
        const QList<double> t = times(e.size);
        for (int i = 0; i < 5; ++i) {
            cells << decimal(t[i]);
            // Each column's total adds the unrounded time, so the total row can differ from the
            // sum of the shown cells.
            total[i] += t[i];
        }
        totalSize += e.size;
        auto* item = new QTreeWidgetItem(cells);
        // pictures is indexed by Element::Picture (Image, Page, Other, then Total), so each value
        // from 0 to 3 has an icon.
        item->setIcon(0, pictures[e.picture]);
        rows << item;
    }
    // The total row gives its size as a plain byte count and "--" in place of a date.
    QStringList cells {QStringLiteral("Razem:"), QString::number(totalSize), QStringLiteral("--")};
    for (double t : total)
        cells << decimal(t);
    auto* totalRow = new QTreeWidgetItem(cells);
    totalRow->setIcon(0, pictures[Element::Total]);
    rows << totalRow;
    // All rows go in with one insertion, and the tree takes ownership of the items.
    m_elements->addTopLevelItems(rows);

    const Notes n = readNotes(path);
    m_author->setText(n.author);
    // The creation field shows the same last-change stamp as the first tab.
    m_created->setText(modified);
    m_expires->setDate(n.expires);
    // The lines are joined one per text line, matching the split on '\n' in saveNotes.
    m_notes->setPlainText(n.lines.join(QLatin1Char('\n')));
    return true;
}

void DocumentInfoDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter rejects instead of accepting, so the dialog closes without an OK result. Every other
    // key, Escape included, gets QDialog's handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DocumentInfoDialog::saveNotes()
{
    Notes n;
    n.author = m_author->text();
    n.expires = m_expires->date();
    const QString text = m_notes->toPlainText();
    // An empty box saves no lines, rather than the single empty line that splitting an empty text
    // would give.
    if (!text.isEmpty())
        n.lines = text.split(QLatin1Char('\n'));
    QString error;
    // The notes go to notesPath(m_path), the path that load was given.
    if (writeNotes(m_path, n, &error))
        return true;
    // The error text comes from IniFile::save by way of writeNotes.
    Prompt::instance().error(this, QStringLiteral("kestrune"), error);
    return false;
}

void DocumentInfoDialog::showFor(EditorServices& services)
{
    const QString path = services.documentPath();
    // An empty path means the document has never been saved, so there is no file to measure.
    if (path.isEmpty()) {
        Prompt::instance().message(services.dialogParent(), QStringLiteral("Bez zapisania nie ma oglądania:"),
                                   QStringLiteral("Musisz najpierw zapisać dokument na dysku"), QMessageBox::Ok,
                                   Prompt::Icon::Question);
        return;
    }
    showFile(services, path);
}

void DocumentInfoDialog::showFile(EditorServices& services, const QString& path)
{
    // The dialog is parented to the editor's dialog parent and destroyed when this function
    // returns.
    DocumentInfoDialog dialog(services, services.dialogParent());
    dialog.load(path);
    // It runs modally through Modal::exec. Closing does not save the notes; only the save button
    // does.
    Modal::exec(&dialog);
}
