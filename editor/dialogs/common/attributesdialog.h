#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

// A document's selection: where it was started and where the caret stands,
// both (column, line) as the editor counts them; the same point when
// nothing is selected.
struct AttributesSelection {
    QPoint anchor;
    QPoint caret;
    friend bool operator==(const AttributesSelection&, const AttributesSelection&) = default;
};

// What the attributes dialog needs of the current document: its lines for
// the handler candidates and its selection, which is put back on closing
// (the calling dialog replaces it on its OK). Empty functions stand for "no
// document open".
struct AttributesDocument {
    std::function<QStringList()> lines;
    std::function<AttributesSelection()> selection;
    std::function<void(const AttributesSelection&)> setSelection;
};

// The attributes dialog: composes extra attributes and event handlers for
// one tag and returns them as " NAME=\"value\"" pairs.
class AttributesDialog : public QDialog {
    Q_OBJECT
public:
    explicit AttributesDialog(QWidget* parent = nullptr, AttributesDocument document = {});

    // Loads the tag, shows the dialog modally and returns the composed text.
    // Read errors of an existing definition file are thrown before the
    // dialog shows.
    QString attr_getattr(const QString& tag);
    void loadTag(const QString& tag);
    void listValues(const QString& values);

    // The text the dialog returns, closed with OK or not.
    QString composedText(bool ok) const;

    // Kept between uses until the program ends: the selection taken when a
    // tag was last loaded, and its caret.
    static AttributesSelection savedSelection();
    static QPoint savedCaret();
    static QString loadedTag();

public slots:
    void attributeNameChanged(const QString& text);
    void addAttribute();
    void removeAttribute();
    void clearAttributes();
    void confirm();
    void handlerChanged(const QString& text);
    void eventClicked(QTreeWidgetItem* item);
    void attributesPageShown();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void LoadAttributeValues(const QString& name, const QString& tag);
    void ListScriptFunctions();
    void restoreSelection();

    AttributesDocument m_document;
    QToolBox* m_pages = nullptr;
    QTreeWidget* m_attributeList = nullptr;
    QTreeWidget* m_eventList = nullptr;
    QComboBox* m_handlerBox = nullptr;
    QComboBox* m_attributeBox = nullptr;
    QComboBox* m_valueBox = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_okButton = nullptr;
};
