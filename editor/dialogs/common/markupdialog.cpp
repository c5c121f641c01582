#include "editor/dialogs/common/markupdialog.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

MarkupDialog::MarkupDialog(EditorServices& services, const QString& objectName, const QString& caption,
                           DialogKeys::Enter enter, QWidget* parent)
    : QDialog(parent ? parent : services.dialogParent())
    , m_services(services)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    DialogKeys::install(this, enter);
}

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
    connectGuarded(b, &QPushButton::clicked, this, [this](bool) { accept(); });
    return b;
}

QPushButton* MarkupDialog::makeCancelButton(const QString& objectName, const QString& caption)
{
    QPushButton* b = button(this, objectName, caption, 2);
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

QPushButton* MarkupDialog::makeAttributesButton(const QString& objectName, ExtraAttributes::Dialog dialog,
                                                const QString& caption)
{
    return makeAttributesButton(
        objectName, dialog, [dialog] { return ExtraAttributes::tagOf(dialog); }, caption);
}

QPushButton* MarkupDialog::makeAttributesButton(const QString& objectName, ExtraAttributes::Dialog dialog,
                                                std::function<QString()> tag, const QString& caption)
{
    QPushButton* b = button(this, objectName, caption, 3);
    connectGuarded(b, &QPushButton::clicked, this, [this, dialog, tag = std::move(tag)](bool) {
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
    b->setIcon(Glyphs::icon(QStringLiteral("style")));
    b->setToolTip(QStringLiteral("Edytor stylów"));
    connectGuarded(b, &QToolButton::clicked, this, [this, field](bool) {
        const QString style = m_services.EditStyle(field->text());
        if (!style.isEmpty())
            field->setText(style);
    });
    return b;
}

QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& hint,
                            QStyle::StandardPixmap picture)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setAutoRaise(true);
    return b;
}

QString MarkupDialog::execForText()
{
    m_text.clear();
    if (Modal::exec(this) != QDialog::Accepted)
        m_text.clear();
    return m_text;
}

void MarkupDialog::acceptText(const QString& text)
{
    m_text = text;
    MarkupDialog::accept();
}
