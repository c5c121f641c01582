#pragma once

#include <span>

class EditorServices;

// Which markup dialog each command opens. A row's handler key is the
// command table's; run opens the dialog and delivers its text. Dialogs of
// every family add their rows here.
struct DialogLauncher {
    const char* handler;
    void (*run)(EditorServices& services);
};

std::span<const DialogLauncher> dialogLaunchers();
