/*
 * Draws one page as a small graph in a graphics scene and lets the user walk its links.
 * showDocument empties the history and loads a path; followLink pushes the current page onto
 * m_history, and goBack pops it, before each calls load. load gates the path through check(),
 * reads the file and hands the text to draw. draw scans it with a fresh LinkScanner, lays it out
 * with build() and passes the layout to render. render rebuilds the scene from ShapeItems, whose
 * double clicks are queued back to followLink or goBack.
 */
#include "editor/diagram/pagediagramwindow.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/site/linkscanner.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace DiagramModel;

namespace {

// Status text shown whenever a draw ends, succeeds or fails.
const QString kIdle = QStringLiteral("Wolny ...");
// Title label text at start and for any drawn page whose layout carries no title.
const QString kNoTitle = QStringLiteral("[Brak]");

// A picture with its caption under it; a double click runs its action.
class ShapeItem : public QGraphicsPixmapItem {
public:
    // The pixmap is picked by the shape's picture number, and the position is the shape's top-left
    // corner in scene coordinates.
    ShapeItem(const DiagramShape& shape, QObject* owner, std::function<void()> action)
        : QGraphicsPixmapItem(Glyphs::diagramPicture(shape.picture))
        , m_owner(owner)
        , m_action(std::move(action))
    {
        setPos(shape.left, shape.top);
        setToolTip(shape.text);
        setCursor(Qt::PointingHandCursor);
        // What the shape shows and its role, for whoever looks it up.
        setData(0, shape.text);
        setData(1, int(shape.role));
        // On white, over the arrows; the back shape's above its picture,
        // since the page's caption runs under it.
        auto* plate = new QGraphicsRectItem(this);
        plate->setPen(Qt::NoPen);
        plate->setBrush(Qt::white);
        auto* caption = new QGraphicsSimpleTextItem(shape.text, plate);
        const QRectF size = caption->boundingRect();
        plate->setRect(size);
        // Example: a 14-pixel-high caption sits at y -16 above a back shape, and at y 47 (45 + 2)
        // under every other shape.
        plate->setPos(0, shape.role == DiagramShape::Back ? -size.height() - 2 : PictureHeight + 2);
        // Z value 1 against the arrows' -1, so pictures and their white plates cover arrow ends.
        setZValue(1);
    }

protected:
    // Taken, so the double click that follows comes here.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override
    {
        // The action is copied into the queued lambda so it outlives this item, and the QPointer
        // check skips queuing once the window is gone.
        event->accept();
        // Later: drawing the next page deletes this item.
        if (m_action && m_owner)
            QMetaObject::invokeMethod(
                m_owner, [action = m_action] { runGuarded(action); }, Qt::QueuedConnection);
    }

private:
    // Turns null when the window is destroyed, so no call is queued to a dead object.
    QPointer<QObject> m_owner;
    std::function<void()> m_action;
};

// Runs from the middle of the source's right edge to the middle of the target's left edge, with
// two 8-pixel wings at ±25° from the reversed line. Example: page at (100, m) to a target at (300,
// 5) runs from (135, m+22) to (300, 27); 45/2 truncates to 22.
QGraphicsPathItem* arrow(const DiagramShape& from, const DiagramShape& to)
{
    const QPointF start(from.left + PictureWidth, from.top + PictureHeight / 2);
    const QPointF end(to.left, to.top + PictureHeight / 2);
    QPainterPath path(start);
    path.lineTo(end);
    QLineF back(end, start);
    back.setLength(8);
    for (const qreal turn : {25.0, -25.0}) {
        QLineF wing = back;
        wing.setAngle(back.angle() + turn);
        path.moveTo(end);
        path.lineTo(wing.p2());
    }
    auto* item = new QGraphicsPathItem(path);
    item->setPen(QPen(QColor(40, 40, 48), 1.2));
    // Below the shapes (z 1), so pictures hide the line ends.
    item->setZValue(-1);
    return item;
}

} // namespace

// Builds a status row above and below a graphics view; the two tool buttons do no drawing
// themselves but run editor commands by key.
PageDiagramWindow::PageDiagramWindow(EditorServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("MainDlg"));
    setWindowTitle(QStringLiteral("Diagram elementów strony WEB:"));

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(new QLabel(QStringLiteral("Pokazany dokument:"), top));
    m_shown = new QLabel(top);
    m_shown->setObjectName(QStringLiteral("Label3"));
    topRow->addWidget(m_shown, 1);
    const auto button = [this, top, topRow](const char* name, const QString& caption, Glyphs::Glyph glyph,
                                            const char* command) {
        auto* b = new QToolButton(top);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setIcon(Glyphs::icon(glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        const QString key = QString::fromLatin1(command);
        // Each click is forwarded by key to EditorServices::runCommand, inside connectGuarded.
        connectGuarded(b, &QToolButton::clicked, this, [this, key](bool) { m_services.runCommand(key); });
        topRow->addWidget(b);
    };
    button("SpeedButton1", QStringLiteral("&Informacje"), Glyphs::Glyph::DocumentInfo, "ToolbarButton9731Click");
    button("SpeedButton2", QStringLiteral("&Weryfikuj"), Glyphs::Glyph::Verify, "ToolbarButton9728Click");

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("ScrollBox1"));
    m_view->setBackgroundBrush(Qt::white);
    // Without top-left alignment a small scene would be centred, and the shapes' coordinates would
    // no longer start at the view's corner.
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setRenderHint(QPainter::Antialiasing);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("Panel2"));
    auto* bottomRow = new QHBoxLayout(bottom);
    m_status = new QLabel(QStringLiteral("Wolny ...."), bottom);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    bottomRow->addWidget(m_status);
    m_progress = new QProgressBar(bottom);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    bottomRow->addWidget(m_progress);
    bottomRow->addWidget(new QLabel(QStringLiteral("Tytuł diagramu:"), bottom));
    m_title = new QLabel(kNoTitle, bottom);
    m_title->setObjectName(QStringLiteral("PageNameLabel"));
    bottomRow->addWidget(m_title, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addWidget(m_view, 1);
    layout->addWidget(bottom);
}

// Clearing the history first means the fresh page is drawn with no back shape.
void PageDiagramWindow::showDocument(const QString& path)
{
    m_shown->setText(path);
    m_history.clear();
    m_current = path;
    load(m_current);
}

// Callers set m_current and m_history before calling, so after a Php or Missing result they name
// the page that was not drawn while the old drawing stays.
void PageDiagramWindow::load(const QString& path)
{
    switch (check(path)) {
    case Load::Php:
        Prompt::instance().info(this, QStringLiteral("Tego pana nie obsługujemy:"),
                                QStringLiteral("Przykro mi, ale obecna wersja aplikacji nie potrafi narysować "
                                               "diagramu dla skryptów PHP"));
        return;
    case Load::Missing:
        Prompt::instance().warning(this, QStringLiteral("Brak zasobu:"), QStringLiteral("Nie ma takiego pliku!"));
        return;
    case Load::Readable:
        break;
    }
    QString error;
    const std::optional<QString> text = TextFile::loadText(filePath(path), TextFile::Encoding::Auto, &error);
    // On a read failure the message is shown, then the last remembered page is popped and loaded
    // again.
    if (!text) {
        Prompt::instance().message(this, QStringLiteral("kestrune"), error, QMessageBox::Ok, Prompt::Icon::None);
        goBack();
        return;
    }
    draw(*text);
}

void PageDiagramWindow::followLink(const QString& target)
{
    m_history.append(m_current);
    m_current = target;
    load(m_current);
}

void PageDiagramWindow::goBack()
{
    // With an empty history m_current becomes an empty path.
    m_current = m_history.isEmpty() ? QString() : m_history.takeLast();
    load(m_current);
}

void PageDiagramWindow::draw(const QString& text)
{
    const auto idle = [this] {
        m_status->setText(kIdle);
        m_progress->setValue(0);
    };
    // An empty current path stands for no page: the layout and scene are emptied, and the title
    // label keeps its text.
    if (m_current.isEmpty()) {
        m_drawn = {};
        render(m_drawn);
        idle();
        return;
    }
    // One scanner per page: a scanner given the same text again adds nothing.
    LinkScanner scanner;
    // Only LinkScannerError is caught here; the status shows its message after idle() has reset
    // it.
    try {
        scanner.parse(text);
    } catch (const LinkScannerError& e) {
        // The drawing before stays; say why this page is not drawn.
        idle();
        m_status->setText(QStringLiteral("Błąd składni: ") + e.message());
        return;
    }
    m_status->setText(QStringLiteral("Rysowanie ...."));
    // The range is the symbol count; the bar jumps straight to its maximum after rendering, with
    // no steps in between.
    m_progress->setRange(0, int(scanner.symbols().size()));
    // Half the viewport's height is passed as the middle, so the page and back shapes sit at the
    // vertical centre of the visible area.
    m_drawn = build(scanner.symbols(), m_current, m_history, m_view->viewport()->height() / 2);
    render(m_drawn);
    // A page without a title shows none, not the title of the page before.
    m_title->setText(m_drawn.title.value_or(kNoTitle));
    m_progress->setValue(m_progress->maximum());
    idle();
}

void PageDiagramWindow::render(const DiagramLayout& layout)
{
    // clear() deletes every earlier item, including the ShapeItem whose double click may have led
    // here; that is why its action was queued.
    m_scene->clear();
    for (const DiagramShape& shape : layout.shapes) {
        std::function<void()> action;
        // A back shape goes back, a followable shape draws the page its text names, and any other
        // shape gets an empty action that ShapeItem ignores.
        if (shape.role == DiagramShape::Back)
            action = [this] { goBack(); };
        else if (shape.followable)
            action = [this, target = shape.text] { followLink(target); };
        m_scene->addItem(new ShapeItem(shape, this, std::move(action)));
    }
    for (const DiagramArrow& a : layout.arrows)
        m_scene->addItem(arrow(layout.shapes.at(a.from), layout.shapes.at(a.to)));
    // The drawing starts at the view's top left corner.
    const QRectF used = m_scene->itemsBoundingRect().united(QRectF(0, 0, 1, 1));
    m_scene->setSceneRect(used.adjusted(0, 0, 10, 10));
}
