/*
 * Builders that create the dialogs' input widgets in one fixed way, each named from a Latin-1
 * string and owned by the parent passed in, plus a browse helper that asks Prompt for a file and
 * returns it through the editor services. Nothing here keeps state between calls.
 */
#include "editor/dialogs/common/dialogfields.h"

#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace DialogFields {

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setText(text);
    return e;
}

QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value, int step)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range is set before the value so the value is not clamped to Qt's default 0 to 99: with
    // 0 to 200 and value 150 the box shows 150, whereas setting the value first would leave 99. A
    // value outside the given range is still clamped to it.
    s->setRange(minimum, maximum);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox* suggestions(QWidget* parent, const char* name, const QStringList& items, const QString& text)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // NoInsert keeps typed text out of the item list when Return is pressed.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // Clearing the index undoes the automatic choice of the first item that addItems makes. The
    // edit text is then set on its own, so it may match no item.
    c->setCurrentIndex(-1);
    c->setEditText(text);
    return c;
}

QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

QComboBox* choices(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    // With no current index, the list shows nothing chosen until the user picks an item.
    c->setCurrentIndex(-1);
    return c;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QToolButton* browseButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(Glyphs::icon(Glyphs::Glyph::Open));
    b->setText(QStringLiteral("..."));
    return b;
}

QToolButton* glyphButton(QWidget* parent, const char* name, Glyphs::Glyph glyph, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(Glyphs::icon(glyph));
    b->setToolTip(hint);
    b->setText(hint);
    return b;
}

QString browse(EditorServices& services, QWidget* parent, const QString& caption, const QString& filter)
{
    Prompt::FileQuestion q;
    q.caption = caption;
    q.folder = services.projectPath();
    q.filter = filter;
    const std::optional<QString> file = Prompt::instance().openFile(parent, q);
    // A cancelled picker or an empty answer returns "" without calling ResourcePath.
    if (!file || file->isEmpty())
        return {};
    return services.ResourcePath(*file);
}

QString startFolder(const QString& projectPath) { return projectPath.isEmpty() ? QDir::homePath() : projectPath; }

} // namespace DialogFields
