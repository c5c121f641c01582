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
    // Mode 0: kod starts with the style's lines.
    void setStyle(const QString& style);
    // Reads the definition files and shows the editor modally; true for OK.
    bool run();
    // kod's lines (none for an empty kod).
    QStringList codeLines() const;

    // The controls' handlers.
    void css_elementsChange();
    void css_elementsDblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void ComboBox1Click(int index);
    void kodClick();
    void SpeedButton3Click();
    void SpeedButton6Click();
    void PopupMenuChoice(CssStyle::Wrapping wrapping);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadCssDefinitions();
    QString selectedProperty() const;
    void addValue(const QString& value);

    EditorServices& m_services;
    Mode m_mode;
    CssDefinitions m_definitions;
    std::unique_ptr<Highlighters> m_highlighters;

    QTreeWidget* css_elements = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    DocumentEditor* kod = nullptr;
    QLabel* selectorLabel = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton6 = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    QMenu* PopupMenu2 = nullptr;
};
