/*
 * Holds the frames dialogs. A frames editor shows a scale model of four page layouts and edits the
 * chosen region's size and document. Three tag dialogs cover FRAMESET, FRAME and IFRAME.
 * FrameModelView paints and hit-tests the regions of one page of a FrameLayoutModel and reports
 * clicks. FramesEditorDialog keeps its model, tabs, spin boxes and file box in step and returns
 * the model's block on OK. The tag dialogs read their widgets into FrameMarkup structs and add the
 * document's selected text on accept: FRAMESET goes in through InsertText, while FRAME and IFRAME
 * replace the selection.
 */
#include "editor/dialogs/frames/framedialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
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

// The filter of the FRAME and IFRAME source boxes; the frames editor's file box passes its own.
const QString kHtmlFilter = QStringLiteral("Dokumenty HTMl (*.htm *.html)");
const QString kBrowseCaption = QStringLiteral("Wybierz plik:");

using DialogFields::checkBox;
using DialogFields::lineEdit;
using DialogFields::spinBox;

// Plain text format, so the label's text is never read as rich text; the buddy takes focus through
// the label.
QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(buddy);
    return l;
}

// With no current editor the selection counts as empty.
QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

// The field takes the stretch and the button keeps its size; zero margins line the row up with the
// form's other fields.
QWidget* styleRow(MarkupDialog* dialog, QLineEdit* field, QToolButton* button)
{
    auto* row = new QWidget(dialog);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(field, 1);
    l->addWidget(button);
    return row;
}

// A tag dialog: its fields above a row of buttons, OK and Cancel on the right.
void layOutTagDialog(QDialog* dialog, QFormLayout* form, const QList<QWidget*>& left, const QList<QWidget*>& right)
{
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : left)
        buttons->addWidget(w);
    buttons->addStretch();
    for (QWidget* w : right)
        buttons->addWidget(w);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

// --- the scale model ---

FrameModelView::FrameModelView(const FrameLayoutModel& model, FrameLayoutModel::Page page, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_page(page)
{
    // Fixed at its own size hint, so each tab page keeps the model's size.
    setFixedSize(sizeHint());
}

// Returns the first region of this view's page whose rectangle holds the point, or -1. Where
// rectangles overlap, the lower region index wins.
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
    // Only this page's regions are drawn, and empty rectangles are skipped.
    for (int r = 0; r < FrameLayoutModel::kRegions; ++r) {
        const auto region = Region(r);
        if (FrameLayoutModel::pageOf(region) != m_page)
            continue;
        const QRect box = m_model.rect(region);
        if (box.isEmpty())
            continue;
        // The selected region fills with the palette's dark brush and the others with the button
        // brush.
        p.fillRect(box, m_model.selected() == region ? palette().dark() : palette().button());
        p.setPen(palette().shadow().color());
        // Shrunk by one pixel so the outline stays inside the box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(palette().buttonText().color());
        // The region's document is its label, wrapped at any character to fit.
        p.drawText(box, Qt::AlignCenter | Qt::TextWrapAnywhere, m_model.document(region));
    }
}

void FrameModelView::mousePressEvent(QMouseEvent* event)
{
    // Clicks outside every region of the page emit nothing.
    const int r = regionAt(event->position().toPoint());
    if (r >= 0)
        emit regionClicked(Region(r));
}

// --- the frames editor ---

FramesEditorDialog::FramesEditorDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("ramker"), QStringLiteral("Edytor ramek:"), DialogKeys::Enter::Accept, parent)
    , m_pages(new QTabWidget(this))
    , m_width(spinBox(this, "SpinEdit1", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0))
    , m_height(spinBox(this, "SpinEdit2", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0))
    , m_document(new FileNameEdit(this, "FilenameEdit1", kBrowseCaption,
                                  QStringLiteral("Dokumenty HTML (*.html *.htm)"), &services))
{
    // Both spin boxes span the whole int range and start at 0.
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Every layout's tab shows whole, even where the tabs are wider than the model.
    m_pages->setUsesScrollButtons(false);
    m_pages->setElideMode(Qt::ElideNone);
    const QString pages[] = {QStringLiteral("&Menu"), QStringLiteral("&Stopka"), QStringLiteral("&Podzial pion"),
                             QStringLiteral("Podzial po&ziom")};
    for (int i = 0; i < FrameLayoutModel::kPages; ++i) {
        // Every view reads the dialog's one m_model, so a change shows on any page.
        auto* view = new FrameModelView(m_model, FrameLayoutModel::Page(i));
        // Sheets are named TabSheet1 to TabSheet4 in page order.
        view->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        m_pages->addTab(view, pages[i]);
        connect(view, &FrameModelView::regionClicked, this, &FramesEditorDialog::selectRegion);
    }
    // The tab index is cast straight to Page, so the tabs must follow the enum's order.
    connect(m_pages, &QTabWidget::currentChanged, this,
            [this](int page) { m_model.setPage(FrameLayoutModel::Page(page)); });
    // Each size change goes to the model, then the current page repaints.
    connect(m_width, &QSpinBox::valueChanged, this, [this](int v) {
        m_model.setWidthValue(v);
        refresh();
    });
    connect(m_height, &QSpinBox::valueChanged, this, [this](int v) {
        m_model.setHeightValue(v);
        refresh();
    });
    // Only a picked file names the region; typed text is the box's alone.
    connect(m_document, &FileNameEdit::picked, this, [this](const QString& text) {
        m_model.setDocument(text);
        refresh();
    });

    auto* side = new QFormLayout;
    side->addRow(label(this, QStringLiteral("&Szer:"), m_width), m_width);
    side->addRow(label(this, QStringLiteral("&Wys:"), m_height), m_height);
    side->addRow(label(this, QStringLiteral("&Dokument HTML:"), m_document));
    side->addRow(m_document);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(side);
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("ramkie.html"), QStringLiteral("&Pomoc")));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // Starts on MenuTop, which fills the boxes and sets their enabled state before the dialog
    // shows.
    selectRegion(FrameLayoutModel::MenuTop);
}

void FramesEditorDialog::selectRegion(FrameLayoutModel::Region region)
{
    // The model applies both values itself: a box whose value does not
    // change would send nothing.
    m_model.select(region);
    // Blocked so these setValue calls do not echo into the model through the valueChanged
    // handlers; the blockers last to the end of the method.
    const QSignalBlocker b1(m_width);
    const QSignalBlocker b2(m_height);
    m_width->setValue(m_model.widthValue());
    m_height->setValue(m_model.heightValue());
    // A box for a size the region cannot change is disabled but still shows the model's value.
    m_width->setEnabled(FrameLayoutModel::widthBoxEnabled(region));
    m_height->setEnabled(FrameLayoutModel::heightBoxEnabled(region));
    m_document->setText(m_model.document(region));
    refresh();
}

// The Page value is used directly as the tab index.
void FramesEditorDialog::showPage(FrameLayoutModel::Page page) { m_pages->setCurrentIndex(page); }

// Only the page showing is repainted, since the other views are hidden.
void FramesEditorDialog::refresh()
{
    if (QWidget* page = m_pages->currentWidget())
        page->update();
}

// Runs the dialog modally and returns the model's block only on Accepted, "" otherwise.
QString FramesEditorDialog::chooseBlock()
{
    return Modal::exec(this) == QDialog::Accepted ? m_model.block() : QString();
}

// The block, empty after a cancel, goes to Delivery::launched.
void FramesEditorDialog::run(EditorServices& services)
{
    FramesEditorDialog d(services);
    Delivery::launched(services, d.chooseBlock());
}

// --- FRAMESET ---

FramesetDialog::FramesetDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("frameset"), QStringLiteral("Ustawienia <FRAMESET>:"),
                   DialogKeys::Enter::Accept, parent)
    , m_layout(DialogFields::choices(this, "ComboBox1", {QStringLiteral("wierszami"), QStringLiteral("kolumnami")}))
    // A count past a thousand frames is no page; the cap keeps the text small.
    , m_count(spinBox(this, "SpinEdit1", -1000, 1000, 1))
    , m_style(lineEdit(this, "Edit4"))
{
    auto* form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("&Układ ramek na stronie:"), m_layout), m_layout);
    form->addRow(label(this, QStringLiteral("&Kolumn:"), m_count), m_count);
    form->addRow(label(this, QStringLiteral("&Styl:"), m_style), styleRow(this, m_style, makeStyleButton(QStringLiteral("SpeedButton3"), m_style)));
    layOutTagDialog(this, form, {},
                    {makeOkButton(QStringLiteral("SpeedButton1")), makeCancelButton(QStringLiteral("SpeedButton2"))});
}

FrameMarkup::Frameset FramesetDialog::fields() const
{
    // The layout goes as the displayed word; the selection stays empty here and is filled by
    // accept().
    return {.layout = m_layout->currentText(), .count = m_count->value(), .style = m_style->text(), .selection = {}};
}

void FramesetDialog::accept()
{
    FrameMarkup::Frameset f = fields();
    // The selection is read when OK is pressed, so it matches the document at that moment.
    f.selection = selectedText(services());
    // FRAMESET goes in through InsertText, not through replaceSelection as FRAME and IFRAME do.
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
    , m_name(lineEdit(this, "Edit1"))
    , m_source(new FileNameEdit(this, "FilenameEdit1", kBrowseCaption, kHtmlFilter, &services))
    , m_border(checkBox(this, "CheckBox1", QStringLiteral("Obramowanie &wokól ramki")))
    , m_noScrolling(checkBox(this, "CheckBox2", QStringLiteral("zabezpiecz przed &skrolowaniem")))
    , m_style(lineEdit(this, "Edit4"))
{
    auto* form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("&Nazwa:"), m_name), m_name);
    form->addRow(label(this, QStringLiteral("&Dokument źródlowy ramki:"), m_source), m_source);
    form->addRow(m_border);
    form->addRow(m_noScrolling);
    form->addRow(label(this, QStringLiteral("&Styl:"), m_style), styleRow(this, m_style, makeStyleButton(QStringLiteral("SpeedButton5"), m_style)));
    m_source->setMinimumWidth(280);
    layOutTagDialog(this, form,
                    {makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tframe),
                     makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("frame.html"))},
                    {makeOkButton(QStringLiteral("SpeedButton1")), makeCancelButton(QStringLiteral("SpeedButton2"))});
}

FrameMarkup::Frame FrameDialog::fields() const
{
    // The extra attributes are fetched from ExtraAttributes on each call, so they reflect the last
    // text the attributes button stored.
    return {.name = m_name->text(),
            .source = m_source->text(),
            .border = m_border->isChecked(),
            .noScrolling = m_noScrolling->isChecked(),
            .style = m_style->text(),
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
    , m_name(lineEdit(this, "Edit1"))
    , m_source(new FileNameEdit(this, "FilenameEdit1", kBrowseCaption, kHtmlFilter, &services))
    , m_width(spinBox(this, "SpinEdit2", 0, 100000, 0))
    , m_height(spinBox(this, "SpinEdit1", 0, 100000, 0))
    , m_border(checkBox(this, "CheckBox1", QStringLiteral("&Obramowanie wokół ramki")))
    , m_align(DialogFields::choices(this, "ComboBox1",
                                    {QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TOP"),
                                     QStringLiteral("BOTTOM"), QStringLiteral("CENTER")}))
    , m_style(lineEdit(this, "Edit4"))
{
    auto* form = new QFormLayout;
    form->addRow(label(this, QStringLiteral("&Nazwa ramki:"), m_name), m_name);
    form->addRow(label(this, QStringLiteral("&Dokument źródłowy ramki:"), m_source), m_source);
    form->addRow(label(this, QStringLiteral("&Szerokość:"), m_width), m_width);
    form->addRow(label(this, QStringLiteral("&Wysokość:"), m_height), m_height);
    form->addRow(m_border);
    form->addRow(label(this, QStringLiteral("Wy&równanie:"), m_align), m_align);
    form->addRow(label(this, QStringLiteral("&Styl:"), m_style), styleRow(this, m_style, makeStyleButton(QStringLiteral("SpeedButton5"), m_style)));
    m_source->setMinimumWidth(280);
    layOutTagDialog(this, form,
                    {makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tiframe),
                     makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("iframe.html"))},
                    {makeOkButton(QStringLiteral("SpeedButton1")), makeCancelButton(QStringLiteral("SpeedButton2"))});
}

FrameMarkup::Iframe IframeDialog::fields() const
{
    // Width and height go as the spin values, 0 to 100000.
    return {.name = m_name->text(),
            .source = m_source->text(),
            .width = m_width->value(),
            .height = m_height->value(),
            .border = m_border->isChecked(),
            .align = m_align->currentText(),
            .style = m_style->text(),
            .extraAttributes = ExtraAttributes::get(ExtraAttributes::Dialog::Tiframe),
            .selection = {}};
}

void IframeDialog::accept()
{
    FrameMarkup::Iframe f = fields();
    // The selection is read at OK time and handed to FrameMarkup::iframe with the fields.
    f.selection = selectedText(services());
    Delivery::replaceSelection(services(), FrameMarkup::iframe(f));
    MarkupDialog::accept();
}

void IframeDialog::run(EditorServices& services)
{
    IframeDialog d(services);
    Modal::exec(&d);
}
