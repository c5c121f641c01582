#include "editor/dialogs/scripts/mediadialogs.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

// --- BGSOUND ---

SoundDialog::SoundDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("insert_snd"), QStringLiteral("Wstaw muzyke, dźwiek:"),
                   DialogKeys::Enter::Accept, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Edit1 = lineEdit(this, "Edit1");
    QToolButton* pick = browseButton(this, "SpeedButton1");
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("w &nieskończoność"));
    SpinEdit1 = spinBox(this, "SpinEdit1", 0, 100000);
    auto* Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(Glyphs::icon(QStringLiteral("sound")).pixmap(16));
    Image2->setToolTip(QStringLiteral("działa tylko w IE"));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Plik:"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(pick, 0, 3);
    grid->addWidget(label(this, QStringLiteral("Powtarzaj:"), SpinEdit1), 1, 0);
    grid->addWidget(SpinEdit1, 1, 1);
    grid->addWidget(CheckBox1, 1, 2);
    grid->addWidget(Image2, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("snd.htm")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(CheckBox1, &QCheckBox::toggled, this, [this](bool endless) { SpinEdit1->setEnabled(!endless); });
    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) {
        const QString file = browse(this->services(), this, QString(),
                                    QStringLiteral("Pliki dźwiękowe (*.mid;*.wav;*.au) (*.mid *.wav *.au)"));
        if (!file.isEmpty())
            Edit1->setText(file);
    });
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

ScriptsMarkup::SoundFields SoundDialog::fields() const
{
    return {Edit1->text(), CheckBox1->isChecked(), SpinEdit1->value()};
}

void SoundDialog::accept() { acceptText(ScriptsMarkup::bgsound(fields())); }

QString SoundDialog::snd_getsnd() { return execForText(); }

void SoundDialog::insertSound(EditorServices& services)
{
    SoundDialog dialog(services);
    Delivery::launched(services, dialog.snd_getsnd());
}

// --- Flash ---

FlashDialog::FlashDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("flashins"), QStringLiteral("Wstaw FLASH:"), DialogKeys::Enter::Accept,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Edit1 = lineEdit(this, "Edit1");
    QToolButton* pick = browseButton(this, "SpeedButton1");
    ComboBox1 = choices(this, "ComboBox1",
                        {QStringLiteral("high"), QStringLiteral("low"), QStringLiteral("auto low"),
                         QStringLiteral("auto high")});
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("&Autoodtwarzanie"));
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("&Pętla"));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Nazwa pliku:"), Edit1), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(pick, 0, 2);
    grid->addWidget(label(this, QStringLiteral("&Jakość odtwarzania:"), ComboBox1), 1, 0);
    grid->addWidget(ComboBox1, 1, 1, 1, 2);
    grid->addWidget(CheckBox1, 2, 0, 1, 3);
    grid->addWidget(CheckBox2, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) {
        const QString file = browse(this->services(), this, QStringLiteral("Wybierz plik:"), QStringLiteral("Filmy FLASH (*.swf) (*.swf)"));
        if (!file.isEmpty())
            Edit1->setText(file);
    });
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

ScriptsMarkup::FlashFields FlashDialog::fields() const
{
    return {Edit1->text(), ComboBox1->currentText(), CheckBox1->isChecked(), CheckBox2->isChecked()};
}

void FlashDialog::accept()
{
    Delivery::insert(services(), ScriptsMarkup::flash(fields()));
    MarkupDialog::accept();
}

void FlashDialog::insertFlash(EditorServices& services)
{
    FlashDialog dialog(services);
    Modal::exec(&dialog);
}

// --- HR ---

RuleDialog::RuleDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("linia"), QStringLiteral("Pozioma linia:"), DialogKeys::Enter::Accept,
                   parent)
{
    ComboBox1 = choices(this, "ComboBox1", {QStringLiteral("CENTER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT")});
    SpinEdit1 = spinBox(this, "SpinEdit1", 0, 1000, 1);
    SpinEdit2 = spinBox(this, "SpinEdit2", 0, 100000, 100);
    RadioButton1 = new QRadioButton(QStringLiteral("pikseli"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("procent"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("Cień &3D linii"));
    Edit4 = lineEdit(this, "Edit4");

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Wyrównanie:"), ComboBox1), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(label(this, QStringLiteral("&Grubość linii"), SpinEdit1), 1, 0);
    grid->addWidget(SpinEdit1, 1, 1);
    grid->addWidget(label(this, QStringLiteral("punktów")), 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Dlugość linii"), SpinEdit2), 2, 0);
    grid->addWidget(SpinEdit2, 2, 1);
    grid->addWidget(RadioButton1, 2, 2);
    grid->addWidget(RadioButton2, 2, 3);
    grid->addWidget(CheckBox1, 3, 0, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 4, 0);
    grid->addWidget(Edit4, 4, 1, 1, 2);
    grid->addWidget(makeStyleButton(QStringLiteral("SpeedButton5"), Edit4), 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tlinia));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("hr_linia.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    // On the primary monitor.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ScriptsMarkup::RuleFields RuleDialog::fields() const
{
    ScriptsMarkup::RuleFields f;
    f.align = ComboBox1->currentText();
    f.size = SpinEdit1->value();
    f.width = SpinEdit2->value();
    f.percent = RadioButton2->isChecked();
    f.shaded = CheckBox1->isChecked();
    f.style = Edit4->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tlinia);
    return f;
}

void RuleDialog::accept()
{
    Delivery::insert(services(), ScriptsMarkup::rule(fields()));
    MarkupDialog::accept();
}

void RuleDialog::insertRule(EditorServices& services)
{
    RuleDialog dialog(services);
    Modal::exec(&dialog);
}
