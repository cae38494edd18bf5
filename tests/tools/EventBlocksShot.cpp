// Photographs a day column of event blocks on a real X server (run under Xvfb), in German with
// Berlin's clock, over a temporary vault and calendar folder: an own block that has ended, one
// whose task is overdue, one whose task is done, another calendar's event with a meeting note
// overlapping an own block, a short block, and one block caught in the middle of a move with its
// label and shadow. Writes OUT_DIR/event-blocks.png and prints the picture's size.
//   TZ=Europe/Berlin mirvo_event_blocks_shot OUT_DIR
#include "ShotState.h"
#include "core/appstate/AppState.h"
#include "core/appstate/PlanningRefresh.h"
#include "core/appstate/ServiceCalendarSource.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/calendar/TimelineMath.h"
#include "core/i18n/Localization.h"
#include "ui/planning/blocks/EventBlockView.h"
#include "ui/shell/PlanningPortsOf.h"
#include "ui/style/Brand.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cstdio>

using namespace mirvo;
using mirvo::test::writeFile;

namespace {

constexpr int kHour = 60;
constexpr int kGutter = 44;
constexpr int kFirstHour = 8;
constexpr int kHours = 9;

void turnFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The hour grid the blocks stand on, as a timeline draws it.
class HourGrid : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        for (int h = 0; h <= kHours; ++h) {
            const int y = 20 + h * kHour;
            p.setPen(Brand::hairline(palette()));
            p.drawLine(kGutter, y, width(), y);
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(QRect(0, y - 7, kGutter - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                QStringLiteral("%1:00").arg(kFirstHour + h, 2, 10, QLatin1Char('0')));
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    writeFile(home.root + "/Work/team/displayname", "Team");
    home.item("a.ics", "uid-a", "Planung", today + " 08:00", today + " 09:00");
    home.item("b.ics", "uid-b", "Angebot schreiben", today + " 09:00", today + " 10:00");
    home.item("c.ics", "uid-c", "Bericht abschließen", today + " 10:00", today + " 11:00");
    home.item("d.ics", "uid-d", "Teamrunde Entwicklung", today + " 11:00", today + " 12:00", {}, "Work/team");
    home.item("e.ics", "uid-e", "Review mit Anna", today + " 11:30", today + " 12:45");
    home.item("f.ics", "uid-f", "Kurz telefonieren", today + " 13:00", today + " 13:30");
    home.item("g.ics", "uid-g", "Fokuszeit", today + " 14:00", today + " 15:30");
    const QString vault = home.home.filePath("Vault");
    writeFile(vault + "/Projekte/Angebot.md",
        ("# Angebot\n\n- [ ] Angebot schreiben >" + today
            + " 09:00-10:00 <!-- evt:uid-b -->\n- [x] Bericht "
              "abschließen >"
            + today + " 10:00-11:00 <!-- evt:uid-c -->\n- [/] Review mit Anna >" + today
            + " 11:30-12:45 <!-- evt:uid-e -->\n")
            .toUtf8());
    writeFile(vault + "/Meetings/Teamrunde.md", "# Teamrunde\n<!-- evtnote:uid-d -->\n");

    shot::ShotState shotState(vault);
    AppState &state = shotState.state();
    CalendarService &service = shotState.service();

    HourGrid grid;
    grid.setWindowTitle(QStringLiteral("Mirvo"));
    grid.resize(420, 40 + kHours * kHour);
    const QDateTime dayStart(QDate::currentDate(), QTime(kFirstHour, 0));
    const QList<platform::CalendarEvent> events
        = service.store().events(dayStart, dayStart.addSecs(kHours * 3600));
    const int columnWidth = grid.width() - kGutter - 8;
    EventBlockView *dragged = nullptr;
    for (const TimelineMath::Placement &place : TimelineMath::layout(events, kHour)) {
        const platform::CalendarEvent &e = *place.event;
        const double top = 20 + dayStart.secsTo(e.start) / 3600.0 * kHour;
        const double height = std::max(18.0, e.start.secsTo(e.end) / 3600.0 * kHour);
        const int width = columnWidth / place.columnCount;
        auto *block
            = new EventBlockView(eventPortsOf(state), e, kHour, dayStart, height, std::nullopt, &grid);
        // Half past twelve: the morning's blocks have ended.
        block->setClock([] { return QDateTime(QDate::currentDate(), QTime(12, 30)); });
        block->setGeometry(kGutter + 2 + place.column * width, int(top) + 1, width - 3, int(height) - 2);
        if (e.externalIdentifier == QLatin1String("uid-g"))
            dragged = block;
    }

    grid.move(30, 30);
    grid.show();
    turnFor(800);
    if (dragged) {
        // Held in the middle of a move half an hour down, the button still pressed.
        const QPointF global = dragged->mapToGlobal(QPointF(60, 20));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 20), global, Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(dragged, &press);
        const QPointF to = global + QPointF(0, 31);
        QMouseEvent moved(
            QEvent::MouseMove, dragged->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dragged, &moved);
    }
    turnFor(700);
    const QRect frame = grid.geometry();
    const QPixmap shot = grid.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    shot.save(out + QStringLiteral("/event-blocks.png"));
    std::printf("%dx%d\n", shot.width(), shot.height());
    return 0;
}
