#pragma once

// The browser engine behind the help window and the preview refuses to start
// as root with its sandbox on, and it wants shared GL contexts set before the
// application exists. A program that makes web views calls this first thing
// in main(), before its QApplication.
namespace BrowserEngine {

void prepareBeforeApplication();
// Whether the sandbox switch was turned off for this process (root only).
bool sandboxTurnedOff();

} // namespace BrowserEngine
