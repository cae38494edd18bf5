/*
 * Lists the priorities as clickable rows, in the reverse of their declared order, with a checkmark
 * on the current one. A click hands the priority to a callback and then asks the owner to close
 * the list; the list changes no task itself.
 */
#include "ui/tasks/PriorityList.h"

#include "core/appstate/TaskLineEdits.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/PriorityLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kSymbol = 16;

QLabel *symbolLabel(const QString &symbol, const QColor &color, QWidget *parent)
{
    auto *label = PlainText::label(parent);
    label->setFixedWidth(kSymbol);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(SymbolIcons::pixmap(symbol, 12, color, parent->devicePixelRatioF()));
    return label;
}

} // namespace

// Holds the address of the edits, which must outlive the list, and a copy of the task as it was
// when the list was built.
PriorityList::PriorityList(TaskLineEdits &edits, const VaultTask &task, QWidget *parent)
    : PriorityList(
        task.priority, [e = &edits, task](TaskPriority priority) { e->setTaskPriority(task, priority); },
        parent)
{ }

PriorityList::PriorityList(TaskPriority current, std::function<void(TaskPriority)> choose, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    const auto all = TaskPriority::allCases();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const TaskPriority priority = *it;
        const PriorityLook look = PriorityLook::of(priority);
        const bool checked = priority == current;
        // Taken before the row is appended, so the size is this row's index: with two rows present
        // the third gets 2.
        if (checked)
            m_checkedRow = int(m_rows.size());
        // "minus" in no colour keeps the column of symbols aligned on the row without priority.
        QPushButton *row = pickRow(this, look.symbol.value_or(QStringLiteral("minus")), look.symbolColor,
            priority.displayName(), checked);
        m_rows << row;
        connect(row, &QPushButton::clicked, this, [this, choose, priority] {
            // The choice is passed on before closing is requested, as closing may end the list.
            choose(priority);
            emit closeRequested();
        });
    }
}

// The list must already have a layout, since the finished row is added to it.
QPushButton *PriorityList::pickRow(QWidget *list, const std::optional<QString> &symbol,
    const QColor &symbolColor, const QString &label, bool checked)
{
    auto *row = new QPushButton(list);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, only a child label, so assistive tools need the name
    // here.
    row->setAccessibleName(label);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(8);
    if (symbol)
        line->addWidget(symbolLabel(*symbol, symbolColor, row));
    auto *text = PlainText::label(label, row);
    QFont font = text->font();
    font.setPixelSize(13);
    text->setFont(font);
    line->addWidget(text);
    line->addStretch(1);
    if (checked)
        line->addWidget(symbolLabel(QStringLiteral("checkmark"), Brand::slate(), row));
    // A push button sizes itself by its own text and icon, not by a layout inside it; without this
    // the row could cut off its label.
    row->setMinimumHeight(line->sizeHint().height());
    list->layout()->addWidget(row);
    return row;
}

} // namespace mirvo
