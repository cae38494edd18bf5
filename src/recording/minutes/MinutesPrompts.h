#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace mirvo {

// What the language model is asked for the minutes of a transcript: the transcript's own text
// without heading, origin line and end marker, cut at blank lines into pieces the model can take,
// and the request texts. Pure text functions; lengths are user-perceived characters.
class MinutesPrompts
{
public:
    MinutesPrompts() = delete;

    static constexpr qsizetype kChunkLimit = 6000;
    // Shorter sources carry too little to summarise.
    static constexpr qsizetype kShortestSource = 40;
    static constexpr int kMaxTokens = 700;

    static QString systemText();
    // Between the partial minutes of a long transcript in the condensing request.
    static QString separator() { return QStringLiteral("\n\n---\n\n"); }

    // The number of grapheme clusters: an emoji with its modifiers or a letter with its accents is
    // one character, as the user sees it.
    static qsizetype characterCount(QStringView text);

    // The section's text without its heading line, the italic origin line and the end marker,
    // trimmed at both ends.
    static QString sourceText(const QString &section);
    // The text as one piece when it fits the limit, else its paragraphs gathered into pieces of at
    // most `limit` characters; a paragraph longer than the limit is a piece of its own.
    static QStringList chunks(const QString &text, qsizetype limit = kChunkLimit);

    // Which language the minutes are written in: the one of `locale`.
    static QString languageRule(const QLocale &locale = QLocale());
    // The request for one piece; with a part and a total the model is told it sees a part.
    static QString userPrompt(const QString &chunk, std::optional<int> part = std::nullopt,
        std::optional<int> total = std::nullopt, const QLocale &locale = QLocale());
    // The request that merges the partial minutes (joined by the separator) into one set.
    static QString condensePrompt(const QString &partials, const QLocale &locale = QLocale());
};

} // namespace mirvo
