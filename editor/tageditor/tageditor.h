#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class DocumentEditor;
class EditorServices;
class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The tag editor panel on the page tbs_editor: the tag box, the attribute
// rows of the tag's definition and the commands that fill them and build
// the tag into the current document.
class TagEditor : public QObject {
    Q_OBJECT
public:
    struct Page {
        QWidget* page = nullptr; // tbs_editor, with a vertical layout
        QWidget* boxPanel = nullptr; // Panel2, with a horizontal layout holding the box
        QComboBox* tags = nullptr; // cmb_tags
        QCheckBox* doubleClick = nullptr; // CheckBox1 "&Dwuklik"
        QCheckBox* autoUpdate = nullptr; // CheckBox2 "Autoaktualizcja"
        std::function<void()> show; // makes tbs_editor the left panel's page
        std::function<std::optional<QString>()> pickColor; // the palette: "#RRGGBB" or nothing
    };
    TagEditor(EditorServices& services, Page page);
    ~TagEditor() override;

    // The rows of a tag's definition; a tag without a file leaves none.
    void LoadTagDefinition(const QString& tag);
    // The tag at the caret or the selection, with its values.
    void EditTagAtCaret();
    // "Przypisz": the start tag (and end tag) into the document.
    void assign();
    // A double click in a document editor, when "&Dwuklik" is ticked.
    void EditorDblClick();
    // The five buttons: the box text and its rows.
    void loadFromButton(const QString& tag);

    // The row commands on the selected row.
    void enterValue(); // "&Wpisz wartość"
    void chooseColor(); // "Wybierz &kolor"
    void chooseFile(); // "Wybierz &plik"
    void editStyle(); // "Edytuj &styl"
    void chooseDefault(const QString& value);
    void rowHelp(); // "Pomo&c do parametru"
    void tagHelp(); // SpeedButton10

    QTreeWidget* list() const { return m_list; }
    QMenu* valuesMenu() const { return m_menu; }
    QAction* editTagAction() const { return m_editTag; }

private:
    void tagsChanged(const QString& text);
    void rowClicked(QTreeWidgetItem* item, const QPoint& globalPos);
    void showDescription(QTreeWidgetItem* item);
    void updateRowActions();
    void setValue(const QString& value);
    void afterValue();
    QTreeWidgetItem* addRow(const QString& name, const QString& description, bool event, bool extra);

    EditorServices& m_services;
    Page m_page;
    QTreeWidget* m_list = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QMenu* m_menu = nullptr;
    QMenu* m_defaults = nullptr;
    QAction* m_enterValue = nullptr;
    QAction* m_color = nullptr;
    QAction* m_file = nullptr;
    QAction* m_style = nullptr;
    QAction* m_editTag = nullptr;
    QString m_lastFile; // the open dialog's last file name
};
