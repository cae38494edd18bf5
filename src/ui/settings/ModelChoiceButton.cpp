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
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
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

QSize ModelChoiceButton::sizeHint() const
{
    const QFontMetrics title(font());
    const QFontMetrics sub(subtitleFont());
    const int width
        = kRing + kGap + std::max(title.horizontalAdvance(m_title), sub.horizontalAdvance(m_subtitle));
    const int height = title.height() + kLineGap + (m_subtitle.isEmpty() ? 0 : sub.height());
    return { width, std::max(height, kRing) + 4 };
}

QSize ModelChoiceButton::minimumSizeHint() const
{
    return { kRing + kGap + 40, sizeHint().height() };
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
    const QFontMetrics sub(subFont);
    const int textHeight = title.height() + (m_subtitle.isEmpty() ? 0 : kLineGap + sub.height());
    int y = (height() - textHeight) / 2;
    const int width = this->width() - left;
    // The half opacity alone says "not yet": the disabled palette's grey would fade it twice.
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    p.drawText(QRect(left, y, width, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
        title.elidedText(m_title, Qt::ElideRight, width));
    if (m_subtitle.isEmpty())
        return;
    y += title.height() + kLineGap;
    p.setFont(subFont);
    p.setPen(secondary);
    p.drawText(QRect(left, y, width, sub.height()), Qt::AlignLeft | Qt::AlignVCenter,
        sub.elidedText(m_subtitle, Qt::ElideRight, width));
}

} // namespace mirvo
