#pragma once

#include <QDialog>

#include <functional>

class EditorServices;
class QLineEdit;
class QListWidget;
class QTabWidget;

// Tszablony_generatoryfrm "Nowy dokument HTML:": new documents from the
// templates of dane/szablony, the template folder and the default template,
// and the four generators.
class NewDocumentDialog : public QDialog {
    Q_OBJECT
public:
    // The generators by their picture numbers.
    enum Generator { QuickStart = 5,
                     CssStyle = 6,
                     Frames = 7,
                     AnimatedGif = 8 };

    explicit NewDocumentDialog(EditorServices& services, QWidget* parent = nullptr);

    // Shows the dialog, then runs what it left to do once closed (the
    // update dialog, a generator).
    static void run(EditorServices& services);

    QListWidget* templateList() const { return m_templates; }
    QListWidget* generatorList() const { return m_generators; }
    QLineEdit* defaultTemplateEdit() const { return m_default; }
    QTabWidget* pages() const { return m_pages; }

    // lv_szablDblClick: a document from the selected template.
    void newFromSelected();
    // SpeedButton4Click, SpeedButton5Click, SpeedButton6Click.
    void addTemplate();
    void deleteTemplate();
    void deleteAllTemplates();
    // SpeedButton7Click: the selected template becomes the default.
    void setDefault();
    // SpeedButton8Click "&Edytuj".
    void editTemplate();
    // uaClick: the update dialog for the selected template's documents.
    void updateLinked();
    // ListView1DblClick.
    void runGenerator();
    // Reads the template folder again.
    void listTemplates();

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString selectedCaption() const;

    EditorServices& m_services;
    QTabWidget* m_pages;
    QListWidget* m_templates; // lv_szabl
    QListWidget* m_generators; // ListView1
    QLineEdit* m_default; // Edit1
    // What runs once the dialog is closed.
    std::function<void()> m_after;
};
