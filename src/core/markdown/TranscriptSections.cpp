#include "core/markdown/TranscriptSections.h"

#include "core/markdown/TranscriptMemo.h"
#include "core/markdown/TranscriptScanner.h"

#include <QCoreApplication>
#include <QThread>

namespace mirvo {

namespace {

bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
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

// The memo reads no more than the last edit can have changed: a keystroke in a long note costs a
// line or two, not the whole text.
TranscriptMemo &mainThreadMemo()
{
    static TranscriptMemo memo;
    return memo;
}

} // namespace

QList<TextRange> TranscriptSections::scan(const QString &text)
{
    TranscriptScanner scanner(text);
    for (qsizetype pos = 0; pos < text.size();)
        pos = scanner.readLine(pos);
    scanner.finish();
    QList<TextRange> sections;
    sections.reserve(scanner.sections().size());
    for (const TranscriptScanner::Section &s : std::as_const(scanner.sections()))
        sections.append(s.range);
    return sections;
}

QList<TextRange> TranscriptSections::cached(const QString &text)
{
    if (!isMainThread())
        return mentionsTranscript(text) ? scan(text) : QList<TextRange> {};
    return mainThreadMemo().update(text);
}

std::optional<TextRange> TranscriptSections::changedByLastEdit(const QString &text)
{
    if (!isMainThread())
        return std::nullopt;
    TranscriptMemo &memo = mainThreadMemo();
    memo.update(text);
    return memo.changedByLastEdit();
}

} // namespace mirvo
