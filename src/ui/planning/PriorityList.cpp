/*
 * Builds a column of button rows from the task priorities, each with a symbol and a name, and
 * marks the current one. The constructor for a vault task delegates to the general one with a
 * callback that sets the task's priority through the app state. A click runs the callback first
 * and then asks to close, so the list itself changes nothing on screen.
 */
#include "ui/planning/PriorityList.h"

#include "core/appstate/AppState.h"
#include "core/appstate/TaskLineEdits.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/planning/EventPreviewText.h"
#include "ui/style/Brand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kSymbol = 16;

// The fixed width of 16 leaves room around the 12 pixel symbol and makes each name start at the
// same x, whatever the symbol's own width: 8 margin + 16 + 8 spacing = 32.
QLabel *symbolLabel(const QString &symbol, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedWidth(kSymbol);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(SymbolIcons::pixmap(symbol, 12, color, parent->devicePixelRatioF()));
    return label;
}

} // namespace

// The callback keeps a copy of the task but only a pointer to the state, so the state must outlive
// the list.
PriorityList::PriorityList(AppState &state, const VaultTask &task, QWidget *parent)
    : PriorityList(
        task.priority,
        [s = &state, task](TaskPriority chosen) { s->taskEdits().setTaskPriority(task, chosen); }, parent)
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
        const EventPreviewText::PriorityLook look = EventPreviewText::priorityLook(priority);
        auto *row = new QPushButton(this);
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        row->setAccessibleName(priority.displayName());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        line->setSpacing(8);
        // "minus" in no colour keeps the column of symbols aligned on the row without priority.
        line->addWidget(symbolLabel(look.symbol.value_or(QStringLiteral("minus")), look.symbolColor, row));
        auto *text = new QLabel(priority.displayName(), row);
        QFont font = text->font();
        font.setPixelSize(13);
        text->setFont(font);
        line->addWidget(text);
        line->addStretch(1);
        if (priority == current) {
            // Taken before the row is appended, so the size is this row's index. It stays -1 if no
            // row matches.
            m_checkedRow = int(m_rows.size());
            line->addWidget(symbolLabel(QStringLiteral("checkmark"), Brand::slate(), row));
        }
        // A push button's size hint comes from its own text and icon, both empty here, and ignores
        // the layout inside it. Without this minimum the labels could be cut off.
        row->setMinimumHeight(line->sizeHint().height());
        column->addWidget(row);
        m_rows << row;
        connect(row, &QPushButton::clicked, this, [this, choose, priority] {
            choose(priority);
            emit closeRequested();
        });
    }
}

} // namespace mirvo
