// Photographs the task clean-up sheet on a real X server (run under Xvfb), in German, over a
// temporary vault of neglected tasks: the setup screen, a review card with one decision made, and
// the confirmation after three decisions. Writes OUT_DIR/task-cleanup-setup.png,
// OUT_DIR/task-cleanup-review.png and OUT_DIR/task-cleanup-confirm.png and prints their sizes.
//   TZ=Europe/Berlin mirvo_task_cleanup_shot OUT_DIR
#include "ShotState.h"
#include "core/calendar/ServiceTestSupport.h"
#include "core/tasks/CleanupDecision.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/cleanup/TaskCleanupSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>

#include <cstdio>

using namespace mirvo;

namespace {

QString shoot(const TaskCleanupSheet &sheet, const QString &file)
{
    shot::settle(900);
    const QPixmap picture = shot::grab(sheet, sheet.frameGeometry().adjusted(-12, -12, 12, 12), file);
    return QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
}

// A note whose task lines are due `daysAgo` days before today, or undated in a note last changed
// that long ago.
void note(const QString &path, const QByteArray &text, int touchedDaysAgo)
{
    test::writeFile(path, text);
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(
            QDateTime::currentDateTime().addDays(-touchedDaysAgo), QFileDevice::FileModificationTime);
}

QByteArray due(int daysAgo)
{
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate).toUtf8();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv, shot::ShotDates::system);
    if (!file)
        return 2;
    const QString out = *file;

    test::ServiceHome home;
    const QString vault = home.home.filePath("Vault");
    note(vault + "/Haushalt.md",
        "# Haushalt\n\n- [ ] Steuererklärung abgeben >" + due(140) + " !hoch\n- [ ] Keller entrümpeln >"
            + due(64) + "\n- [ ] Fenster putzen >" + due(2) + "\n- [x] Altglas wegbringen >" + due(200)
            + "\n",
        1);
    note(vault + "/Projekte/Website.md",
        "# Website\n\n- [ ] Impressum mit [[Rechtliches|Anwalt]] klären >" + due(95) + " !höchste\n", 3);
    note(vault + "/Ideen.md", "# Ideen\n\n- [ ] Cello lernen\n- [ ] Podcast starten !niedrig\n", 180);
    shot::ShotState shotState(vault);

    QWidget backdrop;
    shot::paintBackdrop(backdrop);
    backdrop.resize(700, 600);
    backdrop.move(0, 0);
    backdrop.show();
    auto *sheet = new TaskCleanupSheet(taskPortsOf(shotState.state()), &backdrop);
    sheet->open();
    sheet->move(60, 60);
    sheet->activateWindow();
    const QString setup = shoot(*sheet, out + QStringLiteral("/task-cleanup-setup.png"));

    sheet->start();
    if (sheet->phase() != TaskCleanupSheet::Phase::review)
        return 3;
    sheet->decide(CleanupDecision::done);
    const QString review = shoot(*sheet, out + QStringLiteral("/task-cleanup-review.png"));

    sheet->decide(CleanupDecision::deleted);
    sheet->decide(CleanupDecision::cancelled);
    auto *rest = sheet->screen()->findChild<QAbstractButton *>(QStringLiteral("keepTheRest"));
    if (!rest)
        return 4;
    rest->click();
    if (sheet->phase() != TaskCleanupSheet::Phase::confirm)
        return 5;
    const QString confirm = shoot(*sheet, out + QStringLiteral("/task-cleanup-confirm.png"));
    std::printf("%s %s %s\n", qPrintable(setup), qPrintable(review), qPrintable(confirm));
    return 0;
}
