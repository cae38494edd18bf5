// Photographs the drawing picker on a real X server (run under Xvfb) over a vault of a few
// drawings in two folders, one of them a HEIC file this machine cannot decode, with one drawing
// chosen; then the drawing window with that drawing. Writes OUT_DIR/drawing-picker.png and
// OUT_DIR/drawing-preview.png and prints the number of cells whose thumbnail settled.
//   mirvo_drawing_picker_shot OUT_DIR
#include "core/appstate/OpenNote.h"
#include "ui/UiRig.h"
#include "ui/notepane/DrawingGridModel.h"
#include "ui/notepane/DrawingPicker.h"
#include "ui/notepane/DrawingThumbnails.h"
#include "ui/notepane/DrawingWindow.h"

#include "ShotSupport.h"
#include "ui/shell/PanePorts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

using namespace mirvo;

namespace {

// A sketch: a few strokes of a pen on paper.
QByteArray sketch(const QColor &paper, const QColor &ink, int seed, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int stroke = 0; stroke < 4; ++stroke) {
        QPainterPath path(QPointF(size.width() * (0.1 + 0.2 * stroke), size.height() * 0.8));
        const double lift = 0.2 + 0.15 * ((seed + stroke) % 4);
        path.cubicTo(QPointF(size.width() * (0.2 + 0.2 * stroke), size.height() * lift),
            QPointF(size.width() * (0.3 + 0.15 * stroke), size.height() * (0.9 - lift)),
            QPointF(size.width() * (0.35 + 0.15 * stroke), size.height() * 0.3));
        p.drawPath(path);
    }
    p.end();
    return shot::pngBytes(image);
}

} // namespace

int main(int argc, char **argv)
{
    mirvo::test::TempHome home;
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);

    mirvo::test::UiRig rig;
    const QStringList names { "Zeichnungen/Grundriss Erdgeschoss.png", "Zeichnungen/Skizze Küche.png",
        "Zeichnungen/Ideen/Mindmap Projekt Roadmap 2027 mit vielen Ästen.png", "Fotos/Whiteboard.png",
        "Fotos/Tafel.png", "Logo.png" };
    const QList<QPair<QColor, QColor>> colours { { "#ffffff", "#2864F0" }, { "#fff8e7", "#FF5C57" },
        { "#f4f7fb", "#34BFA3" }, { "#fafafa", "#667085" }, { "#1f2a3d", "#e7ecf5" },
        { "#ffffff", "#AF52DE" } };
    for (int i = 0; i < names.size(); ++i)
        rig.put(names[i],
            sketch(colours[i].first, colours[i].second, i, i % 2 ? QSize(640, 480) : QSize(800, 500)));
    rig.put("Fotos/Tablet.heic", QByteArray(256, '\x01'));
    AppState &state = rig.start();

    DrawingPicker picker(drawingPortsOf(state));
    picker.setWindowTitle(QStringLiteral("Mirvo"));
    picker.move(80, 60);
    picker.show();
    picker.select(rig.vault + QStringLiteral("/Zeichnungen/Skizze Küche.png"));
    const auto settled = [&picker] {
        int n = 0;
        for (int row = 0; row < picker.model().rowCount(); ++row)
            n += picker.model().index(row).data(DrawingGridModel::ThumbnailStateRole).toInt()
                    != int(DrawingThumbnails::State::pending)
                ? 1
                : 0;
        return n;
    };
    shot::turnUntil([&] { return settled() >= picker.model().rowCount(); }, 15000);
    shot::settle(600);
    shot::grab(picker, picker.frameGeometry(), out + QStringLiteral("/drawing-picker.png"));
    std::printf("%d\n", settled());
    picker.reject();

    DrawingWindow::present(
        state.vault(), state.status(), QStringLiteral("Zeichnungen/Grundriss Erdgeschoss.png"));
    if (DrawingWindow *window = DrawingWindow::existing()) {
        window->move(40, 40);
        shot::settle(600);
        shot::grab(*window, window->frameGeometry(), out + QStringLiteral("/drawing-preview.png"));
    }
    return 0;
}
