/*
 * Extends the application's accessible object so that visible pop-up windows follow its ordinary
 * children. install() registers a factory that answers for the application object alone. The list
 * of pop-ups is gathered afresh on each query, so an index holds only until a pop-up opens or
 * closes.
 */
#include "ui/style/PopupAccess.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QWindow>

namespace mirvo {

namespace {

// The shown pop-up windows' objects, in the order the windows were made.
QObjectList shownPopups()
{
    QObjectList popups;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->type() != Qt::Popup || !window->isVisible())
            continue;
        // A window without an accessible root is left out, which keeps the count and the indexes
        // in step with what child() can return.
        if (QAccessibleInterface *root = window->accessibleRoot(); root && root->object())
            popups.append(root->object());
    }
    return popups;
}

class ApplicationWithPopups : public QAccessibleApplication
{
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(shownPopups().size());
    }
    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QObjectList popups = shownPopups();
        // With two ordinary windows, index 2 is the first pop-up, at position 0. An index past the
        // last pop-up gives null.
        const qsizetype at = index - windows;
        return at < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(at)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child)
            return index;
        // Matched by object, not by interface pointer, because the list holds objects. The result
        // is the inverse of child(): position 0 after two windows gives 2.
        const qsizetype at = shownPopups().indexOf(child->object());
        return at < 0 ? -1 : QAccessibleApplication::childCount() + int(at);
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The class name must be the application's own, so the questions Qt asks for its base classes
    // are passed over.
    if (!object || object != qApp || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new ApplicationWithPopups;
}

} // namespace

void PopupAccess::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace mirvo
