#pragma once

#include "core/markdown/StylerPatterns.h"
#include "core/text/TextRange.h"
#include "ui/editor/StyleEnvironment.h"
#include "ui/editor/StyledText.h"

#include <QRegularExpression>

#include <algorithm>
#include <bitset>
#include <optional>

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
void forEachMatch(const QRegularExpression &re, const QString &text, TextRange range, Fn &&fn,
    QRegularExpression::MatchOptions options = QRegularExpression::NoMatchOption)
{
    if (range.length <= 0)
        return;
    QRegularExpressionMatchIterator it = re.globalMatch(
        QStringView(text).mid(range.location, range.length), 0, QRegularExpression::NormalMatch, options);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        fn(StylerMatch(m, range.location));
    }
}

inline TextRange intersection(TextRange a, TextRange b)
{
    const qsizetype s = std::max(a.location, b.location);
    const qsizetype e = std::min(a.end(), b.end());
    return e > s ? TextRange { s, e - s } : TextRange { s, 0 };
}

// The state of one styling pass and the steps it is made of. The block constructs live in
// MarkdownStyler.cpp, the inline ones and task lines in StylerPass.cpp.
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
    {
        // One look at every character: which markers occur, and whether the range is valid
        // UTF-16. The pattern engine then need not check it again for every pattern; a lone
        // surrogate (which would make it refuse every match) is searched as U+FFFD instead.
        for (qsizetype i = range.location; i < range.end(); ++i) {
            const char16_t c = s.at(i).unicode();
            if (c < 128) {
                present.set(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < range.end()
                && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
                ++i;
            } else if (QChar::isSurrogate(c)) {
                if (m_repaired.isNull())
                    m_repaired = s;
                m_repaired[i] = QChar::ReplacementCharacter;
            }
        }
    }

    template<typename Fn> void each(const QRegularExpression &re, Fn &&fn) const
    {
        // Most patterns need a marker character; a range without it is not searched at all.
        const QString &hints = p.hints(re);
        if (!hints.isEmpty()
            && std::none_of(hints.begin(), hints.end(), [&](QChar c) { return present.test(c.unicode()); }))
            return;
        forEachMatch(re, m_repaired.isNull() ? s : m_repaired, range, std::forward<Fn>(fn),
            QRegularExpression::DontCheckSubjectStringMatchOption);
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

    // Steps of the styling phase (StylerPass.cpp).
    void styleClosedTasks();
    void styleCheckboxTokens();
    void styleInline();
    void styleDateTags();
    void stylePriorityTags();
    void styleTaskChips();
    void styleEmbeds();
    void styleAppointmentChips();
    // Steps of the hiding phase (StylerPass.cpp).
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
    std::bitset<128> present; // the ASCII characters of the styled range

private:
    QString m_repaired; // the text with lone surrogates replaced, only when it has any
};

} // namespace mirvo
