#pragma once

#include <QSize>
#include <QStyledItemDelegate>

namespace mirvo {

// Paints one cell of the drawing picker: the picture fitted into a rounded area (the photo
// symbol when the file is no picture), the path below it on at most two lines, shortened in the
// middle, and a soft accent fill behind the chosen cell.
class DrawingCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kPadding = 6;
    static constexpr int kSpacing = 6;
    static constexpr int kThumbnailHeight = 96;
    static constexpr int kMinWidth = 150;

    explicit DrawingCellDelegate(QObject *parent = nullptr);

    // The cells' width follows the grid's columns; their height follows the caption font.
    void setCellWidth(int width);
    int cellHeight() const;
    // The caption's font, smaller than the view's.
    static QFont captionFont(const QFont &base);
    // The text as drawn in `width` on at most two lines: the whole of it, or its start and end
    // around "…".
    static QString twoLineCaption(const QString &text, const QFont &font, int width);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_width = kMinWidth;
};

} // namespace mirvo
