#pragma once

#include <QStyledItemDelegate>

namespace mirvo {

// A note row of the folder list: the icon, the name in the body font and under it the
// modification time, smaller and fainter, with digits of equal width.
class NoteRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kDateRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    static QFont dateFont(const QFont &base);
};

} // namespace mirvo
