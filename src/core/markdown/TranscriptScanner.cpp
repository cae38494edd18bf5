/*
 * Collects transcript sections while walking the text a line at a time. The caller feeds each
 * position readLine returns back into it, then calls finish, so that a section still open at the
 * text's end is recorded too. The state carried between lines is whether a section is open, where
 * it began, where its content last ended and how many blank lines have just gone by.
 */
#include "core/markdown/TranscriptScanner.h"

#include "core/markdown/StylerPatterns.h"
#include "core/markdown/TextLines.h"

#include "core/text/Text.h"

namespace mirvo {

TranscriptScanner::TranscriptScanner(const QString &text)
    : m_text(text)
{ }

void TranscriptScanner::resumeOpen(qsizetype start, qsizetype contentEnd)
{
    m_open = true;
    m_start = start;
    m_end = contentEnd;
    m_blanks = 0;
}

void TranscriptScanner::close(qsizetype at)
{
    if (m_open && m_end > m_start)
        m_sections.append({ { m_start, m_end - m_start }, at });
    m_open = false;
}

void TranscriptScanner::finish()
{
    close(m_text.size());
}

qsizetype TranscriptScanner::readLine(qsizetype pos)
{
    const StylerPatterns &p = StylerPatterns::get();
    const qsizetype lineEnd = TextLines::endAt(m_text, pos);
    const QStringView line = QStringView(m_text).mid(pos, lineEnd - pos);
    const QString trimmed = trimWhitespace(line);
    if (trimmed.isEmpty()) {
        // Blank lines never move m_end, so the recorded range stops at the last content while
        // closedAt is the start of the second blank line.
        if (++m_blanks >= 2 && m_open)
            close(pos);
        return lineEnd;
    }
    m_blanks = 0;
    if (trimmed.startsWith(u'#')) {
        close(pos);
        qsizetype i = 0;
        while (i < trimmed.size() && trimmed.at(i) == u'#')
            ++i;
        const QString title = trimBlanks(QStringView(trimmed).mid(i)).toLower();
        if (title == u"transkript" || title == u"transcript") {
            m_open = true;
            m_start = pos;
            m_end = TextLines::contentEnd(m_text, pos, lineEnd);
        }
    } else if (p.horizontalRule.match(trimmed).hasMatch()) {
        close(pos);
    } else if (trimmed.contains(QStringLiteral("{{transcript"))) {
        close(pos);
    } else if (m_open) {
        const QRegularExpressionMatch marker = p.transcriptEnd.match(line);
        if (marker.hasMatch()) {
            // Text ahead of the marker keeps the section running through the marker; a marker with
            // only blanks before it leaves the end where the previous content put it.
            if (!trimWhitespace(line.left(marker.capturedStart(0))).isEmpty())
                m_end = pos + marker.capturedEnd(0);
            close(pos);
        } else {
            m_end = TextLines::contentEnd(m_text, pos, lineEnd);
        }
    }
    return lineEnd;
}

} // namespace mirvo
