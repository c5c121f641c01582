/*
 * Dialog that writes a BODY tag: a check box turns on each of the background file, the five colour
 * swatches and the four margin boxes. follow keeps the enabled state and the colour preview in
 * step with those boxes. On first show, readBodyTag looks for a BODY tag in the current document,
 * selects it in the editor and loads its values into the widgets. fields and setFields map the
 * widgets to BodyMarkup::Fields by index, so the arrays share one order: background colour first,
 * and margins as left, top, width, height. markup builds the tag from fields, and editBody opens
 * the dialog through launchGetter.
 */
#include "editor/dialogs/markup/bodydialog.h"

#include "editor/dialogs/common/colourswatch.h"
#include "editor/dialogs/common/dialogfields.h"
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

using namespace DialogFields;

namespace {

// Qt file filter: entries are split by ;; and each is a caption followed by its patterns in
// parentheses.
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
    // In the order the boxes are made (and tabbed through).
    const struct {
        const char* name;
        QString caption;
        QCheckBox** box;
    } boxes[] = {
        {"CheckBox1", QStringLiteral("&Podkład"), &m_backgroundBox},
        {"CheckBox2", QStringLiteral("&Tło dokumentu:"), &m_colourBoxes[0]},
        {"CheckBox3", QStringLiteral("&Tekst"), &m_colourBoxes[1]},
        {"CheckBox4", QStringLiteral("&Odnośniki"), &m_colourBoxes[2]},
        {"CheckBox5", QStringLiteral("&Aktywne"), &m_colourBoxes[3]},
        {"CheckBox6", QStringLiteral("&Odwiedzone"), &m_colourBoxes[4]},
        {"CheckBox7", QStringLiteral("Lewy margines"), &m_marginBoxes[0]},
        {"CheckBox8", QStringLiteral("Szerokość marginesu:"), &m_marginBoxes[2]},
        {"CheckBox9", QStringLiteral("Górny"), &m_marginBoxes[1]},
        {"CheckBox10", QStringLiteral("Wysokość marginesu:"), &m_marginBoxes[3]},
    };
    // m_marginBoxes is filled out of table order: CheckBox8 lands at index 2 and CheckBox9 at
    // index 1. Creation therefore follows the table, while the indices follow the left, top,
    // width, height order of fields().
    for (const auto& b : boxes)
        *b.box = checkBox(this, b.name, b.caption);
    m_backgroundFile = lineEdit(this, "Edit1");
    m_browseBackground = new QToolButton(this);
    m_browseBackground->setObjectName(QStringLiteral("SpeedButton3"));
    m_browseBackground->setIcon(Glyphs::icon(Glyphs::Glyph::Open));
    m_browseBackground->setText(QStringLiteral("..."));
    // The swatch texts start from a default-constructed Fields, so the dialog opens with that
    // struct's colour texts.
    const BodyMarkup::Fields initial;
    const QString colours[kColours] = {initial.bgcolor.text, initial.text.text, initial.link.text, initial.alink.text,
                                       initial.vlink.text};
    const char* swatchNames[kColours] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"};
    for (int i = 0; i < kColours; ++i) {
        m_swatches[i] = new ColourSwatch(this, swatchNames[i], Qt::black);
        m_swatches[i]->setText(colours[i]);
    }
    m_preview = new QFrame(this);
    m_preview->setObjectName(QStringLiteral("Panel6"));
    m_preview->setFrameShape(QFrame::Panel);
    m_preview->setAutoFillBackground(true);
    // There is one sample label per text colour. Sample i shows swatch i + 1, because swatch 0 is
    // the background that follow paints behind them.
    const char* sampleNames[kColours - 1] = {"Label3", "Label4", "Label5", "Label6"};
    const QString sampleTexts[kColours - 1] = {QStringLiteral("Kolor tekstu"), QStringLiteral("Kolor odnośników"),
                                               QStringLiteral("Kolor aktywnych odnośników"),
                                               QStringLiteral("Kolor odwiedzonych odnośnikow")};
    auto* preview = new QVBoxLayout(m_preview);
    for (int i = 0; i < kColours - 1; ++i) {
        m_samples[i] = new QLabel(sampleTexts[i], m_preview);
        m_samples[i]->setObjectName(QString::fromLatin1(sampleNames[i]));
        preview->addWidget(m_samples[i]);
    }
    const char* marginNames[kMargins] = {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"};
    for (int i = 0; i < kMargins; ++i)
        m_margins[i] = spinBox(this, marginNames[i], kNoMinimum, kNoMaximum, 0);
    m_style = lineEdit(this, "Edit4");
    QToolButton* style = makeStyleButton(QStringLiteral("SpeedButton6"), m_style);

    auto* grid = new QGridLayout;
    // Its mnemonic leads to the first box below it.
    grid->addWidget(label(this, QStringLiteral("&Elementy:"), m_backgroundBox), 0, 0);
    grid->addWidget(m_backgroundBox, 1, 0);
    grid->addWidget(m_backgroundFile, 1, 1, 1, 2);
    grid->addWidget(m_browseBackground, 1, 3);
    for (int i = 0; i < kColours; ++i) {
        grid->addWidget(m_colourBoxes[i], 2 + i, 0);
        grid->addWidget(m_swatches[i], 2 + i, 1);
    }
    grid->addWidget(label(this, QStringLiteral("Podgląd:")), 2, 2);
    // The preview spans rows 3 to 6 beside the swatches, and the margins take rows 7 to 10, below
    // the colour rows 2 to 6.
    grid->addWidget(m_preview, 3, 2, 4, 2);
    for (int i = 0; i < kMargins; ++i) {
        grid->addWidget(m_marginBoxes[i], 7 + i, 0);
        grid->addWidget(m_margins[i], 7 + i, 1);
    }
    grid->addWidget(label(this, QStringLiteral("&Styl:"), m_style), 11, 0);
    grid->addWidget(m_style, 11, 1, 1, 2);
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
    // SetFixedSize sizes the dialog to its layout and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Any box toggle or colour change reruns follow, which recomputes every enabled state and the
    // whole preview rather than only the changed part.
    for (const auto& b : boxes)
        connect(*b.box, &QCheckBox::toggled, this, [this] { follow(); });
    for (ColourSwatch* swatch : m_swatches)
        connect(swatch, &ColourSwatch::colourChanged, this, [this] { follow(); });
    connectGuarded(m_browseBackground, &QToolButton::clicked, this, [this](bool) { pickBackground(); });
    // Run once here so the widgets start enabled or disabled to match the boxes before any toggle
    // fires.
    follow();
}

// The preview is repainted whether or not the colour boxes are checked, so it also shows the
// colours of unchecked swatches.
void BodyDialog::follow()
{
    m_backgroundFile->setEnabled(m_backgroundBox->isChecked());
    m_browseBackground->setEnabled(m_backgroundBox->isChecked());
    for (int i = 0; i < kColours; ++i)
        m_swatches[i]->setEnabled(m_colourBoxes[i]->isChecked());
    for (int i = 0; i < kMargins; ++i)
        m_margins[i]->setEnabled(m_marginBoxes[i]->isChecked());
    QPalette back = m_preview->palette();
    back.setColor(QPalette::Window, m_swatches[0]->colour());
    m_preview->setPalette(back);
    for (int i = 0; i < kColours - 1; ++i) {
        QPalette p = m_samples[i]->palette();
        p.setColor(QPalette::WindowText, m_swatches[i + 1]->colour());
        m_samples[i]->setPalette(p);
    }
}

// The guard repeats follow's rule, since the button is disabled while the box is off. A cancelled
// or empty choice leaves the field unchanged; a chosen file passes through ResourcePath before it
// fills the field.
void BodyDialog::pickBackground()
{
    if (!m_backgroundBox->isChecked())
        return;
    Prompt::FileQuestion q;
    q.folder = startFolder(services().projectPath());
    q.filter = kPictures;
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    if (file && !file->isEmpty())
        m_backgroundFile->setText(services().ResourcePath(*file));
}

// m_kept is carried through untouched from setFields, and extra is read from the ExtraAttributes
// store for Tbody rather than from a widget here.
BodyMarkup::Fields BodyDialog::fields() const
{
    BodyMarkup::Fields f;
    f.background = m_backgroundBox->isChecked();
    f.backgroundFile = m_backgroundFile->text();
    BodyMarkup::Colour* colours[kColours] = {&f.bgcolor, &f.text, &f.link, &f.alink, &f.vlink};
    for (int i = 0; i < kColours; ++i)
        *colours[i] = {m_colourBoxes[i]->isChecked(), m_swatches[i]->text()};
    BodyMarkup::Margin* margins[kMargins] = {&f.left, &f.top, &f.width, &f.height};
    for (int i = 0; i < kMargins; ++i)
        *margins[i] = {m_marginBoxes[i]->isChecked(), m_margins[i]->value()};
    f.style = m_style->text();
    f.kept = m_kept;
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tbody);
    return f;
}

// Extra attributes are not restored here. setChecked emits toggled only when the state changes,
// and that runs follow through the constructor's connections.
void BodyDialog::setFields(const BodyMarkup::Fields& f)
{
    m_backgroundBox->setChecked(f.background);
    m_backgroundFile->setText(f.backgroundFile);
    const BodyMarkup::Colour* colours[kColours] = {&f.bgcolor, &f.text, &f.link, &f.alink, &f.vlink};
    for (int i = 0; i < kColours; ++i) {
        m_colourBoxes[i]->setChecked(colours[i]->on);
        m_swatches[i]->setText(colours[i]->text);
    }
    const BodyMarkup::Margin* margins[kMargins] = {&f.left, &f.top, &f.width, &f.height};
    for (int i = 0; i < kMargins; ++i) {
        m_marginBoxes[i]->setChecked(margins[i]->on);
        m_margins[i]->setValue(margins[i]->value);
    }
    m_style->setText(f.style);
    m_kept = f.kept;
}

// The dialog's current fields are passed to BodyMarkup::read along with the document text. Without
// an editor or a found tag, nothing changes and the defaults stay. Otherwise the tag's offsets are
// turned into editor positions and selected, so the selection covers the tag when markup checks
// it.
void BodyDialog::readBodyTag()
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

// m_read limits the read to the first show, so showing the dialog again keeps the user's edits.
void BodyDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    if (!m_read) {
        m_read = true;
        readBodyTag();
    }
}

QString BodyDialog::markup() const
{
    // Whether to close the element is decided at OK: the user may have
    // changed the selection while the dialog was open.
    DocumentEditor* editor = services().CurrentEditor();
    // The second argument is true when there is no editor or no selection.
    return BodyMarkup::build(fields(), !editor || !editor->hasSelection());
}

// This is the entry that the launcher table maps to ToolbarButton9710Click.
void BodyDialog::editBody(EditorServices& services) { launchGetter<BodyDialog>(services); }
