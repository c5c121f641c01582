#pragma once

#include "editor/database/phpcode.h"

#include <QDialog>

class DocumentEditor;
class EditorServices;
class QPlainTextEdit;
class QSpinBox;

// Tzapwyb: a PHP page piece that shows the result of the panel's SQL text
// page by page.
class PagedResultsDialog : public QDialog {
    Q_OBJECT
public:
    // `sql` is the panel's SQL text; `connection` what the code connects with.
    PagedResultsDialog(EditorServices& services, const QString& sql, const PhpCode::Connection& connection,
                       QWidget* parent = nullptr);

    // GetPagedQueryScript: the generated text on OK; empty on cancel or when
    // the paging template cannot be read (that is reported).
    QString getPagedQueryScript();
    // The text for the dialog's values now; std::nullopt without the template.
    std::optional<QString> script(QString* error = nullptr) const;

private:
    EditorServices& m_services;
    QString m_sql;
    PhpCode::Connection m_connection;
    QSpinBox* m_pageSize;
    DocumentEditor* m_header;
    DocumentEditor* m_footer;
    DocumentEditor* m_pattern;
    QPlainTextEdit* m_sqlView;
};

// The caption of the current document's tab: its file name, or "[bez_nazwy]".
QString documentCaption(const EditorServices& services);
