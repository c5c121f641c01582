#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/frames/framemarkup.h"

#include <QWidget>

class FileNameEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// One page of the frames editor's scale model, drawn at its design size:
// the selected region in the shadow colour, each region's document in it.
class FrameModelView : public QWidget {
    Q_OBJECT
public:
    FrameModelView(const FrameLayoutModel& model, FrameLayoutModel::Page page, QWidget* parent = nullptr);

    FrameLayoutModel::Page page() const { return m_page; }
    // The region of this page under the point, or -1.
    int regionAt(QPoint point) const;
    QSize sizeHint() const override { return {FrameLayoutModel::kPageWidth, FrameLayoutModel::kPageHeight}; }

signals:
    void regionClicked(FrameLayoutModel::Region region);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const FrameLayoutModel& m_model;
    FrameLayoutModel::Page m_page;
};

// Tramker ("Edytor ramek:"): four layouts sized on a scale model, each
// region named a document; OK gives the whole FRAMESET block.
class FramesEditorDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit FramesEditorDialog(EditorServices& services, QWidget* parent = nullptr);

    // Shows the editor; the block on OK, "" on any other close.
    QString chooseBlock();
    // The command: a non-empty block through InsertText.
    static void run(EditorServices& services);

    const FrameLayoutModel& model() const { return m_model; }
    void selectRegion(FrameLayoutModel::Region region);
    void showPage(FrameLayoutModel::Page page);

private:
    void refresh();

    FrameLayoutModel m_model;
    QTabWidget* m_pages;
    QSpinBox* m_width;
    QSpinBox* m_height;
    FileNameEdit* m_document;
};

// Tframeset ("Ustawienia <FRAMESET>:"): the selection wrapped in a FRAMESET
// of equal shares, through InsertText.
class FramesetDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit FramesetDialog(EditorServices& services, QWidget* parent = nullptr);
    static void run(EditorServices& services);
    FrameMarkup::Frameset fields() const;
    void accept() override;

private:
    QComboBox* m_layout;
    QSpinBox* m_count;
    QLineEdit* m_style;
};

// Tframe ("Edycja ramki:"): a FRAME tag written straight before the
// selection.
class FrameDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit FrameDialog(EditorServices& services, QWidget* parent = nullptr);
    static void run(EditorServices& services);
    FrameMarkup::Frame fields() const;
    void accept() override;

private:
    QLineEdit* m_name;
    FileNameEdit* m_source;
    QCheckBox* m_border;
    QCheckBox* m_noScrolling;
    QLineEdit* m_style;
};

// Tiframe ("Edytor pływajacych ramek:"): an IFRAME element written straight
// before the selection.
class IframeDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit IframeDialog(EditorServices& services, QWidget* parent = nullptr);
    static void run(EditorServices& services);
    FrameMarkup::Iframe fields() const;
    void accept() override;

private:
    QLineEdit* m_name;
    FileNameEdit* m_source;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QCheckBox* m_border;
    QComboBox* m_align;
    QLineEdit* m_style;
};
