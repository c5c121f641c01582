// Connects the MySQL panel (offscreen), runs "SELECT * FROM t" and prints
// the milliseconds from "Połącz" to every row in the grid's model and the
// grid's first paint after it. Given a file, it then writes there what the
// grid shows, header and rows, tab-separated, for the comparison with the
// peer's output (untimed).
#include "bench/common/quietservices.h"
#include "editor/database/mysqlpanel.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "platform/core/registrystore.h"
#include "platform/ui/errorbox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Settings for the panel go to a registry file inside the given folder, so each run starts from an
// empty store of its own.
class ProbeServices : public QuietServices {
public:
    explicit ProbeServices(const QString& folder)
        : m_registry("kestrune", folder + "/registry.ini")
        , m_store(m_registry)
    {
    }
    SettingsStore& store() override { return m_store; }

private:
    // Declared before m_store, which is built from it; swapping the two would hand m_store an
    // unbuilt registry.
    RegistryStore m_registry;
    SettingsStore m_store;
};

// Once armed, it records the elapsed time of the first paint of the watched object and queues the
// application's quit. `at` stays -1 until then, and `clock` must be set before arming.
class FirstPaint : public QObject {
public:
    bool armed = false;
    qint64 at = -1;
    QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (armed && e->type() == QEvent::Paint && at < 0) {
            at = clock->elapsed();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        // Never swallows the event, so the paint still happens.
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is built, so that the offscreen platform is the one it loads.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SuiteApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: mysql_panel_probe SOCKET DATABASE ROWS [GRID.tsv]\n");
        return 2;
    }
    QTemporaryDir folder;
    ProbeServices services(folder.path());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* left = new QTabWidget;
    auto* main = new QTabWidget;
    layout->addWidget(left);
    layout->addWidget(main, 1);
    auto* mysqlPage = new QWidget;
    auto* resultsPage = new QWidget;
    left->addTab(mysqlPage, "My&SQL");
    main->addTab(resultsPage, "Wyniki SQL");
    DatabasePanel panel(mysqlPage, resultsPage, services);
    panel.setServerAddress(args[1], 0);
    window.findChild<QLineEdit*>("host")->setText("localhost");
    window.findChild<QLineEdit*>("user")->setText("root");
    window.findChild<QLineEdit*>("db")->setText(args[2]);
    window.resize(1000, 700);
    window.show();
    // Lets showing and laying out the window happen before the clock starts, so they are not
    // timed.
    QCoreApplication::processEvents();

    auto* grid = window.findChild<QTableView*>("strGrid");
    FirstPaint paint;
    QElapsedTimer clock;
    paint.clock = &clock;
    grid->viewport()->installEventFilter(&paint);
    clock.start();
    // The row count is read straight after these clicks, so the query's rows must already be in
    // the model when click() returns.
    window.findChild<QToolButton*>("SpeedButton13")->click();
    panel.sqlEditor()->setText("SELECT * FROM t");
    window.findChild<QToolButton*>("SpeedButton14")->click();
    const int rows = grid->model()->rowCount();
    if (rows != args[3].toInt()) {
        std::fprintf(stderr, "the grid holds %d rows, not %s\n", rows, qPrintable(args[3]));
        return 1;
    }
    // Armed only after the row check, so paints from before it are not counted; update() then asks
    // for the paint that is timed.
    paint.armed = true;
    grid->viewport()->update();
    // Caps the wait at 60 s; without a paint, `at` stays -1 and the probe exits 1.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    app.exec();
    if (paint.at < 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(paint.at));
    if (args.size() > 4) {
        const QAbstractItemModel* model = grid->model();
        QByteArray out;
        // Row -1 writes the header first; each cell is its displayed value as UTF-8,
        // tab-separated, one line per row.
        for (int r = -1; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                if (c)
                    out += '\t';
                out += (r < 0 ? model->headerData(c, Qt::Horizontal) : model->index(r, c).data()).toString().toUtf8();
            }
            out += '\n';
        }
        QFile f(args[4]);
        // Truncate keeps no tail from a longer file written there before.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size() || !f.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[4]));
            return 1;
        }
    }
    return 0;
}
