/*
 * Shows a path in a limited number of lines by cutting out its middle, while the tooltip keeps the
 * whole of it. The full path stays in m_path, and the label's own text is only the version fitted
 * to the current width. Setting a path or resizing goes through refit, which asks fittedText for
 * that version; heightForWidth measures the same result for widths the label does not have yet.
 */
#include "ui/settings/PathLabel.h"

#include "ui/style/FixedFont.h"
#include "ui/style/PlainText.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace mirvo {

PathLabel::PathLabel(const QString &path, int maxLines, QWidget *parent)
    : QLabel(parent)
    , m_maxLines(maxLines)
{
    setFont(FixedFont::pixels(11));
    setTextFormat(Qt::PlainText);
    QPalette faint = palette();
    QColor ink = faint.color(QPalette::WindowText);
    ink.setAlphaF(0.45f);
    faint.setColor(QPalette::WindowText, ink);
    setPalette(faint);
    setWordWrap(true);
    // Any width will do (the text is fitted to it); the height follows the width.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Comes last because fitting measures with the font set above.
    setPath(path);
}

void PathLabel::setPath(const QString &path)
{
    m_path = path;
    setToolTip(PlainText::tip(path));
    refit();
}

// The width is checked too: a stretch without a break opportunity is not wrapped and can stick out
// sideways while the height is still fine.
bool PathLabel::fits(const QString &text, int width) const
{
    const QFontMetrics metrics(font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
    return needed.height() <= metrics.lineSpacing() * m_maxLines && needed.width() <= width;
}

QString PathLabel::fittedText(int width) const
{
    if (width <= 0 || fits(m_path, width))
        return m_path;
    // The most characters kept, half from each end, that still fit.
    qsizetype low = 0;
    // At least one character is dropped, as the whole path was just found not to fit.
    qsizetype high = m_path.size() - 1;
    const auto shortened = [this](qsizetype kept) {
        // An odd count gives the extra character to the front: 5 kept means 3 from the start and 2
        // from the end.
        const qsizetype head = (kept + 1) / 2;
        return m_path.left(head) + QChar(0x2026) + m_path.right(kept - head);
    };
    while (low < high) {
        // Rounding up keeps the search moving: with low 4 and high 5, rounding down would try 4
        // again and again. If nothing fits, low stays 0 and the ellipsis alone is left.
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(shortened(mid), width))
            low = mid;
        else
            high = mid - 1;
    }
    return shortened(low);
}

int PathLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const QFontMetrics metrics(font());
    const QRect needed
        = metrics.boundingRect(QRect(0, 0, inner, 1 << 20), Qt::TextWordWrap, fittedText(inner));
    return needed.height() + margins.top() + margins.bottom();
}

// Not every layout asks for the height at a width; the hints give the height at the present one.
QSize PathLabel::sizeHint() const
{
    return { QLabel::sizeHint().width(), heightForWidth(width()) };
}

QSize PathLabel::minimumSizeHint() const
{
    return { 0, heightForWidth(width()) };
}

void PathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
    // Only a new width can change the needed height. Reacting to height changes as well would ask
    // for a new layout in answer to the layout's own adjustment.
    if (event->oldSize().width() != width())
        updateGeometry();
}

void PathLabel::refit()
{
    const QString text = fittedText(contentsRect().width());
    // Setting a label's text can trigger another layout pass, so an unchanged text is not set
    // again.
    if (text != this->text())
        setText(text);
}

} // namespace mirvo
