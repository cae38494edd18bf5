/*
 * Computes one replacement that adds or removes a marker pair, without touching the text itself. A
 * bare caret searches its own line for a pair around it; a selection is checked for markers just
 * outside it, then just inside. Positions in the resulting selection refer to the text after the
 * replacement.
 */
#include "core/markdown/MarkerEdit.h"

namespace mirvo {

MarkerEdit MarkerEdit::toggle(
    const QString &text, TextRange selection, const QString &marker, const QString &placeholder)
{
    const qsizetype len = text.size();
    const qsizetype k = marker.size();
    // The marker must not be empty, since its first character is read here.
    const QChar c = marker.at(0);
    const auto charIs = [&](qsizetype i) { return i >= 0 && i < len && text.at(i) == c; };
    const qsizetype p = selection.location;

    if (selection.length == 0) {
        const qsizetype lineStart = p <= 0 ? 0 : text.lastIndexOf(u'\n', p - 1) + 1;
        const qsizetype nl = text.indexOf(u'\n', p);
        const qsizetype lineEnd = nl < 0 ? len : nl;
        for (qsizetype pos = lineStart;;) {
            const qsizetype open = text.indexOf(marker, pos);
            if (open < 0 || open + k > lineEnd)
                break;
            const qsizetype close = text.indexOf(marker, open + k);
            if (close < 0 || close + k > lineEnd)
                break;
            if (open + k <= p && p <= close) {
                // A further marker character outside the pair means a longer run: "**" in
                // "***a***" is not taken off, and a new pair goes in at the caret.
                if (charIs(open - 1) || charIs(close + k))
                    break;
                return { { open, close + k - open }, text.mid(open + k, close - open - k), { p - k, 0 } };
            }
            // Going on behind the closing marker keeps it from opening the next pair, so the caret
            // at "b" in "**a** b **c**" is in none.
            pos = close + k;
        }
        return { { p, 0 }, marker + placeholder + marker, { p + k, placeholder.size() } };
    }

    const qsizetype n = selection.length;
    const qsizetype e = p + n;
    const QString selected = text.mid(p, n);
    // With "**ab**" and "ab" selected, `range` covers all 6 characters and the selection moves
    // from 2 to 0.
    if (p >= k && QStringView(text).mid(p - k, k) == marker && e + k <= len
        && QStringView(text).mid(e, k) == marker && !(p > k && charIs(p - k - 1)) && !charIs(e + k))
        return { { p - k, n + 2 * k }, selected, { p - k, n } };
    // The length check stops overlapping markers from counting twice, as in a selected "***".
    if (n >= 2 * k && selected.startsWith(marker) && selected.endsWith(marker) && !charIs(p - 1)
        && !charIs(e))
        return { selection, selected.mid(k, n - 2 * k), { p, n - 2 * k } };
    return { selection, marker + selected + marker, { p + k, n } };
}

} // namespace mirvo
