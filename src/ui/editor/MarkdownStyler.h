#pragma once

#include "core/tasks/TaskMeta.h"
#include "core/text/TextRange.h"
#include "ui/editor/ParagraphStyle.h"
#include "ui/editor/StylePalette.h"
#include "ui/editor/StyledText.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace mirvo {

// What the styling depends on besides the text: the colours of the appearance, today (for the
// date words of chips) and the locale (weekday names, the day format).
struct StyleEnvironment
{
    StylePalette palette = StylePalette::light();
    QDate today = QDate::currentDate();
    QLocale locale;
};

// The live Markdown styling engine: turns a note's text into a StyledText without changing a
// character. Markup off the caret's lines is hidden, constructs get their fonts and colours, and
// the quorvel* attributes tell the text view what to draw (see StyledText).
class MarkdownStyler
{
public:
    MarkdownStyler() = delete;

    // Fonts and paragraph values, created once.
    static const QFont &baseFont(); // the body font, 15 pt
    static const QFont &monoFont(); // 13.5 pt monospaced
    static QFont headingFont(int level);
    static const ParagraphStyle &foldedParagraph();
    // Raises a rule's characters towards the middle of its 34-point line.
    static double dividerBaselineLift();
    // The transcript end marker as transcription writes it.
    static QString transcriptEndToken();
    // "<span style="color:#RRGGBB">text</span>": 1 the colour, 2 the text; case-insensitive.
    static const QRegularExpression &colorSpan();
    // The transcript end marker with the blanks before it; case-insensitive.
    static const QRegularExpression &transcriptEnd();

    // The box-layout log: switched on by MIRVO_DEBUG_BOX or a "kasten.debug" file in the logs
    // folder, both read once per process; test debugBox() before building a message.
    static bool debugBox();
    // Sets the switch for this process whatever the environment says; no value goes back to
    // what the environment and the logs folder said. Tests use it, so that a log test runs
    // beside the others in one process.
    static void setDebugBox(std::optional<bool> on);
    static void debugLog(const QString &message);

    // What a click on a link may open: http, https and mailto addresses, or an existing,
    // non-executable file relative to the note's folder. Nothing otherwise.
    static std::optional<QUrl> linkURL(const QString &target, const QString &noteDirectory);

    // The styling pass over `in` (the whole text when absent). With a caret line (live
    // rendering) markup off those lines is hidden; without one nothing but folded transcript
    // bodies is hidden. Sections whose index is not in `expandedTranscripts` are folded; no set
    // means nothing is folded.
    static void applyStyling(StyledText &text, std::optional<TextRange> caretLine,
        std::optional<TextRange> in, const std::optional<QSet<int>> &expandedTranscripts,
        const StyleEnvironment &env = {});

    // Transcript sections: from a "Transkript"/"Transcript" heading to the end of the transcript.
    static QList<TextRange> scanTranscriptSections(const QString &text);
    // The lookup every reader uses: skips texts without the words and remembers the last text
    // scanned on the main thread.
    static QList<TextRange> cachedTranscriptSections(const QString &text);
    // The edited paragraph grown to the table, quote, callout, code block or transcript around it.
    static TextRange multilineStyleRange(TextRange range, const QString &text);
    // The note's first plain paragraph as a large title, within `full` only.
    static void applyFirstLineTitle(
        StyledText &text, qsizetype from, TextRange full, const StylePalette &palette);

    enum class FontTrait { italic = 1, bold = 2 };
    // Every font run of the range keeps family and size and gains the trait.
    static void addTrait(FontTrait trait, StyledText &text, TextRange range);

    // Putting an inline marker around the selection or taking it off: replace `range` with
    // `replacement`, then select `selection`.
    struct MarkerEdit
    {
        TextRange range;
        QString replacement;
        TextRange selection;
        bool operator==(const MarkerEdit &) const = default;
    };
    static MarkerEdit markerToggle(
        const QString &text, TextRange selection, const QString &marker, const QString &placeholder);

    static std::optional<QString> linkTarget(const QString &text);
    static QString wikilinkTarget(const QString &text);

    // A day relative to today: "Today", "Tomorrow", "Yesterday", a weekday name within a week,
    // else the date.
    static QString dateWord(QDate date, const StyleEnvironment &env);
    static QString shortDateWord(QDate date, const StyleEnvironment &env);

    struct ChipText
    {
        QString text;
        int symbolLength = 0; // UTF-16 units of the leading priority symbol
        bool operator==(const ChipText &) const = default;
    };
    // Six variants of a chip's label, the fullest first.
    static QList<ChipText> chipVariants(const TaskMeta &meta, const StyleEnvironment &env);
    // The first non-empty variant of at most `fitting` UTF-16 units.
    static std::optional<ChipText> taskChipText(
        const TaskMeta &meta, int fitting, const StyleEnvironment &env);
};

} // namespace mirvo
