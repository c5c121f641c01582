/*
 * Builds a named push button with a tooltip that never turns default, leaving Return to the
 * dialog.
 */
#include "editor/dialogs/common/dialogbutton.h"

#include <QPushButton>

QPushButton* dialogButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}
