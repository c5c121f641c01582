#pragma once

// The browser engine behind the help window and the preview refuses to start
// as root with its sandbox on. A program that makes web views calls this
// first thing in main(), before its QApplication. It sets no shared GL
// contexts: Qt would create a GL context with the application, which costs
// start-up time and memory though no browser may ever be shown; the engine
// gets its context when it is loaded.
namespace BrowserEngine {

void prepareBeforeApplication();
// Whether the sandbox switch was turned off for this process (root only).
bool sandboxTurnedOff();

} // namespace BrowserEngine
