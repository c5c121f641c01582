#pragma once

#include <QString>
#include <QWidget>

class EditorServices;
class QComboBox;
class QTreeWidget;

// The "Elementy &użytkownika" page of the left panel: the main window's
// category box (elementCategoryBox) above the element list and its buttons.
// A double click inserts the element; the buttons add, edit and delete
// elements and categories. Lists are read again after every change.
class UserElementsPage : public QWidget {
    Q_OBJECT
public:
    UserElementsPage(QComboBox* categoryBox, EditorServices& services, QWidget* parent = nullptr);

    void LoadMacroCategories();
    // The category box's category listed.
    void categoryChanged();
    void LoadMacroList(const QString& category);

    void insertSelectedElement(); // macros double-clicked
    void addElement(); // SpeedButton7: new element
    void deleteElement(); // SpeedButton8: delete the selected element
    void editElement(); // SpeedButton9: edit the selected element
    void addCategory(); // SpeedButton11: new category
    void deleteCategory(); // SpeedButton12: delete the category shown
    void EditMacro(const QString& name, const QString& category);

    QString category() const;
    QString selectedElement() const;

private:
    void tell(const QString& text);
    void showCategory(const QString& category);

    QComboBox* elementCategoryBox;
    EditorServices& m_services;
    QTreeWidget* macros;
};
