#pragma once

#include <QString>

#include <functional>

class QDialog;

// Every modal run of our own dialogs goes through Modal::exec. Tests queue a
// handler keyed by the dialog's objectName; it fills the dialog and accepts
// or rejects it, so nested dialogs never block a test.
namespace Modal {

using Handler = std::function<void(QDialog*)>;
using FailureHandler = std::function<void(const QString&)>;

int exec(QDialog* dialog);

// Scripted mode (tests): every exec takes the next handler queued for the
// dialog's objectName; a dialog with none is reported and rejected.
void installScripted(FailureHandler onFailure);
void uninstallScripted();
bool scripted();
void queue(const QString& objectName, Handler handler);
QStringList pending();
void clearPending();

} // namespace Modal
