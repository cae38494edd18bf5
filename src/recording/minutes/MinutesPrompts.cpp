/*
 * Turns a note's transcript section into the requests for its minutes. The section passes through
 * sourceText, then chunks; each piece goes into userPrompt, and for several pieces condensePrompt
 * asks for one merged answer. Both requests share instructionText, so either answer can be read by
 * MinutesBlock::sections. Nothing is kept between calls.
 */
#include "recording/minutes/MinutesPrompts.h"

#include "recording/transcripts/TranscriptText.h"

#include <QTextBoundaryFinder>

namespace mirvo {

namespace {

// The three marks and the word NONE are a contract with MinutesBlock.cpp: markOf looks for exactly
// these words and sections drops an item that is only NONE. Reword them in both places together.
QString instructionText()
{
    return QStringLiteral(
        "The source is an automatically generated, imperfect transcript. Don't rely on every wording; "
        "anything uncertain belongs under OPEN ITEMS, not as an invented decision.\n\n"
        "Reply in exactly this format, each mark on its own line:\n\n"
        "TOPICS:\n- <what it was about>\nDECISIONS:\n- <what was decided>\n"
        "OPEN ITEMS:\n- <what stayed unresolved, who does what>\n\n"
        "If a section has nothing, write only the word NONE on its line. No introduction, no "
        "explanations, nothing outside these three marks.\n\n");
}

} // namespace

QString MinutesPrompts::systemText()
{
    return QStringLiteral(
        "You are a minute-taker. You invent nothing: if something is not in the source, you leave it out.");
}

qsizetype MinutesPrompts::characterCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    // The finder starts at position 0, so each successful step closes one cluster: an "e" followed
    // by a combining accent is two QChars but counts once.
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

QString MinutesPrompts::sourceText(const QString &section)
{
    QStringList lines = section.split(u'\n');
    // Only the first line is tested, so a later line starting with # stays in the source.
    if (!lines.isEmpty() && lines.first().trimmed().startsWith(u'#'))
        lines.removeFirst();
    QStringList kept;
    kept.reserve(lines.size());
    for (QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            // A line of mere spaces becomes truly empty, because chunks finds paragraphs by two
            // adjacent line feeds.
            kept.append(QString());
            continue;
        }
        // The transcript's origin line, written in either language.
        const bool italic = trimmed.startsWith(u'_') || trimmed.startsWith(u'*');
        if (italic
            && (trimmed.contains(QLatin1String("Recording from"))
                || trimmed.contains(QLatin1String("Aufnahme vom"))))
            continue;
        const qsizetype marker = line.indexOf(TranscriptText::endMarker());
        if (marker >= 0)
            line.remove(marker, TranscriptText::endMarker().size());
        kept.append(line);
    }
    return kept.join(u'\n').trimmed();
}

QStringList MinutesPrompts::chunks(const QString &text, qsizetype limit)
{
    // Empty text also ends here and gives one empty piece, not an empty list.
    if (characterCount(text) <= limit)
        return { text };
    QStringList result;
    QString built;
    qsizetype builtLength = 0;
    for (const QString &paragraph : text.split(QStringLiteral("\n\n"))) {
        // The 2 below is the blank-line separator. With a limit of 6000 and 3500 characters
        // gathered, a paragraph of 2400 joins (5902), while one of 2600 would make 6102 and starts
        // the next piece.
        const qsizetype length = characterCount(paragraph);
        if (built.isEmpty()) {
            built = paragraph;
            builtLength = length;
        } else if (builtLength + length + 2 > limit) {
            result.append(built);
            built = paragraph;
            builtLength = length;
        } else {
            built += QStringLiteral("\n\n") + paragraph;
            builtLength += 2 + length;
        }
    }
    if (!built.isEmpty())
        result.append(built);
    return result;
}

QString MinutesPrompts::languageRule(const QLocale &locale)
{
    // The C locale names no language: the minutes are then in English.
    const bool named = locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
    // languageToString gives the English name, such as "German", which suits the English request
    // around it.
    const QString name = named ? QLocale::languageToString(locale.language()) : QStringLiteral("English");
    return QStringLiteral("Write all content in ") + name
        + QStringLiteral(". Keep the marks TOPICS, DECISIONS and OPEN ITEMS exactly as given, in English.");
}

QString MinutesPrompts::userPrompt(
    const QString &chunk, std::optional<int> part, std::optional<int> total, const QLocale &locale)
{
    const QString opening = part && total
        ? QStringLiteral("Here is part %1 of %2 of a meeting transcript.\n\n").arg(*part).arg(*total)
        : QStringLiteral("Here is the transcript of a meeting.\n\n");
    // The transcript is appended rather than filled in with arg(), so a "%1" spoken or typed in it
    // stays as it is.
    return opening + instructionText() + languageRule(locale) + QStringLiteral("\n\nTranscript:\n") + chunk;
}

// Repeats the full format, since this answer replaces the partial ones and is parsed the same way.
QString MinutesPrompts::condensePrompt(const QString &partials, const QLocale &locale)
{
    return QStringLiteral("Below are several partial minutes of the same meeting. Combine them into ONE "
                          "set of minutes, without repetition.\n\n")
        + instructionText() + languageRule(locale) + QStringLiteral("\n\nPartial minutes:\n") + partials;
}

} // namespace mirvo
