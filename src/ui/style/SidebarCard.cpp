/*
 * Supplies the parts of a sidebar card: its layout, its two kinds of label and its painted ground.
 * The card is a plain widget that covers the outer gap as well as the visible rectangle, so the
 * margins in layout() and the insets in paint() depend on each other and have to change together.
 */
#include "ui/style/SidebarCard.h"

#include "ui/style/Brand.h"
#include "ui/style/PlainText.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mirvo {

QVBoxLayout *SidebarCard::layout(QWidget *card)
{
    auto *outer = new QVBoxLayout(card);
    // The gap outside the rectangle plus the padding inside it: 12 + 12 at the sides, 10 + 12
    // above and below.
    outer->setContentsMargins(24, 22, 24, 22);
    outer->setSpacing(8);
    return outer;
}

QLabel *SidebarCard::title(QWidget *card, const char *objectName)
{
    QLabel *label = PlainText::label(card);
    label->setObjectName(QString::fromLatin1(objectName));
    QFont font = label->font();
    font.setPointSizeF(13);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel *SidebarCard::detail(QWidget *card, const char *objectName, int maxLines)
{
    QLabel *label = PlainText::label(card);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(12);
    label->setFont(font);
    QPalette palette = label->palette();
    // Set on this label's palette alone, so the colour is fixed when the label is made.
    palette.setColor(QPalette::WindowText, Brand::slate());
    label->setPalette(palette);
    // Longer text is cut after the last line.
    label->setMaximumHeight(QFontMetrics(font).lineSpacing() * maxLines);
    return label;
}

void SidebarCard::paint(QWidget *card, const QColor &border)
{
    QPainter painter(card);
    painter.setRenderHint(QPainter::Antialiasing);
    // The extra half unit centres the one-unit border within a pixel row at ratio 1: a line at
    // 12.5 covers 12 to 13 and is not smeared over two.
    const QRectF ground = QRectF(card->rect()).adjusted(12.5, 10.5, -12.5, -10.5);
    QPainterPath path;
    path.addRoundedRect(ground, 10, 10);
    // Filled before the border is drawn, or the fill would cover the inner half of the line.
    painter.fillPath(path, card->palette().color(QPalette::Base));
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
}

} // namespace mirvo
