/*
 * Lays out an empty stretch above a caption row and paints the picture into that stretch by hand.
 * The layout owns the geometry: painting reads the rectangle it gave the spacer, and each resize
 * shortens the path again to its label's new width. The full title is kept for this, so widening
 * brings back the hidden middle.
 */
#include "ui/notepane/DrawingPreview.h"

#include "core/i18n/Localization.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/style/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace mirvo {

namespace {

constexpr int kRadius = 6;

QColor secondary(const QPalette &palette, double alpha)
{
    QColor c = palette.color(QPalette::WindowText);
    c.setAlphaF(alpha);
    return c;
}

} // namespace

DrawingPreview::DrawingPreview(const QImage &image, const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_image(image)
    , m_title(title)
{
    setObjectName(QStringLiteral("drawingPreview"));
    setMinimumSize(kMinWidth, kMinHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // A placeholder without content of its own: it expands into the space the caption row leaves,
    // and imageRect hands out its geometry.
    m_imageRoom = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addItem(m_imageRoom);

    QFont caption = font();
    // One point below the widget's font but not under 7: 13 becomes 12, while 7.5 stops at 7.
    caption.setPointSizeF(std::max(7.0, caption.pointSizeF() - 1));
    QPalette quiet = palette();
    quiet.setColor(QPalette::WindowText, secondary(palette(), 0.6));
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_path = PlainText::label(this);
    m_path->setObjectName(QStringLiteral("drawingPath"));
    m_path->setToolTip(PlainText::tip(title));
    // The text's own width is ignored, so a long path cannot force the window wider; the stretch
    // gives the label what the row has left.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_path, 1);
    row->addSpacing(12);
    auto *pencil = PlainText::label(this);
    pencil->setPixmap(SymbolIcons::pixmap(QStringLiteral("applepencil"), QFontMetrics(caption).height(),
        secondary(palette(), 0.6), devicePixelRatioF()));
    row->addWidget(pencil);
    auto *edit = PlainText::label(L("Edit on iPad"), this);
    edit->setObjectName(QStringLiteral("drawingEditCaption"));
    row->addWidget(edit);
    for (QLabel *label : { m_path, pencil, edit }) {
        label->setFont(caption);
        label->setPalette(quiet);
    }
    column->addLayout(row);
}

QRect DrawingPreview::imageRect() const
{
    return m_imageRoom->geometry();
}

void DrawingPreview::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The path keeps its start and its file name; the middle gives way.
    m_path->setText(QFontMetrics(m_path->font()).elidedText(m_title, Qt::ElideMiddle, m_path->width()));
}

void DrawingPreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Half a point inwards on each side keeps the one-point outline inside the room: 12 to 468
    // becomes 12.5 to 467.5, and the stroke covers exactly the outer points.
    const QRectF room = QRectF(imageRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (room.isEmpty())
        return;
    QPainterPath frame;
    frame.addRoundedRect(room, kRadius, kRadius);
    p.fillPath(frame, palette().color(QPalette::Base));
    if (!m_image.isNull()) {
        // Scales up as well as down: in a room of 455 by 300, pictures of 1000 by 500 and 200 by
        // 100 both become 455 by 227.5, centred with the base colour above and below.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(room.size(), Qt::KeepAspectRatio);
        p.save();
        p.setClipPath(frame);
        p.drawImage(QRectF(room.center().x() - fitted.width() / 2, room.center().y() - fitted.height() / 2,
                        fitted.width(), fitted.height()),
            m_image);
        // Lifts the clip before the outline is drawn; it would otherwise cut off the stroke's
        // outer half.
        p.restore();
    }
    p.setPen(QPen(secondary(palette(), 0.25), 1));
    p.drawPath(frame);
}

} // namespace mirvo
