#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/markup/imagemarkup.h"

#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// Tobrwst ("Wstaw obraz..."): one IMG element, optionally inside a link,
// with the document's image maps, a preview of the picked picture and a
// thumbnail maker. The getter returns the markup with the caret mark right
// after the IMG tag.
class ImageDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit ImageDialog(EditorServices& services, QWidget* parent = nullptr);

    // The markup on OK, "" on any other close.
    QString img_getimagedialog() { return getMarkup(); }

    // The toolbar command "Wstaw obrazek": the getter's text through InsertText.
    static void insertImage(EditorServices& services);

    ImageMarkup::Fields fields() const;

protected:
    QString markup() const override;
    void showEvent(QShowEvent* event) override;

private:
    void ListImageMaps();
    void pickPicture(); // SpeedButton1
    void makeThumbnail(); // Label9
    void setThumbnailEnabled(bool enabled);
    // The picture the location names now: the one loaded when it is that
    // file, else read from the file; null when it cannot be read.
    QImage pictureFor(const QString& file) const;

    QTabWidget* m_pages; // PageControl1
    QLineEdit* m_location; // Edit1
    QLineEdit* m_alt; // Edit2
    QLineEdit* m_link; // combobox3
    QLineEdit* m_style; // Edit3
    QSpinBox* m_widthSpin; // SpinEdit1
    QSpinBox* m_heightSpin; // SpinEdit2
    QSpinBox* m_vspaceSpin; // SpinEdit3
    QSpinBox* m_hspaceSpin; // SpinEdit4
    QSpinBox* m_borderSpin; // SpinEdit5
    QComboBox* m_mapBox; // ComboBox2
    QLabel* m_thumbnailLink; // Label9
    QLabel* m_previewImage; // Image2

    QImage m_picture;
    QString m_pictureFile;
    bool m_mapsListed = false;
};
