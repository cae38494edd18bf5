/*
 * Drags a note with the real pointer of an X server in a shown window, then checks the file on
 * disk and the app state. The one test plays two roles: on the xcb platform it does the drag
 * itself, elsewhere it starts its own executable again under Xvfb and judges that run by exit
 * code, log and pictures. The pointer's work is a list of steps, each with xdotool arguments and a
 * condition. PointerScript runs xdotool as a separate process and polls the condition from a
 * timer, which leaves the event loop free to handle the input in between.
 */
#include "ShotTool.h"
#include "UiRig.h"

#include "core/appstate/OpenNote.h"
#include "ui/shell/MainView.h"
#include "ui/sidebar/FileTreePane.h"
#include "ui/sidebar/SidebarList.h"
#include "ui/sidebar/SidebarTreeControls.h"

#include <QDrag>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace mirvo {
namespace {

using S = SidebarSelection;

// Must stay equal to the suite and test name of the TEST below, because the second process is
// filtered by it.
const char *const kTestName = "SidebarRealPointer.DragsANoteIntoAFolder";

QString screenshot(const QString &name)
{
    return test::ShotTool::picture(name);
}

// Steps of a real pointer (xdotool, through the X server's test extension), each taken when the
// one before has shown its effect in the window. The steps are driven by timers, so that they go
// on inside the event loop that a running drag starts.
class PointerScript : public QObject
{
public:
    struct Step
    {
        // An empty list means that no process is started and the step consists of its condition
        // alone.
        std::function<QStringList()> xdotool; // the arguments, worked out when the step starts
        // Asked again on each poll until it returns true, so a condition may also do the work
        // itself, as the picture taken during the drag does.
        std::function<bool()> done;
        // Becomes the failure text if the time runs out in this step.
        const char *what;
    };

    // The list needs at least one step, since begin() reads the current step without checking for
    // an end.
    explicit PointerScript(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    }
    void start()
    {
        // One limit for all steps together. It is shorter than the 30 seconds the callers wait, so
        // a condition that never comes true is reported by the name of its step and not as a bare
        // timeout.
        m_deadline = QDeadlineTimer(20000);
        begin();
    }
    // Also true after a failure, so callers have to look at failure() as well.
    bool finished() const { return m_next >= m_steps.size() || !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

private:
    void begin()
    {
        const QStringList args = m_steps.at(m_next).xdotool();
        if (!args.isEmpty())
            m_xdotool.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), args);
        m_poll.start();
    }
    void poll()
    {
        // The effect is judged after xdotool has exited. This also keeps the next step from
        // starting the same QProcess while it still runs.
        if (m_xdotool.state() != QProcess::NotRunning)
            return;
        // Tested before the condition: an effect that shows only after the limit still counts as a
        // failure.
        if (m_deadline.hasExpired()) {
            m_failure = QString::fromUtf8(m_steps.at(m_next).what);
            m_poll.stop();
            // Whatever happens, no drag stays open.
            QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                { "mouseup", "1", "key", "Escape" });
            return;
        }
        if (!m_steps.at(m_next).done())
            return;
        // Stopped here and started again by begin(). After the last step it stays stopped, and
        // m_next equals the number of steps, which is what finished() looks for.
        m_poll.stop();
        if (++m_next < m_steps.size())
            begin();
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QProcess m_xdotool;
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    QString m_failure;
};

// Under X: the window over a small vault; the real pointer drags the note "Inbox" by its grip onto
// the folder "Projekte" and drops it there, then clicks another row. Pictures of the screen before
// and after stay in build/screenshots.
void dragUnderX()
{
    // Declared before the view, which is built on the rig's state, so that the state outlives it.
    test::UiRig rig;
    rig.put("Projekte/Plan.md", "# Plan\n- [ ] Entwurf\n");
    rig.put("Archiviert/Keep.md", "# Keep\n");
    const QString inbox = rig.put("Inbox.md", "# Inbox\n- [ ] Milch kaufen\n");
    rig.start();
    rig.state->note().open(inbox);
    MainView view(*rig.state);
    view.setWindowTitle(QStringLiteral("Mirvo"));
    view.resize(1280, 800);
    view.move(0, 0);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    FileTreePane *pane = view.findChild<FileTreePane *>();
    ASSERT_TRUE(pane);
    SidebarList &list = pane->list();
    QWidget *viewport = list.viewport();
    // Looked up anew on each call, because the drop changes the tree. A path that is no folder row
    // is tried as a file.
    const auto row = [&](const QString &rel) {
        const QString path = rig.vault + u'/' + rel;
        const QModelIndex folder = list.rowFor(S::folder(path));
        return folder.isValid() ? folder : list.rowFor(S::file(path));
    };
    const auto global = [&](const QPoint &p) { return viewport->mapToGlobal(p); };
    const auto at = [&](const QPoint &p) {
        const QPoint g = global(p);
        return QStringList { "mousemove", QString::number(g.x()), QString::number(g.y()) };
    };
    const auto name = [&](const QString &rel) {
        const QRect r = list.visualRect(row(rel));
        return QPoint(r.left() + 40, r.center().y());
    };
    // The middle of column 1 in the row of the note. The section position counts from the start of
    // the header's content, so the scroll offset is taken off: position 280, offset 0 and width 24
    // would give x = 292.
    const auto grip = [&] {
        const int left = list.header()->sectionPosition(1) - list.header()->offset();
        return QPoint(
            left + list.header()->sectionSize(1) / 2, list.visualRect(row("Inbox.md")).center().y());
    };
    const QString moved = rig.vault + "/Projekte/Inbox.md";
    // Window 0 stands for the whole screen. The result says whether the picture was saved, so the
    // call can serve as a step's condition.
    const auto shoot = [](const char *file) {
        return QGuiApplication::primaryScreen()->grabWindow(0).save(screenshot(QString::fromUtf8(file)));
    };
    ASSERT_TRUE(shoot("drag-note-before"));

    // The order matters: column 1 has no width until the note is hovered, so grip() gives a usable
    // point only after the first step. The move by 14 pixels exceeds Qt's default drag start
    // distance of 10.
    PointerScript script({
        { [&] { return at(name("Inbox.md")); }, [&] { return list.header()->sectionSize(1) > 0; },
            "hovering the note shows its grip" },
        { [&] {
             // Both commands go into one xdotool call, which runs them in order, so the button
             // goes down over the grip.
             return at(grip()) << "mousedown"
                               << "1";
         },
            [&] { return true; }, "pressing on the grip" },
        { [&] { return at(grip() + QPoint(0, 14)); }, [&] { return list.findChild<QDrag *>() != nullptr; },
            "the drag starts" },
        { [&] { return at(name("Projekte")); },
            [&] { return pane->treeControls().dropTarget() == rig.vault + "/Projekte"; },
            "the folder under the pointer lights up" },
        { [&] { return QStringList(); }, [&] { return shoot("drag-note-during"); }, "a picture of the drag" },
        { [&] {
             // Releases the button where the earlier move left the pointer, over "Projekte".
             return QStringList { "mouseup", "1" };
         },
            [&] { return QFileInfo::exists(moved); }, "the drop moves the note" },
        { [&] { return QStringList(); },
            [&] { return list.highlighted() == S::file(moved) && row("Projekte/Inbox.md").isValid(); },
            "the tree shows the note in its folder" },
    });
    script.start();
    ASSERT_TRUE(test::waitFor([&] { return script.finished(); }, 30000)) << "the script got stuck";
    ASSERT_EQ(script.failure(), QString()) << "stopped at: " << script.failure().toStdString();
    EXPECT_FALSE(QFileInfo::exists(inbox));
    // The open note follows its file to the new path.
    EXPECT_EQ(rig.state->note().openedFile(), moved);
    ASSERT_TRUE(shoot("drag-note-after"));

    // The click after the drag reaches the list.
    PointerScript click({ { [&] {
                               return at(name("Archiviert")) << "click"
                                                             << "1";
                           },
        [&] { return list.highlighted() == S::folder(rig.vault + "/Archiviert"); },
        "a click after the drag" } });
    click.start();
    ASSERT_TRUE(test::waitFor([&] { return click.finished(); }, 30000));
    EXPECT_EQ(click.failure(), QString());
}

TEST(SidebarRealPointer, DragsANoteIntoAFolder)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        dragUnderX();
        return;
    }
    if (!test::ShotTool::available() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // The same test once more, in a process of its own on an X server of its own.
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    ASSERT_TRUE(test::ShotTool::xvfb(run, QStringLiteral("1440x900"),
        { QCoreApplication::applicationFilePath(), "-platform", "xcb",
            QStringLiteral("--gtest_filter=") + QString::fromUtf8(kTestName) },
        120000));
    const QString log = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << log.toStdString();
    // An exit code of 0 is not enough: GoogleTest also returns it when the filter matches nothing
    // or the test is skipped.
    EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test"))) << log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(screenshot(QStringLiteral("drag-note-before"))));
    EXPECT_TRUE(QFileInfo::exists(screenshot(QStringLiteral("drag-note-after"))));
}

} // namespace
} // namespace mirvo
