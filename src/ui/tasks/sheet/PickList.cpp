/*
 * Builds a fixed-width column of clickable choices whose actions are handed in by the caller.
 * Title, note and reset row are each appended at the end of that column, so the order of calls is
 * the order on screen. A click runs the stored action first and emits closeRequested() after it.
 */
#include "ui/tasks/sheet/PickList.h"

#include "ui/kit/Divider.h"
#include "ui/style/Brand.h"
#include "ui/style/GroupTitle.h"
#include "ui/style/PlainText.h"
#include "ui/tasks/PriorityList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mirvo {

PickList::PickList(int width, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
}

void PickList::addRow(const std::optional<QString> &symbol, const QColor &symbolColor, const QString &label,
    bool checked, std::function<void()> action)
{
    // The size before the row is appended is its index: with two rows present, a checked third one
    // gives 2. A later checked row replaces the earlier index.
    if (checked)
        m_checkedRow = int(m_rows.size());
    QPushButton *row = PriorityList::pickRow(this, symbol, symbolColor, label, checked);
    m_rows << row;
    connect(row, &QPushButton::clicked, this, [this, action] {
        action();
        emit closeRequested();
    });
}

void PickList::addNote(const QString &text)
{
    auto *note = PlainText::label(text, this);
    note->setWordWrap(true);
    QFont font = note->font();
    font.setPixelSize(11);
    note->setFont(font);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    note->setPalette(p);
    // These margins add to the column's own 8 pixels, so in a list 220 wide the text wraps at 220
    // - 2 * 16 = 188.
    note->setContentsMargins(8, 4, 8, 0);
    layout()->addWidget(note);
}

void PickList::addTitle(const QString &text)
{
    auto *title = new GroupTitle(text, Brand::slate(), this);
    title->setContentsMargins(8, 0, 8, 4);
    layout()->addWidget(title);
}

void PickList::addReset(const QString &text, std::function<void()> action)
{
    QFrame *divider = makeDivider(this);
    // Relies on the constructor having installed a QVBoxLayout; addSpacing() is not part of
    // QLayout.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addSpacing(4);
    column->addWidget(divider);
    column->addSpacing(4);
    auto *row = new QPushButton(this);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setAccessibleName(text);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 8, 4);
    auto *label = PlainText::label(text, row);
    QFont font = label->font();
    font.setPixelSize(13);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(p);
    line->addWidget(label);
    line->addStretch(1);
    // A push button sizes itself by its own text, which is empty here, and not by a layout inside
    // it. A label 17 high needs 17 + 4 + 4 = 25.
    row->setMinimumHeight(line->sizeHint().height());
    column->addWidget(row);
    m_reset = row;
    connect(row, &QPushButton::clicked, this, [this, action] {
        action();
        emit closeRequested();
    });
}

} // namespace mirvo
