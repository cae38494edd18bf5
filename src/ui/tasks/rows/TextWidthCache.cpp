/*
 * Looks a text up in a hash and measures it with the font only on a miss, emptying a full hash
 * before inserting.
 */
#include "ui/tasks/rows/TextWidthCache.h"

#include <QFontMetrics>

namespace mirvo {

int TextWidthCache::width(const QString &text)
{
    const auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd())
        return *it;
    if (m_widths.size() >= kMaxEntries)
        m_widths.clear();
    const int w = QFontMetrics(m_font).horizontalAdvance(text);
    m_widths.insert(text, w);
    return w;
}

} // namespace mirvo
