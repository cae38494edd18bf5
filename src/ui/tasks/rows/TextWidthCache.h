#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace mirvo {

// Widths of the few short texts that thousands of rows repeat (lane titles, day labels, times) in
// one font: each is shaped once and then looked up. Kept small: past kMaxEntries it starts afresh.
class TextWidthCache
{
public:
    static constexpr int kMaxEntries = 4096;

    explicit TextWidthCache(const QFont &font)
        : m_font(font)
    { }

    int width(const QString &text);
    const QFont &font() const { return m_font; }

private:
    QFont m_font;
    QHash<QString, int> m_widths;
};

} // namespace mirvo
