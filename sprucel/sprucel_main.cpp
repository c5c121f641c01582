/*
 * Gives the main window its object name, title and starting size.
 */
#include "sprucel/sprucel_main.h"

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Tervion Sprucel 1.0"));
    resize(800, 600);
}
