/*
 * Builds three fixed-size markup dialogs on MarkupDialog: a BGSOUND tag, a Flash OBJECT and EMBED
 * block, and an HR rule. Each gathers its widgets into a ScriptsMarkup fields struct through
 * fields(), and ScriptsMarkup turns that struct into text. The sound dialog returns its text
 * through execForText, and its static launcher passes that text to Delivery::launched. The Flash
 * and rule dialogs insert with Delivery::insert in accept before closing. Every static launcher
 * builds its dialog on the stack without a parent.
 */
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
    // The dialog stays above other windows while it is open.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_file = lineEdit(this, "Edit1");
    QToolButton* pick = browseButton(this, "SpeedButton1");
    m_endless = checkBox(this, "CheckBox1", QStringLiteral("w &nieskończoność"));
    // The loop count ranges from 0 to 100000.
    m_loops = spinBox(this, "SpinEdit1", 0, 100000);
    // This label carries only an icon and a tooltip about browser support. No field reads it.
    auto* ieOnlyIcon = new QLabel(this);
    ieOnlyIcon->setObjectName(QStringLiteral("Image2"));
    ieOnlyIcon->setPixmap(Glyphs::icon(Glyphs::Glyph::Sound).pixmap(16));
    ieOnlyIcon->setToolTip(QStringLiteral("działa tylko w IE"));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Plik:"), m_file), 0, 0);
    grid->addWidget(m_file, 0, 1, 1, 2);
    grid->addWidget(pick, 0, 3);
    grid->addWidget(label(this, QStringLiteral("Powtarzaj:"), m_loops), 1, 0);
    grid->addWidget(m_loops, 1, 1);
    grid->addWidget(m_endless, 1, 2);
    grid->addWidget(ieOnlyIcon, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("snd.htm")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Checking endless disables the count field, but fields() still reads its value;
    // ScriptsMarkup::bgsound decides which of the two is used.
    connectGuarded(m_endless, &QCheckBox::toggled, this, [this](bool endless) { m_loops->setEnabled(!endless); });
    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) {
        const QString file = browse(this->services(), this, QString(),
                                    QStringLiteral("Pliki dźwiękowe (*.mid;*.wav;*.au) (*.mid *.wav *.au)"));
        // An empty result from browse leaves the field as it was.
        if (!file.isEmpty())
            m_file->setText(file);
    });
    // The size is fixed at the layout's hint, widened to at least 340 px; the height stays at the
    // hint.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

ScriptsMarkup::SoundFields SoundDialog::fields() const
{
    // The braced values must follow SoundFields' member order: file, endless, loop count.
    return {m_file->text(), m_endless->isChecked(), m_loops->value()};
}

// Unlike the other two dialogs, this one inserts nothing itself. acceptText hands the tag to
// execForText for its caller.
void SoundDialog::accept() { acceptText(ScriptsMarkup::bgsound(fields())); }

QString SoundDialog::snd_getsnd() { return execForText(); }

void SoundDialog::insertSound(EditorServices& services)
{
    SoundDialog dialog(services);
    // The text reaches Delivery::launched even when the dialog was cancelled and it is empty.
    Delivery::launched(services, dialog.snd_getsnd());
}

// --- Flash ---

FlashDialog::FlashDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("flashins"), QStringLiteral("Wstaw FLASH:"), DialogKeys::Enter::Accept,
                   parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_file = lineEdit(this, "Edit1");
    QToolButton* pick = browseButton(this, "SpeedButton1");
    // Four fixed quality values. currentText() passes the chosen one to the markup exactly as it
    // is written.
    m_quality = choices(this, "ComboBox1",
                        {QStringLiteral("high"), QStringLiteral("low"), QStringLiteral("auto low"),
                         QStringLiteral("auto high")});
    m_autoplay = checkBox(this, "CheckBox1", QStringLiteral("&Autoodtwarzanie"));
    m_loop = checkBox(this, "CheckBox2", QStringLiteral("&Pętla"));

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Nazwa pliku:"), m_file), 0, 0);
    grid->addWidget(m_file, 0, 1);
    grid->addWidget(pick, 0, 2);
    grid->addWidget(label(this, QStringLiteral("&Jakość odtwarzania:"), m_quality), 1, 0);
    grid->addWidget(m_quality, 1, 1, 1, 2);
    grid->addWidget(m_autoplay, 2, 0, 1, 3);
    grid->addWidget(m_loop, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) {
        const QString file = browse(this->services(), this, QStringLiteral("Wybierz plik:"), QStringLiteral("Filmy FLASH (*.swf) (*.swf)"));
        // As in the sound dialog, a cancelled browse leaves the field untouched.
        if (!file.isEmpty())
            m_file->setText(file);
    });
    // The width is at least 340 px; the height comes from the layout.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

ScriptsMarkup::FlashFields FlashDialog::fields() const
{
    // The braced values follow FlashFields' order: file, quality, autoplay, loop.
    return {m_file->text(), m_quality->currentText(), m_autoplay->isChecked(), m_loop->isChecked()};
}

// The block is inserted before the base accept closes the dialog, while services() is still in
// use.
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
    // Alignment values are upper-case words that go into the tag as written.
    m_align = choices(this, "ComboBox1", {QStringLiteral("CENTER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT")});
    m_thickness = spinBox(this, "SpinEdit1", 0, 1000, 1);
    // The length ranges from 0 to 100000; the radio pair next to it says whether the number means
    // pixels or percent.
    m_length = spinBox(this, "SpinEdit2", 0, 100000, 100);
    m_pixels = new QRadioButton(QStringLiteral("pikseli"), this);
    m_pixels->setObjectName(QStringLiteral("RadioButton1"));
    m_percent = new QRadioButton(QStringLiteral("procent"), this);
    m_percent->setObjectName(QStringLiteral("RadioButton2"));
    // Both radio buttons share this parent, so Qt makes them mutually exclusive. Only m_percent is
    // read in fields(), and percent is the starting choice.
    m_percent->setChecked(true);
    m_shaded = checkBox(this, "CheckBox1", QStringLiteral("Cień &3D linii"));
    m_style = lineEdit(this, "Edit4");

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Wyrównanie:"), m_align), 0, 0);
    grid->addWidget(m_align, 0, 1, 1, 3);
    grid->addWidget(label(this, QStringLiteral("&Grubość linii"), m_thickness), 1, 0);
    grid->addWidget(m_thickness, 1, 1);
    grid->addWidget(label(this, QStringLiteral("punktów")), 1, 2);
    grid->addWidget(label(this, QStringLiteral("&Dlugość linii"), m_length), 2, 0);
    grid->addWidget(m_length, 2, 1);
    grid->addWidget(m_pixels, 2, 2);
    grid->addWidget(m_percent, 2, 3);
    grid->addWidget(m_shaded, 3, 0, 1, 4);
    grid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 4, 0);
    grid->addWidget(m_style, 4, 1, 1, 2);
    grid->addWidget(makeStyleButton(QStringLiteral("SpeedButton5"), m_style), 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    // The attributes button and ExtraAttributes::get in fields() both use the Tlinia key, so what
    // the user sets there comes back in f.extra.
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton3"), ExtraAttributes::Dialog::Tlinia));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("hr_linia.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The size is fixed before centring because the move below uses rect(); centring first would
    // place it by a size that is not yet final.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    // On the primary monitor.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ScriptsMarkup::RuleFields RuleDialog::fields() const
{
    ScriptsMarkup::RuleFields f;
    f.align = m_align->currentText();
    f.size = m_thickness->value();
    f.width = m_length->value();
    f.percent = m_percent->isChecked();
    f.shaded = m_shaded->isChecked();
    f.style = m_style->text();
    // Extra attributes are read when fields() runs, so changes made through the attributes button
    // before OK are included.
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tlinia);
    return f;
}

void RuleDialog::accept()
{
    // The rule is inserted first; the base accept then closes the dialog.
    Delivery::insert(services(), ScriptsMarkup::rule(fields()));
    MarkupDialog::accept();
}

void RuleDialog::insertRule(EditorServices& services)
{
    RuleDialog dialog(services);
    Modal::exec(&dialog);
}
