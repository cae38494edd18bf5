/*
 * Gives accessibility clients a child for each painted card, as the cards have no widgets of their
 * own. The installed factory makes a list interface for a KanbanCardList, and that interface makes
 * a card's interface when its index is first asked for and keeps its id. A card interface knows
 * its card only by index and reads the title and place from the list at each call. That is why
 * reset() has to run whenever the tasks change: it drops the old interfaces and then announces the
 * new order.
 */
#include "ui/tasks/kanban/KanbanCardAccess.h"

#include "ui/tasks/kanban/KanbanCardList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QMenu>
#include <QPointer>

namespace mirvo::KanbanCardAccess {

namespace {

class CardListInterface;

// No QObject stands behind a card, so object() is null and Qt can't tie the interface to an
// object's lifetime; the list interface registers and deletes it by id.
class CardInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CardInterface(CardListInterface *list, KanbanCardList *cards, qsizetype index)
        : m_list(list)
        , m_cards(cards)
        , m_index(index)
    { }

    // Checked before the task is read, since the widget may be gone or the list may have become
    // shorter than the index.
    bool isValid() const override { return m_cards && m_index < m_cards->tasks().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_cards ? m_cards->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return m_cards->tasks().at(m_index).title;
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect card = m_cards->cardRect(m_index);
        // Only the corner is mapped to the screen, as the size is the same there. A card scrolled
        // out of view still reports its place beyond the viewport.
        return QRect(m_cards->viewport()->mapToGlobal(card.topLeft()), card.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid() || !m_cards->isVisible()) {
            s.invisible = true;
            return s;
        }
        // A card scrolled out of the lane is still there, only not on the screen.
        s.offscreen = !m_cards->viewport()->rect().intersects(m_cards->cardRect(m_index));
        return s;
    }

    // Clients reach the actions through this cast; without it the card would offer none.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return { pressAction(), showMenuAction() }; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // The menu opens at the card's centre, which rect() already gives in screen coordinates. Other
    // action names are ignored.
    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        if (name == pressAction())
            m_cards->openCard(m_index);
        else if (name == showMenuAction())
            m_cards->showCardMenu(m_index, rect().center());
    }

private:
    // A plain pointer is enough: the list interface deletes its cards in drop(), which its
    // destructor calls too, so it outlives them.
    CardListInterface *m_list;
    QPointer<KanbanCardList> m_cards;
    qsizetype m_index;
};

class CardListInterface : public QAccessibleWidget
{
public:
    explicit CardListInterface(KanbanCardList *cards)
        : QAccessibleWidget(cards, QAccessible::List)
    { }
    ~CardListInterface() override { drop(); }

    KanbanCardList *cards() const { return static_cast<KanbanCardList *>(widget()); }

    // An open menu counts as one more child after the cards: with 5 tasks, indexes 0 to 4 are
    // cards and 5 is the menu. child() and indexOfChild() have to keep to the same numbering.
    int childCount() const override { return int(cards()->tasks().size()) + (cards()->openMenu() ? 1 : 0); }

    QAccessibleInterface *child(int index) const override
    {
        const qsizetype count = cards()->tasks().size();
        if (index < 0)
            return nullptr;
        if (index < count)
            return card(index);
        if (index == count && cards()->openMenu())
            return QAccessible::queryAccessibleInterface(cards()->openMenu());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only cards already handed out are searched, as a client can't hold one that was never
        // made.
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return int(it.key());
        }
        if (child && cards()->openMenu() && child->object() == cards()->openMenu())
            return int(cards()->tasks().size());
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint inView = cards()->viewport()->mapFromGlobal(QPoint(x, y));
        // Cards scrolled out have rectangles beyond the viewport, so a point on the lane's header
        // could otherwise hit one.
        if (!cards()->viewport()->rect().contains(inView))
            return nullptr;
        const auto index = cards()->cardAt(inView);
        return index ? card(*index) : nullptr;
    }

    void drop()
    {
        for (const QAccessible::Id id : std::as_const(m_ids))
            QAccessible::deleteAccessibleInterface(id);
        m_ids.clear();
    }

private:
    // The same index gives the same interface until drop(), which indexOfChild() relies on when it
    // compares pointers. Registering hands the interface to Qt, so it is deleted through its id
    // and not directly.
    QAccessibleInterface *card(qsizetype index) const
    {
        if (const auto it = m_ids.constFind(index); it != m_ids.cend())
            return QAccessible::accessibleInterface(it.value());
        auto *made = new CardInterface(const_cast<CardListInterface *>(this), cards(), index);
        m_ids.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable QHash<qsizetype, QAccessible::Id> m_ids;
};

QAccessibleInterface *CardInterface::parent() const
{
    return m_cards ? m_list : nullptr;
}

// Qt asks with the class name, namespace included, as className() spells it. The match makes the
// cast valid; null for other classes lets Qt go on looking.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(KanbanCardList::staticMetaObject.className()))
        return new CardListInterface(static_cast<KanbanCardList *>(object));
    return nullptr;
}

} // namespace

void install()
{
    // The static's initialiser runs once per process, however many card lists call this.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void reset(KanbanCardList &list)
{
    // Asking for the interface would create one, so without an active client the work is skipped.
    if (!QAccessible::isActive())
        return;
    if (auto *cards = dynamic_cast<CardListInterface *>(QAccessible::queryAccessibleInterface(&list)))
        cards->drop();
    // Sent after the drop, so a client that reacts by reading the children gets interfaces for the
    // new tasks.
    QAccessibleEvent changed(&list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}

} // namespace mirvo::KanbanCardAccess
