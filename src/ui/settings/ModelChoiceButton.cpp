/*
 * Draws and measures one selectable model row without child widgets: a ring at the left edge, the
 * title beside it and an optional subtitle wrapped below. Layouts ask heightForWidth, which uses
 * the same constants and the same subtitleHeight as paintEvent; a spacing changed in only one of
 * the two would clip the text or leave a gap. A click does not change the ring here: the owner
 * reacts to the button's signal and calls setChosen.
 */
#include "ui/settings/ModelChoiceButton.h"

#include "ui/icons/SymbolIcons.h"
#include "ui/settings/SettingsForm.h"
#include "ui/style/Brand.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace mirvo {

namespace {

constexpr int kRing = 16;
constexpr int kGap = 8;
constexpr int kLineGap = 1;

} // namespace

ModelChoiceButton::ModelChoiceButton(
    const QString &tag, const QString &title, const QString &subtitle, QWidget *parent)
    : QAbstractButton(parent)
    , m_tag(tag)
    , m_title(title)
    , m_subtitle(subtitle)
{
    // Painting uses m_title; the base class's text gives the button its name for accessibility
    // tools.
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Focus comes by Tab only, so a click does not move the keyboard focus here.
    setFocusPolicy(Qt::TabFocus);
}

void ModelChoiceButton::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

QFont ModelChoiceButton::subtitleFont() const
{
    QFont f = font();
    f.setPixelSize(11);
    return f;
}

// The rectangle is 100000 high so that only the width limits the wrapping. The width is kept at 1
// or more, since a row narrower than ring and gap would give a negative one.
int ModelChoiceButton::subtitleHeight(int textWidth) const
{
    if (m_subtitle.isEmpty())
        return 0;
    return QFontMetrics(subtitleFont())
        .boundingRect(QRect(0, 0, std::max(textWidth, 1), 100000), Qt::TextWordWrap, m_subtitle)
        .height();
}

// Ring and gap come off the width first: a row 224 wide wraps its subtitle at 224 - 16 - 8 = 200.
// The content is at least as high as the ring, and the 4 extra pixels leave 2 above and 2 below.
int ModelChoiceButton::heightForWidth(int width) const
{
    const int textHeight = QFontMetrics(font()).height()
        + (m_subtitle.isEmpty() ? 0 : kLineGap + subtitleHeight(width - kRing - kGap));
    return std::max(textHeight, kRing) + 4;
}

QSize ModelChoiceButton::sizeHint() const
{
    const QFontMetrics title(font());
    const QFontMetrics sub(subtitleFont());
    const int width
        = kRing + kGap + std::max(title.horizontalAdvance(m_title), sub.horizontalAdvance(m_subtitle));
    return { width, heightForWidth(width) };
}

// The row may shrink to 16 + 8 + 40 = 64 pixels, where a longer title is elided. Only the title's
// line counts here; the subtitle's height depends on the width and comes from heightForWidth.
QSize ModelChoiceButton::minimumSizeHint() const
{
    const int width = kRing + kGap + 40;
    return { width, QFontMetrics(font()).height() + 4 };
}

void ModelChoiceButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(drawnOpacity());
    const QColor accent = Brand::blue();
    const QColor secondary = SettingsForm::secondary(this);
    const QPixmap ring
        = SymbolIcons::pixmap(m_chosen ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
            kRing, m_chosen ? accent : secondary, devicePixelRatioF());
    p.drawPixmap(QPoint(0, (height() - kRing) / 2), ring);

    const int left = kRing + kGap;
    const QFontMetrics title(font());
    const QFont subFont = subtitleFont();
    const int width = this->width() - left;
    const int subHeight = subtitleHeight(width);
    const int textHeight = title.height() + (m_subtitle.isEmpty() ? 0 : kLineGap + subHeight);
    int y = (height() - textHeight) / 2;
    // The half opacity alone says "not yet": the disabled palette's grey would fade it twice.
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    p.drawText(QRect(left, y, width, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
        title.elidedText(m_title, Qt::ElideRight, width));
    if (m_subtitle.isEmpty())
        return;
    y += title.height() + kLineGap;
    p.setFont(subFont);
    p.setPen(secondary);
    // The description wraps onto as many lines as the row's width needs; the row grows for them.
    p.drawText(QRect(left, y, width, subHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_subtitle);
}

} // namespace mirvo
