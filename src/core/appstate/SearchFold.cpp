#include "core/appstate/SearchFold.h"

namespace mirvo {

namespace {

// Writes into a string sized ahead of time; folding seldom makes a text longer (a Hangul
// syllable does), so the room is checked per character and grown only then.
class Out
{
public:
    explicit Out(qsizetype size)
        : m_text(size, Qt::Uninitialized)
    { }

    void put(char16_t c)
    {
        if (m_used == m_text.size())
            m_text.resize(m_text.size() * 2 + 8);
        m_text.data()[m_used++] = QChar(c);
    }
    void putCodePoint(char32_t c)
    {
        if (QChar::requiresSurrogates(c)) {
            put(QChar::highSurrogate(c));
            put(QChar::lowSurrogate(c));
        } else {
            put(char16_t(c));
        }
    }
    QString take()
    {
        m_text.truncate(m_used);
        return std::move(m_text);
    }

private:
    QString m_text;
    qsizetype m_used = 0;
};

void putFolded(Out &out, char32_t c)
{
    if (QChar::category(c) == QChar::Mark_NonSpacing)
        return;
    if (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            char32_t part = parts[i].unicode();
            if (QChar::isHighSurrogate(part) && i + 1 < parts.size()) {
                part = QChar::surrogateToUcs4(parts[i], parts[i + 1]);
                ++i;
            }
            putFolded(out, part);
        }
        return;
    }
    out.putCodePoint(QChar::toCaseFolded(c));
}

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

} // namespace

QString SearchFold::fold(QStringView text)
{
    const qsizetype size = text.size();
    Out out(size);
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = text[i].unicode();
        // Most of a note is ASCII: lower-cased without looking anything up.
        if (c < 0x80) {
            out.put(asciiLower(char16_t(c)));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        putFolded(out, c);
    }
    return out.take();
}

} // namespace mirvo
