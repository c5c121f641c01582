/*
 * A line edit and a browse button laid out side by side. The button opens a file picker through
 * Prompt, writes the picked path into the edit and emits picked. All text lives in the edit, and
 * the outer widget only forwards to it.
 */
#include "editor/dialogs/common/filenameedit.h"

#include "editor/services/editorservices.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

FileNameEdit::FileNameEdit(QWidget* parent, const char* name, const QString& dialogCaption, const QString& filter,
                           EditorServices* resourcePaths)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_browse(new QToolButton(this))
    , m_caption(dialogCaption)
    , m_filter(filter)
    , m_services(resourcePaths)
{
    setObjectName(QString::fromLatin1(name));
    m_edit->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
    m_browse->setObjectName(QString::fromLatin1(name) + QStringLiteral("Browse"));
    m_browse->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    // Focus given to the whole widget goes to the edit, so label buddies and tab order land in the
    // text box.
    setFocusProxy(m_edit);
    connectGuarded(m_browse, &QToolButton::clicked, this, [this](bool) { browse(); });
}

QString FileNameEdit::text() const { return m_edit->text(); }
void FileNameEdit::setText(const QString& text) { m_edit->setText(text); }

void FileNameEdit::browse()
{
    Prompt::FileQuestion q;
    q.caption = m_caption;
    q.filter = m_filter;
    const QFileInfo current(m_edit->text());
    // The picker starts in the current text's folder only when that text is an absolute path. An
    // empty or relative text leaves the folder unset.
    if (!m_edit->text().isEmpty() && current.isAbsolute())
        q.folder = current.absolutePath();
    const std::optional<QString> file = Prompt::instance().openFile(this, q);
    if (!file || file->isEmpty())
        return;
    // Without services the path only gets native separators, so "C:/a/b.png" becomes "C:\a\b.png"
    // on Windows.
    m_edit->setText(m_services ? m_services->ResourcePath(*file) : QDir::toNativeSeparators(*file));
    emit picked(m_edit->text());
}
