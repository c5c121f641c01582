#include "ftp/sitepush/ftp1.h"

Tfrm_mainfrm::Tfrm_mainfrm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_mainfrm"));
    setWindowTitle(QStringLiteral("sitepush 2.0"));
    resize(800, 600);
}
