#include "core/appstate/SearchFold.h"

namespace mirvo {

namespace {

void appendFolded(QString &out, char32_t c)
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
            appendFolded(out, part);
        }
        return;
    }
    const char32_t folded = QChar::toCaseFolded(c);
    if (QChar::requiresSurrogates(folded)) {
        out += QChar(QChar::highSurrogate(folded));
        out += QChar(QChar::lowSurrogate(folded));
    } else {
        out += QChar(char16_t(folded));
    }
}

} // namespace

QString SearchFold::fold(QStringView text)
{
    // Most notes are plain ASCII: those are lower-cased in one pass without looking anything up.
    const qsizetype size = text.size();
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            break;
        dst[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    if (i == size)
        return out;
    out.truncate(i);
    out.reserve(size + 16);
    for (; i < size; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            out += QChar(char16_t(c >= u'A' && c <= u'Z' ? c + 32 : c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        appendFolded(out, c);
    }
    return out;
}

} // namespace mirvo
