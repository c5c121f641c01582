#include "gifweave/animatorwindow.h"

AnimatorWindow::AnimatorWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("animatorform"));
    setWindowTitle(QStringLiteral("Filanda GIFWEAVE"));
    resize(800, 600);
}
