/*
 * Asks for a record range and for HTML header, per-record template and footer, then turns the
 * given result table into HTML and inserts it into the document. The three text boxes come from
 * addRecordEditors. exportResults runs the dialog modally and, only on OK, calls html, which hands
 * the range and texts to exportHtml.
 */
#include "editor/database/htmlexportdialog.h"

#include "editor/database/dialogeditors.h"
#include "editor/dialogs/common/dialogkeys.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

HtmlExportDialog::HtmlExportDialog(EditorServices& services, const ResultTable& table, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_table(table)
{
    setObjectName(QStringLiteral("dbexpf"));
    setWindowTitle(QStringLiteral("Eksport danych do HTML:"));
    auto* layout = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("&Rekordy od:"), this);
    m_from = new QSpinBox(this);
    m_from->setObjectName(QStringLiteral("SpinEdit1"));
    // Both bounds run from 0 to 2^30, and the range starts as records 0 to 30.
    m_from->setRange(0, 1 << 30);
    m_from->setValue(0);
    fromLabel->setBuddy(m_from);
    m_to = new QSpinBox(this);
    m_to->setObjectName(QStringLiteral("JvSpinEdit1"));
    m_to->setRange(0, 1 << 30);
    m_to->setValue(30);
    range->addWidget(fromLabel);
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral("do"), this));
    range->addWidget(m_to);
    range->addStretch(1);
    layout->addLayout(range);

    // The default template fills one table row with the first two fields, matching the {0} and {1}
    // placeholders named in the caption.
    const RecordEditors editors = addRecordEditors(this, layout, m_services, QStringLiteral("Szablon &HTML dla rekordu: wpisz {0}, {1}  ... - aby wstawić treść danego pola  "),
                                                   QStringLiteral("<tr><td>{0}</td><td>{1}</td></tr>"));
    m_header = editors.header;
    m_footer = editors.footer;
    m_pattern = editors.pattern;

    addOkCancelHelp(this, layout, m_services, QStringLiteral("dbexpf"));
    DialogKeys::install(this, DialogKeys::Enter::Accept, [this] { accept(); });
    resize(520, 420);
}

QString HtmlExportDialog::html() const
{
    // Each editor's lines are one item of the list joined with CR LF.
    auto text = [](const DocumentEditor* e) { return e->text().replace(u'\n', QLatin1String("\r\n")); };
    // The spin-box values are passed as they stand; nothing here orders them or checks them
    // against the table's size.
    return exportHtml(m_table, m_from->value(), m_to->value(), text(m_header), text(m_pattern), text(m_footer));
}

void HtmlExportDialog::exportResults()
{
    // Cancel or close leaves the document untouched.
    if (Modal::exec(this) != QDialog::Accepted)
        return;
    // The caret mark keeps a "|" of the data from being taken for one.
    m_services.InsertText(html() + QChar(0xE000));
}
