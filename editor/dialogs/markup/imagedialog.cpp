/*
 * Builds the "Wstaw obraz..." dialog, which has a parameters tab whose widgets fill
 * ImageMarkup::Fields and a preview tab that shows the last picture picked. Picking a file through
 * the "..." button fills the location, the preview and the size spins. It enables the thumbnail
 * link only when ImageMarkup accepts the location's extension. The link asks for a size and a name
 * prefix, writes the thumbnail beside the picture and points the location at it. The document's
 * image map names go into the map box on the first show. markup() turns the current widgets into
 * text through ImageMarkup::build, and insertImage hands the dialog to launchGetter.
 */
#include "editor/dialogs/markup/imagedialog.h"

#include "editor/dialogs/common/delivery.h"
#include "editor/dialogs/common/dialogfields.h"
#include "editor/dialogs/common/namevalueprompt.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DialogFields;

namespace {

// Filter for Prompt::openFile: entries are separated by ";;", and each has a label followed by its
// patterns in parentheses. The first entry covers every listed extension at once.
const QString kFilter = QStringLiteral(
    "Wszystkie (*.gif,*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf) (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;"
    "Obrazy JPEG (*.jpg) (*.jpg);;"
    "Obrazy JPEG (*.jpeg) (*.jpeg);;"
    "Bitmapy (*.bmp) (*.bmp);;"
    "Icony (*.ico) (*.ico);;"
    "Rozszerzone pliki META (*.emf) (*.emf);;"
    "Pliki META (*.wmf) (*.wmf);;"
    "Obrazy GIF89a (*.gif) (*.gif)");

// True when both names lead to the same file. When both exist, their canonical paths are compared,
// which resolves links. Otherwise their absolute paths are compared as text, so a thumbnail name
// that does not exist yet can still be matched against the picture.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

ImageDialog::ImageDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("obrwst"), QStringLiteral("Wstaw obraz..."), DialogKeys::Enter::Accept,
                   parent)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto* parametersPage = new QWidget;
    parametersPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* previewPage = new QWidget;
    previewPage->setObjectName(QStringLiteral("TabSheet2"));
    m_pages->addTab(parametersPage, Glyphs::icon(Glyphs::Glyph::Image), QStringLiteral("&Parametry obrazu:"));
    m_pages->addTab(previewPage, QStringLiteral("Pod&gląd"));

    m_location = lineEdit(parametersPage, "Edit1");
    auto* pick = new QToolButton(parametersPage);
    pick->setObjectName(QStringLiteral("SpeedButton1"));
    pick->setIcon(Glyphs::icon(Glyphs::Glyph::Open));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Lokalizacja obrazka:"));
    m_thumbnailLink = new QLabel(QStringLiteral("<a href=\"#\">Stwórz miniaturkę</a>"), parametersPage);
    m_thumbnailLink->setObjectName(QStringLiteral("Label9"));
    m_thumbnailLink->setCursor(Qt::PointingHandCursor);
    m_thumbnailLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_alt = lineEdit(parametersPage, "Edit2");
    m_link = lineEdit(parametersPage, "combobox3");
    // Width, height and both spacings start at 1, their lowest value. build() leaves out any of
    // these that is 1, so a spin left untouched adds no attribute.
    m_widthSpin = spinBox(parametersPage, "SpinEdit1", 1, 1000000, 1);
    m_heightSpin = spinBox(parametersPage, "SpinEdit2", 1, 1000000, 1);
    m_vspaceSpin = spinBox(parametersPage, "SpinEdit3", 1, 1000000, 1);
    m_hspaceSpin = spinBox(parametersPage, "SpinEdit4", 1, 1000000, 1);
    // The border takes any int and starts at 0. build() always writes BORDER with this value.
    m_borderSpin = spinBox(parametersPage, "SpinEdit5", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    m_mapBox = new QComboBox(parametersPage);
    m_mapBox->setObjectName(QStringLiteral("ComboBox2"));
    // Editable, so a map name that is not in the document can be typed. NoInsert keeps typed names
    // out of the list. fields() reads currentText, which is the typed or the chosen name.
    m_mapBox->setEditable(true);
    m_mapBox->setInsertPolicy(QComboBox::NoInsert);
    m_style = lineEdit(parametersPage, "Edit3");
    QToolButton* styleButton = makeStyleButton(QStringLiteral("SpeedButton6"), m_style);

    // Column 0 holds the captions and the fields span columns 1 to 4. The size and spacing rows
    // are the exception: each puts two caption–spin pairs in columns 1–2 and 3–4.
    auto* grid = new QGridLayout(parametersPage);
    int row = 0;
    grid->addWidget(label(parametersPage, QStringLiteral("&Lokalizacja:"), m_location), row, 0);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_location);
    locationRow->addWidget(pick);
    grid->addLayout(locationRow, row, 1, 1, 4);
    grid->addWidget(m_thumbnailLink, ++row, 1, 1, 4);
    grid->addWidget(label(parametersPage, QStringLiteral("&Opis:"), m_alt), ++row, 0);
    grid->addWidget(m_alt, row, 1, 1, 4);
    grid->addWidget(label(parametersPage, QStringLiteral("Odno&śnik do grafiki:"), m_link), ++row, 0);
    grid->addWidget(m_link, row, 1, 1, 4);
    grid->addWidget(label(parametersPage, QStringLiteral("Wymiary:")), ++row, 0);
    grid->addWidget(label(parametersPage, QStringLiteral("&szerokość"), m_widthSpin), row, 1);
    grid->addWidget(m_widthSpin, row, 2);
    grid->addWidget(label(parametersPage, QStringLiteral("&wysokość"), m_heightSpin), row, 3);
    grid->addWidget(m_heightSpin, row, 4);
    grid->addWidget(label(parametersPage, QStringLiteral("Odstępy:")), ++row, 0);
    grid->addWidget(label(parametersPage, QStringLiteral("&pion "), m_vspaceSpin), row, 1);
    grid->addWidget(m_vspaceSpin, row, 2);
    grid->addWidget(label(parametersPage, QStringLiteral("p&oziom"), m_hspaceSpin), row, 3);
    grid->addWidget(m_hspaceSpin, row, 4);
    grid->addWidget(label(parametersPage, QStringLiteral("Ramka:"), m_borderSpin), ++row, 0);
    grid->addWidget(m_borderSpin, row, 1, 1, 2);
    grid->addWidget(label(parametersPage, QStringLiteral("pikseli")), row, 3);
    grid->addWidget(label(parametersPage, QStringLiteral("&Użyj mapy odsyłaczy:"), m_mapBox), ++row, 0);
    grid->addWidget(m_mapBox, row, 1, 1, 4);
    grid->addWidget(label(parametersPage, QStringLiteral("&Styl:"), m_style), ++row, 0);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_style);
    styleRow->addWidget(styleButton);
    grid->addLayout(styleRow, row, 1, 1, 4);
    // The stretch row under the last field keeps the rows packed at the top when the page is
    // taller than they need.
    grid->setRowStretch(++row, 1);

    auto* scroll = new QScrollArea(previewPage);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // The preview label sits inside a scroll area, so a picture larger than the page can be
    // scrolled. pickPicture resizes the label to the pixmap.
    m_previewImage = new QLabel;
    m_previewImage->setObjectName(QStringLiteral("Image2"));
    scroll->setWidget(m_previewImage);
    auto* previewLayout = new QVBoxLayout(previewPage);
    previewLayout->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("obrazy.html")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton5"), ExtraAttributes::Dialog::Tobrwst,
                                            QStringLiteral("&Atrybuty...")));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // The lambdas drop the signals' arguments. The clicked state and the link's href are not used.
    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) { pickPicture(); });
    connectGuarded(m_thumbnailLink, &QLabel::linkActivated, this, [this](const QString&) { makeThumbnail(); });
    // Nothing to make a thumbnail of before a picture is loaded.
    setThumbnailEnabled(false);
    // The size comes from the layout's hint, widened to at least 440 pixels, and the dialog cannot
    // then be resized.
    setFixedSize(sizeHint().expandedTo(QSize(440, 0)));
    m_location->setFocus();
}

void ImageDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    // The names are read when the dialog is shown, not when it is built. The flag keeps a later
    // show from adding the same names again.
    if (!m_mapsListed) {
        m_mapsListed = true;
        ListImageMaps();
    }
}

void ImageDialog::ListImageMaps()
{
    // Reads the text only: the caret and selection stay as they are.
    if (DocumentEditor* editor = services().CurrentEditor())
        m_mapBox->addItems(ImageMarkup::mapNames(editor->utf8View()));
    // With no index and an empty edit text, no map is chosen, so build() writes no usemap unless
    // the user picks or types one. When no editor is open, the box stays empty.
    m_mapBox->setCurrentIndex(-1);
    m_mapBox->setEditText(QString());
}

void ImageDialog::setThumbnailEnabled(bool enabled)
{
    m_thumbnailLink->setEnabled(enabled);
    // A disabled link is still a link to QLabel: show it grey and plain.
    m_thumbnailLink->setText(enabled ? QStringLiteral("<a href=\"#\">Stwórz miniaturkę</a>")
                                     : QStringLiteral("Stwórz miniaturkę"));
}

void ImageDialog::pickPicture()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Lokalizacja obrazka:");
    // The prompt starts in the project folder, else in the saved document's folder, else at its
    // own default. A cancelled or empty answer changes nothing.
    q.folder = services().projectPath();
    if (q.folder.isEmpty() && !services().documentPath().isEmpty())
        q.folder = QFileInfo(services().documentPath()).absolutePath();
    q.filter = kFilter;
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    if (!file || file->isEmpty())
        return;
    // The location is set before the file is read, so it changes even when the read below fails.
    m_location->setText(services().ResourcePath(*file));
    QImageReader reader(*file);
    // setAutoTransform applies the file's orientation, so the width and height below are those of
    // the picture as shown.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // A picture that cannot be read leaves the rest as it was, silently.
    if (picture.isNull())
        return;
    // The image and its full path are kept so that pictureFor can reuse them for a thumbnail
    // instead of reading the file again.
    m_picture = picture;
    m_pictureFile = *file;
    m_previewImage->setPixmap(QPixmap::fromImage(picture));
    m_previewImage->adjustSize();
    m_heightSpin->setValue(picture.height());
    m_widthSpin->setValue(picture.width());
    // The link is judged on the location text produced by ResourcePath, not on the picked file
    // name.
    setThumbnailEnabled(ImageMarkup::thumbnailApplies(m_location->text()));
}

QImage ImageDialog::pictureFor(const QString& file) const
{
    // sameFile lets a location rewritten as a relative path still match the loaded file.
    // m_pictureFile stays empty until a picture loads, so before that the file is always read.
    if (!m_pictureFile.isEmpty() && sameFile(file, m_pictureFile))
        return m_picture;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read();
}

// The checks run in order: the link is enabled, the settings prompt is confirmed, the location has
// a usable format, the paths resolve, the picture can be read, the thumbnail would not replace the
// picture, and an existing file may be overwritten. Each failure stops here and leaves the
// location unchanged. A cancel stops silently, and every other failure shows a message.
void ImageDialog::makeThumbnail()
{
    // This guard holds even if linkActivated arrives while the label is disabled.
    if (!m_thumbnailLink->isEnabled())
        return;
    Prompt& prompt = Prompt::instance();
    NameValuePrompt settings(services(), this);
    settings.addRow(QStringLiteral("Szerokość:"), QStringLiteral("150"));
    settings.addRow(QStringLiteral("Wysokość:"), QStringLiteral("150"));
    settings.addRow(QStringLiteral("Przedrostek nazwy:"), QStringLiteral("m_"));
    if (!settings.run())
        return;
    // Example: answers "200" and "abc" give 100 × 100, because thumbnailSize falls back for both
    // sides when either one is invalid.
    const QSize size = ImageMarkup::thumbnailSize(settings.value(0), settings.value(1));
    const QString prefix = settings.value(2);

    const QString location = m_location->text();
    // The location may have been edited since the link was enabled, so the format is checked again
    // on the current text.
    const ImageMarkup::Format format = ImageMarkup::thumbnailFormat(location);
    if (format == ImageMarkup::Format::None) {
        prompt.info(this, QStringLiteral("Informacja:"),
                    QStringLiteral("Miniaturkę można zapisać tylko jako plik .bmp, .jpg albo .jpeg."));
        return;
    }
    // paths.error covers four cases: a location with no file name, a relative location while the
    // document is unsaved, an empty prefix, and a prefix containing a separator.
    const ImageMarkup::Paths paths = ImageMarkup::thumbnailPaths(location, services().documentPath(), prefix);
    if (!paths.error.isEmpty()) {
        prompt.info(this, QStringLiteral("Informacja:"), paths.error);
        return;
    }
    const QImage picture = pictureFor(paths.picture);
    if (picture.isNull()) {
        prompt.info(this, QStringLiteral("Informacja:"),
                    QStringLiteral("Nie można wczytać obrazka %1.").arg(paths.picture));
        return;
    }
    // Catches what thumbnailPaths cannot see from the names alone, such as an existing thumbnail
    // name that links to the picture itself.
    if (sameFile(paths.thumbnail, paths.picture)) {
        prompt.info(this, QStringLiteral("Informacja:"),
                    QStringLiteral("Miniaturka zastąpiłaby obrazek %1.").arg(paths.picture));
        return;
    }
    if (QFileInfo::exists(paths.thumbnail)
        && !prompt.yesNo(this, QStringLiteral("Pytanie:"),
                         QStringLiteral("Plik %1 istnieje. Zastąpić?").arg(paths.thumbnail)))
        return;
    QString error;
    if (!ImageMarkup::writeThumbnail(picture, size, format, paths.thumbnail, &error)) {
        prompt.error(this, QStringLiteral("Błąd:"), error);
        return;
    }
    // On success the location names the thumbnail, so OK then inserts an IMG for it. The width and
    // height spins keep the picture's values.
    m_location->setText(services().ResourcePath(paths.thumbnail));
}

ImageMarkup::Fields ImageDialog::fields() const
{
    // A snapshot of the widgets. extra comes from the stored attributes for Tobrwst, not from a
    // widget.
    ImageMarkup::Fields f;
    f.location = m_location->text();
    f.alt = m_alt->text();
    f.link = m_link->text();
    f.width = m_widthSpin->value();
    f.height = m_heightSpin->value();
    f.vspace = m_vspaceSpin->value();
    f.hspace = m_hspaceSpin->value();
    f.border = m_borderSpin->value();
    // currentText of the editable box is its edit text, so a typed name counts even when it is not
    // in the list.
    f.map = m_mapBox->currentText();
    f.style = m_style->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst);
    return f;
}

QString ImageDialog::markup() const { return ImageMarkup::build(fields()); }

// launchGetter is given the dialog type and the services.
void ImageDialog::insertImage(EditorServices& services) { launchGetter<ImageDialog>(services); }
