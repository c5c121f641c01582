#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button of a dialog's own row: named, with its hint, and never the
// default button (Return goes where the dialog sends it).
QPushButton* dialogButton(const QString& name, const QString& caption, const QString& hint, QWidget* parent);
