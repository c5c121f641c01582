/*
 * Builds the preview page: an address bar with six tool buttons over a web view that is made only
 * on the first real load. Entering the preview asks for an untitled document to be saved, writes a
 * fresh copy of the editor text beside the document and loads it. When a preview host is set, a
 * second copy named after the document is also written and loaded through the host. Leaving the
 * preview releases every copy; PreviewCopies deletes a copy only while it is unchanged. In
 * recording mode addresses are collected instead of loaded.
 */
#include "editor/preview/previewpage.h"

#include "editor/preview/previewfiles.h"
#include "editor/services/glyphs.h"
#include "editor/webview/webengine.h"
#include "platform/core/datapaths.h"
#include "platform/ui/prompt.h"
#include "platform/ui/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kUntitled = QStringLiteral("[bez_nazwy]");

} // namespace

PreviewPage::PreviewPage(PreviewContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("previewPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->addWidget(new QLabel(QStringLiteral("Adres:"), panel));
    m_address = new QLineEdit(panel);
    m_address->setObjectName(QStringLiteral("ed_adres"));
    bar->addWidget(m_address, 1);
    // hints, glyphs and buttons are parallel arrays; their order fixes the connects below: 0 go, 1
    // back, 2 forward, 3 reload, 4 stop, 5 help.
    const char* const hints[] = {"Przejdź", "Wstecz", "Naprzód", "Odśwież", "Zatrzymaj", "Pomoc techniczna"};
    const Glyphs::Glyph glyphs[] = {Glyphs::Glyph::Go, Glyphs::Glyph::Back, Glyphs::Glyph::Forward, Glyphs::Glyph::Reload, Glyphs::Glyph::Stop, Glyphs::Glyph::Help};
    QToolButton* buttons[6];
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        b->setAutoRaise(true);
        // Pictures with hints, so the address box keeps the width.
        b->setIcon(Glyphs::icon(glyphs[i]));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setToolTip(QString::fromUtf8(hints[i]));
        bar->addWidget(b);
        buttons[i] = b;
    }
    m_layout->addWidget(panel);

    // Go and Return both navigate to the typed text, which may be a path or a URL.
    connect(buttons[0], &QToolButton::clicked, this, [this] { NavigatePreview(m_address->text()); });
    connect(m_address, &QLineEdit::returnPressed, this, [this] { NavigatePreview(m_address->text()); });
    // An empty history and the like are no error worth telling.
    connect(buttons[1], &QToolButton::clicked, this, [this] {
        // m_view stays null until the first navigation, so before it these buttons do nothing.
        if (m_view)
            m_view->back();
    });
    connect(buttons[2], &QToolButton::clicked, this, [this] {
        if (m_view)
            m_view->forward();
    });
    connect(buttons[3], &QToolButton::clicked, this, [this] {
        if (m_view)
            m_view->reload();
    });
    connect(buttons[4], &QToolButton::clicked, this, [this] {
        if (m_view)
            m_view->stop();
    });
    // Help opens a page from the program's data folder through the same navigation.
    connect(buttons[5], &QToolButton::clicked, this,
            [this] { NavigatePreview(DataPaths::data(QStringLiteral("pomoc/pomoc.html"))); });
    // Each reported navigation rewrites the bar; a local file is shown as a native path.
    connect(this, &PreviewPage::navigating, this, [this](const QUrl& url) {
        m_address->setText(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
    });
}

PreviewPage::~PreviewPage() = default;

WebView* PreviewPage::view()
{
    // Made once; a failed attempt leaves m_view null, so the next call tries and warns again.
    if (m_view)
        return m_view.get();
    WebView::Handlers handlers;
    // BeforeNavigate2: the address bar shows every address the browser opens.
    handlers.acceptNavigation = [this](const QUrl& url, bool mainFrame) {
        if (mainFrame)
            emit navigating(url);
        // Every navigation is allowed; the handler only mirrors main-frame addresses.
        return true;
    };
    handlers.linkHovered = [this](const QString& url) { m_context.setStatus(url); };
    QString error;
    // Off the record: the preview keeps nothing on disk.
    m_view = WebEngine::makeView(this, WebView::Options {}, std::move(handlers), &error);
    if (!m_view) {
        Prompt::instance().error(this, QStringLiteral("Przeglądanie:"),
                                 QStringLiteral("Nie można uruchomić przeglądarki podglądu.\r") + error);
        return nullptr;
    }
    m_view->widget()->setObjectName(QStringLiteral("WebBrowser1"));
    m_layout->addWidget(m_view->widget(), 1);
    return m_view.get();
}

void PreviewPage::NavigatePreview(const QString& address)
{
    // An existing file is opened by its absolute path, so relative and native paths work; anything
    // else is read as user input, e.g. "example.org" becomes an http URL.
    const QUrl url = QFileInfo::exists(address) ? QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath())
                                                : QUrl::fromUserInput(address);
    // Recording keeps the raw address and updates the bar without making a browser.
    if (m_recording) {
        m_recorded << address;
        emit navigating(url);
        return;
    }
    if (WebView* v = view())
        v->load(url);
}

QString PreviewPage::folder() const
{
    const QString path = m_context.path();
    // Empty for an untitled document, which leaves a copy no folder.
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

bool PreviewPage::untitled() { return m_context.caption() == kUntitled || m_context.path().isEmpty(); }

std::optional<QString> PreviewPage::writeCopy(PreviewCopies::Kind kind, const QString& where,
                                              const PreviewFiles::CopyName& name)
{
    const auto warn = [this](const QString& what, const QString& error) {
        Prompt::instance().warning(this, QStringLiteral("Przeglądanie:"),
                                   QStringLiteral("Nie można zapisać kopii tymczasowej do podglądu: ") + what
                                       + QStringLiteral("\r") + error);
    };
    QString error;
    // The copy is created empty under a fresh random name, then filled; if the text cannot be
    // written, the empty file is released again.
    const QString path = m_copies.create(m_context.documentNumber(), kind, where, name.prefix, name.suffix, &error);
    if (path.isEmpty()) {
        warn(where, error);
        return std::nullopt;
    }
    if (!m_context.writeText(path, &error)) {
        m_copies.release(path);
        // An empty error means the user declined the write, so nothing is shown.
        if (!error.isEmpty())
            warn(path, error);
        return std::nullopt;
    }
    // Stamps the written copy and drops the document's older copy of this kind.
    m_copies.written(path);
    // The preview works without its record; a killed program's copy then stays.
    if (!m_copies.recordError().isEmpty() && !m_recordErrorTold) {
        m_recordErrorTold = true;
        Prompt::instance().warning(this, QStringLiteral("Przeglądanie:"),
                                   QStringLiteral("Nie można zapisać listy kopii do podglądu: ") + m_copies.recordPath()
                                       + QStringLiteral("\r") + m_copies.recordError());
    }
    return path;
}

void PreviewPage::recordCopiesIn(const QString& folder)
{
    // Copies of ended processes are removed first; then this page starts its own record in the
    // same folder.
    PreviewCopies::removeLeftBehind(folder);
    m_copies.recordIn(folder);
}

void PreviewPage::PreviewDocument()
{
    // A copy that could not be written must not show an older one.
    const QString where = folder();
    const auto copy = writeCopy(PreviewCopies::Kind::Browser, where, PreviewFiles::browserCopy());
    if (!copy)
        return;
    const QString host = m_context.host();
    // With no host, the browser copy itself is loaded.
    if (host.isEmpty()) {
        NavigatePreview(*copy);
        return;
    }
    // The host copy keeps the caption's extension: "index.php" gives "qqp_index-<word>.php"; the
    // browser copy stays too.
    const auto hosted = writeCopy(PreviewCopies::Kind::Host, where, PreviewFiles::hostCopy(m_context.caption()));
    if (!hosted)
        return;
    NavigatePreview(PreviewFiles::hostAddress(host, *hosted));
}

void PreviewPage::previewEntered()
{
    // Controls go off even with no document open; editEntered restores them only when one is open.
    m_context.setDocumentControls(false);
    if (m_context.documentCount() == 0)
        return;
    if (untitled()) {
        const bool save = Prompt::instance().yesNo(
            this, QStringLiteral("Pytanie:"),
            QStringLiteral("Dokument, który chcesz obejrzeć musi zostać przedtem zapisany. Czy chcesz teraz "
                           "zapisać plik?"));
        // A cancelled or failed save previews nothing: the copy would have
        // no folder to go to.
        if (!save || !m_context.saveAs() || untitled()) {
            // Switching to the code page runs editEntered through the bridge's page-change
            // connection.
            m_context.showEditPage();
            return;
        }
    }
    PreviewDocument();
}

void PreviewPage::editEntered()
{
    const bool documents = m_context.documentCount() > 0;
    if (documents)
        m_context.setDocumentControls(true);
    if (m_view)
        m_view->stop();
    // Leaving the preview, its copies go, the default browser's too.
    m_copies.releaseAll();
}

// Matches the number writeCopy took from documentNumber when the copy was made.
void PreviewPage::documentClosed(int number) { m_copies.releaseDocument(number); }

void PreviewPage::previewInDefaultBrowser()
{
    if (m_context.documentCount() == 0)
        return;
    // An untitled document has no folder: its copy goes to the scratch folder.
    const QString where = untitled() ? QDir::cleanPath(DataPaths::temp()) : folder();
    // The scratch folder may not exist yet.
    if (untitled())
        QDir().mkpath(where);
    // A new external copy replaces the document's previous external one once written.
    const auto copy = writeCopy(PreviewCopies::Kind::External, where, PreviewFiles::browserCopy());
    if (!copy)
        return;
    // An untitled document's copy is opened directly, never through the host.
    const QString host = untitled() ? QString() : m_context.host();
    Shell::open(host.isEmpty() ? *copy : PreviewFiles::hostAddress(host, *copy));
}
