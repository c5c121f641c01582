/*
 * Builds an empty 800 by 600 main window with quickpush's object name and title.
 */
#include "ftp/quickpush/quickpush_main.h"

TQuickpushForm::TQuickpushForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("quickpushform"));
    setWindowTitle(QStringLiteral("Tervion Software: sitepush 1.0"));
    resize(800, 600);
}
