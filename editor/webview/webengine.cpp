#include "editor/webview/webengine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QList>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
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

// Whether GL is drawn by the processor: Mesa's software rasterisers (a
// virtual display, a machine without a GPU driver).
bool drawnBySoftware(QOpenGLContext* context)
{
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!context->makeCurrent(&surface))
        return true;
    const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = QByteArray(name ? name : "").toLower();
    context->doneCurrent();
    return renderer.isEmpty() || renderer.contains("llvmpipe") || renderer.contains("softpipe")
        || renderer.contains("swrast") || renderer.contains("software rasterizer");
}

// Whether the machine has a GPU device at all. Without one (a virtual
// machine, a container, a virtual display's server) whatever GL there is
// is drawn by the processor, and creating a context only to learn that
// loads the software rasteriser, which costs more than the rest of the
// first page.
bool gpuDevicePresent()
{
#ifdef Q_OS_LINUX
    const auto devices = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    return !QDir(QStringLiteral("/dev/dri")).entryList(devices).isEmpty()
        || !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("nvidia*")}, devices).isEmpty();
#else
    return true;
#endif
}

// A way of drawing the user chose stays his.
bool drawingChosen()
{
    return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
}

// What the engine's own start-up does when it is linked into the program:
// a context the engine's GL contexts share; the engine needs the object even
// to draw without GL. Returns false when the engine is better off without
// GL: there is no GPU, none can be created, or it is a software rasteriser,
// through which the page, the view and the window would each be drawn again
// by the processor.
bool shareGlContext()
{
    // One set up before (Qt::AA_ShareOpenGLContexts) is the caller's choice.
    if (qt_gl_global_share_context())
        return true;
    auto* context = new QOpenGLContext; // kept for the life of the program
    qt_gl_set_global_share_context(context);
    if (drawingChosen()) {
        context->create();
        return true;
    }
    return gpuDevicePresent() && context->create() && !drawnBySoftware(context);
}

void drawWithoutGl(WebViewMaker* maker)
{
    maker->drawWithoutGl();
    // Starting, the engine still asks Qt whether GL may be used from threads,
    // which Qt answers by making a GL context of its own: the software
    // rasteriser loaded, a quarter of the first page's time, for an answer
    // nothing uses without GL. Set before the engine has threads of its own.
    if (!qEnvironmentVariableIsSet("QT_OPENGL_NO_SANITY_CHECK"))
        qputenv("QT_OPENGL_NO_SANITY_CHECK", "1");
}

} // namespace

QByteArray engineSwitches(const QByteArray& given, bool sandboxOff)
{
    QByteArray flags = given.simplified();
    const QList<QByteArray> words = flags.split(' ');
    const auto add = [&](const char* flag) {
        if (words.contains(flag))
            return;
        if (!flags.isEmpty())
            flags += ' ';
        flags += flag;
    };
    // Without the sandbox (root) the pages' processes need no zygote: the
    // engine would start two and wait for both before its first page; a
    // page's process is then started on its own, beside the rest. With the
    // sandbox the pages' zygote is part of it and stays; the second one, for
    // helpers that sandbox themselves, is not started: nothing here forks
    // from it (the network and GPU services run in the program, the audio
    // service is started directly), yet the first page waited for a whole
    // process start and its CPU. A helper that would come from it starts
    // directly, with the same sandbox.
    if (sandboxOff || words.contains("--no-sandbox"))
        add("--no-zygote");
    else if (!words.contains("--no-zygote"))
        add("--no-unsandboxed-zygote");
    return flags;
}

namespace {

// A module that could not be loaded is tried again on the next view: the
// user is told each time he asks for one.
WebViewMaker* loadModule(QString* error)
{
    if (maker())
        return maker();
    // Only from a folder the program knows: its own, never the current one
    // or one the environment names.
    const QString folder = chosenFolder().isEmpty() ? QCoreApplication::applicationDirPath() : chosenFolder();
    const bool withGl = shareGlContext();
    // Read once, when the engine starts.
    const QByteArray given = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray switches = engineSwitches(given, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    if (switches != given)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
    // Never unloaded: the engine's threads live as long as the program.
    QLibrary library(folder + QStringLiteral("/" KESTRUNE_WEB_MODULE_FILE));
    QString failure;
    if (!library.load()) {
        failure = library.errorString();
    } else if (auto entry = reinterpret_cast<WebViewMakerEntry>(library.resolve(KESTRUNE_WEB_VIEW_MAKER))) {
        maker() = entry(kWebViewInterfaceVersion);
        if (!maker())
            failure = library.fileName() + QStringLiteral(": another version of the module");
        else if (!withGl)
            drawWithoutGl(maker());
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
