#pragma once

#include "editor/database/resulttable.h"

#include <QDialog>

class DocumentEditor;
class EditorServices;
class QSpinBox;

// Tdbexpf: rows of the result grid turned into HTML through a row pattern
// and inserted into the document.
class HtmlExportDialog : public QDialog {
    Q_OBJECT
public:
    HtmlExportDialog(EditorServices& services, const ResultTable& table, QWidget* parent = nullptr);

    // ExportResults: shows the dialog and on OK inserts the HTML.
    void exportResults();
    QString html() const;

private:
    EditorServices& m_services;
    ResultTable m_table;
    QSpinBox* m_from;
    QSpinBox* m_to;
    DocumentEditor* m_header;
    DocumentEditor* m_footer;
    DocumentEditor* m_pattern;
};
