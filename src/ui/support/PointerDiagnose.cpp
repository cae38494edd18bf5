/*
 * Reports in German what lies under the mouse pointer: the topmost window, the widget a click
 * would reach and the widgets around it. system() supplies the functions that ask Qt and the X
 * server; report() takes such a set, calls them and puts the text together with beschreibung(),
 * kette() and typ(). Taking the functions as an argument keeps report() free of direct X calls.
 * trackEvents() has to run beforehand for the line on the last event, because its filter fills the
 * global text that report() reads.
 */
#include "ui/support/PointerDiagnose.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <memory>

namespace mirvo {

namespace {

// Limits the lines with an arrow in kette(); its heading comes on top, so a chain has at most 13
// lines.
constexpr int kChainLines = 12;
const QString kCatcherMark = QStringLiteral("  ← Mittelklick-Fänger");

// The input event the program handles at the moment (or handled last): a type and what it says.
QString g_lastEvent;

// Names the kind of event only. Keys are told apart merely as modifier or other key, so the report
// never shows what was typed.
QString describe(const QEvent *event)
{
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // A move event has no button of its own, so the buttons held during it are taken; a press
        // or release names the one that changed.
        const Qt::MouseButtons held
            = type == QEvent::MouseMove ? mouse->buttons() : Qt::MouseButtons(mouse->button());
        if (held & ~(Qt::LeftButton | Qt::RightButton))
            return QStringLiteral("mittlere Taste");
        if (type == QEvent::MouseMove && held == Qt::NoButton)
            return QStringLiteral("Mausbewegung");
        if (type != QEvent::MouseMove && held == Qt::LeftButton)
            return type == QEvent::MouseButtonPress ? QStringLiteral("linke Taste gedrückt")
                                                    : QStringLiteral("linke Taste losgelassen");
        if (type != QEvent::MouseMove && held == Qt::RightButton)
            return QStringLiteral("rechte Taste");
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        switch (static_cast<const QKeyEvent *>(event)->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
            return QStringLiteral("Sondertaste");
        default:
            return QStringLiteral("Taste");
        }
    }
    // Reached by double clicks, the wheel, enter, leave and drag events, and by a move with only
    // the left or right button held, which reads "Typ 5".
    return QStringLiteral("Typ %1").arg(int(type));
}

// Without this choice, timers, repaints and the like would overwrite the last input event at once.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Installed on the application object, the filter sees the events of all objects in the main
// thread before they do.
class EventNotes : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (isInput(event->type()))
            g_lastEvent = describe(event);
        // The event is only noted; returning true would swallow it and leave the program without
        // input.
        return false;
    }
};

// Drops the namespaces: "mirvo::Sidebar" gives "Sidebar", and a name without "::" stays whole.
QString className(const QObject *object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

// Derived from the window's type and flags, not asked of the window system. The type decides
// first, so a tool tip that also stays on top is still 25. Ordinary windows give 0, which
// beschreibung() leaves out.
int level(const QWidget *window)
{
    switch (window->windowType()) {
    case Qt::Popup:
        return 101;
    case Qt::ToolTip:
        return 25;
    default:
        return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 3 : 0;
    }
}

// xcb hands out replies allocated with malloc that the caller must release with free(), not
// delete.
struct XReplyFree
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T> using XReply = std::unique_ptr<T, XReplyFree>;

// Null without an application or when Qt runs on something other than X11, such as Wayland, so
// callers must check. The connection belongs to Qt and must not be closed here.
xcb_connection_t *x11()
{
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

// The root of the first screen; the connection must not be null.
xcb_window_t rootOf(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The child of the root that holds `window`: its frame under a window manager, else itself.
xcb_window_t topLevelOf(xcb_connection_t *c, xcb_window_t root, xcb_window_t window)
{
    // Climbs from parent to parent. If window 30 sits in frame 20 and that in the root, the first
    // query gives the parent 20, the second the root, and 20 is returned. The limit of 16 steps
    // bounds the round trips to the server.
    for (int depth = 0; depth < 16 && window != XCB_WINDOW_NONE; ++depth) {
        XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == root)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

QList<QWidget *> visibleOwnWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() != Qt::Desktop)
            windows.append(w);
    }
    return windows;
}

} // namespace

// The functions read the state when they are called, not when this returns, so one set can serve
// several reports.
PointerDiagnose::WindowSystem PointerDiagnose::system()
{
    WindowSystem windows;
    windows.pointer = [] { return QCursor::pos(); };
    windows.ownWindows = [] {
        QList<QWidget *> own = visibleOwnWindows();
        xcb_connection_t *c = x11();
        if (!c) {
            // Without the window system's stacking order the active window is the best guess.
            std::stable_partition(
                own.begin(), own.end(), [](QWidget *w) { return w == QApplication::activeWindow(); });
            return own;
        }
        const xcb_window_t root = rootOf(c);
        XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        // Without an answer from the server the windows are returned unsorted.
        if (!tree)
            return own;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        // The position in the root's list, where a higher index lies further up; -1 for a window
        // that is not found, which puts it last. The frame has to be looked up because the root
        // lists frames, not the windows inside them.
        const auto stackIndex = [&](QWidget *w) {
            const xcb_window_t top = topLevelOf(c, root, xcb_window_t(w->winId()));
            for (int i = 0; i < count; ++i)
                if (children[i] == top)
                    return i;
            return -1;
        };
        std::vector<std::pair<int, QWidget *>> ranked;
        for (QWidget *w : own)
            ranked.emplace_back(stackIndex(w), w);
        // The root lists its children bottom to top.
        std::stable_sort(
            ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QList<QWidget *> sorted;
        for (const auto &[index, w] : ranked)
            sorted.append(w);
        return sorted;
    };
    // The position passed in is not used: the X server is asked for its own pointer. No value
    // means that there is no X11; a value without an own window means that none of ours was found
    // under the pointer.
    windows.topWindowAt = [](QPoint) -> std::optional<TopWindow> {
        xcb_connection_t *c = x11();
        if (!c)
            return std::nullopt;
        // The pointer's own chain of windows, from the root's child down to the deepest window.
        TopWindow top;
        xcb_window_t window = rootOf(c);
        for (int depth = 0; depth < 16; ++depth) {
            XReply<xcb_query_pointer_reply_t> reply(
                xcb_query_pointer_reply(c, xcb_query_pointer(c, window), nullptr));
            // No child means that the deepest window is reached, or that the pointer is on the
            // bare root when this happens in the first round.
            if (!reply || reply->child == XCB_WINDOW_NONE)
                break;
            window = reply->child;
            if (depth == 0)
                top.number = window;
            // Checked at every depth, because under a window manager the root's child is the frame
            // and our window lies below it.
            for (QWidget *w : visibleOwnWindows()) {
                if (xcb_window_t(w->winId()) == window)
                    top.own = w;
            }
        }
        return top;
    };
    return windows;
}

QString PointerDiagnose::report(const WindowSystem &windows)
{
    QStringList lines;
    lines << QStringLiteral("Mirvo — Trefferprüfung an der Zeigerposition");
    const QPoint pointer = windows.pointer();
    lines << QStringLiteral("Zeiger (Bildschirm): %1, %2").arg(pointer.x()).arg(pointer.y());
    lines << QStringLiteral("Programm aktiv: ")
            + (QApplication::activeWindow() ? QStringLiteral("ja") : QStringLiteral("nein"));
    lines << QStringLiteral("Letztes Ereignis: ")
            + (g_lastEvent.isEmpty() ? QStringLiteral("keines") : g_lastEvent);

    const QList<QWidget *> own = windows.ownWindows();
    // topWindowAt may be left empty, while pointer and ownWindows must be set.
    std::optional<TopWindow> top = windows.topWindowAt ? windows.topWindowAt(pointer) : std::nullopt;
    if (!top) {
        TopWindow guess;
        // Qt knows only the program's own windows, so this fallback cannot notice a foreign window
        // lying on top.
        guess.own = QApplication::topLevelAt(pointer);
        top = guess;
    }
    QWidget *window = top->own;
    if (window) {
        lines << QStringLiteral("Oberstes Fenster: unseres — ") + beschreibung(window);
    } else {
        lines << QStringLiteral(
            "Oberstes Fenster: NICHT unseres (Nummer %1) — dort liegt etwas über der Oberfläche")
                     .arg(top->number);
        // The list is sorted from top to bottom, so the first match is our uppermost window here,
        // and the report goes on with it although something else covers it. The frame counts as
        // part of the window.
        const auto below = std::find_if(
            own.begin(), own.end(), [&](QWidget *w) { return w->frameGeometry().contains(pointer); });
        if (below == own.end()) {
            lines << QStringLiteral("Kein eigenes Fenster an dieser Stelle.");
            return lines.join(QLatin1Char('\n'));
        }
        window = *below;
    }
    lines << QStringLiteral("Fenster: ") + beschreibung(window);

    // Qt's childAt passes over widgets that let mouse events through, as a click does.
    const QPoint local = window->mapFromGlobal(pointer);
    const QWidget *hit = window->childAt(local);
    // childAt() gives null where no child lies, although the window itself then takes the click.
    // On the frame, outside the window's own area, it stays null and kette() reports that nothing
    // was hit.
    if (!hit && window->rect().contains(local))
        hit = window;
    lines << QString() << kette(hit) << QString();

    lines << QStringLiteral("Eigene Fenster (oberstes zuerst):");
    for (const QWidget *w : own)
        lines << QStringLiteral("  ") + beschreibung(w);
    return lines.join(QLatin1Char('\n'));
}

// Accepts null, which stands for a click that reaches no widget.
QString PointerDiagnose::kette(const QWidget *view)
{
    if (!view)
        return QStringLiteral("Trefferprüfung: KEINE Ansicht getroffen — der Klick geht ins Leere.");
    QStringList lines { QStringLiteral("Trefferprüfung gewinnt: ") + typ(view) };
    int depth = 0;
    // Each step outwards is indented by two more spaces: 2 for the widget hit, 4 for its parent, 6
    // for the next.
    for (const QWidget *w = view; w && depth < kChainLines; w = w->parentWidget(), ++depth) {
        lines << QString(2 + 2 * depth, QLatin1Char(' ')) + QStringLiteral("↑ ") + typ(w)
                + QStringLiteral(" [%1×%2]").arg(w->width()).arg(w->height());
        // A dialog's parent widget is the window it belongs to, which does not contain it on the
        // screen, so the chain ends at the first window.
        if (w->isWindow())
            break;
    }
    return lines.join(QLatin1Char('\n'));
}

// Marks are added only where they apply: an ordinary inactive window is just its class name, the
// active main window reads like "MainWindow, Tastatur, Haupt". The window must not be null.
QString PointerDiagnose::beschreibung(const QWidget *window)
{
    QStringList parts { className(window) };
    if (window == QApplication::activeWindow())
        parts << QStringLiteral("Tastatur");
    if (qobject_cast<const QMainWindow *>(window))
        parts << QStringLiteral("Haupt");
    if (const int l = level(window); l != 0)
        parts << QStringLiteral("Ebene %1").arg(l);
    if (window->testAttribute(Qt::WA_TranslucentBackground))
        parts << QStringLiteral("durchsichtig");
    if (window->windowFlags().testFlag(Qt::WindowTransparentForInput))
        parts << QStringLiteral("ignoriert Maus");
    return parts.join(QStringLiteral(", "));
}

// Goes by the class name alone: a widget is marked when its name contains "Catcher", in this
// spelling, so renaming such a class loses the mark.
QString PointerDiagnose::typ(const QWidget *view)
{
    const QString name = className(view);
    return name.contains(QStringLiteral("Catcher")) ? name + kCatcherMark : name;
}

// Can be called repeatedly: the filter is created once. A call before the application exists does
// nothing and leaves a later one free to install it. The application owns the filter.
void PointerDiagnose::trackEvents()
{
    static EventNotes *notes = nullptr;
    if (notes || !qApp)
        return;
    notes = new EventNotes(qApp);
    qApp->installEventFilter(notes);
}

} // namespace mirvo
