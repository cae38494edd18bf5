/*
 * Describes buttons that carry a menu to assistive technology as menu buttons. install() registers
 * a factory with Qt, which answers with a MenuButton when the object is a button with a menu.
 * MenuButton stores no menu pointer: its child, state and hit-test queries look the menu up again
 * through menuOf(), so a menu that is swapped or removed later is followed.
 */
#include "ui/style/MenuButtonAccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace mirvo {

namespace {

QMenu *menuOf(QObject *object)
{
    if (auto *tool = qobject_cast<QToolButton *>(object))
        return tool->menu();
    if (auto *push = qobject_cast<QPushButton *>(object))
        return push->menu();
    return nullptr;
}

// "&Format" as it reads: single ampersands go, a doubled one stays.
QString withoutMnemonic(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the ampersand and takes the next character whatever it is: "Save && &Close"
        // becomes "Save & Close". A lone ampersand at the very end has nothing to mark and stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

class MenuButton : public QAccessibleWidget
{
public:
    explicit MenuButton(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
    { }

    // The cast holds because the factory builds this class only for objects in which menuOf()
    // found a menu, and those are tool buttons or push buttons.
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
    QMenu *menu() const { return menuOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A name set for accessibility wins over the visible text. With neither, as on an
            // icon-only button, the base class decides.
            if (!button()->accessibleName().isEmpty())
                return button()->accessibleName();
            if (!button()->text().isEmpty())
                return withoutMnemonic(button()->text());
        }
        if (t == QAccessible::Description && button()->accessibleDescription().isEmpty())
            return button()->toolTip();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.hasPopup = true;
        // An open menu counts as pressed too, even when the button itself is not held down.
        s.pressed = button()->isDown() || (menu() && menu()->isVisible());
        return s;
    }
    int childCount() const override { return menu() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && menu() ? QAccessible::queryAccessibleInterface(menu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && menu() && child->object() == menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Null when the button has no menu, so the test of shown must come before menu() is
        // dereferenced.
        QAccessibleInterface *shown = child(0);
        return shown && menu()->isVisible() && shown->rect().contains(x, y) ? shown : nullptr;
    }

    QStringList actionNames() const override { return { pressAction(), showMenuAction() }; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            button()->click();
        else if (action == showMenuAction()) {
            // showMenu() is not part of QAbstractButton, so each of the two button classes is
            // called on its own.
            if (auto *tool = qobject_cast<QToolButton *>(button()))
                tool->showMenu();
            else if (auto *push = qobject_cast<QPushButton *>(button()))
                push->showMenu();
        }
    }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Asked once per class up the hierarchy: answer at the button's own class only, and only
    // for buttons that carry a menu when first asked.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Null leaves the object to Qt's other factories and its built-in interfaces.
    if (!menuOf(object))
        return nullptr;
    return new MenuButton(static_cast<QAbstractButton *>(object));
}

} // namespace

void MenuButtonAccess::install()
{
    // The static's initialiser runs on the first call only, so later calls do not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace mirvo
