#pragma once

#include "ui/tasks/actions/TaskActionsRig.h"

#include "core/appstate/OpenNote.h"
#include "ui/kit/QuietButton.h"
#include "ui/shell/TaskPortsOf.h"
#include "ui/tasks/cleanup/TaskCleanupSheet.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace mirvo::test {

// The state over a temporary vault and calendar folder in Berlin, in English, on Monday 13 July
// 2026 at 10:00, with a clean-up sheet opened over it the way the task overview opens it.
struct CleanupRig : TaskActionsRig
{
    QPointer<TaskCleanupSheet> sheet;

    ~CleanupRig() { delete sheet.data(); }

    // A note whose last change lies at a local time (its task's age when it has no date).
    void touched(const QString &relative, const QString &when) const
    {
        QFile file(note(relative));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(local(when), QFileDevice::FileModificationTime));
    }

    // Starts the state over the notes written so far and opens the sheet.
    void openSheet()
    {
        start({ {}, clock, {} });
        sheet = new TaskCleanupSheet(taskPortsOf(*state), &view);
        sheet->open();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    }

    Khal khal() const { return Khal(home.home, home.root + "/Lokal/mirvo"); }

    template<typename T = QWidget> T *find(const char *name) const
    {
        return sheet->screen() ? sheet->screen()->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char *name) const
    {
        const QLabel *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
    void click(const char *name) const
    {
        auto *button = find<QAbstractButton>(name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // A key without modifiers, as a hand types it while the sheet has the focus; waits for the
    // screen it changes (a button's key clicks it the way a mouse would, a moment later).
    void press(Qt::Key key) const
    {
        const QWidget *before = sheet->screen();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : sheet.data();
        QTest::keyClick(target, key);
        EXPECT_TRUE(waitUntil([&] { return !sheet || sheet->screen() != before; }, 3000))
            << "key " << QKeySequence(key).toString().toStdString() << " changed nothing";
    }
    // The texts of the confirm screen's rows, in order.
    QStringList rows() const
    {
        QStringList shown;
        for (const char *d : { "row-cancelled", "row-done", "row-deleted" }) {
            if (const QWidget *line = find(d))
                for (const QLabel *label : line->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        shown.append(label->text());
        }
        return shown;
    }
};

} // namespace mirvo::test
