#include "editor/dialogs/markup/fontdialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogwidgets.h"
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
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogWidgets;

namespace {

QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    return editor ? editor->selectedText() : QString();
}

// An unpicked swatch shows the dialog's face colour and writes what it shows.
QColor faceColour(const QWidget* w) { return w->palette().color(QPalette::Button); }

QToolButton* listButton(QWidget* parent, const char* name, const QString& hint, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setText(text);
    return b;
}

} // namespace

FontDialog::FontDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("atrtext"), QStringLiteral("Ustawienia tekstu:"), DialogKeys::Enter::Accept,
                   parent)
    , m_selection(selectedText(services))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ComboBox1 = listCombo(this, "ComboBox1",
                          {QStringLiteral("nie uwzględniaj"), QStringLiteral("zmniejsz o"), QStringLiteral("zwiększ o"),
                           QStringLiteral("podany rozmiar")});
    SpinEdit1 = spinBox(this, "SpinEdit1", kNoMinimum, kNoMaximum, 0);
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("kolo&r"));
    Panel1 = new ColourSwatch(this, "Panel1", faceColour(this));
    Panel1->setEnabled(false);
    FontComboBox1 = new QFontComboBox(this);
    FontComboBox1->setObjectName(QStringLiteral("FontComboBox1"));
    FontComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* add = listButton(this, "SpeedButton1", QStringLiteral("Dodaj do listy czcionek"), QStringLiteral("+"));
    auto* remove = listButton(this, "SpeedButton2", QStringLiteral("Usuń z listy"), QStringLiteral("-"));
    auto* clear = listButton(this, "SpeedButton3", QStringLiteral("Czyść listę"), QStringLiteral("x"));
    auto* up = listButton(this, "SpeedButton4", QStringLiteral("Przesuń w góre"), QStringLiteral("↑"));
    auto* down = listButton(this, "SpeedButton5", QStringLiteral("Przesuń w dół"), QStringLiteral("↓"));
    Edit4 = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton10"), Edit4);
    style->setToolTip(QStringLiteral("Edytor arkusza stylów"));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("Rozmia&r :"), ComboBox1), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(SpinEdit1, 0, 2);
    grid->addWidget(CheckBox1, 1, 0);
    grid->addWidget(Panel1, 1, 1);
    grid->addWidget(label(this, QStringLiteral("&Krój:"), FontComboBox1), 2, 0);
    grid->addWidget(FontComboBox1, 2, 1, 1, 2);
    auto* listButtons = new QVBoxLayout;
    for (QToolButton* b : {add, remove, clear, up, down})
        listButtons->addWidget(b);
    grid->addWidget(ListBox1, 3, 1, 1, 2);
    grid->addLayout(listButtons, 3, 3);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 4, 0);
    grid->addWidget(Edit4, 4, 1, 1, 2);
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
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CheckBox1, &QCheckBox::toggled, Panel1, &QWidget::setEnabled);
    connect(add, &QToolButton::clicked, this, [this] {
        if (!FontComboBox1->currentText().isEmpty())
            ListBox1->addItem(FontComboBox1->currentText());
    });
    connect(remove, &QToolButton::clicked, this, [this] { delete ListBox1->currentItem(); });
    connect(clear, &QToolButton::clicked, ListBox1, &QListWidget::clear);
    connect(up, &QToolButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QToolButton::clicked, this, [this] { moveSelected(1); });
}

void FontDialog::moveSelected(int by)
{
    // Nothing selected, or already at that end: nothing moves.
    const int row = ListBox1->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= ListBox1->count())
        return;
    QListWidgetItem* item = ListBox1->takeItem(row);
    ListBox1->insertItem(to, item);
    ListBox1->setCurrentRow(to);
}

FontMarkup::FontFields FontDialog::fields() const
{
    FontMarkup::FontFields f;
    f.sizeChoice = ComboBox1->currentIndex();
    f.size = SpinEdit1->value();
    f.colour = CheckBox1->isChecked();
    f.colourText = Panel1->text();
    for (int i = 0; i < ListBox1->count(); ++i)
        f.faces << ListBox1->item(i)->text();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tatrtext);
    f.selection = m_selection;
    return f;
}

void FontDialog::setFields(const FontMarkup::FontFields& f)
{
    ComboBox1->setCurrentIndex(f.sizeChoice);
    SpinEdit1->setValue(f.size);
    CheckBox1->setChecked(f.colour);
    Panel1->setText(f.colourText);
    ListBox1->clear();
    ListBox1->addItems(f.faces);
    Edit4->setText(f.style);
    m_selection = f.selection;
}

QString FontDialog::markup() const { return FontMarkup::buildFont(fields()); }

void FontDialog::setFont(EditorServices& services) { launchGetter<FontDialog>(services); }

MarqueeDialog::MarqueeDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("marquee"), QStringLiteral("Wstaw przesuwający się tekst:"),
                   DialogKeys::Enter::Accept, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Edit1 = lineEdit(this, "Edit1", selectedText(services));
    ComboBox1 = listCombo(this, "ComboBox1", FontMarkup::alignments());
    ComboBox2 = listCombo(this, "ComboBox2", FontMarkup::directions());
    ComboBox3 = listCombo(this, "ComboBox3", FontMarkup::behaviors());
    Panel1 = new ColourSwatch(this, "Panel1", faceColour(this));
    SpinEdit5 = spinBox(this, "SpinEdit5", 1, 10000, 1);
    SpinEdit4 = spinBox(this, "SpinEdit4", 1, 10000, 1, 100);
    SpinEdit7 = spinBox(this, "SpinEdit7", 1, 10000, 1);
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("&bez przerwy"));
    Edit4 = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton6"), Edit4);
    auto* note = new QLabel(QStringLiteral("Ten znacznik będzie działał tylko w Internet Explorer"), this);
    note->setObjectName(QStringLiteral("Label16"));
    QPalette maroon = note->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    note->setPalette(maroon);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Tekst do przesuwania (może być kod HTML):"), Edit1), 0, 0, 1, 4);
    grid->addWidget(Edit1, 1, 0, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Wyrównanie:"), ComboBox1), 2, 0);
    grid->addWidget(ComboBox1, 2, 1);
    grid->addWidget(label(this, QStringLiteral("&Kierunek:"), ComboBox2), 2, 2);
    grid->addWidget(ComboBox2, 2, 3);
    grid->addWidget(label(this, QStringLiteral("&Sposób przesuwania:"), ComboBox3), 3, 0);
    grid->addWidget(ComboBox3, 3, 1);
    grid->addWidget(label(this, QStringLiteral("Kolor tła:"), Panel1), 3, 2);
    grid->addWidget(Panel1, 3, 3);
    grid->addWidget(label(this, QStringLiteral("Sk&ok:"), SpinEdit5), 4, 0);
    grid->addWidget(SpinEdit5, 4, 1);
    grid->addWidget(label(this, QStringLiteral("Opó&źnienie:"), SpinEdit4), 4, 2);
    grid->addWidget(SpinEdit4, 4, 3);
    grid->addWidget(label(this, QStringLiteral("Po&wtarzaj:"), SpinEdit7), 5, 0);
    grid->addWidget(SpinEdit7, 5, 1);
    grid->addWidget(CheckBox1, 5, 2, 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 6, 0);
    grid->addWidget(Edit4, 6, 1, 1, 2);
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

    connect(CheckBox1, &QCheckBox::toggled, SpinEdit7, [this](bool on) { SpinEdit7->setEnabled(!on); });
    Edit1->setFocus();
}

FontMarkup::MarqueeFields MarqueeDialog::fields() const
{
    FontMarkup::MarqueeFields f;
    f.align = ComboBox1->currentIndex();
    f.direction = ComboBox2->currentIndex();
    f.behavior = ComboBox3->currentIndex();
    f.bgcolor = Panel1->text();
    f.amount = SpinEdit5->value();
    f.delay = SpinEdit4->value();
    f.loop = SpinEdit7->value();
    f.infinite = CheckBox1->isChecked();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tmarquee);
    f.content = Edit1->text();
    return f;
}

void MarqueeDialog::setFields(const FontMarkup::MarqueeFields& f)
{
    ComboBox1->setCurrentIndex(f.align);
    ComboBox2->setCurrentIndex(f.direction);
    ComboBox3->setCurrentIndex(f.behavior);
    Panel1->setText(f.bgcolor);
    SpinEdit5->setValue(f.amount);
    SpinEdit4->setValue(f.delay);
    SpinEdit7->setValue(f.loop);
    CheckBox1->setChecked(f.infinite);
    Edit4->setText(f.style);
    Edit1->setText(f.content);
}

QString MarqueeDialog::markup() const { return FontMarkup::buildMarquee(fields()); }

void MarqueeDialog::insertMarquee(EditorServices& services) { launchGetter<MarqueeDialog>(services); }
