#include "editor/webview/webengine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QString>
#include <QtGui/private/qopenglcontext_p.h>

namespace WebEngine {

namespace {

QString& chosenFolder()
{
    static QString folder;
    return folder;
}

WebViewMaker*& maker()
{
    static WebViewMaker* m = nullptr;
    return m;
}

// What the engine's own start-up does when it is linked into the program:
// a context the engine's GL contexts share. Without one the engine cannot
// make its first view; one that cannot be created (no GL at all) makes the
// engine draw without GL.
void shareGlContext()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext; // kept for the life of the program
    context->create();
    qt_gl_set_global_share_context(context);
}

// A module that could not be loaded is tried again on the next view: the
// user is told each time he asks for one.
WebViewMaker* loadModule(QString* error)
{
    if (maker())
        return maker();
    // Only from a folder the program knows: its own, never the current one
    // or one the environment names.
    const QString folder = chosenFolder().isEmpty() ? QCoreApplication::applicationDirPath() : chosenFolder();
    shareGlContext();
    // Never unloaded: the engine's threads live as long as the program.
    QLibrary library(folder + QStringLiteral("/" KESTRUNE_WEB_MODULE_FILE));
    QString failure;
    if (!library.load()) {
        failure = library.errorString();
    } else if (auto entry = reinterpret_cast<WebViewMakerEntry>(library.resolve(KESTRUNE_WEB_VIEW_MAKER))) {
        maker() = entry(kWebViewInterfaceVersion);
        if (!maker())
            failure = library.fileName() + QStringLiteral(": another version of the module");
    } else {
        failure = library.errorString();
    }
    if (!maker() && error)
        *error = failure;
    return maker();
}

} // namespace

std::unique_ptr<WebView> makeView(QWidget* parent, const WebView::Options& options, WebView::Handlers handlers,
                                  QString* error)
{
    WebViewMaker* maker = loadModule(error);
    if (!maker)
        return nullptr;
    return maker->make(parent, options, std::move(handlers));
}

bool loaded() { return maker() != nullptr; }

void setModuleFolder(const QString& folder) { chosenFolder() = folder; }

QString moduleFolder() { return chosenFolder(); }

} // namespace WebEngine
