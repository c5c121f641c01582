/*
 * Gives a main window its object name, a fixed title and an 800 by 600 size.
 */
#include "pomrel/pomrel_main.h"

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Tervion Software: Pomrel (K3)"));
    resize(800, 600);
}
