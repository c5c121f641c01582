/*
 * Sets the main window's object name, title and initial 800 by 600 size.
 */
#include "gifweave/gifmain.h"

TAnimatorForm::TAnimatorForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("animatorform"));
    setWindowTitle(QStringLiteral("Filanda GIFWEAVE"));
    resize(800, 600);
}
