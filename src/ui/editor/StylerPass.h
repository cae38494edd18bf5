#pragma once

#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/StylerPatterns.h"

#include <QRegularExpression>

#include <algorithm>

namespace mirvo {

// One match of a styler pattern, with its groups as ranges of the whole text.
class StylerMatch
{
public:
    StylerMatch(const QRegularExpressionMatch &m, qsizetype offset)
        : m_match(m)
        , m_offset(offset)
    { }
    bool has(int group) const { return m_match.capturedStart(group) >= 0; }
    TextRange range(int group = 0) const
    {
        const qsizetype start = m_match.capturedStart(group);
        return start < 0 ? TextRange { -1, 0 }
                         : TextRange { start + m_offset, m_match.capturedLength(group) };
    }
    QStringView view(int group = 0) const { return m_match.capturedView(group); }

private:
    const QRegularExpressionMatch &m_match;
    qsizetype m_offset;
};

// Every match of a pattern inside a range, searched as if the range were the whole text: `^`,
// `$` and look-behind stop at the range's ends.
template<typename Fn>
void forEachMatch(const QRegularExpression &re, const QString &text, TextRange range, Fn &&fn)
{
    if (range.length <= 0)
        return;
    QRegularExpressionMatchIterator it = re.globalMatch(QStringView(text).mid(range.location, range.length));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        fn(StylerMatch(m, range.location));
    }
}

inline bool overlaps(TextRange a, TextRange b)
{
    return std::max(a.location, b.location) < std::min(a.end(), b.end());
}

inline TextRange intersection(TextRange a, TextRange b)
{
    const qsizetype s = std::max(a.location, b.location);
    const qsizetype e = std::min(a.end(), b.end());
    return e > s ? TextRange { s, e - s } : TextRange { s, 0 };
}

// The state of one styling pass and the steps it is made of. The block constructs live in
// MarkdownStyler.cpp, the inline ones and task lines in InlineStyling.cpp.
class StylerPass
{
public:
    StylerPass(StyledText &text, std::optional<TextRange> caretLine, TextRange styled,
        const StyleEnvironment &environment)
        : t(text)
        , s(text.string())
        , n(text.length())
        , caret(caretLine)
        , range(styled)
        , env(environment)
        , pal(environment.palette)
        , p(StylerPatterns::get())
    { }

    template<typename Fn> void each(const QRegularExpression &re, Fn &&fn) const
    {
        forEachMatch(re, s, range, std::forward<Fn>(fn));
    }
    bool inText(TextRange r) const { return r.location >= 0 && r.end() <= n; }
    // Hidden whatever the caret: task prefixes, markers, the frontmatter.
    void hideAlways(TextRange r)
    {
        if (r.length > 0 && inText(r))
            t.hidden.set(r, true);
    }
    // The caret-line rule: markup is hidden only off the caret's lines.
    bool mayHide(TextRange r) const { return caret && r.length > 0 && inText(r) && !overlaps(r, *caret); }
    void hide(TextRange r)
    {
        if (mayHide(r))
            t.hidden.set(r, true);
    }
    void hideLineContent(TextRange line)
    {
        if (line.length > 0 && line.end() <= n && s.at(line.end() - 1) == u'\n')
            --line.length;
        hide(line);
    }
    void setForeground(TextRange r, const QColor &c)
    {
        if (r.length > 0 && inText(r))
            t.foreground.set(r, c);
    }

    // Steps of the styling phase (InlineStyling.cpp).
    void styleClosedTasks();
    void styleCheckboxTokens();
    void styleInline();
    void styleDateTags();
    void stylePriorityTags();
    void styleTaskChips();
    void styleEmbeds();
    void styleAppointmentChips();
    // Steps of the hiding phase (InlineStyling.cpp).
    void hideTaskPrefixes();
    void hideInlineMarkup();

    StyledText &t;
    const QString &s;
    const qsizetype n;
    const std::optional<TextRange> caret;
    const TextRange range;
    const StyleEnvironment &env;
    const StylePalette &pal;
    const StylerPatterns &p;
};

} // namespace mirvo
