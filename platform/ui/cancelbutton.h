#pragma once

class QAbstractButton;
class QObject;

// A dialog's cancel or close button. Enter anywhere in our dialogs is OK,
// but a user who tabs to this button and presses Return means the button:
// the key presses it and goes no further. Other buttons keep Enter as OK.
namespace CancelButton {

// Return or Enter while the button has the focus presses it.
void install(QAbstractButton* button);

// True for such a button, so a dialog-wide key filter leaves Return to it.
bool takesReturn(const QObject* object);

} // namespace CancelButton
