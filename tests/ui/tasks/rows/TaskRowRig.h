#pragma once

#include "../../UiRig.h"

#include "core/calendar/CalendarService.h"
#include "ui/tasks/rows/TaskRow.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>

namespace mirvo::test {

// A task line of a note in the rig's vault, changed by `edit`.
inline VaultTask rowTask(
    const QString &vault, const QString &title, const std::function<void(VaultTask &)> &edit = {})
{
    VaultTask t;
    t.file = vault + QStringLiteral("/Meeting.md");
    t.lineIndex = 3;
    t.title = title;
    if (edit)
        edit(t);
    return t;
}

inline QString dayFromToday(int days)
{
    return CalendarService::formatDate(QDate::currentDate().addDays(days));
}

// A state over an empty vault and a light view to measure and draw rows with.
struct TaskRowRig : UiRig
{
    QWidget view;

    TaskRowRig()
    {
        start();
        QPalette light = view.palette();
        light.setColor(QPalette::Window, QColor(0xEC, 0xEC, 0xEC));
        light.setColor(QPalette::WindowText, Qt::black);
        light.setColor(QPalette::Base, Qt::white);
        view.setPalette(light);
    }

    TaskRow row(const VaultTask &task, bool showsSource = false)
    {
        return TaskRow(state->laneStyles(), task, showsSource);
    }

    // The row drawn at `width` on white.
    QImage draw(const TaskRow &row, int width, bool hovering = false)
    {
        QImage image(width, row.heightForWidth(width, view), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        row.paint(p, image.rect(), view, hovering);
        p.end();
        return image;
    }
};

} // namespace mirvo::test
