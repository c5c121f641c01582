/*
 * Keeps the main window's open documents as pages of the tab widget that the DocumentHost
 * supplies: each DocumentTab holds one DocumentEditor together with its path hint, file format and
 * a snapshot of the file on disk. Documents creates, opens, saves and closes those tabs. Opening
 * reads the bytes before any tab exists, then decodes them and records a DiskState, so a later
 * save can notice changes made outside the editor. Saving goes through writeCurrent, which writes
 * the editor's UTF-8 bytes directly where it can, and otherwise converts the text or asks the
 * user. Every tab switch ends in SelectCurrentEditor, and each tab's icon (index 0 or 1) follows
 * its editor's modified state.
 */
#include "editor/documents/documents.h"

#include "editor/base/filefolders.h"
#include "editor/base/texthelpers.h"
#include "editor/documents/insertion.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <sys/stat.h>

// ------------------------------------------------------------------ tab

DocumentTab::DocumentTab(int number, QWidget* parent)
    : QWidget(parent)
    , m_editor(new DocumentEditor(this))
    , m_number(number)
    , m_hint(Insertion::Untitled)
{
    // Names come from the host's number, e.g. 3 gives "doc_3" and "editor_3", so the names stay
    // distinct only while the counter never repeats.
    setObjectName(QStringLiteral("doc_%1").arg(number));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    m_editor->setObjectName(QStringLiteral("editor_%1").arg(number));
    m_editor->setDocumentNumber(number);
    // Focusing the page hands focus straight to its editor.
    setFocusProxy(m_editor);
}

// A prefix test, not equality, so any hint that begins with the untitled marker counts as
// untitled.
bool DocumentTab::isUntitled() const { return m_hint.startsWith(Insertion::Untitled); }

void DocumentTab::setFormat(const FileFormat& format)
{
    m_format = format;
    // Emitted on every call, even when nothing changed; the handler set up in AddDocumentTab
    // refreshes the ticks only for the current tab.
    emit encodingSet();
}

void DocumentTab::setEncoding(PageEncoding encoding)
{
    m_format.encoding = encoding;
    emit encodingSet();
}

// Takes the size, the modification time in nanoseconds and the inode; nullopt when stat fails, for
// example when the file is missing.
std::optional<DiskState> DiskState::of(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    DiskState s;
    s.size = qint64(st.st_size);
    // Seconds and nanoseconds are combined into one count, e.g. 5 s and 250 ns give 5000000250.
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // The inode is part of the snapshot, so a file replaced by another one differs even when its
    // size and time match.
    s.inode = quint64(st.st_ino);
    return s;
}

// ------------------------------------------------------------------ documents

namespace {

const QString kQuestion = QStringLiteral("Pytanie:");

// The web highlighter's documents take character references.
bool takesCharacterReferences(HighlighterKind kind)
{
    return kind == HighlighterKind::Web || kind == HighlighterKind::Html;
}
const QString kSaveCaption = QStringLiteral("Zapisz dokument:");
const QString kEncodingCaption = QStringLiteral("Kodowanie znaków:");

// Draws the 16×16 tab picture: an outlined white sheet with grey lines, plus a red dot in the
// lower right corner when modified.
QPixmap pagePicture(bool modified)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(QColor(150, 150, 170), 1));
    // y takes the values 5, 7, 9 and 11, giving four lines; the +0.5 puts the 1-pixel pen on pixel
    // centres so the lines stay sharp.
    for (int y = 5; y <= 11; y += 2)
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    if (modified) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 40, 30));
        p.drawEllipse(QRectF(9, 9, 6.5, 6.5));
    }
    return pm;
}

} // namespace

const QString Documents::OpeningCaption = QStringLiteral("Otwieranie ...");
// Matched exactly against what FileExtension returns; QStringList::contains is case-sensitive by
// default, so ".JPG" does not match ".jpg".
const QStringList Documents::PanelSkippedExtensions = {
    QStringLiteral(".exe"),
    QStringLiteral(".dll"),
    QStringLiteral(".ocx"),
    QStringLiteral(".ovl"),
    QStringLiteral(".gif"),
    QStringLiteral(".jpg"),
    QStringLiteral(".jpeg"),
    QStringLiteral(".bmp"),
    QStringLiteral(".png"),
    QStringLiteral(".zip"),
    QStringLiteral(".rar"),
    QStringLiteral(".arj"),
    QStringLiteral("."),
    QStringLiteral(".."),
    QStringLiteral(".tiff"),
};

Documents::Documents(DocumentHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
    // The int from currentChanged is ignored, because SelectCurrentEditor reads the current tab
    // itself; the call runs inside runGuarded.
    connect(m_host.documentTabs(), &QTabWidget::currentChanged, this,
            [this](int) { runGuarded([this] { SelectCurrentEditor(); }); });
}

int Documents::count() const { return m_host.documentTabs()->count(); }

DocumentTab* Documents::tab(int index) const
{
    // Yields nullptr for an index out of range or for a page that is not a DocumentTab.
    return qobject_cast<DocumentTab*>(m_host.documentTabs()->widget(index));
}

DocumentTab* Documents::currentTab() const
{
    return qobject_cast<DocumentTab*>(m_host.documentTabs()->currentWidget());
}

DocumentEditor* Documents::currentEditor() const
{
    DocumentTab* t = currentTab();
    return t ? t->editor() : nullptr;
}

QString Documents::caption(const DocumentTab* tab) const
{
    QTabWidget* tabs = m_host.documentTabs();
    const int index = tabs->indexOf(const_cast<DocumentTab*>(tab));
    // Undoes the doubling done by setCaption, e.g. the tab text "A&&B.html" gives "A&B.html"; a
    // tab not in the widget gives an empty string.
    return index < 0 ? QString() : tabs->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString Documents::currentCaption() const
{
    DocumentTab* t = currentTab();
    return t ? caption(t) : QString();
}

QString Documents::currentHint() const
{
    DocumentTab* t = currentTab();
    return t ? t->hint() : QString();
}

PageEncoding Documents::currentEncoding() const
{
    DocumentTab* t = currentTab();
    // With no tab open the answer is Iso.
    return t ? t->format().encoding : PageEncoding::Iso;
}

void Documents::showEncoding()
{
    const PageEncoding encoding = currentEncoding();
    // At most one tick is set; for UTF-8, and any other encoding, both ticks are cleared.
    m_host.encodingTicks(encoding == PageEncoding::Iso, encoding == PageEncoding::Win);
}

QIcon Documents::image(int index)
{
    // The two icons are built once, on the first call; any index other than 1 gives the unchanged
    // picture.
    static const QIcon unchanged(pagePicture(false));
    static const QIcon modified(pagePicture(true));
    return index == 1 ? modified : unchanged;
}

void Documents::setCaption(DocumentTab* tab, const QString& caption)
{
    QTabWidget* tabs = m_host.documentTabs();
    // "&" in a file name is a letter, not a mnemonic.
    tabs->setTabText(tabs->indexOf(tab), QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void Documents::setImage(DocumentTab* tab, int index)
{
    // An unchanged index returns early, so repeated status updates cause no repaint of the tab
    // bar.
    if (!tab || tab->imageIndex() == index)
        return;
    tab->setImageIndex(index);
    QTabWidget* tabs = m_host.documentTabs();
    // Through the bar: QTabWidget::setTabIcon repaints the whole page with
    // its editor, and both pictures are of one size, so only the tab changes.
    tabs->tabBar()->setTabIcon(tabs->indexOf(tab), image(index));
}

DocumentTab* Documents::AddDocumentTab()
{
    m_host.enableDocumentControls();
    m_host.showEditPage();
    // The number names the tab's widgets and becomes the editor's document number.
    const int number = m_host.nextDocumentNumber();
    auto* t = new DocumentTab(number);
    DocumentEditor* e = t->editor();
    // Every new tab starts with the Web highlighter; OpenDocument and SaveDocumentAs may replace
    // it based on the file's extension.
    m_host.highlighters().apply(e, HighlighterKind::Web);
    connect(e, &DocumentEditor::modificationChanged, this, [this, e](bool modified) {
        // Every edit marks the document, undoing one too; only a save clears it.
        if (modified)
            e->setModified(true);
        editorStatusChanged(e);
    });
    // Caret and overwrite-mode changes go the same way as modification changes: the status bar for
    // the current tab, only the icon for the others.
    connect(e, &DocumentEditor::caretMoved, this, [this, e](TextPos) { editorStatusChanged(e); });
    connect(e, &DocumentEditor::overwriteModeChanged, this, [this, e](bool) { editorStatusChanged(e); });
    connect(t, &DocumentTab::encodingSet, this, [this, t] {
        if (t == currentTab())
            showEncoding();
    });
    // The host sets up its hooks before the tab is added and becomes current.
    m_host.editorCreated(e);
    QTabWidget* tabs = m_host.documentTabs();
    const int index = tabs->addTab(t, image(0), QString());
    // The tab widget tells the change (addTab itself for the first tab), and
    // SelectCurrentEditor runs once for it.
    tabs->setCurrentIndex(index);
    m_host.documentStateChanged();
    return t;
}

// When the index is already current, setCurrentIndex would emit no currentChanged, so
// SelectCurrentEditor is called directly; otherwise the signal leads to it.
void Documents::selectDocument(int index)
{
    QTabWidget* tabs = m_host.documentTabs();
    if (tabs->currentIndex() == index)
        SelectCurrentEditor();
    else
        tabs->setCurrentIndex(index);
}

void Documents::SelectCurrentEditor()
{
    DocumentTab* t = currentTab();
    DocumentEditor* e = t ? t->editor() : nullptr;
    // The host is told even when no document is open, and then receives nullptr.
    m_host.currentEditorChanged(e);
    if (!e)
        return;
    // Line numbers are applied again on every selection, because the setting may have changed
    // while this tab was in the background.
    e->setLineNumbersVisible(m_host.showLineNumbers());
    showEncoding();
    e->setFocus();
    UpdateStatusBar();
}

void Documents::NewDocument(const QString& templatePath)
{
    DocumentTab* t = AddDocumentTab();
    // Caption and hint both carry the untitled marker until a Save As gives the document a path.
    setCaption(t, Insertion::Untitled);
    t->setHint(Insertion::Untitled);
    // An empty template path leaves a blank document.
    if (templatePath.isEmpty())
        return;
    QString error;
    const auto bytes = TextFile::readBytes(templatePath, &error);
    // The tab has already been added, so on a failed read it stays open and empty while the
    // FileError goes to the caller.
    if (!bytes)
        throw FileError((QStringLiteral("nie można odczytać pliku ") + templatePath + QStringLiteral(": ") + error)
                            .toStdString());
    // The template is decoded as plain text and no format is set, so the tab keeps its default
    // format.
    t->editor()->loadText(DocumentText::decodePlain(*bytes));
}

QString Documents::startFolder()
{
    const QString project = m_host.projectPath();
    // Dialogs start in the project folder with a trailing backslash, or in the home folder when no
    // project is open.
    return project.isEmpty() ? QDir::homePath() : WithBackslash(project);
}

void Documents::applyHighlighterFor(DocumentTab* t, const QString& path, bool keepOtherwise)
{
    // With keepOtherwise, an unknown extension keeps the current highlighter (Save As); without
    // it, the editor goes back to Web (Open).
    const auto kind = Highlighters::kindForExtension(FileExtension(fileNameOf(path)));
    if (kind)
        m_host.highlighters().apply(t->editor(), *kind);
    else if (!keepOtherwise)
        m_host.highlighters().apply(t->editor(), HighlighterKind::Web);
}

void Documents::OpenDocument(const QString& given)
{
    QString path = given;
    if (path.isEmpty()) {
        Prompt::FileQuestion q;
        q.caption = QStringLiteral("Otwórz dokument:");
        q.folder = startFolder();
        q.filter = DocumentText::filterOf(DocumentText::openTypes());
        const auto chosen = Prompt::instance().openFile(m_host.dialogParent(), q);
        // A cancelled dialog or an empty choice ends here without a tab.
        if (!chosen || chosen->isEmpty())
            return;
        path = *chosen;
    }
    const QFileInfo info(path);
    // isFile is false both for a missing path and for a folder, so both get the warning and no
    // tab.
    if (!info.isFile()) {
        Prompt::instance().warning(m_host.dialogParent(), QStringLiteral("Brak pliku:"),
                                   QStringLiteral("Nie mogę zlokalizować wybranego przez Ciebie pliku. Być może plik "
                                                  "został usunięty, lub zapisany z inną nazwą."));
        return;
    }
    // Storing the absolute path means the hint, the recent list and later saves all see the same
    // full name.
    path = info.absoluteFilePath();
    // Taken before the read: a change while reading asks at the next save.
    const std::optional<DiskState> state = DiskState::of(path);
    // A file that could not be read gets no tab, so no save can write an
    // empty text over it.
    QString error;
    auto bytes = TextFile::readBytes(path, &error);
    if (!bytes)
        throw FileError((QStringLiteral("nie można odczytać pliku ") + path + QStringLiteral(": ") + error)
                            .toStdString());
    DocumentTab* t = AddDocumentTab();
    m_host.addRecentFile(path);
    applyHighlighterFor(t, path, false);
    // The provisional caption, followed by an immediate repaint, shows on the tab bar before the
    // decode, which may take a while.
    setCaption(t, OpeningCaption);
    m_host.documentTabs()->repaint();
    t->setHint(path);
    t->setDiskState(state);
    // The file's bytes become the editor's without a copy where they can.
    DocumentText::Decoded decoded = DocumentText::decode(std::move(*bytes));
    // The bytes have been moved into the decoder; reset releases what remains of the optional.
    bytes.reset();
    DocumentEditor* e = t->editor();
    // Only a file holding stray bytes gets the display names: all 128 byte values 0x80–0xFF, e.g.
    // 0xE9 shown as "xE9", and all 2048 surrogates 0xD800–0xDFFF, shown in hex without "x", e.g.
    // 0xD83D as "D83D".
    if (decoded.format.holdsStrays) {
        // As the editor shows a byte that is no character: "xE9".
        for (int b = 0x80; b < 0x100; ++b)
            e->showCharacterAs(DocumentText::strayCharacter(static_cast<unsigned char>(b)),
                               "x" + QByteArray::number(b, 16).toUpper());
        for (char16_t half = 0xD800; half < 0xE000; ++half)
            e->showCharacterAs(DocumentText::loneHalfCharacter(half), QByteArray::number(half, 16).toUpper());
    }
    e->loadUtf8(std::move(decoded.utf8));
    // The real file name replaces the provisional caption only once the text is loaded.
    setCaption(t, info.fileName());
    // setFormat emits encodingSet, and because this tab is current the encoding ticks follow.
    t->setFormat(decoded.format);
    const QString file = QStringLiteral("Plik \"") + path + QStringLiteral("\" ");
    // Each of the warnings below is checked on its own, so one file can produce several of them,
    // all shown after the document is already visible.
    if (decoded.strayBytes > 0)
        Prompt::instance().warning(
            m_host.dialogParent(), kEncodingCaption,
            file
                + QStringLiteral("jest zapisany w UTF-8, ale niektóre jego bajty nie należą do żadnego znaku UTF-8 "
                                 "(takich bajtów: %1, pierwszy w wierszu %2). Pokazano je jako kody bajtów; zapis "
                                 "zostawi je bez zmian tam, gdzie stoją.")
                      .arg(decoded.strayBytes)
                      .arg(decoded.firstHeldLine));
    // Lone halves that were kept, not replaced, get this message; the replaced case gets the next
    // one.
    if (decoded.loneHalves > 0 && !decoded.halvesReplaced)
        Prompt::instance().warning(
            m_host.dialogParent(), kEncodingCaption,
            file
                + QStringLiteral("zawiera pojedyncze połówki par UTF-16 (takich połówek: %1, pierwsza w wierszu "
                                 "%2). Pokazano je jako kody; zapis zostawi je bez zmian tam, gdzie stoją.")
                      .arg(decoded.loneHalves)
                      .arg(decoded.firstHeldLine));
    if (decoded.halvesReplaced)
        Prompt::instance().warning(
            m_host.dialogParent(), kEncodingCaption,
            file
                + QStringLiteral("zawiera pojedyncze połówki par UTF-16 (takich połówek: %1). Pokazano je jako znak "
                                 "„\uFFFD” i tak zostaną zapisane.")
                      .arg(decoded.loneHalves));
    // A non-empty tail means a trailing byte did not complete a UTF-16 unit; the format keeps it
    // so the save can write it back.
    if (!decoded.format.utf16Tail.isEmpty())
        Prompt::instance().warning(m_host.dialogParent(), kEncodingCaption,
                                   file
                                       + QStringLiteral("kończy się w środku znaku UTF-16. Ostatniego bajtu nie "
                                                        "pokazano; zapis zostawi go bez zmian na końcu pliku."));
}

// With failure given, the error text goes there and no box is shown; without it, ErrorBox reports
// the failure. It returns false when no tab is open.
bool Documents::writeCurrent(const QString& path, QString* failure)
{
    if (failure)
        failure->clear();
    DocumentTab* t = currentTab();
    if (!t)
        return false;
    DocumentEditor* e = t->editor();
    const FileFormat& format = t->format();
    PageEncoding encoding = format.encoding;
    // Straight from the editor's bytes, on both sides of its gap as they
    // lie; characters the code page lacks take the slower road through the
    // text. Nothing below changes the text while the views are in use.
    const auto pieces = [e] {
        const DocumentEditor::Utf8Pieces p = e->utf8Pieces();
        return DocumentText::Utf8Pieces {p.first, p.second};
    };
    QString error;
    bool written = false;
    bool fits = true;
    // Code pages are tried first with the editor's bytes; fits turns false when some character has
    // no byte in the page.
    if (encoding != PageEncoding::Utf8)
        written = DocumentText::writeCodePage(path, pieces(), encoding == PageEncoding::Iso, &fits, &error);
    if (!written && fits && encoding == PageEncoding::Utf8) {
        // Without UTF-16 the page's own bytes are written, with or without the BOM; with UTF-16
        // the whole file is built from the view, keeping its mark, tail and stray bytes.
        if (format.utf16 == FileFormat::Utf16::None)
            written = DocumentText::writeUtf8Page(path, pieces(), format.utf8Mark, format.holdsStrays, &error);
        else
            written = TextFile::writeBytes(path,
                                           DocumentText::utf16File(e->utf8View(), format.utf16, format.utf16Mark,
                                                                   format.utf16Tail, format.holdsStrays),
                                           &error);
    }
    // The fallback runs only when the code page could not hold the text.
    if (!fits) {
        QString text = DocumentText::fileText(e->text());
        const qsizetype bad = Codec::firstNot1250(text);
        // A negative index means Codec::firstNot1250 found nothing outside code page 1250, so the
        // text is encoded in the page as it is.
        if (bad < 0) {
            // Nothing stranger than the code page after all.
        } else if (takesCharacterReferences(m_host.highlighters().kindOf(e))) {
            text = DocumentText::withCharacterReferences(text);
        } else {
            // A high surrogate takes two code units, so the question shows a whole character, not
            // half of a pair.
            const QString sample = text.mid(bad, text.at(bad).isHighSurrogate() ? 2 : 1);
            if (!Prompt::instance().yesNo(
                    m_host.dialogParent(), kEncodingCaption,
                    QStringLiteral("Dokument zawiera znaki, których nie można zapisać w jego stronie kodowej "
                                   "(na przykład „")
                        + sample
                        + QStringLiteral("”). Czy zapisać go w kodowaniu UTF-8?\r\rNIE - nie zapisuj dokumentu")))
                return false;
            // Answering yes switches this save to UTF-8; the tab's encoding changes only once the
            // write succeeds.
            encoding = PageEncoding::Utf8;
        }
        // As UTF-8 the page's own bytes serve, stray bytes it holds written
        // back as they were; only a code page takes the road through the text.
        if (encoding == PageEncoding::Utf8)
            written = DocumentText::writeUtf8Page(path, pieces(), format.utf8Mark, format.holdsStrays, &error);
        else
            written = TextFile::writeBytes(path, DocumentText::encode(text, encoding, format.utf8Mark), &error);
    }
    // An empty error text becomes a generic message, so the caller always gets some text.
    if (!written) {
        if (failure)
            *failure = error.isEmpty() ? QStringLiteral("błąd zapisu") : error;
        else
            ErrorBox::show(QStringLiteral("nie można zapisać pliku ") + path + QStringLiteral(": ") + error);
        return false;
    }
    // A successful write that changed the encoding records it, and setEncoding refreshes the
    // ticks.
    if (encoding != format.encoding)
        t->setEncoding(encoding);
    return true;
}

bool Documents::SaveEditorTextTo(const QString& path, QString* error) { return writeCurrent(path, error); }

bool Documents::SaveDocument()
{
    DocumentTab* t = currentTab();
    if (!t)
        return false;
    // Save As gives the untitled document a hint and then comes back here.
    if (t->isUntitled())
        return SaveDocumentAs();
    if (!mayOverwrite(t))
        return false;
    // The modified state goes only once the file is there.
    if (!writeCurrent(t->hint()))
        return false;
    // The snapshot is taken again after the write, so the next save compares against this write
    // rather than the state at opening.
    t->setDiskState(DiskState::of(t->hint()));
    setImage(t, 0);
    t->editor()->setModified(false);
    m_host.documentStateChanged();
    // Runs only after a successful save of a document whose caption ends in ".mtp".
    templateLinkCheck(t);
    return true;
}

// It answers yes at once when no snapshot is known or the file's state now equals it; otherwise it
// asks, with No as the default.
bool Documents::mayOverwrite(DocumentTab* t)
{
    // A file gone since, or one this document never read, loses nothing.
    const std::optional<DiskState>& known = t->diskState();
    if (!known)
        return true;
    const std::optional<DiskState> now = DiskState::of(t->hint());
    // Both a file that is gone and an unchanged file, as compared with DiskState's ==, allow the
    // write.
    if (!now || *now == *known)
        return true;
    return Prompt::instance().message(m_host.dialogParent(), kSaveCaption,
                                      QStringLiteral("Plik \"") + t->hint()
                                          + QStringLiteral("\" został zmieniony poza edytorem. Zapisać mimo to?"),
                                      QMessageBox::Yes | QMessageBox::No, Prompt::Icon::Question, QMessageBox::No)
        == QMessageBox::Yes;
}

void Documents::templateLinkCheck(DocumentTab* t)
{
    const QString cap = caption(t);
    if (!cap.endsWith(QStringLiteral(".mtp")))
        return;
    // The last four characters are dropped, e.g. "sklep.mtp" gives "sklep", whose links are in
    // "\dane\szablony\sklep.inf" under DataPaths.
    const QString name = cap.left(cap.size() - 4);
    // A name that fails SafeName is skipped, so the links path stays inside the template folder.
    if (!SafeName(name))
        return;
    const QString links = DataPaths::under(QStringLiteral("\\dane\\szablony\\") + name + QStringLiteral(".inf"));
    if (!QFileInfo(links).isFile())
        return;
    if (!Prompt::instance().yesNo(
            m_host.dialogParent(), QStringLiteral("Aktualizacja powiązań:"),
            QStringLiteral("Edytowany jest właśnie szablon, który posiada powiązania. Czy chcesz je uaktualnić ?")))
        return;
    const QString templatePath = DataPaths::under(QStringLiteral("\\dane\\szablony\\") + name + QStringLiteral(".mtp"));
    // The links file is split into lines and passed to the host together with the template's path.
    m_host.templateUpdate(templatePath, TextFile::splitLines(LoadTextFile(links)));
}

bool Documents::SaveDocumentAs()
{
    DocumentTab* t = currentTab();
    if (!t)
        return false;
    QStringList types;
    for (const DocumentText::FileType& type : DocumentText::saveTypes())
        types << type.text;
    Prompt::FileQuestion q;
    q.caption = kSaveCaption;
    q.folder = startFolder();
    q.filter = DocumentText::filterOf(types);
    const auto answer = Prompt::instance().saveFile(m_host.dialogParent(), q);
    if (!answer || answer->path().isEmpty())
        return false;
    const QString chosen = answer->path();
    // The name from finalSaveName, based on the chosen filter, can differ from the path the dialog
    // returned.
    const QString name = DocumentText::finalSaveName(chosen, answer->filterIndex);
    // The dialog asked about the name typed, not about this one.
    if (name != chosen && QFileInfo::exists(name)
        && !Prompt::instance().yesNo(m_host.dialogParent(), kSaveCaption,
                                     QStringLiteral("Plik \"") + name
                                         + QStringLiteral("\" już istnieje.\rCzy chcesz go zastąpić?")))
        return false;
    // An unknown extension keeps the highlighter the document already has.
    applyHighlighterFor(t, name, true);
    t->setHint(name);
    m_host.addRecentFile(name);
    setCaption(t, fileNameOf(name));
    // SaveDocument performs the overwrite check, the write and the reset of the modified state
    // under the new hint.
    return SaveDocument();
}

void Documents::SaveAsTemplate()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    const QString caption = QStringLiteral("Zapisz jako szablon:");
    // A cancelled or empty answer saves nothing.
    const auto name = Prompt::instance().inputText(m_host.dialogParent(), caption, QStringLiteral("Wprowadź nazwę nowego szablonu:"));
    if (!name || name->isEmpty())
        return;
    // The template stays in the template folder.
    if (!SafeName(*name)) {
        Prompt::instance().warning(m_host.dialogParent(), caption,
                                   QStringLiteral("Nazwa szablonu nie może zawierać znaków / ani \\, nie może też być "
                                                  "nazwą \".\" ani \"..\"."));
        return;
    }
    // An existing file is found without regard to case, so "standard kestrune"
    // names the default template and replaces it, not a second one beside it.
    const QString path = DataPaths::under(QStringLiteral("\\dane\\szablony\\") + *name + QStringLiteral(".mtp"));
    const QFileInfo existing(path);
    if (existing.exists()
        && !Prompt::instance().yesNo(m_host.dialogParent(), caption,
                                     QStringLiteral("Szablon \"") + existing.completeBaseName()
                                         + QStringLiteral("\" już istnieje.\rCzy chcesz go zastąpić?")))
        return;
    // Without a failure pointer, any write error is shown by ErrorBox here.
    if (!SaveEditorTextTo(path))
        return;
    // The tab now refers to the template file; the modified state and the icon are left as they
    // were.
    t->setHint(path);
    t->setDiskState(DiskState::of(path));
    setCaption(t, existing.fileName());
}

void Documents::SaveAll()
{
    QTabWidget* tabs = m_host.documentTabs();
    // Each tab is made current in turn, because SaveDocument works on the current tab; untitled
    // tabs open the Save As dialog, and a failed save does not stop the loop.
    const int keep = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
        selectDocument(i);
        SaveDocument();
    }
    // The previously current tab is selected again if its index still exists.
    if (keep >= 0 && keep < tabs->count())
        selectDocument(keep);
}

bool Documents::CloseDocument()
{
    m_host.showEditPage();
    QTabWidget* tabs = m_host.documentTabs();
    QWidget* page = tabs->currentWidget();
    if (!page)
        return false;
    auto* t = qobject_cast<DocumentTab*>(page);
    // The question depends on the icon index, not on the editor's own flag; a non-DocumentTab page
    // closes without asking.
    if (t && t->imageIndex() == 1) {
        const auto answer = Prompt::instance().yesNoCancel(
            m_host.dialogParent(), kQuestion,
            QStringLiteral("Dokument: \"") + caption(t)
                + QStringLiteral("\" był modyfikowany i nie został zapisany. Zapisać?"));
        if (answer == QMessageBox::Cancel)
            return false;
        // A save that did not happen keeps the text open.
        if (answer == QMessageBox::Yes && !SaveDocument())
            return false;
    }
    if (t) {
        // Listeners and the host are told while the editor still exists.
        emit documentClosing(t->number());
        m_host.editorClosing(t->editor());
    }
    // The next tab becomes active, or the first after the last.
    const int index = tabs->indexOf(page);
    // E.g. closing index 2 of 4 leaves 3 tabs and index 2 stays valid, so the next tab becomes
    // current; closing index 3 of 4 gives 3, which is not below 3, so index 0 is selected.
    tabs->removeTab(index);
    if (tabs->count() > 0)
        tabs->setCurrentIndex(index < tabs->count() ? index : 0);
    // Deleting the page also destroys its editor, which is a child of the page.
    delete page;
    if (tabs->count() > 0) {
        // Called directly, because when the current index is already the new one, no
        // currentChanged is emitted.
        SelectCurrentEditor();
    } else {
        m_host.currentEditorChanged(nullptr);
        m_host.disableDocumentControls();
    }
    m_host.documentStateChanged();
    return true;
}

bool Documents::CloseAll()
{
    // The count taken at the start limits the loop, and Cancel or a failed save stops it early.
    const int open = count();
    if (open == 0)
        return true;
    if (!Prompt::instance().yesNo(m_host.dialogParent(), QStringLiteral("Potrzebna zgoda:"),
                                  QStringLiteral("Czy chcesz zamknąć wszystkie otwarte dokumenty?")))
        return false;
    for (int i = 0; i < open && count() > 0; ++i)
        if (!CloseDocument())
            break;
    return count() == 0;
}

void Documents::FillTemplateFields()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    DocumentEditor* e = t->editor();
    // A field has the form "%%prompt%%": the first find selects the opening mark, the second the
    // closing one, and the selection then spans both, e.g. "%%Tytuł%%" gives the prompt "Tytuł".
    const QString mark = QStringLiteral("%%");
    while (e->find(mark, {})) {
        const TextPos start = e->selectionStart();
        e->find(mark, {});
        e->setSelection(start, e->selectionEnd());
        const QString field = e->selectedText();
        const QString prompt = field.mid(2, field.size() - 4);
        // A cancelled answer is nullopt and replaces the field with an empty string.
        const auto answer = Prompt::instance().inputText(m_host.dialogParent(), prompt, prompt);
        // The search goes on after the answer, so "%%" in it is no field.
        e->replaceSelection(answer.value_or(QString()));
    }
    // Only the first cursor marker is found and deleted.
    if (e->find(QStringLiteral("<!--CursorPleaseHere-->"), {}))
        e->deleteSelection();
    // Only the icon is reset here; the editor's modified flag keeps whatever the replacements
    // left.
    setImage(t, 0);
}

// Sets both the editor's flag and the icon, then tells the host.
void Documents::markModified()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    t->editor()->setModified(true);
    setImage(t, 1);
    UpdateStatusBar();
    m_host.documentStateChanged();
}

void Documents::editorStatusChanged(DocumentEditor* e)
{
    // The tab's layout holds the editor directly, so its parent widget is the tab; anything else
    // is ignored.
    auto* t = qobject_cast<DocumentTab*>(e->parentWidget());
    if (!t)
        return;
    if (t == currentTab())
        UpdateStatusBar();
    else
        setImage(t, e->isModified() ? 1 : 0);
}

void Documents::UpdateStatusBar()
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    DocumentEditor* e = t->editor();
    const TextPos caret = e->caret();
    const bool modified = e->isModified();
    // Panels the host does not provide come back null and are skipped.
    if (QLabel* p = m_host.statusPanel(0))
        p->setText(QStringLiteral("ln %1:zn %2").arg(caret.line).arg(caret.column));
    if (QLabel* p = m_host.statusPanel(1))
        p->setText(modified ? QStringLiteral("modyfikowany") : QStringLiteral("bez zmian"));
    if (QLabel* p = m_host.statusPanel(2))
        p->setText(e->overwriteMode() ? QStringLiteral("nadpisywanie") : QStringLiteral("wstawianie"));
    // The host hears about enabling changes only when the icon actually flipped.
    const int before = t->imageIndex();
    setImage(t, modified ? 1 : 0);
    if (before != t->imageIndex())
        m_host.documentStateChanged();
}

void Documents::convertEncoding(PageEncoding encoding)
{
    DocumentTab* t = currentTab();
    if (!t)
        return;
    DocumentEditor* e = t->editor();
    // The caret is saved before the whole text is replaced and restored after.
    const TextPos caret = e->caret();
    e->setText(Codec::isoToCp1250(e->text()));
    e->setCaret(caret);
    // Set even when it was already: the command's own tick flipped with the click.
    t->setEncoding(encoding);
}

void Documents::convertToIso() { convertEncoding(PageEncoding::Iso); }
void Documents::convertToWindowsCodePage() { convertEncoding(PageEncoding::Win); }

void Documents::OpenFileUnderCaret()
{
    DocumentTab* t = currentTab();
    if (!t || t->isUntitled())
        return;
    const QString word = t->editor()->wordAtCaret();
    if (word.isEmpty() || !SafeName(word))
        return;
    // The word, which must pass SafeName, is looked up in the document's own folder.
    const QString base = folderOf(t->hint()) + word;
    static const QStringList suffixes = {
        QString(),
        QStringLiteral(".php"),
        QStringLiteral(".php3"),
        QStringLiteral(".php4"),
        QStringLiteral(".inc"),
        QStringLiteral(".html"),
        QStringLiteral(".htm"),
        QStringLiteral(".js"),
        QStringLiteral(".txt"),
        QStringLiteral(".sql"),
    };
    // Every suffix that names an existing file is opened, starting with the bare word, so "index"
    // may open both "index" and "index.php".
    for (const QString& suffix : suffixes)
        if (QFileInfo(base + suffix).isFile())
            OpenDocument(base + suffix);
}

void Documents::OpenFromFilePanel(const QString& path)
{
    const QString extension = FileExtension(fileNameOf(path));
    // Names with no extension, or with a listed one, are not opened from the panel.
    if (extension.isEmpty() || PanelSkippedExtensions.contains(extension))
        return;
    OpenDocument(path);
}
