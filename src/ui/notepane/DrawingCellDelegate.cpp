/*
 * Paints a grid cell: a tint when selected, a thumbnail with rounded corners and a caption
 * shortened to two lines. Picture, loading state, selection and caption text are read from the
 * model's roles during painting. sizeHint() combines the width last given to setCellWidth() with a
 * height that depends only on fixed measures and the application font.
 */
#include "ui/notepane/DrawingCellDelegate.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/notepane/DrawingGridModel.h"
#include "ui/notepane/DrawingThumbnails.h"
#include "ui/style/Brand.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace mirvo {

namespace {

constexpr int kCellRadius = 10;
constexpr int kThumbnailRadius = 6;
constexpr int kSymbolSize = 28;
// Measuring and drawing share these flags; with different wrapping, a caption that measured as two
// lines could be drawn as three. Wrapping anywhere lets a long name without spaces break.
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;

bool fitsTwoLines(const QString &text, const QFontMetrics &fm, int width)
{
    // The height is practically unlimited so that wrapping depends on the width alone. With a line
    // spacing of 16 the limit is 40: two lines of about 32 pass, three of about 48 do not.
    const QRect room(0, 0, width, 100000);
    // Two lines measure a little more than twice the spacing; a third would add a whole one.
    return fm.boundingRect(room, kCaptionFlags, text).height() < fm.lineSpacing() * 5 / 2;
}

} // namespace

DrawingCellDelegate::DrawingCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void DrawingCellDelegate::setCellWidth(int width)
{
    // Zero and negative widths become 1, so the size hint always has a positive width.
    m_width = std::max(1, width);
}

QFont DrawingCellDelegate::captionFont(const QFont &base)
{
    QFont f = base;
    // Qt reports a point size of -1 for a font set in pixels, so such a font is reduced in pixels
    // instead. In points, 10 becomes 8, while 8 stops at the floor of 7.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(7.0, f.pointSizeF() - 2));
    else
        f.setPixelSize(std::max(9, f.pixelSize() - 2));
    return f;
}

int DrawingCellDelegate::cellHeight() const
{
    const QFontMetrics fm(captionFont(QApplication::font()));
    // Room for two lines is reserved whatever the caption's length, which keeps the cells equally
    // high.
    return kPadding + kThumbnailHeight + kSpacing + 2 * fm.lineSpacing() + kPadding;
}

QString DrawingCellDelegate::twoLineCaption(const QString &text, const QFont &font, int width)
{
    const QFontMetrics fm(font);
    if (fitsTwoLines(text, fm, width))
        return text;
    // Breaking anywhere leaves part of a line empty at most by one character: shorten the middle
    // to a bit less than two lines' width until the wrapped text fits.
    for (int room = 2 * width - fm.averageCharWidth(); room > 0; room -= std::max(1, width / 10)) {
        // With a width of 100 and an average character of 7, the room tried is 193, then 183, 173
        // and so on; the first result that wraps into two lines is taken, so little more is cut
        // than needed.
        const QString shortened = fm.elidedText(text, Qt::ElideMiddle, room);
        if (fitsTwoLines(shortened, fm, width))
            return shortened;
    }
    // Reached when no shortened text passed the test, as may happen in a very narrow cell; the
    // caption is then cut to one line's width.
    return fm.elidedText(text, Qt::ElideMiddle, width);
}

void DrawingCellDelegate::paint(
    QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF cell = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (index.data(DrawingGridModel::SelectedRole).toBool()) {
        QColor fill = Brand::blue();
        fill.setAlphaF(0.18);
        QPainterPath back;
        back.addRoundedRect(cell, kCellRadius, kCellRadius);
        p->fillPath(back, fill);
    }

    const QRectF area(option.rect.left() + kPadding, option.rect.top() + kPadding,
        option.rect.width() - 2 * kPadding, kThumbnailHeight);
    QPainterPath clip;
    clip.addRoundedRect(area, kThumbnailRadius, kThumbnailRadius);
    // The inner save confines the clip to the thumbnail; without its restore the caption below
    // would be clipped away.
    p->save();
    p->setClipPath(clip);
    // This ground shows beside a picture of other proportions, and alone while there is none.
    p->fillRect(area, option.palette.color(QPalette::Base));
    // The state matters only without an image, and only an undecodable drawing gets a symbol;
    // other states leave the area blank.
    const auto state = DrawingThumbnails::State(index.data(DrawingGridModel::ThumbnailStateRole).toInt());
    const QImage image = index.data(DrawingGridModel::ThumbnailRole).value<QImage>();
    if (!image.isNull()) {
        // The whole drawing stays visible: 400 by 200 in an area of 120 by 90 becomes 120 by 60,
        // with 15 left bare above and below. Small images are enlarged the same way.
        const QSizeF fitted = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
            fitted.width(), fitted.height());
        p->drawImage(target, image);
    } else if (state == DrawingThumbnails::State::undecodable) {
        QColor tertiary = option.palette.color(QPalette::Text);
        tertiary.setAlphaF(0.3);
        const QPixmap symbol = SymbolIcons::pixmap(
            QStringLiteral("photo"), kSymbolSize, tertiary, p->device()->devicePixelRatioF());
        p->drawPixmap(
            QPointF(area.center().x() - kSymbolSize / 2.0, area.center().y() - kSymbolSize / 2.0), symbol);
    }
    p->restore();

    const QFont font = captionFont(option.font);
    QColor secondary = option.palette.color(QPalette::Text);
    secondary.setAlphaF(0.6);
    p->setFont(font);
    p->setPen(secondary);
    const QRect caption(option.rect.left() + kPadding, int(area.bottom()) + kSpacing,
        option.rect.width() - 2 * kPadding, 2 * QFontMetrics(font).lineSpacing());
    p->drawText(caption, kCaptionFlags,
        twoLineCaption(index.data(Qt::DisplayRole).toString(), font, caption.width()));
    p->restore();
}

QSize DrawingCellDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return { m_width, cellHeight() };
}

} // namespace mirvo
