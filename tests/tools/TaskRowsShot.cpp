// Photographs a column of task rows at the planning pane's width on a real X server (run under
// Xvfb), in German, once on a light and once on a dark surface, with the pointer over the third
// row: open, done, cancelled, in progress, timed, overdue and dated tasks, a linked one, links in
// titles, a task note with its note line and a title that wraps. Writes OUT_DIR/task-rows.png and
// prints the picture's size.
//   mirvo_task_rows_shot OUT_DIR
#include "ShotState.h"
#include "core/calendar/ServiceTestSupport.h"
#include "ui/tasks/rows/TaskRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>

#include <cstdio>
#include <vector>

using namespace mirvo;

namespace {

// One column's width in pixels. The window holds two of them side by side, and after the padding
// each row gets 300 - 2 * 10 = 280.
constexpr int kPaneWidth = 300;
constexpr int kPadding = 10;
constexpr int kSpacing = 10;

// The rows as the task list stacks them: 10 apart inside a padding of 10.
class RowColumn : public QWidget
{
public:
    // Takes its rows by value because each column keeps a set of its own. `hovered` is a
    // zero-based index, so 2 marks the third row, and a value outside the list such as -1 would
    // mark none.
    RowColumn(std::vector<TaskRow> rows, int hovered, const QPalette &palette)
        : m_rows(std::move(rows))
        , m_hovered(hovered)
    {
        setPalette(palette);
        // Qt fills the widget with the palette's Window colour before paintEvent runs. Without
        // this the parent's background would show through and the two columns would lose their
        // different surfaces.
        setAutoFillBackground(true);
        setFixedWidth(kPaneWidth);
    }

protected:
    // Stacks the rows from the top with a running y. There is no scrolling, so whatever reaches
    // below the widget's bottom edge is cut off.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        int y = kPadding;
        const int width = kPaneWidth - 2 * kPadding;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            // Measured at the same width the row is painted at, so a title that wraps gets the
            // height its extra lines need and pushes the later rows down.
            const int h = m_rows[i].heightForWidth(width, *this);
            // The hover look comes from this flag, not from a real pointer, which keeps the
            // picture independent of where the mouse is.
            m_rows[i].paint(p, QRect(kPadding, y, width, h), *this, int(i) == m_hovered);
            y += h + kSpacing;
        }
    }

private:
    std::vector<TaskRow> m_rows;
    int m_hovered;
};

// Roles not set here stay unresolved, and setPalette fills them in from the palette the widget
// inherits.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x24, 0x26, 0x2B));
    p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    p.setColor(QPalette::Base, QColor(0x1C, 0x1E, 0x22));
    p.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    return p;
}

QPalette lightPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xF6, 0xF6, 0xF7));
    p.setColor(QPalette::WindowText, QColor(0x17, 0x20, 0x33));
    return p;
}

// Builds the tasks in memory instead of reading them from the vault, where Projekt.md has just its
// heading. Each call makes a fresh vector that the caller can move into a column.
std::vector<TaskRow> rows(AppState &state, const QString &vault)
{
    // Dates are counted from today, so -1 is overdue and 1 is tomorrow on whichever day the tool
    // runs.
    const auto day
        = [](int offset) { return CalendarService::formatDate(QDate::currentDate().addDays(offset)); };
    // Gives a task the common defaults, then lets `edit` override them. `edit` runs before this
    // returns, so the lambdas below may capture locals by reference.
    const auto task = [&vault](const char *title, const std::function<void(VaultTask &)> &edit) {
        VaultTask t;
        t.file = vault + QStringLiteral("/Projekt.md");
        t.lineIndex = 2;
        t.title = QString::fromUtf8(title);
        edit(t);
        return t;
    };
    // The order matters: main hovers index 2, which is the cancelled "Saal buchen". Inserting a
    // task above it moves the hover to another row.
    const QList<VaultTask> tasks {
        task("Anna anrufen", [](VaultTask &) {}),
        task("Rechnung schicken",
            [](VaultTask &t) {
                t.status = TaskStatus::done;
                t.priority = TaskPriority::high;
            }),
        task("Saal buchen", [](VaultTask &t) { t.status = TaskStatus::cancelled; }),
        task("Entwurf schreiben",
            [](VaultTask &t) {
                t.status = TaskStatus::inProgress;
                // A start without an end, and an hour without its leading zero; the next task
                // mixes "09:15" with "9:30" to cover both spellings in one range.
                t.start = QStringLiteral("9:00");
            }),
        task("Standup",
            [](VaultTask &t) {
                t.start = QStringLiteral("09:15");
                t.end = QStringLiteral("9:30");
                t.priority = TaskPriority::low;
            }),
        task("Budget prüfen",
            [&day](VaultTask &t) {
                t.date = day(-1);
                t.start = QStringLiteral("14:00");
                t.end = QStringLiteral("15:30");
                t.priority = TaskPriority::highest;
            }),
        task("Review vorbereiten",
            [&day](VaultTask &t) {
                t.date = day(1);
                t.eventID = QStringLiteral("EV-1");
            }),
        task("Lies [[Projekt X|den Plan]] und [[Spezifikation#Ziele]]",
            [&day](VaultTask &t) { t.date = day(5); }),
        task("Quartalsbericht",
            [&vault, &day](VaultTask &t) {
                t.file = vault + QStringLiteral("/Aufgaben/Quartalsbericht.md");
                // This task is the note itself, taken from its frontmatter, so there is no task
                // line to point at.
                t.lineIndex = -1;
                t.source = VaultTask::Source::frontmatter;
                t.status = TaskStatus::onHold;
                t.priority = TaskPriority::medium;
                t.date = day(3);
                t.start = QStringLiteral("10:00");
                t.end = QStringLiteral("11:30");
            }),
        task("Die Jahresplanung mit dem ganzen Team und der Buchhaltung gemeinsam abstimmen",
            [](VaultTask &t) { t.priority = TaskPriority::lowest; }),
    };
    std::vector<TaskRow> made;
    // The last argument is true just for the frontmatter task, the one row here that carries a
    // note line.
    for (const VaultTask &t : tasks)
        made.emplace_back(state.laneStyles(), t, t.source == VaultTask::Source::frontmatter);
    return made;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    // Declared before the state and the window, so it is destroyed after both. The rows in turn go
    // before the state whose lane styles they were built with.
    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    test::writeFile(vault + "/Projekt.md", "# Projekt\n");
    shot::ShotState shotState(vault);
    AppState &state = shotState.state();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout hands both columns to the window, which deletes them. Same tasks and same hovered
    // index on each side, so the palette is the one difference between them.
    layout->addWidget(new RowColumn(rows(state, vault), 2, lightPalette()));
    layout->addWidget(new RowColumn(rows(state, vault), 2, darkPalette()));
    window.resize(2 * kPaneWidth, 720);
    window.move(0, 0);
    window.show();

    shot::settle(1500);
    // The rectangle matches the window exactly: moved to 0,0 and sized 600 x 720. Change the size
    // in both places together.
    const QPixmap shot
        = shot::grab(window, QRect(0, 0, 2 * kPaneWidth, 720), out + QStringLiteral("/task-rows.png"));
    std::printf("%dx%d\n", shot.width(), shot.height());
    return 0;
}
