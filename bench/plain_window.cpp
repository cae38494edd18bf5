// The plain Qt window that the window benchmark (window_start) compares with: a QTreeView over a
// QFileSystemModel beside a QTextEdit, on the same vault. A program of its own that links Qt Widgets
// alone, so that its start maps what any Qt window maps and nothing of the app's libraries.
//
//   plain_window VAULT LAUNCH_NS   one measured run; window_start starts it
#include "WindowProbe.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QTreeView>

using namespace mirvo::bench;

namespace {

int runPlain(const QString &vault, qint64 launchNs)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *model = new QFileSystemModel(&window);
    auto *tree = new QTreeView(&window);
    tree->setModel(model);
    tree->setRootIndex(model->setRootPath(vault));
    auto *text = new QTextEdit(&window);
    layout->addWidget(tree);
    layout->addWidget(text);
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &window, [&](const QString &path) {
        if (path == vault)
            loaded = true;
    });
    FirstPaint paint;
    qApp->installEventFilter(&paint);
    paint.then = [&] {
        print("paint_ms", double(monotonicNs() - launchNs) / 1e6);
        whenIdle([&] { return loaded; },
            [&](qint64 since) {
                print("idle_ms", double(since - launchNs) / 1e6);
                print("slice_ms", static_cast<ProbeApplication *>(qApp)->longestMs);
                print("idle_cpu_ms", threadCpuMs());
                printMemory();
                QApplication::quit();
            });
    };
    window.resize(1280, 800);
    window.show();
    static_cast<ProbeApplication *>(qApp)->watching = true;
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: plain_window VAULT LAUNCH_NS\n");
        return 2;
    }
    const qint64 launch = QByteArray(argv[2]).toLongLong();
    QTemporaryDir home;
    useOwnHome(home);
    ProbeApplication app(argc, argv);
    return runPlain(QString::fromLocal8Bit(argv[1]), launch);
}
