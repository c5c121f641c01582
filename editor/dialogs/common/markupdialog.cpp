/*
 * Base of the markup dialogs: it titles the dialog, installs DialogKeys and builds the OK, cancel,
 * attributes, help and style buttons wired to the dialog or to EditorServices. A dialog either has
 * getMarkup return markup() after an accepted modal run, or hands its result to acceptText, which
 * execForText returns. Also provides a tool button whose standard style icon is looked up only
 * when first needed.
 */
#include "editor/dialogs/common/markupdialog.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/cancelbutton.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QIconEngine>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

MarkupDialog::MarkupDialog(EditorServices& services, const QString& objectName, const QString& caption,
                           DialogKeys::Enter enter, QWidget* parent)
    : QDialog(parent ? parent : services.dialogParent())
    , m_services(services)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    // DialogKeys is parented to the dialog, so it is destroyed along with it.
    DialogKeys::install(this, enter);
}

// markup() runs only after an accepted run. A rejected run gives an empty string.
QString MarkupDialog::getMarkup() { return Modal::exec(this) == QDialog::Accepted ? markup() : QString(); }

namespace {

QPushButton* button(QWidget* parent, const QString& objectName, const QString& caption, int glyph)
{
    auto* b = new QPushButton(Glyphs::dialogButton(glyph), caption, parent);
    b->setObjectName(objectName);
    // Enter is the dialog's key policy, never a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

QPushButton* MarkupDialog::makeOkButton(const QString& objectName, const QString& caption)
{
    QPushButton* b = button(this, objectName, caption, 1);
    // OK goes through accept(), the same path Enter takes via DialogKeys, so a subclass's accept
    // override does the OK work for both.
    connectGuarded(b, &QPushButton::clicked, this, [this](bool) { accept(); });
    return b;
}

QPushButton* MarkupDialog::makeCancelButton(const QString& objectName, const QString& caption)
{
    QPushButton* b = button(this, objectName, caption, 2);
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    // Registers the button so that Return on it while focused cancels instead of accepting.
    CancelButton::install(b);
    return b;
}

QPushButton* MarkupDialog::makeAttributesButton(const QString& objectName, ExtraAttributes::Dialog dialog,
                                                const QString& caption)
{
    // The fixed tag from tagOf is wrapped in a function so that both overloads share one
    // connection.
    return makeAttributesButton(
        objectName, dialog, [dialog] { return ExtraAttributes::tagOf(dialog); }, caption);
}

QPushButton* MarkupDialog::makeAttributesButton(const QString& objectName, ExtraAttributes::Dialog dialog,
                                                std::function<QString()> tag, const QString& caption)
{
    QPushButton* b = button(this, objectName, caption, 3);
    connectGuarded(b, &QPushButton::clicked, this, [this, dialog, tag = std::move(tag)](bool) {
        // The tag is asked for at click time, so it may depend on the dialog's current state. The
        // result replaces the stored text, even when it is empty.
        ExtraAttributes::set(dialog, m_services.EditTagAttributes(tag()));
    });
    return b;
}

QPushButton* MarkupDialog::makeHelpButton(const QString& objectName, const QString& page, const QString& caption)
{
    QPushButton* b = button(this, objectName, caption, 4);
    connectGuarded(b, &QPushButton::clicked, this, [this, page](bool) { m_services.ShowHelp(page); });
    return b;
}

QToolButton* MarkupDialog::makeStyleButton(const QString& objectName, QLineEdit* field)
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(QStringLiteral("..."));
    b->setIcon(Glyphs::icon(Glyphs::Glyph::Style));
    b->setToolTip(QStringLiteral("Edytor stylów"));
    connectGuarded(b, &QToolButton::clicked, this, [this, field](bool) {
        const QString style = m_services.EditStyle(field->text());
        // An empty result from EditStyle leaves the field unchanged.
        if (!style.isEmpty())
            field->setText(style);
    });
    return b;
}

namespace {

// The style's picture, looked up when the button is first painted: the
// panels that sit on pages behind the first one make theirs at start-up,
// and each look-up searches the icon theme.
class StandardPicture : public QIconEngine {
public:
    StandardPicture(QPointer<QWidget> owner, QStyle::StandardPixmap picture)
        : m_owner(std::move(owner))
        , m_picture(picture)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The style has a picture of its own for every one it is asked for.
    bool isNull() override { return false; }
    QString iconName() override { return icon().name(); }
    QString key() const override { return QStringLiteral("KestruneStandardPicture"); }
    QIconEngine* clone() const override
    {
        // The copy shares the owner and takes any icon already resolved, so copying after a paint
        // does not search the theme again.
        auto* copy = new StandardPicture(m_owner, m_picture);
        copy->m_icon = m_icon;
        copy->m_resolved = m_resolved;
        return copy;
    }

private:
    const QIcon& icon()
    {
        // The look-up happens at most once. m_resolved is set before asking, so a null icon is not
        // looked up again.
        if (!m_resolved) {
            m_resolved = true;
            // The QPointer becomes null once the owner is destroyed, and the application style is
            // asked instead.
            QStyle* style = m_owner ? m_owner->style() : QApplication::style();
            m_icon = style->standardIcon(m_picture, nullptr, m_owner);
        }
        return m_icon;
    }

    QPointer<QWidget> m_owner;
    QStyle::StandardPixmap m_picture;
    QIcon m_icon;
    bool m_resolved = false;
};

} // namespace

QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& hint,
                            QStyle::StandardPixmap picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    // QIcon takes ownership of the engine. The parent is the owner whose style is used, and a null
    // parent falls back to the application style.
    b->setIcon(QIcon(new StandardPicture(parent, picture)));
    b->setAutoRaise(true);
    return b;
}

QString MarkupDialog::execForText()
{
    // Cleared before the run so an earlier result is never returned, and again after any
    // non-accepted run so only an accepted acceptText yields text.
    m_text.clear();
    if (Modal::exec(this) != QDialog::Accepted)
        m_text.clear();
    return m_text;
}

void MarkupDialog::acceptText(const QString& text)
{
    m_text = text;
    // The qualified call bypasses any subclass override of accept, where a dialog's OK work lives.
    MarkupDialog::accept();
}
