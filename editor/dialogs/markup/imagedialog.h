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

    // Shows the dialog; the markup on OK, "" on any other close.
    QString img_getimagedialog();

    // The toolbar command "Wstaw obrazek": the getter's text through InsertText.
    static void insertImage(EditorServices& services);

    ImageMarkup::Fields fields() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListImageMaps();
    void pickPicture(); // SpeedButton1
    void makeThumbnail(); // Label9
    void setThumbnailEnabled(bool enabled);
    // The picture the location names now: the one loaded when it is that
    // file, else read from the file; null when it cannot be read.
    QImage pictureFor(const QString& file) const;

    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* combobox3;
    QLineEdit* Edit3;
    QSpinBox* SpinEdit1;
    QSpinBox* SpinEdit2;
    QSpinBox* SpinEdit3;
    QSpinBox* SpinEdit4;
    QSpinBox* SpinEdit5;
    QComboBox* ComboBox2;
    QLabel* Label9;
    QLabel* Image2;

    QImage m_picture;
    QString m_pictureFile;
    QString m_result;
    bool m_mapsListed = false;
};
