// Photographs the planning controls on a real X server (run under Xvfb): chips in each look in a
// flow layout, a quiet button and the day picker on March 2026, whose last Sunday the clocks
// spring forward, in German with Berlin's clock. Writes OUT_DIR/planning-controls.png and prints
// the picture's size.
//   TZ=Europe/Berlin mirvo_planning_controls_shot OUT_DIR
#include "platform/calendarstore/LocalTime.h"
#include "ui/kit/Chip.h"
#include "ui/kit/DayPicker.h"
#include "ui/kit/QuietButton.h"
#include "ui/kit/UpArrow.h"
#include "ui/kit/Wrap.h"
#include "ui/style/Brand.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace mirvo;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const auto file = shot::germanShotFile(argc, argv, shot::ShotDates::system);
    if (!file)
        return 2;
    const QString out = *file;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirvo"));
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *arrow = new UpArrow(&window);
    arrow->setFixedSize(18, 9);
    column->addWidget(arrow);
    auto *chips = new QWidget(&window);
    auto *wrap = new Wrap(6, chips);
    const auto none = [] {};
    wrap->addWidget(new Chip(QStringLiteral("09:00 – 10:30"), Chip::Style::time, std::nullopt, std::nullopt,
        Qt::black, true, none));
    wrap->addWidget(new Chip(QStringLiteral("Protokoll"), Chip::Style::note, std::nullopt,
        QStringLiteral("doc.text"), QColor(0x17, 0x6A, 0x59), true, none));
    wrap->addWidget(new Chip(
        QStringLiteral("Mirvo"), Chip::Style::plain, Brand::coral(), std::nullopt, Qt::black, false, none));
    wrap->addWidget(new Chip(QStringLiteral("So., 29. März"), Chip::Style::plain, std::nullopt,
        QStringLiteral("calendar"), Brand::slate(), true, none));
    wrap->addWidget(new Chip(QStringLiteral("Ort hinzufügen"), Chip::Style::empty, std::nullopt,
        QStringLiteral("plus"), Brand::slate(), true, none));
    wrap->addWidget(new Chip(QStringLiteral("wöchentlich"), Chip::Style::plain, std::nullopt,
        QStringLiteral("arrow.clockwise"), Brand::slate(), true, none));
    chips->setFixedWidth(300);
    column->addWidget(chips);
    column->addWidget(
        new QuietButton(QStringLiteral("Löschen"), QStringLiteral("trash"), none), 0, Qt::AlignLeft);
    auto *picker = new DayPicker(platform::LocalTime::at(QDate(2026, 3, 29), QTime(2, 30)), &window);
    column->addWidget(picker, 0, Qt::AlignLeft);
    column->addStretch(1);

    window.resize(332, 420);
    window.move(60, 60);
    window.show();
    shot::shootInside(window, out + QStringLiteral("/planning-controls.png"));
    return 0;
}
