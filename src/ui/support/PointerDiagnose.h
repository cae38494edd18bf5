#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

// Answers the support question "why does a click here do nothing": what lies under the pointer
// right now, which of our windows is there, which widget wins the hit test and how it is nested.
// The texts are fixed German, meant to be pasted into a report.
class PointerDiagnose
{
public:
    PointerDiagnose() = delete;

    // The topmost window at a point, of any program, as the window system tells it.
    struct TopWindow
    {
        quint64 number = 0; // the window system's id of that window (its frame, under a manager)
        QWidget *own = nullptr; // our window when it is one of ours
    };

    // What the report asks the window system; tests hand in their own answers.
    struct WindowSystem
    {
        std::function<QPoint()> pointer; // in global coordinates
        // Empty when the window system cannot be asked (not X11): our own topmost window there
        // stands in for it.
        std::function<std::optional<TopWindow>(QPoint)> topWindowAt;
        std::function<QList<QWidget *>()> ownWindows; // visible ones, topmost first
    };
    static WindowSystem system();

    static QString report(const WindowSystem &windows = system());
    // The widget that wins the hit test and its parents up to the window (at most 12 lines).
    static QString kette(const QWidget *view);
    static QString beschreibung(const QWidget *window);
    static QString typ(const QWidget *view);

    // Starts noting the type of each input event the program handles, for the report's
    // "Letztes Ereignis" line; costs one comparison per event.
    static void trackEvents();
};

} // namespace mirvo
