#include "editor/webview/webengine.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QString>
#include <QtGui/private/qopenglcontext_p.h>

namespace WebEngine {

namespace {

QString& moduleFolder()
{
    static QString folder;
    return folder;
}

struct Module {
    WebViewMaker* maker = nullptr;
    QString error;
    bool tried = false;
};

Module& module()
{
    static Module m;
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

WebViewMaker* loadModule(QString* error)
{
    Module& m = module();
    if (!m.tried) {
        m.tried = true;
        // Only from a folder the program knows: its own, never the current
        // one or one the environment names.
        const QString folder =
            moduleFolder().isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder();
        shareGlContext();
        // Never unloaded: the engine's threads live as long as the program.
        QLibrary library(folder + QStringLiteral("/" KESTRUNE_WEB_MODULE_FILE));
        if (!library.load()) {
            m.error = library.errorString();
        } else if (auto entry = reinterpret_cast<WebViewMakerEntry>(library.resolve(KESTRUNE_WEB_VIEW_MAKER))) {
            m.maker = entry(kWebViewInterfaceVersion);
            if (!m.maker)
                m.error = library.fileName() + QStringLiteral(": another version of the module");
        } else {
            m.error = library.errorString();
        }
    }
    if (!m.maker && error)
        *error = m.error;
    return m.maker;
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

bool loaded() { return module().maker != nullptr; }

void setModuleFolder(const QString& folder) { moduleFolder() = folder; }

} // namespace WebEngine
