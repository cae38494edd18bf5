/*
 * Paints a checkable button as a single line of check symbol, coloured dot and title, and works
 * out its size from the same constants. The constructor copies the calendar and settles the dot's
 * colour once; painting then depends only on the checked state, focus, font and palette. The row
 * changes no settings itself: its owner listens for clicks.
 */
#include "ui/settings/CalendarRow.h"

#include "core/text/HexRgb.h"
#include "ui/icons/SymbolIcons.h"
#include "ui/settings/SettingsForm.h"
#include "ui/style/Brand.h"

#include <QPainter>

namespace mirvo {

namespace {
constexpr int kSymbol = 15;
constexpr int kDot = 9;
constexpr int kGap = 7;
constexpr int kHeight = 22;
const QColor kNoColour(0x8E, 0x8E, 0x93);

// Used for both measuring and painting, so the width asked for in sizeHint fits the text drawn.
QFont titleFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(13);
    return f;
}
} // namespace

CalendarRow::CalendarRow(const platform::CalendarInfo &calendar, QWidget *parent)
    : QAbstractButton(parent)
    , m_calendar(calendar)
{
    setObjectName(calendar.identifier);
    setCheckable(true);
    setText(calendar.title);
    setCursor(Qt::PointingHandCursor);
    // A colour that does not parse gives the grey fallback. The parsed value comes without the
    // leading # that QColor needs.
    const std::optional<QString> hex = HexRgb::parse(calendar.color);
    m_dot = hex ? QColor(u'#' + *hex) : kNoColour;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize CalendarRow::sizeHint() const
{
    // The part before the title takes 15 + 7 + 9 + 7 = 38 pixels, which is also where paintEvent
    // starts the text.
    const QFontMetrics metrics(titleFont(font()));
    return { kSymbol + kGap + kDot + kGap + metrics.horizontalAdvance(text()), kHeight };
}

QSize CalendarRow::minimumSizeHint() const
{
    // Leaves out the title, so a narrow list may shrink the row and paintEvent shortens the text.
    return { kSymbol + kGap + kDot + kGap, kHeight };
}

void CalendarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int middle = height() / 2;
    const QString symbol = isChecked() ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    const QColor symbolColour = isChecked() ? Brand::blue() : SettingsForm::secondary(this);
    p.drawPixmap(
        0, middle - kSymbol / 2, SymbolIcons::pixmap(symbol, kSymbol, symbolColour, devicePixelRatioF()));

    int x = kSymbol + kGap;
    p.setPen(Qt::NoPen);
    p.setBrush(m_dot);
    p.drawEllipse(QRectF(x, middle - kDot / 2.0, kDot, kDot));

    x += kDot + kGap;
    p.setFont(titleFont(font()));
    p.setPen(palette().color(QPalette::WindowText));
    const QRect textRect(x, 0, width() - x, height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
        p.fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
    if (hasFocus()) {
        p.setPen(QPen(Brand::blue(), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel line on whole pixels and keeps it inside the
        // widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

} // namespace mirvo
