/*
 * Builds a row of menu buttons whose entries each carry an editor command key, and switches the
 * row between labelled and symbol-only buttons by its width. The constructor fills the menus
 * through addMenu and addItem; a chosen entry calls apply, which looks up the live editor, invokes
 * the command on it by name and then returns the focus. The width is worked out in widthFor, which
 * serves both size hints and resizeEvent, so that all three agree on when the labels fit.
 */
#include "ui/notepane/EditorFormatBarCompact.h"

#include "core/appstate/EditorView.h"
#include "core/i18n/Localization.h"
#include "ui/icons/ItemIcon.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/QuorvelColors.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace mirvo {

EditorFormatBarCompact::EditorFormatBarCompact(ActiveEditor &activeEditor, QWidget *parent)
    : QWidget(parent)
    , m_activeEditor(activeEditor)
{
    setObjectName(QStringLiteral("formatBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    // addMenu returns the button, already in the row and with an empty menu attached. The order of
    // these calls is the order of the buttons.
    QMenu *format = addMenu("Format", "textformat", "Format text")->menu();
    addItem(format, "Heading 1", QStringLiteral("h1"));
    addItem(format, "Heading 2", QStringLiteral("h2"));
    addItem(format, "Heading 3", QStringLiteral("h3"));
    format->addSeparator();
    addItem(format, "Bold", QStringLiteral("bold"));
    addItem(format, "Italic", QStringLiteral("italic"));
    addItem(format, "Strikethrough", QStringLiteral("strike"));
    addItem(format, "Highlight", QStringLiteral("highlight"));
    addItem(format, "Inline code", QStringLiteral("code"));
    format->addSeparator();
    QMenu *colors = format->addMenu(L("Text color"));
    colors->setObjectName(QStringLiteral("Text color"));
    for (const QuorvelColors::Choice &choice : QuorvelColors::choices()) {
        const QString hex = QString::fromLatin1(choice.hex);
        // The colour travels inside the key: a choice with the hex FF3B30 sends "color:#FF3B30".
        addItem(colors, choice.name, QStringLiteral("color:#") + hex);
        // addItem returns nothing, so the entry just added is fetched as the menu's last action.
        colors->actions().last()->setIcon(QIcon(QuorvelColors::swatch(hex, 12)));
    }
    colors->addSeparator();
    addItem(colors, "Remove color", QStringLiteral("colorclear"));
    format->addSeparator();
    addItem(format, "Quote", QStringLiteral("quote"));
    addItem(format, "Code block", QStringLiteral("codeblock"));
    addItem(format, "Divider", QStringLiteral("divider"));

    QMenu *lists = addMenu("Lists", "checklist", "Lists")->menu();
    addItem(lists, "Task", QStringLiteral("task"));
    addItem(lists, "Bullet points", QStringLiteral("bullet"));
    addItem(lists, "Numbered list", QStringLiteral("number"));

    QMenu *table = addMenu("Table", "tablecells", "Table")->menu();
    addItem(table, "Insert table", QStringLiteral("table"));
    addItem(table, "Align table", QStringLiteral("tablealign"));

    QMenu *insert = addMenu("Insert", "paperclip", "Insert")->menu();
    addItem(insert, "Drawing / image", QStringLiteral("image"));
    addItem(insert, "Link", QStringLiteral("link"));
}

QToolButton *EditorFormatBarCompact::addMenu(const char *label, const char *symbol, const char *help)
{
    auto *button = new QToolButton(this);
    // The name is the untranslated label, so menuButton finds the button whatever language its
    // text is in.
    button->setObjectName(QString::fromLatin1(label));
    button->setText(L(label));
    button->setToolTip(L(help));
    button->setIcon(SymbolIcons::icon(QString::fromLatin1(symbol), ItemIcon::secondary(palette())));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    // A click on a menu must leave the keyboard in the note.
    button->setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(button);
    menu->setObjectName(QString::fromLatin1(label));
    button->setMenu(menu);
    // Needs the row layout, which the constructor therefore installs before the first addMenu
    // call.
    layout()->addWidget(button);
    return button;
}

void EditorFormatBarCompact::addItem(QMenu *menu, const char *title, const QString &key)
{
    QAction *item = menu->addAction(L(title));
    item->setObjectName(key);
    item->setData(key);
    // The key is captured by value because the caller's string is gone by the time the entry is
    // chosen.
    connect(item, &QAction::triggered, this, [this, key] { apply(key); });
}

void EditorFormatBarCompact::apply(const QString &key)
{
    // The live editor is looked up again on every choice: it may have closed since the last one.
    EditorView *view = m_activeEditor.get();
    if (!view)
        return;
    // Called by name through the meta-object, so this class needs no knowledge of the editor's
    // type. The method must stay a slot or invokable that takes one QString, or the call finds
    // nothing to run.
    QMetaObject::invokeMethod(view->editorObject(), "applyBlockCommand", Q_ARG(QString, key));
    // Looked up once more because the command itself may have closed or replaced the editor, which
    // would leave the earlier pointer stale.
    view = m_activeEditor.get();
    auto *widget = view ? qobject_cast<QWidget *>(view->editorObject()) : nullptr;
    if (widget && widget->window() && widget->isVisible()) {
        widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    }
}

QToolButton *EditorFormatBarCompact::menuButton(const QString &label) const
{
    // Null for a label that names no button. The menu bears the same name but is a child of the
    // button and not a QToolButton.
    return findChild<QToolButton *>(label, Qt::FindDirectChildrenOnly);
}

} // namespace mirvo

namespace mirvo {

// Adds up the buttons' widths and the gaps between them from icon size and text, not from the
// buttons' current style. With four buttons, 16 pixel icons and a spacing of 2, the symbols alone
// need 3 * 2 + 4 * 30 = 126 pixels; a label 40 pixels wide adds 46 to its button.
int EditorFormatBarCompact::widthFor(bool labelled) const
{
    const QList<QToolButton *> buttons = findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    int total = int(std::max<qsizetype>(0, buttons.size() - 1)) * layout()->spacing();
    for (const QToolButton *b : buttons) {
        // Icon, padding and frame of an auto-raised button, and the label beside the icon.
        total += b->iconSize().width() + 14;
        if (labelled)
            total += b->fontMetrics().horizontalAdvance(b->text()) + 6;
    }
    return total;
}

QSize EditorFormatBarCompact::sizeHint() const
{
    // The labelled width is reported even while only symbols are shown, so the bar keeps asking
    // for the room that would bring the labels back.
    return { widthFor(true), QWidget::sizeHint().height() };
}

QSize EditorFormatBarCompact::minimumSizeHint() const
{
    return { widthFor(false), QWidget::minimumSizeHint().height() };
}

void EditorFormatBarCompact::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // At exactly the labelled width the labels stay. Changing the style leaves widthFor unchanged,
    // so the switch cannot flip back and forth.
    const auto style = width() < widthFor(true) ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
    for (QToolButton *b : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        b->setToolButtonStyle(style);
}

} // namespace mirvo
