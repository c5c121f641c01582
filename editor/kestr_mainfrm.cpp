#include "editor/kestr_mainfrm.h"

Tfrm_mainfrm::Tfrm_mainfrm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_mainfrm"));
    setWindowTitle(QStringLiteral("Tervion Software: Kestrune 4.1 PHP"));
    resize(800, 600);
}
