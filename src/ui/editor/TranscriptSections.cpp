// Which stretches of a note belong together: transcript sections, the range an edit restyles,
// the first-line title, and font traits over runs.
#include "ui/editor/MarkdownStyler.h"
#include "ui/editor/StylerPass.h"

#include "core/text/Text.h"

#include <QCoreApplication>
#include <QThread>

namespace mirvo {

namespace {

qsizetype lineEndAt(const QString &text, qsizetype pos)
{
    const qsizetype nl = text.indexOf(u'\n', pos);
    return nl < 0 ? text.size() : nl + 1;
}

qsizetype lineStartAt(const QString &text, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    const qsizetype nl = text.lastIndexOf(u'\n', pos - 1);
    return nl < 0 ? 0 : nl + 1;
}

// The line's end without its trailing CR and LF characters.
qsizetype contentEnd(const QString &text, qsizetype start, qsizetype end)
{
    while (end > start && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r'))
        --end;
    return end;
}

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

std::optional<TranscriptMemo> &transcriptMemo()
{
    static std::optional<TranscriptMemo> memo;
    return memo;
}

// "Transkript" or "Transcript" in any letter case, without folding the whole text first.
bool mentionsTranscript(const QString &text)
{
    static const char16_t tail[] = u"rans?ript";
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    for (qsizetype i = 0; i + 10 <= n; ++i) {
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

// The end of the fenced code block that opens on the line at lineStart: the first later line
// that holds a fence and nothing but blanks, as the block pattern finds it.
std::optional<TextRange> fenceBlockAt(const QString &text, qsizetype lineStart, qsizetype openingEnd)
{
    if (openingEnd <= 0 || text.at(openingEnd - 1) != u'\n')
        return std::nullopt;
    for (qsizetype p = openingEnd; p < text.size();) {
        const qsizetype le = lineEndAt(text, p);
        const qsizetype ce = contentEnd(text, p, le);
        QStringView line = QStringView(text).mid(p, ce - p);
        while (!line.isEmpty() && (line.front() == u' ' || line.front() == u'\t'))
            line = line.mid(1);
        while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
            line.chop(1);
        if (line == u"```")
            return TextRange { lineStart, ce - lineStart };
        p = le;
    }
    return std::nullopt;
}

// The first fenced code block that meets the probe. Only lines that open with a fence are
// looked at: running the block pattern over a whole long note costs more than an edit may.
std::optional<TextRange> fenceMeeting(const QString &text, TextRange probe)
{
    for (qsizetype pos = 0; pos < text.size();) {
        // A single-character search is much faster than a search for the three backticks.
        const qsizetype tick = text.indexOf(u'`', pos);
        if (tick < 0)
            return std::nullopt;
        if (tick + 3 > text.size() || text.at(tick + 1) != u'`' || text.at(tick + 2) != u'`') {
            pos = tick + 1;
            continue;
        }
        const qsizetype lineStart = lineStartAt(text, tick);
        const qsizetype openingEnd = lineEndAt(text, tick);
        bool opensLine = true;
        for (qsizetype i = lineStart; i < tick; ++i)
            opensLine = opensLine && (text.at(i) == u' ' || text.at(i) == u'\t');
        if (!opensLine) {
            pos = openingEnd;
            continue;
        }
        if (lineStart >= probe.end())
            return std::nullopt; // every later block starts behind the probe
        const std::optional<TextRange> block = fenceBlockAt(text, lineStart, openingEnd);
        if (!block) {
            pos = openingEnd;
            continue;
        }
        if (overlaps(*block, probe))
            return block;
        pos = block->end();
    }
    return std::nullopt;
}

} // namespace

QList<TextRange> MarkdownStyler::scanTranscriptSections(const QString &text)
{
    QList<TextRange> sections;
    const StylerPatterns &p = StylerPatterns::get();
    const qsizetype n = text.size();
    bool open = false;
    qsizetype start = 0;
    qsizetype end = 0;
    int blanks = 0;
    const auto close = [&] {
        if (open && end > start)
            sections.append({ start, end - start });
        open = false;
    };
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype lineEnd = lineEndAt(text, pos);
        const QStringView line = QStringView(text).mid(pos, lineEnd - pos);
        const QString trimmed = trimWhitespace(line);
        if (trimmed.isEmpty()) {
            if (++blanks >= 2 && open)
                close();
        } else {
            blanks = 0;
            if (trimmed.startsWith(u'#')) {
                close();
                qsizetype i = 0;
                while (i < trimmed.size() && trimmed.at(i) == u'#')
                    ++i;
                const QString title = trimBlanks(QStringView(trimmed).mid(i)).toLower();
                if (title == u"transkript" || title == u"transcript") {
                    open = true;
                    start = pos;
                    end = contentEnd(text, pos, lineEnd);
                }
            } else if (p.horizontalRule.match(trimmed).hasMatch()) {
                close();
            } else if (trimmed.contains(QStringLiteral("{{transcript"))) {
                close();
            } else if (open) {
                const QRegularExpressionMatch marker = p.transcriptEnd.match(line);
                if (marker.hasMatch()) {
                    if (!trimWhitespace(line.left(marker.capturedStart(0))).isEmpty())
                        end = pos + marker.capturedEnd(0);
                    close();
                } else {
                    end = contentEnd(text, pos, lineEnd);
                }
            }
        }
        pos = lineEnd;
    }
    close();
    return sections;
}

QList<TextRange> MarkdownStyler::cachedTranscriptSections(const QString &text)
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
        return scanTranscriptSections(text);
    QList<TextRange> sections = scanTranscriptSections(text);
    memo = TranscriptMemo { text, sections };
    return sections;
}

TextRange MarkdownStyler::multilineStyleRange(TextRange range, const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return range;
    qsizetype start = std::clamp<qsizetype>(range.location, 0, n);
    qsizetype end = std::min(n, range.end());
    end = std::max(end, start);
    const auto continuesBlock = [&](qsizetype lineStart, qsizetype lineEnd) {
        const QString trimmed = trimBlanks(QStringView(text).mid(lineStart, lineEnd - lineStart));
        return trimmed.startsWith(u'|') || trimmed.startsWith(u'>');
    };
    while (start >= 1) {
        const qsizetype at = std::min(start - 1, n - 1);
        const qsizetype ls = lineStartAt(text, at);
        if (!continuesBlock(ls, lineEndAt(text, at)))
            break;
        start = ls;
    }
    while (end < n) {
        const qsizetype at = std::min(end, n - 1);
        const qsizetype le = lineEndAt(text, at);
        if (!continuesBlock(lineStartAt(text, at), le))
            break;
        end = le;
    }
    const auto probe = [&] { return TextRange { start, std::max<qsizetype>(end - start, 1) }; };
    if (const auto block = fenceMeeting(text, probe())) {
        start = std::min(start, block->location);
        end = std::max(end, block->end());
    }
    for (const TextRange section : cachedTranscriptSections(text)) {
        if (overlaps(section, probe())) {
            start = std::min(start, section.location);
            end = std::max(end, section.end());
        }
    }
    return { start, end - start };
}

void MarkdownStyler::applyFirstLineTitle(
    StyledText &text, qsizetype from, TextRange full, const StylePalette &palette)
{
    const QString &s = text.string();
    const qsizetype n = s.size();
    for (qsizetype pos = std::max<qsizetype>(from, 0); pos < n;) {
        const qsizetype lineEnd = lineEndAt(s, pos);
        const QString trimmed = trimWhitespace(QStringView(s).mid(pos, lineEnd - pos));
        if (trimmed.isEmpty()) {
            pos = lineEnd;
            continue;
        }
        static const QStringList notTitles { QStringLiteral("#"), QStringLiteral("|"), QStringLiteral(">"),
            QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("+"), QStringLiteral("!["),
            QStringLiteral("```") };
        for (const QString &prefix : notTitles) {
            if (trimmed.startsWith(prefix))
                return;
        }
        const qsizetype titleEnd = lineEnd > pos && s.at(lineEnd - 1) == u'\n' ? lineEnd - 1 : lineEnd;
        const TextRange title = intersection({ pos, titleEnd - pos }, full);
        if (title.length <= 0)
            return;
        QFont font;
        font.setPointSizeF(26);
        font.setWeight(QFont::Bold);
        text.font.set(title, font);
        text.foreground.set(title, palette.label);
        text.paragraph.set(title, ParagraphStyle { 4, 10, 0, 0, 0 });
        return;
    }
}

void MarkdownStyler::addTrait(FontTrait trait, StyledText &text, TextRange range)
{
    const qsizetype end = std::min(range.end(), text.length());
    for (qsizetype pos = std::max<qsizetype>(range.location, 0); pos < end;) {
        TextRange run;
        QFont font = text.font.at(pos, &run, text.length()).value_or(baseFont());
        const qsizetype runEnd = std::clamp(run.end(), pos + 1, end);
        if (trait == FontTrait::bold)
            font.setBold(true);
        else
            font.setItalic(true);
        text.font.set({ pos, runEnd - pos }, font);
        pos = runEnd;
    }
}

} // namespace mirvo
