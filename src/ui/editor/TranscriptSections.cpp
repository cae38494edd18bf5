/*
 * Finds the transcript sections of a note by walking its lines once and keeping at most one
 * section open at a time. cached is the cheap way in: it answers from a one-entry memo or from a
 * quick search for the word, and runs scan only when both leave the question open. The memo
 * belongs to the main thread; calls from other threads scan afresh and store nothing.
 */
#include "ui/editor/TranscriptSections.h"

#include "ui/editor/StylerPatterns.h"
#include "ui/editor/TextLines.h"

#include "core/text/Text.h"

#include <QCoreApplication>
#include <QThread>

#include <optional>

namespace mirvo {

namespace {

// False as well while no application object exists, which simply turns the memo off.
bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

struct TranscriptMemo
{
    QString text;
    QList<TextRange> sections;
};

// There is no lock: cached looks into the memo and writes it only after isMainThread said yes. A
// new user of this function has to keep to that.
std::optional<TranscriptMemo> &transcriptMemo()
{
    static std::optional<TranscriptMemo> memo;
    return memo;
}

// "Transkript" or "Transcript" in any letter case, without folding the whole text first.
bool mentionsTranscript(const QString &text)
{
    // The nine letters after the "t"; "?" stands for "k" or "c". Together with the "t" that makes
    // the 10 units the loop bound asks for.
    static const char16_t tail[] = u"rans?ript";
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    for (qsizetype i = 0; i + 10 <= n; ++i) {
        // Setting bit 0x20 turns an ASCII capital into its small letter: "T" is 0x54 and becomes
        // 0x74, "t".
        if ((d[i].unicode() | 0x20) != u't')
            continue;
        qsizetype k = 0;
        for (; k < 9; ++k) {
            const char16_t c = d[i + 1 + k].unicode() | 0x20;
            if (tail[k] == u'?' ? (c != u'k' && c != u'c') : c != tail[k])
                break;
        }
        if (k == 9)
            return true;
    }
    return false;
}

} // namespace

QList<TextRange> TranscriptSections::scan(const QString &text)
{
    QList<TextRange> sections;
    const StylerPatterns &p = StylerPatterns::get();
    const qsizetype n = text.size();
    bool open = false;
    qsizetype start = 0;
    qsizetype end = 0;
    int blanks = 0;
    // Harmless when no section is open, so the branches below call it without asking first.
    const auto close = [&] {
        if (open && end > start)
            sections.append({ start, end - start });
        open = false;
    };
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype lineEnd = TextLines::endAt(text, pos);
        const QStringView line = QStringView(text).mid(pos, lineEnd - pos);
        const QString trimmed = trimWhitespace(line);
        if (trimmed.isEmpty()) {
            // One blank line is allowed inside a section. Blank lines do not move the end, so
            // those after the last line of text stay outside the section.
            if (++blanks >= 2 && open)
                close();
        } else {
            blanks = 0;
            if (trimmed.startsWith(u'#')) {
                // Closing comes before the title is looked at: any heading ends the running
                // section, and a second transcript heading starts a new one.
                close();
                qsizetype i = 0;
                while (i < trimmed.size() && trimmed.at(i) == u'#')
                    ++i;
                const QString title = trimBlanks(QStringView(trimmed).mid(i)).toLower();
                if (title == u"transkript" || title == u"transcript") {
                    open = true;
                    start = pos;
                    // The heading's own line is already a section, so a transcript without any
                    // text below it is still reported.
                    end = TextLines::contentEnd(text, pos, lineEnd);
                }
            } else if (p.horizontalRule.match(trimmed).hasMatch()) {
                close();
            } else if (trimmed.contains(QStringLiteral("{{transcript"))) {
                close();
            } else if (open) {
                const QRegularExpressionMatch marker = p.transcriptEnd.match(line);
                if (marker.hasMatch()) {
                    // With text before the marker on its line, the section runs to the marker's
                    // end. A marker standing alone is left out, and the section ends with the last
                    // line that had text. Captured positions count from the line's start, hence
                    // the added pos.
                    if (!trimWhitespace(line.left(marker.capturedStart(0))).isEmpty())
                        end = pos + marker.capturedEnd(0);
                    close();
                } else {
                    end = TextLines::contentEnd(text, pos, lineEnd);
                }
            }
        }
        pos = lineEnd;
    }
    // A section that nothing has ended runs to the last line with text.
    close();
    return sections;
}

QList<TextRange> TranscriptSections::cached(const QString &text)
{
    const bool main = isMainThread();
    std::optional<TranscriptMemo> &memo = transcriptMemo();
    // Only texts holding the word are ever remembered, so a remembered text answers first; an
    // unchanged, shared buffer needs no comparison at all.
    if (main && memo
        && (memo->text.constData() == text.constData() ? memo->text.size() == text.size()
                                                       : memo->text == text))
        return memo->sections;
    if (!mentionsTranscript(text))
        return {};
    if (!main)
        return scan(text);
    QList<TextRange> sections = scan(text);
    // The memo holds its own QString on the same shared buffer. That keeps the buffer alive and
    // unchanged, so an equal address in a later call does mean equal text.
    memo = TranscriptMemo { text, sections };
    return sections;
}

} // namespace mirvo
