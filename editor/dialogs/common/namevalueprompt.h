#pragma once

#include "editor/dialogs/common/markupdialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

// Tmacros_vals: a grid of names and values the user fills in ("Wymagane
// parametry:"). Enter accepts from any cell, committing the one being typed
// in; Esc cancels.
class NameValuePrompt : public MarkupDialog {
    Q_OBJECT
public:
    explicit NameValuePrompt(EditorServices& services, QWidget* parent = nullptr);

    void addRow(const QString& name, const QString& value = {});
    int rowCount() const;
    QString name(int row) const;
    QString value(int row) const;
    QStringList values() const;

    // Shows it modally; true on OK.
    bool run();

private:
    QTableWidget* m_grid;
};
