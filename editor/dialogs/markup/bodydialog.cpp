#include "editor/dialogs/markup/bodydialog.h"

#include "editor/dialogs/common/dialogwidgets.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogWidgets;

namespace {

const QString kPictures = QStringLiteral(
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf) (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;"
    "JPEG Image File (*.jpg) (*.jpg);;"
    "JPEG Image File (*.jpeg) (*.jpeg);;"
    "Bitmaps (*.bmp) (*.bmp);;"
    "Pligi GIF (*.gif) (*.gif)");

} // namespace

BodyDialog::BodyDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("body"), QStringLiteral("Edytor sekcji BODY:"), DialogKeys::Enter::Accept,
                   parent)
{
    const char* boxes[] = {"", "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                           "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9", "CheckBox10"};
    const QString captions[] = {{},
                                QStringLiteral("&Podkład"),
                                QStringLiteral("&Tło dokumentu:"),
                                QStringLiteral("&Tekst"),
                                QStringLiteral("&Odnośniki"),
                                QStringLiteral("&Aktywne"),
                                QStringLiteral("&Odwiedzone"),
                                QStringLiteral("Lewy margines"),
                                QStringLiteral("Szerokość marginesu:"),
                                QStringLiteral("Górny"),
                                QStringLiteral("Wysokość marginesu:")};
    for (int i = 1; i <= 10; ++i)
        CheckBox[i] = checkBox(this, boxes[i], captions[i]);
    Edit1 = lineEdit(this, "Edit1");
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setIcon(Glyphs::icon(QStringLiteral("open")));
    SpeedButton3->setText(QStringLiteral("..."));
    const BodyMarkup::Fields initial;
    const QString colours[] = {{}, initial.bgcolor.text, initial.text.text, initial.link.text, initial.alink.text, initial.vlink.text};
    const char* panels[] = {"", "Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};
    for (int i = 1; i <= 5; ++i) {
        Panel[i] = new ColourSwatch(this, panels[i], Qt::black);
        Panel[i]->setText(colours[i]);
    }
    Panel6 = new QFrame(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::Panel);
    Panel6->setAutoFillBackground(true);
    const char* labels[] = {"", "", "", "Label3", "Label4", "Label5", "Label6"};
    const QString labelTexts[] = {{},
                                  {},
                                  {},
                                  QStringLiteral("Kolor tekstu"),
                                  QStringLiteral("Kolor odnośników"),
                                  QStringLiteral("Kolor aktywnych odnośników"),
                                  QStringLiteral("Kolor odwiedzonych odnośnikow")};
    auto* preview = new QVBoxLayout(Panel6);
    for (int i = 3; i <= 6; ++i) {
        Label[i] = new QLabel(labelTexts[i], Panel6);
        Label[i]->setObjectName(QString::fromLatin1(labels[i]));
        preview->addWidget(Label[i]);
    }
    const char* spins[] = {"", "SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"};
    for (int i = 1; i <= 4; ++i)
        SpinEdit[i] = spinBox(this, spins[i], kNoMinimum, kNoMaximum, 0);
    Edit4 = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton6"), Edit4);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("&Elementy:")), 0, 0);
    grid->addWidget(CheckBox[1], 1, 0);
    grid->addWidget(Edit1, 1, 1, 1, 2);
    grid->addWidget(SpeedButton3, 1, 3);
    for (int i = 1; i <= 5; ++i) {
        grid->addWidget(CheckBox[i + 1], 1 + i, 0);
        grid->addWidget(Panel[i], 1 + i, 1);
    }
    grid->addWidget(label(this, QStringLiteral("Podgląd:")), 2, 2);
    grid->addWidget(Panel6, 3, 2, 4, 2);
    // Spin k belongs to box: 1 -> 7, 2 -> 9, 3 -> 8, 4 -> 10.
    const int spinBoxOf[] = {0, 7, 9, 8, 10};
    for (int k = 1; k <= 4; ++k) {
        grid->addWidget(CheckBox[spinBoxOf[k]], 6 + k, 0);
        grid->addWidget(SpinEdit[k], 6 + k, 1);
    }
    grid->addWidget(label(this, QStringLiteral("&Styl:"), Edit4), 11, 0);
    grid->addWidget(Edit4, 11, 1, 1, 2);
    grid->addWidget(style, 11, 3);

    auto* attributes = makeAttributesButton(QStringLiteral("SpeedButton5"), ExtraAttributes::Dialog::Tbody,
                                            QStringLiteral("&Parametry"));
    attributes->setToolTip(QStringLiteral("Dodatkowe atrybuty i zdarzenia"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("edytor_body.htm")));
    buttons->addWidget(attributes);
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Wstaw")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (int i = 1; i <= 10; ++i)
        connect(CheckBox[i], &QCheckBox::toggled, this, [this] { follow(); });
    for (int i = 1; i <= 5; ++i)
        connect(Panel[i], &ColourSwatch::colourChanged, this, [this] { follow(); });
    connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this](bool) { pickBackground(); });
    follow();
}

void BodyDialog::follow()
{
    Edit1->setEnabled(CheckBox[1]->isChecked());
    SpeedButton3->setEnabled(CheckBox[1]->isChecked());
    for (int i = 1; i <= 5; ++i)
        Panel[i]->setEnabled(CheckBox[i + 1]->isChecked());
    const int spinBoxOf[] = {0, 7, 9, 8, 10};
    for (int k = 1; k <= 4; ++k)
        SpinEdit[k]->setEnabled(CheckBox[spinBoxOf[k]]->isChecked());
    QPalette back = Panel6->palette();
    back.setColor(QPalette::Window, Panel[1]->colour());
    Panel6->setPalette(back);
    for (int i = 3; i <= 6; ++i) {
        QPalette p = Label[i]->palette();
        p.setColor(QPalette::WindowText, Panel[i - 1]->colour());
        Label[i]->setPalette(p);
    }
}

void BodyDialog::pickBackground()
{
    if (!CheckBox[1]->isChecked())
        return;
    Prompt::FileQuestion q;
    q.folder = startFolder(services().projectPath());
    q.filter = kPictures;
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    if (file && !file->isEmpty())
        Edit1->setText(services().ResourcePath(*file));
}

BodyMarkup::Fields BodyDialog::fields() const
{
    BodyMarkup::Fields f;
    f.background = CheckBox[1]->isChecked();
    f.backgroundFile = Edit1->text();
    BodyMarkup::Colour* colours[] = {nullptr, &f.bgcolor, &f.text, &f.link, &f.alink, &f.vlink};
    for (int i = 1; i <= 5; ++i)
        *colours[i] = {CheckBox[i + 1]->isChecked(), Panel[i]->text()};
    f.left = {CheckBox[7]->isChecked(), SpinEdit[1]->value()};
    f.top = {CheckBox[9]->isChecked(), SpinEdit[2]->value()};
    f.width = {CheckBox[8]->isChecked(), SpinEdit[3]->value()};
    f.height = {CheckBox[10]->isChecked(), SpinEdit[4]->value()};
    f.style = Edit4->text();
    f.kept = m_kept;
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tbody);
    return f;
}

void BodyDialog::setFields(const BodyMarkup::Fields& f)
{
    CheckBox[1]->setChecked(f.background);
    Edit1->setText(f.backgroundFile);
    const BodyMarkup::Colour* colours[] = {nullptr, &f.bgcolor, &f.text, &f.link, &f.alink, &f.vlink};
    for (int i = 1; i <= 5; ++i) {
        CheckBox[i + 1]->setChecked(colours[i]->on);
        Panel[i]->setText(colours[i]->text);
    }
    const BodyMarkup::Margin* margins[] = {nullptr, &f.left, &f.top, &f.width, &f.height};
    const int spinBoxOf[] = {0, 7, 9, 8, 10};
    for (int k = 1; k <= 4; ++k) {
        CheckBox[spinBoxOf[k]]->setChecked(margins[k]->on);
        SpinEdit[k]->setValue(margins[k]->value);
    }
    Edit4->setText(f.style);
    m_kept = f.kept;
}

void BodyDialog::ReadBodyTag()
{
    DocumentEditor* editor = services().CurrentEditor();
    if (!editor)
        return;
    const BodyMarkup::Found found = BodyMarkup::read(editor->text(), fields());
    if (!found.span.found())
        return;
    editor->setSelection(editor->positionOf(int(found.span.start)), editor->positionOf(int(found.span.end)));
    setFields(found.fields);
}

void BodyDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    if (!m_read) {
        m_read = true;
        ReadBodyTag();
    }
}

QString BodyDialog::markup() const
{
    // Whether to close the element is decided at OK: the user may have
    // changed the selection while the dialog was open.
    DocumentEditor* editor = services().CurrentEditor();
    return BodyMarkup::build(fields(), !editor || !editor->hasSelection());
}

void BodyDialog::editBody(EditorServices& services) { launchGetter<BodyDialog>(services); }
