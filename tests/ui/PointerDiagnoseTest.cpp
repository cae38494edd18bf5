#include "ui/support/PointerDiagnose.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

// A view laid over others to catch middle clicks, as a tab bar might have.
class MiddleClickCatcher : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// A window of ours at a fixed place, and the window system's answers around it.
struct Scene
{
    QMainWindow window;
    QWidget *central = new QWidget;
    QPoint pointer;
    std::optional<PointerDiagnose::TopWindow> top;

    Scene()
    {
        window.setGeometry(100, 100, 400, 300);
        window.setCentralWidget(central);
        window.show();
    }

    PointerDiagnose::WindowSystem system()
    {
        PointerDiagnose::WindowSystem s;
        s.pointer = [this] { return pointer; };
        s.topWindowAt = [this](QPoint) { return top; };
        s.ownWindows = [this] { return QList<QWidget *> { &window }; };
        return s;
    }

    QStringList lines() { return PointerDiagnose::report(system()).split(QLatin1Char('\n')); }
};

} // namespace

TEST(PointerDiagnose, OursOnTopNamesTheWindowTheHitAndItsParents)
{
    Scene scene;
    scene.pointer = scene.window.mapToGlobal(scene.central->geometry().center());
    scene.top = PointerDiagnose::TopWindow { 42, &scene.window };
    const QStringList lines = scene.lines();
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines[0], "Mirvo — Trefferprüfung an der Zeigerposition");
    EXPECT_EQ(lines[1],
        QStringLiteral("Zeiger (Bildschirm): %1, %2").arg(scene.pointer.x()).arg(scene.pointer.y()));
    EXPECT_TRUE(lines[4].startsWith("Oberstes Fenster: unseres — QMainWindow")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith("Fenster: QMainWindow")) << lines[5].toStdString();
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "Trefferprüfung gewinnt: QWidget");
    EXPECT_EQ(lines[8],
        QStringLiteral("  ↑ QWidget [%1×%2]").arg(scene.central->width()).arg(scene.central->height()));
    EXPECT_EQ(lines[9], "    ↑ QMainWindow [400×300]");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "Eigene Fenster (oberstes zuerst):");
    EXPECT_TRUE(lines[12].startsWith("  QMainWindow")) << lines[12].toStdString();
}

TEST(PointerDiagnose, AnotherProgramsWindowAboveOursIsNamedByItsNumber)
{
    Scene scene;
    scene.pointer = scene.window.mapToGlobal(QPoint(10, 10));
    scene.top = PointerDiagnose::TopWindow { 77594631, nullptr };
    const QStringList lines = scene.lines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(
        lines[4], "Oberstes Fenster: NICHT unseres (Nummer 77594631) — dort liegt etwas über der Oberfläche");
    EXPECT_TRUE(lines[5].startsWith("Fenster: QMainWindow")) << lines[5].toStdString();
    EXPECT_TRUE(lines.contains("Trefferprüfung gewinnt: QWidget"));
}

TEST(PointerDiagnose, OverTheDesktopTheReportEndsAfterSayingSo)
{
    Scene scene;
    scene.pointer = QPoint(5000, 5000);
    scene.top = PointerDiagnose::TopWindow { 7, nullptr };
    const QStringList lines = scene.lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[5], "Kein eigenes Fenster an dieser Stelle.");
}

TEST(PointerDiagnose, AHitTestThatFindsNothingSaysTheClickGoesNowhere)
{
    Scene scene;
    // On the window's frame: the window system says ours, but no widget lies there.
    scene.pointer = scene.window.mapToGlobal(QPoint(-1, -1));
    scene.top = PointerDiagnose::TopWindow { 42, &scene.window };
    const QStringList lines = scene.lines();
    const qsizetype at = lines.indexOf("Trefferprüfung: KEINE Ansicht getroffen — der Klick geht ins Leere.");
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at + 1], "");
}

TEST(PointerDiagnose, TheChainStopsAfterTwelveLinesAndMarksACatcher)
{
    QWidget top;
    QWidget *parent = &top;
    for (int i = 0; i < 15; ++i) {
        auto *child = new QWidget(parent);
        parent = child;
    }
    auto *catcher = new MiddleClickCatcher(parent);
    catcher->resize(30, 20);
    const QStringList deep = PointerDiagnose::kette(catcher).split(QLatin1Char('\n'));
    ASSERT_EQ(deep.size(), 13) << "the winner's line and twelve of its chain";
    EXPECT_EQ(deep[0], "Trefferprüfung gewinnt: MiddleClickCatcher  ← Mittelklick-Fänger");
    EXPECT_EQ(deep[1], "  ↑ MiddleClickCatcher  ← Mittelklick-Fänger [30×20]");
    EXPECT_TRUE(deep[12].startsWith(QString(24, QLatin1Char(' ')) + QStringLiteral("↑ QWidget [")))
        << deep[12].toStdString();
    EXPECT_EQ(PointerDiagnose::kette(nullptr),
        "Trefferprüfung: KEINE Ansicht getroffen — der Klick geht ins Leere.");
}

TEST(PointerDiagnose, WindowDescriptionListsKeyMainLevelAndInputFlags)
{
    QMainWindow main;
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(PointerDiagnose::beschreibung(&main), "QMainWindow, Tastatur, Haupt");

    QWidget floating(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
    floating.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_EQ(PointerDiagnose::beschreibung(&floating), "QWidget, Ebene 3, durchsichtig, ignoriert Maus");
}

struct EventCase
{
    const char *name;
    std::function<QEvent *()> make;
    const char *text;
};

class PointerDiagnoseEvents : public ::testing::TestWithParam<EventCase>
{
};

TEST_P(PointerDiagnoseEvents, TheLastInputEventIsDescribed)
{
    PointerDiagnose::trackEvents();
    Scene scene;
    scene.pointer = QPoint(5000, 5000);
    std::unique_ptr<QEvent> event(GetParam().make());
    QApplication::sendEvent(scene.central, event.get());
    EXPECT_EQ(
        scene.lines().value(3), QStringLiteral("Letztes Ereignis: ") + QString::fromUtf8(GetParam().text));
}

namespace {
QEvent *mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    return new QMouseEvent(type, QPointF(5, 5), QPointF(5, 5), button, held, Qt::NoModifier);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Types, PointerDiagnoseEvents,
    ::testing::Values(EventCase { "LeftDown",
                          [] { return mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); },
                          "linke Taste gedrückt" },
        EventCase { "LeftUp", [] { return mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); },
            "linke Taste losgelassen" },
        EventCase { "RightUp",
            [] { return mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton); }, "rechte Taste" },
        EventCase {
            "Moved", [] { return mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton); }, "Mausbewegung" },
        EventCase { "MiddleDragged", [] { return mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton); },
            "mittlere Taste" },
        EventCase {
            "LeftDragged", [] { return mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton); }, "Typ 5" },
        EventCase {
            "Key", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"); }, "Taste" },
        EventCase { "Modifier",
            [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier); },
            "Sondertaste" }),
    [](const auto &row) { return std::string(row.param.name); });

#include "PointerDiagnoseTest.moc"
