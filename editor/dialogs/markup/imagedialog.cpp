#include "editor/dialogs/markup/imagedialog.h"

#include "editor/dialogs/common/delivery.h"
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

namespace {

const QString kFilter = QStringLiteral(
    "Wszystkie (*.gif,*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf) (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;"
    "Obrazy JPEG (*.jpg) (*.jpg);;"
    "Obrazy JPEG (*.jpeg) (*.jpeg);;"
    "Bitmapy (*.bmp) (*.bmp);;"
    "Icony (*.ico) (*.ico);;"
    "Rozszerzone pliki META (*.emf) (*.emf);;"
    "Pliki META (*.wmf) (*.wmf);;"
    "Obrazy GIF89a (*.gif) (*.gif)");

QSpinBox* spin(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(minimum, maximum);
    s->setValue(value);
    return s;
}

QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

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
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(page1, Glyphs::icon(QStringLiteral("image")), QStringLiteral("&Parametry obrazu:"));
    PageControl1->addTab(page2, QStringLiteral("Pod&gląd"));

    Edit1 = edit(page1, "Edit1");
    auto* pick = new QToolButton(page1);
    pick->setObjectName(QStringLiteral("SpeedButton1"));
    pick->setIcon(Glyphs::icon(QStringLiteral("open")));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Lokalizacja obrazka:"));
    Label9 = new QLabel(QStringLiteral("<a href=\"#\">Stwórz miniaturkę</a>"), page1);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setCursor(Qt::PointingHandCursor);
    Label9->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Edit2 = edit(page1, "Edit2");
    combobox3 = edit(page1, "combobox3");
    SpinEdit1 = spin(page1, "SpinEdit1", 1, 1000000, 1);
    SpinEdit2 = spin(page1, "SpinEdit2", 1, 1000000, 1);
    SpinEdit3 = spin(page1, "SpinEdit3", 1, 1000000, 1);
    SpinEdit4 = spin(page1, "SpinEdit4", 1, 1000000, 1);
    SpinEdit5 = spin(page1, "SpinEdit5", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    ComboBox2 = new QComboBox(page1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    Edit3 = edit(page1, "Edit3");
    QToolButton* styleButton = makeStyleButton(QStringLiteral("SpeedButton6"), Edit3);

    auto* grid = new QGridLayout(page1);
    int row = 0;
    grid->addWidget(label(page1, QStringLiteral("&Lokalizacja:"), Edit1), row, 0);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(Edit1);
    locationRow->addWidget(pick);
    grid->addLayout(locationRow, row, 1, 1, 4);
    grid->addWidget(Label9, ++row, 1, 1, 4);
    grid->addWidget(label(page1, QStringLiteral("&Opis:"), Edit2), ++row, 0);
    grid->addWidget(Edit2, row, 1, 1, 4);
    grid->addWidget(label(page1, QStringLiteral("Odno&śnik do grafiki:"), combobox3), ++row, 0);
    grid->addWidget(combobox3, row, 1, 1, 4);
    grid->addWidget(label(page1, QStringLiteral("Wymiary:")), ++row, 0);
    grid->addWidget(label(page1, QStringLiteral("&szerokość"), SpinEdit1), row, 1);
    grid->addWidget(SpinEdit1, row, 2);
    grid->addWidget(label(page1, QStringLiteral("&wysokość"), SpinEdit2), row, 3);
    grid->addWidget(SpinEdit2, row, 4);
    grid->addWidget(label(page1, QStringLiteral("Odstępy:")), ++row, 0);
    grid->addWidget(label(page1, QStringLiteral("&pion "), SpinEdit3), row, 1);
    grid->addWidget(SpinEdit3, row, 2);
    grid->addWidget(label(page1, QStringLiteral("p&oziom"), SpinEdit4), row, 3);
    grid->addWidget(SpinEdit4, row, 4);
    grid->addWidget(label(page1, QStringLiteral("Ramka:"), SpinEdit5), ++row, 0);
    grid->addWidget(SpinEdit5, row, 1, 1, 2);
    grid->addWidget(label(page1, QStringLiteral("pikseli")), row, 3);
    grid->addWidget(label(page1, QStringLiteral("&Użyj mapy odsyłaczy:"), ComboBox2), ++row, 0);
    grid->addWidget(ComboBox2, row, 1, 1, 4);
    grid->addWidget(label(page1, QStringLiteral("&Styl:"), Edit3), ++row, 0);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(Edit3);
    styleRow->addWidget(styleButton);
    grid->addLayout(styleRow, row, 1, 1, 4);
    grid->setRowStretch(++row, 1);

    auto* scroll = new QScrollArea(page2);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    Image2 = new QLabel;
    Image2->setObjectName(QStringLiteral("Image2"));
    scroll->setWidget(Image2);
    auto* previewLayout = new QVBoxLayout(page2);
    previewLayout->addWidget(scroll);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton4"), QStringLiteral("obrazy.html")));
    buttons->addWidget(makeAttributesButton(QStringLiteral("SpeedButton5"), ExtraAttributes::Dialog::Tobrwst));
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton3")));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    connectGuarded(pick, &QToolButton::clicked, this, [this](bool) { pickPicture(); });
    connectGuarded(Label9, &QLabel::linkActivated, this, [this](const QString&) { makeThumbnail(); });
    // Nothing to make a thumbnail of before a picture is loaded.
    setThumbnailEnabled(false);
    setFixedSize(sizeHint().expandedTo(QSize(440, 0)));
    Edit1->setFocus();
}

void ImageDialog::showEvent(QShowEvent* event)
{
    MarkupDialog::showEvent(event);
    if (!m_mapsListed) {
        m_mapsListed = true;
        ListImageMaps();
    }
}

void ImageDialog::ListImageMaps()
{
    // Reads the text only: the caret and selection stay as they are.
    if (DocumentEditor* editor = services().CurrentEditor())
        ComboBox2->addItems(ImageMarkup::mapNames(editor->text()));
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEditText(QString());
}

void ImageDialog::setThumbnailEnabled(bool enabled)
{
    Label9->setEnabled(enabled);
    // A disabled link is still a link to QLabel: show it grey and plain.
    Label9->setText(enabled ? QStringLiteral("<a href=\"#\">Stwórz miniaturkę</a>")
                            : QStringLiteral("Stwórz miniaturkę"));
}

void ImageDialog::pickPicture()
{
    Prompt::FileQuestion q;
    q.caption = QStringLiteral("Lokalizacja obrazka:");
    q.folder = services().projectPath();
    if (q.folder.isEmpty() && !services().documentPath().isEmpty())
        q.folder = QFileInfo(services().documentPath()).absolutePath();
    q.filter = kFilter;
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    if (!file || file->isEmpty())
        return;
    Edit1->setText(services().ResourcePath(*file));
    QImageReader reader(*file);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    // A picture that cannot be read leaves the rest as it was, silently.
    if (picture.isNull())
        return;
    m_picture = picture;
    m_pictureFile = *file;
    Image2->setPixmap(QPixmap::fromImage(picture));
    Image2->adjustSize();
    SpinEdit2->setValue(picture.height());
    SpinEdit1->setValue(picture.width());
    setThumbnailEnabled(ImageMarkup::thumbnailApplies(Edit1->text()));
}

QImage ImageDialog::pictureFor(const QString& file) const
{
    if (!m_pictureFile.isEmpty() && sameFile(file, m_pictureFile))
        return m_picture;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    return reader.read();
}

void ImageDialog::makeThumbnail()
{
    if (!Label9->isEnabled())
        return;
    Prompt& prompt = Prompt::instance();
    NameValuePrompt settings(services(), this);
    settings.addRow(QStringLiteral("Szerokość:"), QStringLiteral("150"));
    settings.addRow(QStringLiteral("Wysokość:"), QStringLiteral("150"));
    settings.addRow(QStringLiteral("Przedrostek nazwy:"), QStringLiteral("m_"));
    if (!settings.run())
        return;
    const QSize size = ImageMarkup::thumbnailSize(settings.value(0), settings.value(1));
    const QString prefix = settings.value(2);

    const QString location = Edit1->text();
    const ImageMarkup::Format format = ImageMarkup::thumbnailFormat(location);
    if (format == ImageMarkup::Format::None) {
        prompt.info(this, QStringLiteral("Informacja:"),
                    QStringLiteral("Miniaturkę można zapisać tylko jako plik .bmp, .jpg albo .jpeg."));
        return;
    }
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
    Edit1->setText(services().ResourcePath(paths.thumbnail));
}

ImageMarkup::Fields ImageDialog::fields() const
{
    ImageMarkup::Fields f;
    f.location = Edit1->text();
    f.alt = Edit2->text();
    f.link = combobox3->text();
    f.width = SpinEdit1->value();
    f.height = SpinEdit2->value();
    f.vspace = SpinEdit3->value();
    f.hspace = SpinEdit4->value();
    f.border = SpinEdit5->value();
    f.map = ComboBox2->currentText();
    f.style = Edit3->text();
    f.extra = ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst);
    return f;
}

void ImageDialog::accept()
{
    m_result = ImageMarkup::build(fields());
    MarkupDialog::accept();
}

QString ImageDialog::img_getimagedialog()
{
    m_result.clear();
    if (Modal::exec(this) != QDialog::Accepted)
        m_result.clear();
    return m_result;
}

void ImageDialog::insertImage(EditorServices& services)
{
    ImageDialog dialog(services);
    Delivery::launched(services, dialog.img_getimagedialog());
}
