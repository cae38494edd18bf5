#include "ui/tasks/sheet/PickList.h"

#include "ui/planning/PriorityList.h"
#include "ui/style/Brand.h"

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
    auto *note = new QLabel(text, this);
    note->setWordWrap(true);
    QFont font = note->font();
    font.setPixelSize(11);
    note->setFont(font);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, Brand::slate());
    note->setPalette(p);
    note->setContentsMargins(8, 4, 8, 0);
    layout()->addWidget(note);
}

} // namespace mirvo
