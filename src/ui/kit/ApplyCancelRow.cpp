/*
 * Builds a right-aligned pair of buttons and ties keyboard shortcuts on the surrounding popover to
 * them. Mouse and keys both end in the buttons' clicked signals, which call the two functions
 * given to the constructor.
 */
#include "ui/kit/ApplyCancelRow.h"

#include "core/i18n/Localization.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace mirvo {

ApplyCancelRow::ApplyCancelRow(std::function<void()> apply, std::function<void()> cancel, QWidget *popover)
    : QWidget(popover)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_cancel = new QPushButton(L("Cancel"), this);
    m_apply = new QPushButton(L("Apply"), this);
    m_apply->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_apply);
    connect(m_cancel, &QPushButton::clicked, this, [cancel] { cancel(); });
    connect(m_apply, &QPushButton::clicked, this, [apply] { apply(); });
    // Outside a dialog a default button does not take Return by itself.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto *shortcut = new QShortcut(QKeySequence(key), popover);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Going through click() means that a disabled Apply button also ignores the key.
        connect(shortcut, &QShortcut::activated, m_apply, &QPushButton::click);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), popover);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, m_cancel, &QPushButton::click);
}

void ApplyCancelRow::addLeading(QWidget *widget)
{
    // The cast holds because the constructor installs this layout. Inserting at 0 puts a later
    // widget to the left of an earlier one.
    static_cast<QHBoxLayout *>(layout())->insertWidget(0, widget);
}

} // namespace mirvo
