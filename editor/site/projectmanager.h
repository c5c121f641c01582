#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class EditorServices;
class QComboBox;
class QFileSystemModel;
class QListView;
class QModelIndex;
class QTreeView;

// Tfrm_projects: the sites, the current one, and its folders and files.
// Created once and only hidden when closed; the main window docks it and
// keeps which site was current at the last shutdown.
class ProjectManagerWindow : public QWidget {
    Q_OBJECT
public:
    static const QString AddCaption; // "Podaj nazwę nowego serwisu:"
    // The width a floating window keeps; docked, it takes the page's.
    static constexpr int FloatingMinimumWidth = 219;

    explicit ProjectManagerWindow(EditorServices& services, QWidget* parent = nullptr);
    ~ProjectManagerWindow() override;

    // The current site; the path is empty while none is current.
    QString ProjectPath() const { return m_path; }
    QString ProjectName() const { return m_name; }
    QString ProjectAuthor() const { return m_author; }

    // ComboBox1: the names and the selected index (-1: none).
    QStringList projectNames() const;
    int projectIndex() const;
    // Selects the index and makes that site current; an index past the end
    // selects nothing, so no site is current.
    void selectProject(int index);
    // The site of that name (from the "&Serwisy" menu); false when unknown.
    bool selectProject(const QString& name);
    void clearProject() { m_path.clear(); }

    // ComboBox1Change: the selected site becomes current.
    void makeSelectedCurrent();
    // SpeedButton1Click: a new site, then its configuration.
    void addSite();
    // SpeedButton2Click: the selected site's file goes.
    void deleteSite();
    // SpeedButton3Click: the configuration of the selected site.
    void editSite();
    // SpeedButton4Click "&Nowy": a document from the site's template.
    void newDocument();
    // ToolbarButton9728 "&Info nt. pliku" on the selected file.
    void fileInfo();
    // lst_file's double click.
    void openFile(const QString& path);

    QComboBox* siteBox() const { return m_sites; }
    QTreeView* folderTree() const { return m_tree; }
    QListView* fileList() const { return m_files; }
    // The folder the file list shows.
    QString shownFolder() const;

signals:
    // SpeedButton5: dock into the left panel, or close when docked there.
    void dockRequested();
    // Document information for a file (Tfdocinfo.LoadFileInfo).
    void documentInfoRequested(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFolder(const QString& folder);
    QString selectedFile() const;
    // FormShow: each time the window comes up, the site stored under
    // "last_prj" becomes current again.
    void shownAsWindow();

    EditorServices& m_services;
    QString m_path;
    QString m_name;
    QString m_author;
    QComboBox* m_sites; // ComboBox1
    QTreeView* m_tree; // trv_dir
    QListView* m_files; // lst_file
    QFileSystemModel* m_folderModel;
    QFileSystemModel* m_fileModel;
    // Up as a window, or docked: a docked page that its panel hides and shows
    // again does not count as a new showing.
    bool m_up = false;
};
