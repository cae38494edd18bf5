/*
 * Gives assistive technology a tree of interfaces for tabs that are painted and have no widgets of
 * their own. Qt asks the factory for the bar's interface, a TabList, which hands out TabItems made
 * on demand by itemOf(). Their ids are kept in the shared items() table, so one file yields the
 * same interface each time until its tab is dropped. dropGone() and the TabList destructor take
 * entries out again, and notifyChanged() is the bar's call after its layout or selection has
 * changed.
 */
#include "ui/notepane/NoteTabAccess.h"

#include "core/appstate/OpenNote.h"
#include "core/i18n/Localization.h"
#include "ui/notepane/NoteTabBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QToolButton>

namespace mirvo {

namespace {

// One shown tab, or (closeButton) its close button. Both stand for a note's file, so they stay
// valid while that file's tab is shown and name nothing once it is gone.
class TabItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabItem(NoteTabBar *bar, const QString &file, bool closeButton)
        : m_bar(bar)
        , m_file(file)
        , m_closeButton(closeButton)
    { }

    // A client can keep an item after its tab or even the bar has gone. The QPointer and the look
    // into the plan cover both cases, so the methods that need the bar's geometry or its note ask
    // this first.
    bool isValid() const override { return m_bar && m_bar->plan().visible.contains(m_file); }
    // There is no QObject behind a painted tab. Qt therefore cannot drop the item along with an
    // object, and it has to be deleted by its id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        if (!isValid())
            return nullptr;
        if (m_closeButton)
            return owner(false);
        return QAccessible::queryAccessibleInterface(m_bar);
    }
    QAccessibleInterface *child(int index) const override
    {
        return !m_closeButton && index == 0 && isValid() ? owner(true) : nullptr;
    }
    int childCount() const override { return !m_closeButton && isValid() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Comparing pointers works because itemOf() returns the registered interface again instead
        // of making a new one.
        return child && child == owner(true) ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *close = child(0);
        return close && close->rect().contains(x, y) ? close : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_closeButton ? L("Close “%@”", NoteTabBar::title(m_file)) : NoteTabBar::title(m_file);
        if (t == QAccessible::Description && m_bar && !m_closeButton)
            return m_bar->toolTipFor(m_file);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_closeButton ? m_bar->closeRect(m_file) : m_bar->tabRect(m_file);
        // The bar's rectangles are local, but accessibility clients expect screen coordinates.
        // Only the corner is mapped; the size stays the same.
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return m_closeButton ? QAccessible::Button : QAccessible::PageTab;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid() || !m_bar->isVisible()) {
            s.invisible = true;
            return s;
        }
        if (m_closeButton) {
            // The close button remains a child of its tab even while it is not painted, and is
            // reported as invisible then. The tree thus does not change as the pointer passes over
            // the tabs.
            s.invisible = !m_bar->closeButtonShown(m_file);
            return s;
        }
        s.selectable = true;
        s.selected = m_bar->isActive(m_file);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare void pointer and reads it as the action interface. With two base
        // classes that part lies at another address than the object, so the cast has to come
        // before the conversion to void.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &action) override
    {
        if (action != pressAction() || !isValid())
            return;
        OpenNote &note = m_bar->note();
        if (m_closeButton)
            note.closeTab(m_file);
        else
            note.open(m_file);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    const QString &file() const { return m_file; }
    bool isCloseButton() const { return m_closeButton; }

private:
    // The interface of this file's tab (or of its close button), made on first use.
    QAccessibleInterface *owner(bool closeButton) const;

    QPointer<NoteTabBar> m_bar;
    QString m_file;
    bool m_closeButton;
};

// The ids of the items of each bar, by file; items of tabs no longer shown are dropped.
QHash<const NoteTabBar *, QHash<QString, std::pair<QAccessible::Id, QAccessible::Id>>> &items()
{
    static QHash<const NoteTabBar *, QHash<QString, std::pair<QAccessible::Id, QAccessible::Id>>> all;
    return all;
}

// Finds the file's pair of items or makes it. Both are registered together, even if only one is
// asked for, so that an entry holds two ids that can be deleted as a pair.
QAccessibleInterface *itemOf(NoteTabBar *bar, const QString &file, bool closeButton)
{
    auto &ids = items()[bar];
    auto it = ids.find(file);
    if (it == ids.end()) {
        // Registering hands the new item over to Qt, which keeps it until
        // deleteAccessibleInterface() is called with its id.
        const QAccessible::Id tab = QAccessible::registerAccessibleInterface(new TabItem(bar, file, false));
        const QAccessible::Id close = QAccessible::registerAccessibleInterface(new TabItem(bar, file, true));
        it = ids.insert(file, { tab, close });
    }
    return QAccessible::accessibleInterface(closeButton ? it->second : it->first);
}

QAccessibleInterface *TabItem::owner(bool closeButton) const
{
    return m_bar ? itemOf(m_bar.data(), m_file, closeButton) : nullptr;
}

// Goes by the shown tabs, not the open ones: a tab that moved into the overflow menu loses its
// items as well, and gets new ones when it is shown again.
void dropGone(const NoteTabBar *bar)
{
    auto found = items().find(bar);
    if (found == items().end())
        return;
    for (auto it = found->begin(); it != found->end();) {
        if (bar->plan().visible.contains(it.key())) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->first);
        QAccessible::deleteAccessibleInterface(it->second);
        // erase() returns the entry after the removed one, so the iterator is not advanced a
        // second time.
        it = found->erase(it);
    }
}

class TabList : public QAccessibleWidget
{
public:
    explicit TabList(NoteTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
        , m_key(bar)
    { }
    ~TabList() override
    {
        // The bar may be gone already: its items are found by the address it had.
        auto found = items().find(m_key);
        if (found == items().end())
            return;
        for (const auto &ids : std::as_const(*found)) {
            QAccessible::deleteAccessibleInterface(ids.first);
            QAccessible::deleteAccessibleInterface(ids.second);
        }
        items().erase(found);
    }

    NoteTabBar *bar() const { return static_cast<NoteTabBar *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return L("Open notes");
        return QAccessibleWidget::text(t);
    }
    // The children are the shown tabs in order, then the overflow button if it is visible. With
    // five tabs shown and three hidden there are six children, and the button is at index 5.
    // child() and indexOfChild() have to keep to the same order.
    int childCount() const override
    {
        return int(bar()->plan().visible.size()) + (bar()->overflowButton()->isVisible() ? 1 : 0);
    }
    QAccessibleInterface *child(int index) const override
    {
        const auto &shown = bar()->plan().visible;
        if (index >= 0 && index < shown.size())
            return itemOf(bar(), shown[index], false);
        if (index == shown.size() && bar()->overflowButton()->isVisible())
            return QAccessible::queryAccessibleInterface(bar()->overflowButton());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // The button is a real widget with Qt's own interface, so it is recognised by its object.
        // A TabItem has none and goes on to the loop.
        if (child->object() == bar()->overflowButton())
            return int(bar()->plan().visible.size());
        for (int i = 0; i < bar()->plan().visible.size(); ++i) {
            if (itemOf(bar(), bar()->plan().visible[i], false) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *c = child(i);
            if (c && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    const NoteTabBar *m_key;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt passes the class name from the meta-object, namespace included, so renaming or moving the
    // class has to be repeated here. Returning null for other classes lets Qt go on looking.
    if (className == QLatin1String("mirvo::NoteTabBar") && object && object->isWidgetType())
        return new TabList(static_cast<NoteTabBar *>(object));
    return nullptr;
}

} // namespace

void NoteTabAccess::install()
{
    // A static local is initialised only once, so the factory is not installed again when another
    // bar is constructed.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void NoteTabAccess::notifyChanged(NoteTabBar *bar)
{
    if (!QAccessible::isActive())
        return;
    // Stale items go first, so that a client that reads the children again on the reorder event
    // meets only tabs that are shown.
    dropGone(bar);
    QAccessibleEvent reorder(bar, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    // A bar has no entry until a client has asked for one of its tabs; then there is no selection
    // change to tell.
    const auto found = items().constFind(bar);
    if (found == items().constEnd())
        return;
    for (const auto &ids : *found) {
        QAccessible::State changed;
        // The state in this event marks which flags changed, not their new value. Each known tab
        // is announced, and the client reads from state() whether it is selected now.
        changed.selected = true;
        QAccessibleStateChangeEvent event(QAccessible::accessibleInterface(ids.first), changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace mirvo
