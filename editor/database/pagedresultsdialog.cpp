/*
 * Builds a dialog that collects a page size and header, footer and per-record HTML texts around
 * the panel's read-only SQL text, then turns them into a paged PHP page. getPagedQueryScript runs
 * the dialog modally and, only when it is accepted, calls script. script reads the paging template
 * from the data directory and hands it, with the dialog's current values, to PhpCode::pagedScript.
 * A template that cannot be read ends in an error box and an empty result, the same value that
 * cancel gives.
 */
#include "editor/database/pagedresultsdialog.h"

#include "editor/database/dialogeditors.h"
#include "editor/dialogs/common/dialogkeys.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

QString documentCaption(const EditorServices& services)
{
    // Without a path the placeholder caption is used; otherwise only the file name, without its
    // directory, reaches the generated page as $file_url.
    const QString path = services.documentPath();
    return path.isEmpty() ? QStringLiteral("[bez_nazwy]") : QFileInfo(path).fileName();
}

PagedResultsDialog::PagedResultsDialog(EditorServices& services, const QString& sql,
                                       const PhpCode::Connection& connection, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_sql(sql)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("zapwyb"));
    setWindowTitle(QStringLiteral("Zapytanie wybierające:"));
    auto* layout = new QVBoxLayout(this);
    auto* sizeRow = new QHBoxLayout;
    auto* sizeLabel = new QLabel(QStringLiteral("&Pokazuj po:"), this);
    m_pageSize = new QSpinBox(this);
    m_pageSize->setObjectName(QStringLiteral("SpinEdit1"));
    // The range starts at 1, so the $show_ile written into the page is never zero or negative; 15
    // matches PagedPage's own default.
    m_pageSize->setRange(1, 1000000);
    m_pageSize->setValue(15);
    sizeLabel->setBuddy(m_pageSize);
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_pageSize);
    sizeRow->addWidget(new QLabel(QStringLiteral("rekordów"), this));
    sizeRow->addStretch(1);
    layout->addLayout(sizeRow);

    m_sqlView = new QPlainTextEdit(sql, this);
    m_sqlView->setObjectName(QStringLiteral("Memo1"));
    m_sqlView->setReadOnly(true);
    m_sqlView->setMaximumHeight(60);
    layout->addWidget(m_sqlView);

    // The three editors are kept so that script can read their texts after the dialog closes.
    const RecordEditors editors = addRecordEditors(this, layout, m_services, QStringLiteral("Szablon &HTML dla rekordu: wpisz {nazwa: pola} - aby wstawić treść danego pola  "),
                                                   QStringLiteral("<tr><td>{pole1}</td><td>{pole2}</td></tr>"));
    m_header = editors.header;
    m_footer = editors.footer;
    m_pattern = editors.pattern;

    addOkCancelHelp(this, layout, m_services, QStringLiteral("zapwyb"));
    DialogKeys::install(this, DialogKeys::Enter::Accept, [this] { accept(); });
    resize(560, 480);
}

std::optional<QString> PagedResultsDialog::script(QString* error) const
{
    // The template is read again on every call, so the result follows the file as it is at that
    // moment; error receives the reason when loading fails.
    const auto pagingTemplate
        = TextFile::loadText(DataPaths::under(QStringLiteral("\\dane\\ktpl\\tbl_show.php")), TextFile::Encoding::Auto, error);
    if (!pagingTemplate)
        return std::nullopt;
    PhpCode::PagedPage page;
    // The three texts go in with CR LF line ends, as PagedPage expects.
    page.header = editorLinesCrLf(m_header);
    page.footer = editorLinesCrLf(m_footer);
    page.rowPattern = editorLinesCrLf(m_pattern);
    page.pageSize = m_pageSize->value();
    page.sql = m_sql;
    page.documentCaption = documentCaption(m_services);
    page.templateText = *pagingTemplate;
    return PhpCode::pagedScript(page, m_connection);
}

QString PagedResultsDialog::getPagedQueryScript()
{
    // Cancel returns before the template is touched, so a rejected dialog never shows the error
    // box.
    if (Modal::exec(this) != QDialog::Accepted)
        return {};
    QString error;
    const auto text = script(&error);
    if (!text) {
        // The path is built again only to name the file in the message; a non-empty reason follows
        // it after a colon.
        ErrorBox::show(QStringLiteral("Nie można odczytać pliku ") + DataPaths::under(QStringLiteral("\\dane\\ktpl\\tbl_show.php"))
                       + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        return {};
    }
    return *text;
}
