#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace mirvo::test {

// A right-click as X11 delivers it to a view's viewport: the press, the context-menu event Qt
// makes of the press, then the release. A menu the click opens is handed to `answer` while it is
// shown (it may trigger an action) and is closed afterwards. Returns the menu's action titles, or
// nothing when no menu showed.
inline QStringList rightClick(QWidget *viewport, const QPoint &pos, std::function<void(QMenu &)> answer = {})
{
    QStringList shown;
    // Scoped to this call: a menu that never showed leaves no answer behind for a later one.
    QObject scope;
    QTimer::singleShot(0, &scope, [&shown, answer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            shown << a->text();
        if (answer)
            answer(*menu);
        menu->close();
    });
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, pos);
    QContextMenuEvent context(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos), Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &context);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, pos);
    // Work the selection may have put off to the next turn of the loop happens before the caller looks.
    QCoreApplication::processEvents();
    return shown;
}

// Triggers the menu's action with this title.
inline void choose(QMenu &menu, const QString &title)
{
    for (QAction *a : menu.actions())
        if (a->text() == title)
            a->trigger();
}

} // namespace mirvo::test
