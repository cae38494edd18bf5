#pragma once

#include <QStyledItemDelegate>

namespace mirvo {

// Draws one row of the completion list: the symbol at the left, the title, and the hint in grey at
// the right end, which gives way to the title when the row is too narrow for both. Rows that
// cannot be chosen are drawn dimmed in a small monospaced font.
class CompletionRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;

    // Item data roles the list fills beside the title (Qt::DisplayRole).
    enum Role { HintRole = Qt::UserRole + 1, SymbolRole, SelectableRole };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace mirvo
