#pragma once

#include "editor/site/cssdefinitions.h"
#include "editor/site/cssstyle.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class DocumentEditor;
class EditorServices;
class Highlighters;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Tcss_editor: the CSS editor. A tree of properties from the definition
// files, the chosen property's description and proposed values, and a small
// CSS editor (kod) where the declarations are put together. Made for one
// use; its mode says what OK does.
class CssEditor : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        FieldStyle = 0, // a dialog field's style, handed back joined on one line
        ForTag = 1, // the style put around the document's selection
        StyleSheet = 2, // a STYLE element put into the document
    };

    CssEditor(EditorServices& services, Mode mode, QWidget* parent = nullptr);
    ~CssEditor() override;

    // css_getofrotag: the style edited, joined on one line after OK; the
    // style as given otherwise.
    static QString editFieldStyle(EditorServices& services, const QString& style);
    // css_fortag_independent.
    static void editForTag(EditorServices& services);
    // opennormal.
    static void editStyleSheet(EditorServices& services);

    Mode mode() const { return m_mode; }
    // Mode 0: the code box starts with the style's lines.
    void setStyle(const QString& style);
    // Reads the definition files and shows the editor modally; true for OK.
    bool run();
    // The code box's lines (none when it is empty).
    QStringList codeLines() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls' handlers.
    void showSelectedProperty(); // css_elementsChange
    void insertEmptyDeclaration(); // css_elementsDblClick
    void addDeclaration(); // SpeedButton1Click
    void addRule(); // SpeedButton2Click
    void valuePicked(int index); // ComboBox1Click
    void editDeclarationUnderCaret(); // kodClick
    void showPropertyHelp(); // SpeedButton3Click
    void confirm(); // SpeedButton6Click
    void insertWrapped(CssStyle::Wrapping wrapping); // PopupMenu2's items

    void loadDefinitions();
    QString selectedProperty() const;
    void addValue(const QString& value);

    EditorServices& m_services;
    Mode m_mode;
    CssDefinitions m_definitions;
    std::unique_ptr<Highlighters> m_ownHighlighters;

    QTreeWidget* m_propertyTree = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QComboBox* m_valueBox = nullptr;
    QPushButton* m_addDeclarationButton = nullptr;
    DocumentEditor* m_code = nullptr;
    QLabel* m_selectorLabel = nullptr;
    QComboBox* m_selectorBox = nullptr;
    QPushButton* m_addRuleButton = nullptr;
    QCheckBox* m_editUnderCaret = nullptr;
    QPushButton* m_helpButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QMenu* m_wrapMenu = nullptr;
};
