/*
 * Builds the widgets of the font and marquee dialogs, copies their state to and from FontMarkup's
 * field structs, and passes those structs to FontMarkup's builders when the base dialog asks for
 * markup. Both dialogs read the current editor's selection while being constructed: the font
 * dialog stores it to wrap, and the marquee dialog puts it into its editable text line. fields()
 * reads every widget, plus the extra attributes from ExtraAttributes, at the moment it is called.
 * setFields writes the widgets back but leaves the extra attributes alone. The static commands
 * open each dialog through launchGetter.
 */
#include "editor/dialogs/markup/fontdialogs.h"

#include "editor/dialogs/common/colourswatch.h"
#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

namespace {

// Returns "" when there is no current editor, so a dialog then opens with nothing to wrap.
QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

// An unpicked swatch shows the dialog's face colour and writes what it shows.
QColor faceColour(const QWidget* w) { return w->palette().color(QPalette::Button); }

// Makes one of the face-list tool buttons with its name, tooltip and glyph; the caller places it
// in the layout and connects it.
QToolButton* listButton(QWidget* parent, const char* name, const QString& hint, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setText(text);
    return b;
}

} // namespace

// m_selection is taken in the initializer list, so it holds the text that was selected when the
// dialog was opened, not at OK.
FontDialog::FontDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("atrtext"), QStringLiteral("Ustawienia tekstu:"), DialogKeys::Enter::Accept,
                   parent)
    , m_selection(selectedText(services))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_sizeChoice = choices(this, "ComboBox1",
                           {QStringLiteral("nie uwzględniaj"), QStringLiteral("zmniejsz o"), QStringLiteral("zwiększ o"),
                            QStringLiteral("podany rozmiar")});
    // The spin box holds only the number; buildFont adds the "-" or "+" for the "zmniejsz o" and
    // "zwiększ o" choices.
    m_size = spinBox(this, "SpinEdit1", kNoMinimum, kNoMaximum, 0);
    m_colourBox = checkBox(this, "CheckBox1", QStringLiteral("kolo&r"));
    // The swatch starts in the face colour and stays disabled until "kolo&r" is ticked (see the
    // toggled connection below). Its text is written only while the box is ticked.
    m_colour = new ColourSwatch(this, "Panel1", faceColour(this));
    m_colour->setEnabled(false);
    m_facePicker = new QFontComboBox(this);
    m_facePicker->setObjectName(QStringLiteral("FontComboBox1"));
    // NoInsert stops a typed name from being added to the picker's own list; only the "+" button
    // copies the current text into m_faces.
    m_facePicker->setInsertPolicy(QComboBox::NoInsert);
    // The typeface shown at first, whether or not this system has it.
    m_facePicker->setEditText(QStringLiteral("System"));
    // The order of this list becomes the order of the face attribute, which is why the up and down
    // buttons exist.
    m_faces = new QListWidget(this);
    m_faces->setObjectName(QStringLiteral("ListBox1"));
    auto* add = listButton(this, "SpeedButton1", QStringLiteral("Dodaj do listy czcionek"), QStringLiteral("+"));
    auto* remove = listButton(this, "SpeedButton2", QStringLiteral("Usuń z listy"), QStringLiteral("-"));
    auto* clear = listButton(this, "SpeedButton3", QStringLiteral("Czyść listę"), QStringLiteral("x"));
    auto* up = listButton(this, "SpeedButton4", QStringLiteral("Przesuń w góre"), QStringLiteral("↑"));
    auto* down = listButton(this, "SpeedButton5", QStringLiteral("Przesuń w dół"), QStringLiteral("↓"));
    m_style = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton10"), m_style);
    style->setToolTip(QStringLiteral("Edytor arkusza stylów"));

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* basic = new QWidget;
    basic->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(basic, QStringLiteral("&Podstawowe:"));
    auto* grid = new QGridLayout(basic);
    grid->addWidget(label(this, QStringLiteral("Rozmia&r :"), m_sizeChoice), 0, 0);
    grid->addWidget(m_sizeChoice, 0, 1);
    grid->addWidget(m_size, 0, 2);
    grid->addWidget(m_colourBox, 1, 0);
    grid->addWidget(m_colour, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Krój:"), m_facePicker), 2, 0);
    grid->addWidget(m_facePicker, 2, 1, 1, 2);
    // The five list buttons are stacked in one column to the right of the face list, in the same
    // grid row.
    auto* listButtons = new QVBoxLayout;
    for (QToolButton* b : {add, remove, clear, up, down})
        listButtons->addWidget(b);
    grid->addWidget(m_faces, 3, 1, 1, 2);
    grid->addLayout(listButtons, 3, 3);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 4, 0);
    grid->addWidget(m_style, 4, 1, 1, 2);
    grid->addWidget(style, 4, 3);

    QPushButton* ok = makeOkButton(QStringLiteral("SpeedButton6"));
    ok->setToolTip(QStringLiteral("Ustaw atrybuty dla dokumentu"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton7"), ExtraAttributes::Dialog::Tatrtext,
                                            QStringLiteral("&Atrybuty")));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton9")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_colourBox, &QCheckBox::toggled, m_colour, &QWidget::setEnabled);
    // An empty picker text is ignored. The same name can be added more than once, and each copy
    // then appears in the face attribute.
    connect(add, &QToolButton::clicked, this, [this] {
        if (!m_facePicker->currentText().isEmpty())
            m_faces->addItem(m_facePicker->currentText());
    });
    // When nothing is current, currentItem() is null and deleting null does nothing.
    connect(remove, &QToolButton::clicked, this, [this] { delete m_faces->currentItem(); });
    connect(clear, &QToolButton::clicked, m_faces, &QListWidget::clear);
    connect(up, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QToolButton::clicked, this, [this] { moveSelected(1); });
}

// Example: with rows A, B, C and C current, moveSelected(-1) gives to = 1. takeItem removes C,
// insertItem puts it back at row 1 to give A, C, B, and the current row follows it, so repeated
// clicks keep moving the same item.
void FontDialog::moveSelected(int by)
{
    // Nothing selected, or already at that end: nothing moves.
    const int row = m_faces->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_faces->count())
        return;
    QListWidgetItem* item = m_faces->takeItem(row);
    m_faces->insertItem(to, item);
    m_faces->setCurrentRow(to);
}

FontMarkup::FontFields FontDialog::fields() const
{
    FontMarkup::FontFields f;
    // The combo index matches SizeChoice, because the list's entries follow the enum's order.
    // Index -1, meaning nothing is chosen, is NoSize.
    f.sizeChoice = m_sizeChoice->currentIndex();
    f.size = m_size->value();
    f.colour = m_colourBox->isChecked();
    f.colourText = m_colour->text();
    for (int i = 0; i < m_faces->count(); ++i)
        f.faces << m_faces->item(i)->text();
    f.style = m_style->text();
    // The extra attributes come from the ExtraAttributes store that the "&Atrybuty" button edits,
    // not from a widget of this dialog.
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tatrtext);
    f.selection = m_selection;
    return f;
}

// The face list is cleared before the new entries are added, so it is replaced rather than
// appended to. f.extra is not written anywhere here.
void FontDialog::setFields(const FontMarkup::FontFields& f)
{
    m_sizeChoice->setCurrentIndex(f.sizeChoice);
    m_size->setValue(f.size);
    m_colourBox->setChecked(f.colour);
    m_colour->setText(f.colourText);
    m_faces->clear();
    m_faces->addItems(f.faces);
    m_style->setText(f.style);
    m_selection = f.selection;
}

// The markup is rebuilt from the widgets on every call.
QString FontDialog::markup() const { return FontMarkup::buildFont(fields()); }

void FontDialog::setFont(EditorServices& services) { launchGetter<FontDialog>(services); }

MarqueeDialog::MarqueeDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("marquee"), QStringLiteral("Wstaw przesuwający się tekst:"),
                   DialogKeys::Enter::Accept, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The text line starts as the selection and stays editable, unlike the font dialog, which
    // wraps the selection unchanged.
    m_content = lineEdit(this, "Edit1", selectedText(services));
    // The combos are filled from FontMarkup's own lists, so an index read here picks the same
    // entry in buildMarquee.
    m_align = choices(this, "ComboBox1", FontMarkup::alignments());
    m_direction = choices(this, "ComboBox2", FontMarkup::directions());
    m_behavior = choices(this, "ComboBox3", FontMarkup::behaviors());
    m_background = new ColourSwatch(this, "Panel1", faceColour(this));
    m_amount = spinBox(this, "SpinEdit5", 1, 10000, 1);
    m_delay = spinBox(this, "SpinEdit4", 1, 10000, 1, 100);
    m_loop = spinBox(this, "SpinEdit7", 1, 10000, 1);
    m_infinite = checkBox(this, "CheckBox1", QStringLiteral("&bez przerwy"));
    m_style = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton6"), m_style);
    auto* note = new QLabel(QStringLiteral("Ten znacznik będzie działał tylko w Internet Explorer"), this);
    note->setObjectName(QStringLiteral("Label16"));
    // Only the warning's text colour is changed, on a copy of its palette, so the rest of the
    // dialog keeps its colours.
    QPalette maroon = note->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    note->setPalette(maroon);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Tekst do przesuwania (może być kod HTML):"), m_content), 0, 0, 1, 4);
    grid->addWidget(m_content, 1, 0, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Wyrównanie:"), m_align), 2, 0);
    grid->addWidget(m_align, 2, 1);
    grid->addWidget(label(this, QStringLiteral("&Kierunek:"), m_direction), 2, 2);
    grid->addWidget(m_direction, 2, 3);
    grid->addWidget(label(this, QStringLiteral("&Sposób przesuwania:"), m_behavior), 3, 0);
    grid->addWidget(m_behavior, 3, 1);
    grid->addWidget(label(this, QStringLiteral("Kolor tła:"), m_background), 3, 2);
    grid->addWidget(m_background, 3, 3);
    grid->addWidget(label(this, QStringLiteral("Sk&ok:"), m_amount), 4, 0);
    grid->addWidget(m_amount, 4, 1);
    grid->addWidget(label(this, QStringLiteral("Opó&źnienie:"), m_delay), 4, 2);
    grid->addWidget(m_delay, 4, 3);
    grid->addWidget(label(this, QStringLiteral("Po&wtarzaj:"), m_loop), 5, 0);
    grid->addWidget(m_loop, 5, 1);
    grid->addWidget(m_infinite, 5, 2, 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 6, 0);
    grid->addWidget(m_style, 6, 1, 1, 2);
    grid->addWidget(style, 6, 3);
    grid->addWidget(note, 7, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton4"), ExtraAttributes::Dialog::Tmarquee,
                                            QStringLiteral("&Atrybuty")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Ticking "&bez przerwy" disables the repeat count. The count is still read by fields(), but
    // buildMarquee then writes INFINITE in place of it.
    connect(m_infinite, &QCheckBox::toggled, m_loop, [this](bool on) { m_loop->setEnabled(!on); });
    // Focus goes to the text line, so typing replaces or edits the marquee's text first.
    m_content->setFocus();
}

FontMarkup::MarqueeFields MarqueeDialog::fields() const
{
    FontMarkup::MarqueeFields f;
    f.align = m_align->currentIndex();
    f.direction = m_direction->currentIndex();
    f.behavior = m_behavior->currentIndex();
    f.bgcolor = m_background->text();
    f.amount = m_amount->value();
    f.delay = m_delay->value();
    f.loop = m_loop->value();
    f.infinite = m_infinite->isChecked();
    f.style = m_style->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tmarquee);
    f.content = m_content->text();
    return f;
}

void MarqueeDialog::setFields(const FontMarkup::MarqueeFields& f)
{
    m_align->setCurrentIndex(f.align);
    m_direction->setCurrentIndex(f.direction);
    m_behavior->setCurrentIndex(f.behavior);
    m_background->setText(f.bgcolor);
    m_amount->setValue(f.amount);
    m_delay->setValue(f.delay);
    m_loop->setValue(f.loop);
    m_infinite->setChecked(f.infinite);
    m_style->setText(f.style);
    m_content->setText(f.content);
}

QString MarqueeDialog::markup() const { return FontMarkup::buildMarquee(fields()); }

void MarqueeDialog::insertMarquee(EditorServices& services) { launchGetter<MarqueeDialog>(services); }
