#include "editor/dialogs/frames/framedialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/filenameedit.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

using Region = FrameLayoutModel::Region;

const QString kHtmlFilter = QStringLiteral("Dokumenty HTMl (*.htm *.html)");
const QString kBrowseCaption = QStringLiteral("Wybierz plik:");

QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox* listCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(buddy);
    return l;
}

QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

QWidget* styleRow(MarkupDialog* dialog, QLineEdit* field, QToolButton* button)
{
    auto* row = new QWidget(dialog);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(field, 1);
    l->addWidget(button);
    return row;
}

} // namespace

// --- the scale model ---

FrameModelView::FrameModelView(const FrameLayoutModel& model, FrameLayoutModel::Page page, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_page(page)
{
    setFixedSize(sizeHint());
}

int FrameModelView::regionAt(QPoint point) const
{
    for (int r = 0; r < FrameLayoutModel::kRegions; ++r) {
        const auto region = Region(r);
        if (FrameLayoutModel::pageOf(region) == m_page && m_model.rect(region).contains(point))
            return r;
    }
    return -1;
}

void FrameModelView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    for (int r = 0; r < FrameLayoutModel::kRegions; ++r) {
        const auto region = Region(r);
        if (FrameLayoutModel::pageOf(region) != m_page)
            continue;
        const QRect box = m_model.rect(region);
        if (box.isEmpty())
            continue;
        p.fillRect(box, m_model.selected() == region ? palette().dark() : palette().button());
        p.setPen(palette().shadow().color());
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().buttonText().color());
        p.drawText(box, Qt::AlignCenter | Qt::TextWrapAnywhere, m_model.document(region));
    }
}

void FrameModelView::mousePressEvent(QMouseEvent* event)
{
    const int r = regionAt(event->position().toPoint());
    if (r >= 0)
        emit regionClicked(Region(r));
}

// --- the frames editor ---

FramesEditorDialog::FramesEditorDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("ramker"), QStringLiteral("Edytor ramek:"), DialogKeys::Enter::Accept, parent)
    , PageControl1(new QTabWidget(this))
    , SpinEdit1(spinBox(this, "SpinEdit1", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0))
    , SpinEdit2(spinBox(this, "SpinEdit2", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0))
    , FilenameEdit1(new FileNameEdit(this, "FilenameEdit1", kBrowseCaption,
                                     QStringLiteral("Dokumenty HTML (*.html *.htm)"), &services))
{
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const QString pages[] = {QStringLiteral("&Menu"), QStringLiteral("&Stopka"), QStringLiteral("&Podzial pion"),
                             QStringLiteral("Podzial po&ziom")};
    for (int i = 0; i < FrameLayoutModel::kPages; ++i) {
        auto* view = new FrameModelView(m_model, FrameLayoutModel::Page(i));
        view->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addTab(view, pages[i]);
        connect(view, &FrameModelView::regionClicked, this, &FramesEditorDialog::selectRegion);
    }
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int page) { m_model.setPage(FrameLayoutModel::Page(page)); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int v) {
        m_model.setWidthValue(v);
        refresh();
    });
    connect(SpinEdit2, &QSpinBox::valueChanged, this, [this](int v) {
        m_model.setHeightValue(v);
        refresh();
    });
    // Only a picked file names the region; typed text is the box's alone.
    connect(FilenameEdit1, &FileNameEdit::picked, this, [this](const QString& text) {
        m_model.setDocument(text);
        refresh();
    });

    auto* side = new QFormLayout;
    side->addRow(label(this, QStringLiteral("&Szer:"), SpinEdit1), SpinEdit1);
    side->addRow(label(this, QStringLiteral("&Wys:"), SpinEdit2), SpinEdit2);
    side->addRow(label(this, QStringLiteral("&Dokument HTML:"), FilenameEdit1));
    side->addRow(FilenameEdit1);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(side);
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("ramkie.html"), QStringLiteral("&Pomoc")));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    selectRegion(FrameLayoutModel::Panel2);
}

void FramesEditorDialog::selectRegion(FrameLayoutModel::Region region)
{
    // The model applies both values itself: a box whose value does not
    // change would send nothing.
    m_model.select(region);
    const QSignalBlocker b1(SpinEdit1);
    const QSignalBlocker b2(SpinEdit2);
    SpinEdit1->setValue(m_model.widthValue());
    SpinEdit2->setValue(m_model.heightValue());
    SpinEdit1->setEnabled(FrameLayoutModel::widthBoxEnabled(region));
    SpinEdit2->setEnabled(FrameLayoutModel::heightBoxEnabled(region));
    FilenameEdit1->setText(m_model.document(region));
    refresh();
}

void FramesEditorDialog::showPage(FrameLayoutModel::Page page) { PageControl1->setCurrentIndex(page); }

void FramesEditorDialog::refresh()
{
    if (QWidget* page = PageControl1->currentWidget())
        page->update();
}

QString FramesEditorDialog::ramka_get()
{
    return Modal::exec(this) == QDialog::Accepted ? m_model.block() : QString();
}

void FramesEditorDialog::run(EditorServices& services)
{
    FramesEditorDialog d(services);
    Delivery::launched(services, d.ramka_get());
}

// --- FRAMESET ---

FramesetDialog::FramesetDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("frameset"), QStringLiteral("Ustawienia <FRAMESET>:"),
                   DialogKeys::Enter::Accept, parent)
    , ComboBox1(listCombo(this, "ComboBox1", {QStringLiteral("wierszami"), QStringLiteral("kolumnami")}))
    // A count past a thousand frames is no page; the cap keeps the text small.
    , SpinEdit1(spinBox(this, "SpinEdit1", -1000, 1000, 1))
    , Edit4(lineEdit(this, "Edit4"))
{
    auto* form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("&Układ ramek na stronie:"), ComboBox1), ComboBox1);
    form->addRow(label(this, QStringLiteral("&Kolumn:"), SpinEdit1), SpinEdit1);
    form->addRow(label(this, QStringLiteral("&Styl:"), Edit4), styleRow(this, Edit4, makeStyleButton(QStringLiteral("SpeedButton3"), Edit4)));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

FrameMarkup::Frameset FramesetDialog::fields() const
{
    return {.layout = ComboBox1->currentText(), .count = SpinEdit1->value(), .style = Edit4->text(), .selection = {}};
}

void FramesetDialog::accept()
{
    FrameMarkup::Frameset f = fields();
    f.selection = selectedText(services());
    services().InsertText(FrameMarkup::frameset(f));
    MarkupDialog::accept();
}

void FramesetDialog::run(EditorServices& services)
{
    FramesetDialog d(services);
    Modal::exec(&d);
}

// --- FRAME ---

FrameDialog::FrameDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("frame"), QStringLiteral("Edycja ramki:"), DialogKeys::Enter::Accept, parent)
    , Edit1(lineEdit(this, "Edit1"))
    , FilenameEdit1(new FileNameEdit(this, "FilenameEdit1", kBrowseCaption, kHtmlFilter, &services))
    , CheckBox1(checkBox(this, "CheckBox1", QStringLiteral("Obramowanie &wokól ramki")))
    , CheckBox2(checkBox(this, "CheckBox2", QStringLiteral("zabezpiecz przed &skrolowaniem")))
    , Edit4(lineEdit(this, "Edit4"))
{
    auto* form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("&Nazwa:"), Edit1), Edit1);
    form->addRow(label(this, QStringLiteral("&Dokument źródlowy ramki:"), FilenameEdit1), FilenameEdit1);
    form->addRow(CheckBox1);
    form->addRow(CheckBox2);
    form->addRow(label(this, QStringLiteral("&Styl:"), Edit4), styleRow(this, Edit4, makeStyleButton(QStringLiteral("SpeedButton5"), Edit4)));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tframe));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("frame.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FilenameEdit1->setMinimumWidth(280);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

FrameMarkup::Frame FrameDialog::fields() const
{
    return {.name = Edit1->text(),
            .source = FilenameEdit1->text(),
            .border = CheckBox1->isChecked(),
            .noScrolling = CheckBox2->isChecked(),
            .style = Edit4->text(),
            .extraAttributes = ExtraAttributes::get(ExtraAttributes::Dialog::Tframe),
            .selection = {}};
}

void FrameDialog::accept()
{
    FrameMarkup::Frame f = fields();
    f.selection = selectedText(services());
    Delivery::replaceSelection(services(), FrameMarkup::frame(f));
    MarkupDialog::accept();
}

void FrameDialog::run(EditorServices& services)
{
    FrameDialog d(services);
    Modal::exec(&d);
}

// --- IFRAME ---

IframeDialog::IframeDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("iframe"), QStringLiteral("Edytor pływajacych ramek:"),
                   DialogKeys::Enter::Accept, parent)
    , Edit1(lineEdit(this, "Edit1"))
    , FilenameEdit1(new FileNameEdit(this, "FilenameEdit1", kBrowseCaption, kHtmlFilter, &services))
    , SpinEdit2(spinBox(this, "SpinEdit2", 0, 100000, 0))
    , SpinEdit1(spinBox(this, "SpinEdit1", 0, 100000, 0))
    , CheckBox1(checkBox(this, "CheckBox1", QStringLiteral("&Obramowanie wokół ramki")))
    , ComboBox1(listCombo(this, "ComboBox1",
                          {QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TOP"),
                           QStringLiteral("BOTTOM"), QStringLiteral("CENTER")}))
    , Edit4(lineEdit(this, "Edit4"))
{
    auto* form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("&Nazwa ramki:"), Edit1), Edit1);
    form->addRow(label(this, QStringLiteral("&Dokument źródłowy ramki:"), FilenameEdit1), FilenameEdit1);
    form->addRow(label(this, QStringLiteral("&Szerokość:"), SpinEdit2), SpinEdit2);
    form->addRow(label(this, QStringLiteral("&Wysokość:"), SpinEdit1), SpinEdit1);
    form->addRow(CheckBox1);
    form->addRow(label(this, QStringLiteral("Wy&równanie:"), ComboBox1), ComboBox1);
    form->addRow(label(this, QStringLiteral("&Styl:"), Edit4), styleRow(this, Edit4, makeStyleButton(QStringLiteral("SpeedButton5"), Edit4)));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tiframe));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("iframe.html")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FilenameEdit1->setMinimumWidth(280);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

FrameMarkup::Iframe IframeDialog::fields() const
{
    return {.name = Edit1->text(),
            .source = FilenameEdit1->text(),
            .width = SpinEdit2->value(),
            .height = SpinEdit1->value(),
            .border = CheckBox1->isChecked(),
            .align = ComboBox1->currentText(),
            .style = Edit4->text(),
            .extraAttributes = ExtraAttributes::get(ExtraAttributes::Dialog::Tiframe),
            .selection = {}};
}

void IframeDialog::accept()
{
    FrameMarkup::Iframe f = fields();
    f.selection = selectedText(services());
    Delivery::replaceSelection(services(), FrameMarkup::iframe(f));
    MarkupDialog::accept();
}

void IframeDialog::run(EditorServices& services)
{
    IframeDialog d(services);
    Modal::exec(&d);
}
