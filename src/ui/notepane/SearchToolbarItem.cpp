/*
 * Swaps a search button for a capsule with a text field and ties the field's text to the vault
 * search in both directions: typed text goes to the search, and a query set elsewhere comes back
 * into the field. m_open tells which of the two widgets is visible, and setOpen() is the one place
 * that changes it. The clear button, Return and Escape all run through close(), which empties the
 * query before it collapses the capsule.
 */
#include "ui/notepane/SearchToolbarItem.h"

#include "core/appstate/Navigation.h"
#include "core/appstate/VaultSearch.h"
#include "core/i18n/Localization.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace mirvo {

SearchToolbarItem::SearchToolbarItem(VaultSearch &search, Navigation &navigation, QWidget *parent)
    : QWidget(parent)
    , m_search(search)
    , m_navigation(navigation)
{
    setObjectName(QStringLiteral("searchToolbarItem"));
    const QColor secondary = ItemIcon::secondary(palette());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("searchButton"));
    m_button->setText(L("Search"));
    m_button->setToolTip(L("Search vault"));
    m_button->setIcon(SymbolIcons::icon(QStringLiteral("magnifyingglass"), secondary));
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_button->setAutoRaise(true);
    row->addWidget(m_button);

    m_capsule = new QFrame(this);
    m_capsule->setObjectName(QStringLiteral("searchCapsule"));
    m_capsule->setStyleSheet(QStringLiteral("#searchCapsule { background: %1; border-radius: 12px; }")
                                 .arg(Brand::surfaceSubtle(palette()).name(QColor::HexArgb)));
    auto *capsuleRow = new QHBoxLayout(m_capsule);
    capsuleRow->setContentsMargins(9, 4, 9, 4);
    capsuleRow->setSpacing(5);
    auto *glass = PlainText::label(m_capsule);
    glass->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), 12, secondary, devicePixelRatioF()));
    capsuleRow->addWidget(glass);
    m_field = new QLineEdit(m_capsule);
    m_field->setObjectName(QStringLiteral("vaultSearchField"));
    m_field->setPlaceholderText(L("Search vault"));
    m_field->setAccessibleName(L("Search vault"));
    m_field->setFixedWidth(170);
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Escape is caught in eventFilter(), as QLineEdit has no signal for it.
    m_field->installEventFilter(this);
    capsuleRow->addWidget(m_field);
    m_clear = new QToolButton(m_capsule);
    m_clear->setObjectName(QStringLiteral("searchClear"));
    m_clear->setIcon(SymbolIcons::icon(QStringLiteral("xmark.circle.fill"), secondary, 14));
    m_clear->setAutoRaise(true);
    // The button never takes the keyboard from the field, by click or by Tab.
    m_clear->setFocusPolicy(Qt::NoFocus);
    capsuleRow->addWidget(m_clear);
    row->addWidget(m_capsule);
    // Has to agree with m_open, which starts as false: setOpen() returns early when the state
    // already matches and would not correct a difference.
    m_capsule->hide();

    // Set before textChanged is connected, so that taking over the present query does not count as
    // typing.
    m_field->setText(search.query());
    connect(m_button, &QToolButton::clicked, this, [this] { setOpen(true); });
    connect(m_clear, &QToolButton::clicked, this, &SearchToolbarItem::close);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchToolbarItem::close);
    connect(m_field, &QLineEdit::textChanged, &search, &VaultSearch::setQuery);
    // The comparison matters while the user types: setText() moves the cursor to the end, so
    // writing the same text back would throw the cursor out of the middle of a word.
    connect(&search, &VaultSearch::queryChanged, m_field, [this] {
        if (m_field->text() != m_search.query())
            m_field->setText(m_search.query());
    });
    connect(&m_navigation, &Navigation::requested, this, [this](Navigation::Request request) {
        if (request != Navigation::Request::focusSearch)
            return;
        // Opening first, so that the field is on screen before it takes the keyboard.
        setOpen(true);
        // Needed besides setOpen(), which returns without touching the focus when the capsule is
        // open already.
        focusField();
    });
}

// Asking for the present state does nothing, so a repeated call neither moves the focus nor
// selects the text again.
void SearchToolbarItem::setOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    m_button->setVisible(!open);
    m_capsule->setVisible(open);
    if (open)
        focusField();
}

void SearchToolbarItem::close()
{
    m_field->clear();
    // clear() emits no textChanged when the field is empty already, so the query is also reset
    // directly.
    m_search.setQuery(QString());
    setOpen(false);
}

// Looks the field up by its placeholder in the whole window instead of using m_field. An editable
// field with the same placeholder that comes earlier in the widget tree therefore gets the
// keyboard.
void SearchToolbarItem::focusField()
{
    QWidget *top = window();
    // The frame of the window holds the tool row; the first matching field met wins.
    QLineEdit *target = top ? find(top) : nullptr;
    if (!target)
        return;
    target->activateWindow();
    target->setFocus(Qt::ShortcutFocusReason);
    target->selectAll();
}

// The placeholder is compared in its translated form, so it has to be looked up with the same key
// as in the constructor. Children that are windows of their own, such as dialogs, are passed over
// with everything inside them. Visibility is not tested.
QLineEdit *SearchToolbarItem::find(QWidget *root)
{
    if (!root)
        return nullptr;
    const QString placeholder = L("Search vault");
    if (auto *edit = qobject_cast<QLineEdit *>(root);
        edit && !edit->isReadOnly() && edit->placeholderText() == placeholder)
        return edit;
    for (QObject *child : root->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow()) {
            if (QLineEdit *found = find(w))
                return found;
        }
    }
    return nullptr;
}

bool SearchToolbarItem::eventFilter(QObject *watched, QEvent *e)
{
    if (watched != m_field || (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, e);
    if (static_cast<QKeyEvent *>(e)->key() != Qt::Key_Escape)
        return QWidget::eventFilter(watched, e);
    // Escape belongs to the field while it has the keyboard, before any window shortcut.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the same key as an ordinary KeyPress, and that
        // second event does the closing below.
        e->accept();
        return true;
    }
    close();
    return true;
    return QWidget::eventFilter(watched, e);
}

} // namespace mirvo
