#pragma once

#include "editor/webview/webview.h"

class QByteArray;
class QString;
class QWidget;

// The web engine, loaded on the first view asked for: linking it would start
// it (and its graphics context) with the program, though most sessions never
// open the help or the preview.
namespace WebEngine {

// A browser view in `parent`; null, with `error` set, when the engine cannot
// be loaded.
std::unique_ptr<WebView> makeView(QWidget* parent, const WebView::Options& options, WebView::Handlers handlers,
                                  QString* error);
// Whether the engine has been loaded in this process.
bool loaded();
// The module is looked for in the program's own folder; tests run from the
// build tree name its folder there.
void setModuleFolder(const QString& folder);
// The folder set, empty for the program's own.
QString moduleFolder();
// The engine's switches (QTWEBENGINE_CHROMIUM_FLAGS) from those given: the
// given ones stay, the program's own are added.
QByteArray engineSwitches(const QByteArray& given, bool sandboxOff);

} // namespace WebEngine
