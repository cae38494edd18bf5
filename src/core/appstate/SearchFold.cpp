#include "core/appstate/SearchFold.h"

#include <cstring>
#include <type_traits>

namespace mirvo {

namespace {

// Writes into a string sized ahead of time; folding seldom makes a text longer (a Hangul
// syllable does), so the room is checked per character and grown only then.
class Out
{
public:
    Out(QString &text, qsizetype size)
        : m_text(text)
    {
        if (m_text.size() < size)
            m_text.resize(size);
    }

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
    void finish() { m_text.truncate(m_used); }

private:
    QString &m_text;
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

// Whether the ASCII `needle`, lower case, is in the text once its ASCII letters are lower-cased.
// A character beyond ASCII never equals one of the needle's.
template<typename Char> bool containsLowered(const Char *text, qsizetype size, QByteArrayView needle)
{
    const qsizetype length = needle.size();
    if (length == 0)
        return true;
    const auto lowered = [](Char c) {
        const auto u = std::make_unsigned_t<Char>(c);
        return u >= 'A' && u <= 'Z' ? char16_t(u + 32) : char16_t(u);
    };
    // A first test that lets few characters through: with bit 5 set, an upper-case letter reads
    // as its lower case (and a few other characters as something else, which the full test turns
    // down).
    const char16_t first = char16_t(uchar(needle[0]) | 0x20);
    for (qsizetype i = 0, last = size - length; i <= last; ++i) {
        if ((std::make_unsigned_t<Char>(text[i]) | 0x20) != first)
            continue;
        qsizetype j = 0;
        while (j < length && lowered(text[i + j]) == char16_t(uchar(needle[j])))
            ++j;
        if (j == length)
            return true;
    }
    return false;
}

} // namespace

void SearchFold::foldInto(QStringView text, QString &into)
{
    const qsizetype size = text.size();
    Out out(into, size);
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
    out.finish();
}

QString SearchFold::fold(QStringView text)
{
    QString folded;
    foldInto(text, folded);
    return folded;
}

bool SearchFold::isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; p != end; ++p) {
        if (uchar(*p) >= 0x80)
            return false;
    }
    return true;
}

bool SearchFold::isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

SearchFold::Finder::Finder(QStringView text)
    : m_folded(fold(text))
    , m_isAscii(SearchFold::isAscii(QStringView(m_folded)))
{
    if (m_isAscii)
        m_ascii = m_folded.toLatin1();
}

bool SearchFold::Finder::foundInAscii(QByteArrayView text) const
{
    return m_isAscii && containsLowered(text.data(), text.size(), m_ascii);
}

bool SearchFold::Finder::foundInAscii(QStringView text) const
{
    return m_isAscii && containsLowered(text.utf16(), text.size(), m_ascii);
}

bool SearchFold::Finder::foundIn(QStringView text)
{
    if (SearchFold::isAscii(text))
        return foundInAscii(text);
    foldInto(text, m_buffer);
    return QStringView(m_buffer).contains(m_folded);
}

} // namespace mirvo
