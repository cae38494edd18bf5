/*
 * Merges two edited versions of a text with their common base, line by line. Lines become ids from
 * one shared dictionary, so comparing them is comparing numbers. A matcher pairs the base with
 * each side, the unpaired stretches become hunks, and overlapping hunks form clusters. A cluster
 * is written from the side that changed it; where both changed the same base lines differently,
 * mine is written and the conflict flag set. Along the way the merger records where mine's lines
 * went, so that a position in mine can later be carried into the result.
 */
#include "core/text/LineMerge.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace mirvo {

namespace {

// A text as lines with their endings. A last line without an ending gets the ending of the line
// before it (or a line feed), so that appending to a note does not count as changing its last line;
// whether the text ends in a line break is kept apart.
struct Lines
{
    std::vector<QString> text;
    // Parallel to `text`. Endings are part of a line, so the same words ending in LF and in CR LF
    // get different ids.
    std::vector<int> ids;
    bool endsOpen = false;
};

// Texts that are to be compared must go through the same dictionary; ids from different ones are
// unrelated.
Lines linesOf(const QString &text, QHash<QString, int> &dictionary)
{
    Lines lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        const qsizetype end = feed < 0 ? text.size() : feed + 1;
        lines.text.push_back(text.mid(start, end - start));
        start = end;
    }
    if (!lines.text.empty() && !lines.text.back().endsWith(u'\n')) {
        lines.endsOpen = true;
        const bool crlf = lines.text.size() > 1 && lines.text[lines.text.size() - 2].endsWith(u"\r\n");
        lines.text.back() += crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    lines.ids.reserve(lines.text.size());
    for (const QString &line : lines.text) {
        auto known = dictionary.constFind(line);
        if (known == dictionary.cend())
            known = dictionary.insert(line, int(dictionary.size()));
        lines.ids.push_back(known.value());
    }
    return lines;
}

// The longest common subsequence of two id sequences by Myers' bisection, in linear space:
// match[i] is the index in `b` that a[i] pairs with, or -1.
class Matcher
{
public:
    Matcher(const std::vector<int> &a, const std::vector<int> &b)
        : m_a(a)
        , m_b(b)
        , m_match(a.size(), -1)
    {
        // The constructor does all the matching; take() then moves the result out, so it can be
        // called once.
        diff(0, int(a.size()), 0, int(b.size()));
    }
    std::vector<int> take() { return std::move(m_match); }

private:
    void diff(int a0, int a1, int b0, int b1)
    {
        // Pairs the common start, then the common end. Matches are written only here; what bisect
        // finds gets here through split.
        while (a0 < a1 && b0 < b1 && m_a[a0] == m_b[b0])
            m_match[a0++] = b0++;
        while (a0 < a1 && b0 < b1 && m_a[a1 - 1] == m_b[b1 - 1])
            m_match[--a1] = --b1;
        if (a0 == a1 || b0 == b1)
            return;
        bisect(a0, a1, b0, b1);
    }

    // Finds the middle of an optimal path and diffs both halves.
    void bisect(int a0, int a1, int b0, int b1)
    {
        const int n = a1 - a0;
        const int m = b1 - b0;
        // Each direction covers at most half of the n + m possible edits, rounded up. With n = 3
        // and m = 2 that is 3, so the offset is 3 and diagonals -2 to 2 use indexes 1 to 5.
        const int maxD = (n + m + 1) / 2;
        const int offset = maxD;
        const int length = 2 * maxD + 2;
        // Indexed by diagonal k = x - y plus offset: the furthest x reached, counted from the
        // start in `forward` and from the end in `backward`; -1 means not reached yet.
        std::vector<int> forward(std::size_t(length), -1);
        std::vector<int> backward(std::size_t(length), -1);
        // Seeds diagonal 1 so that the first round, d = 0 and k = 0, begins at x = 0, y = 0.
        forward[std::size_t(offset + 1)] = 0;
        backward[std::size_t(offset + 1)] = 0;
        const int delta = n - m;
        // The number of edits is odd exactly when delta is. The searches therefore meet in the
        // forward step for an odd delta and in the backward step for an even one.
        const bool front = (delta % 2) != 0;
        int k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        for (int d = 0; d < maxD; ++d) {
            for (int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const int k1Offset = offset + k1;
                // Comes from diagonal k1 + 1 by skipping a line of `b` (x stays) or from k1 - 1 by
                // skipping a line of `a` (x grows by one), whichever is further along.
                int x1 = (k1 == -d || (k1 != d && forward[k1Offset - 1] < forward[k1Offset + 1]))
                    ? forward[k1Offset + 1]
                    : forward[k1Offset - 1] + 1;
                int y1 = x1 - k1;
                while (x1 < n && y1 < m && m_a[a0 + x1] == m_b[b0 + y1]) {
                    ++x1;
                    ++y1;
                }
                forward[k1Offset] = x1;
                // Past an edge of the grid, the outer diagonals on that side are left out from
                // here on.
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    // The same diagonal seen from the other end, where x becomes n - x and y
                    // becomes m - y.
                    const int k2Offset = offset + delta - k1;
                    if (k2Offset >= 0 && k2Offset < length && backward[k2Offset] != -1) {
                        // `backward` counts from the end, so n minus it is a position from the
                        // start; the searches have met once x1 reaches it.
                        if (x1 >= n - backward[k2Offset]) {
                            split(a0, a1, b0, b1, x1, y1);
                            return;
                        }
                    }
                }
            }
            for (int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const int k2Offset = offset + k2;
                int x2 = (k2 == -d || (k2 != d && backward[k2Offset - 1] < backward[k2Offset + 1]))
                    ? backward[k2Offset + 1]
                    : backward[k2Offset - 1] + 1;
                int y2 = x2 - k2;
                while (x2 < n && y2 < m && m_a[a1 - x2 - 1] == m_b[b1 - y2 - 1]) {
                    ++x2;
                    ++y2;
                }
                backward[k2Offset] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const int k1Offset = offset + delta - k2;
                    if (k1Offset >= 0 && k1Offset < length && forward[k1Offset] != -1) {
                        const int x1 = forward[k1Offset];
                        // k1Offset - offset is the diagonal, so this is x1 minus the diagonal.
                        const int y1 = offset + x1 - k1Offset;
                        if (x1 >= n - x2) {
                            split(a0, a1, b0, b1, x1, y1);
                            return;
                        }
                    }
                }
            }
        }
        // Nothing in common: every line of one side replaces every line of the other.
    }

    void split(int a0, int a1, int b0, int b1, int x, int y)
    {
        // Pairs before the meeting point cannot cross pairs after it, so the halves are solved
        // separately. Indexes stay absolute, and both halves write into the same m_match.
        diff(a0, a0 + x, b0, b0 + y);
        diff(a0 + x, a1, b0 + y, b1);
    }

    const std::vector<int> &m_a;
    const std::vector<int> &m_b;
    std::vector<int> m_match;
};

// One change of a side: base lines [oStart, oEnd) became the side's lines [xStart, xEnd). An empty
// base range is an insertion before base line oStart.
struct Hunk
{
    int oStart = 0;
    int oEnd = 0;
    int xStart = 0;
    int xEnd = 0;
    // Also tells which text xStart and xEnd index: mine when true, theirs when false.
    bool mine = true;
    bool insertion() const { return oStart == oEnd; }
};

std::vector<Hunk> hunksOf(const std::vector<int> &match, int sideSize, bool mine)
{
    std::vector<Hunk> hunks;
    const int n = int(match.size());
    int i = 0, j = 0;
    while (i < n || j < sideSize) {
        if (i < n && match[std::size_t(i)] == j) {
            ++i;
            ++j;
            continue;
        }
        int next = i;
        while (next < n && match[std::size_t(next)] < 0)
            ++next;
        const int xEnd = next < n ? match[std::size_t(next)] : sideSize;
        hunks.push_back({ i, next, j, xEnd, mine });
        i = next;
        j = xEnd;
    }
    return hunks;
}

// Writes the result from front to back, cluster by cluster. It keeps references to the three
// texts, which must outlive it.
class Merger
{
public:
    Merger(const Lines &base, const Lines &mine, const Lines &theirs)
        : m_o(base)
        , m_a(mine)
        , m_b(theirs)
    {
        // One entry per line of mine, filled by index as the line is written or replaced.
        m_result.mineLines.resize(mine.text.size());
    }

    LineMerge::Result run()
    {
        const std::vector<int> toMine = Matcher(m_o.ids, m_a.ids).take();
        const std::vector<int> toTheirs = Matcher(m_o.ids, m_b.ids).take();
        std::vector<Hunk> hunks = hunksOf(toMine, int(m_a.ids.size()), true);
        const std::vector<Hunk> theirs = hunksOf(toTheirs, int(m_b.ids.size()), false);
        hunks.insert(hunks.end(), theirs.begin(), theirs.end());
        // In base order; at one place an insertion comes before a replacement, and mine first.
        std::stable_sort(hunks.begin(), hunks.end(), [](const Hunk &l, const Hunk &r) {
            if (l.oStart != r.oStart)
                return l.oStart < r.oStart;
            if (l.insertion() != r.insertion())
                return l.insertion();
            return l.mine && !r.mine;
        });

        int o = 0;
        for (std::size_t h = 0; h < hunks.size();) {
            // Changes that touch the same base lines form one cluster; changes side by side do not.
            const int start = hunks[h].oStart;
            int end = hunks[h].oEnd;
            std::size_t last = h + 1;
            while (last < hunks.size() && overlaps(start, end, hunks[last])) {
                end = std::max(end, hunks[last].oEnd);
                ++last;
            }
            // Base lines between clusters lie in no hunk of either side, so each has a partner in
            // mine.
            keepUnchanged(o, start, toMine);
            cluster(start, end, hunks, h, last, toMine);
            o = end;
            h = last;
        }
        keepUnchanged(o, int(m_o.ids.size()), toMine);

        // Whether the text ends in a line break follows the side that changed it.
        const bool endsOpen = m_a.endsOpen == m_o.endsOpen ? m_b.endsOpen : m_a.endsOpen;
        // linesOf gave an open last line an ending for the comparison; it is taken off again here,
        // CR LF as a whole.
        if (endsOpen && m_result.text.endsWith(u'\n')) {
            m_result.text.chop(1);
            if (m_result.text.endsWith(u'\r'))
                m_result.text.chop(1);
        }
        return std::move(m_result);
    }

private:
    static bool overlaps(int start, int end, const Hunk &next)
    {
        if (start == end) // insertions: only another insertion at the same place joins them
            return next.insertion() && next.oStart == start;
        // For a replacement of [3, 5), an insertion at 4 falls inside and joins; one at 3 or 5
        // stays separate.
        if (next.insertion())
            return next.oStart > start && next.oStart < end;
        return next.oStart < end;
    }

    // Base lines that neither side changed, as mine has them.
    void keepUnchanged(int from, int to, const std::vector<int> &toMine)
    {
        for (int i = from; i < to; ++i)
            keepMine(toMine[std::size_t(i)]);
    }

    void keepMine(int line)
    {
        // The start has to be recorded before the line is appended, while the size is still the
        // line's first position.
        m_result.mineLines[std::size_t(line)] = { m_result.text.size(), true };
        m_result.text += m_a.text[std::size_t(line)];
    }

    // Base lines [start, end) with one side's hunks of the cluster applied, as ids.
    std::vector<int> applied(
        int start, int end, const std::vector<Hunk> &hunks, std::size_t from, std::size_t to, bool mine) const
    {
        const Lines &side = mine ? m_a : m_b;
        std::vector<int> out;
        int o = start;
        for (std::size_t h = from; h < to; ++h) {
            const Hunk &hunk = hunks[h];
            if (hunk.mine != mine)
                continue;
            // First the base lines up to the hunk, then the side's lines in place of the hunk's
            // base lines. Hunks of the other side are skipped, so their base lines appear
            // unchanged.
            out.insert(out.end(), m_o.ids.begin() + o, m_o.ids.begin() + hunk.oStart);
            out.insert(out.end(), side.ids.begin() + hunk.xStart, side.ids.begin() + hunk.xEnd);
            o = hunk.oEnd;
        }
        out.insert(out.end(), m_o.ids.begin() + o, m_o.ids.begin() + end);
        return out;
    }

    // Mine's lines for the cluster: its own changes and the base lines it left alone.
    void emitMine(int start, int end, const std::vector<Hunk> &hunks, std::size_t from, std::size_t to,
        const std::vector<int> &toMine)
    {
        int o = start;
        for (std::size_t h = from; h < to; ++h) {
            const Hunk &hunk = hunks[h];
            if (!hunk.mine)
                continue;
            keepUnchanged(o, hunk.oStart, toMine);
            for (int x = hunk.xStart; x < hunk.xEnd; ++x)
                keepMine(x);
            o = hunk.oEnd;
        }
        keepUnchanged(o, end, toMine);
    }

    void emitTheirs(int start, int end, const std::vector<Hunk> &hunks, std::size_t from, std::size_t to,
        const std::vector<int> &toMine)
    {
        // Mine's lines here are the base lines, which their change replaces.
        const qsizetype at = m_result.text.size();
        // No hunk of mine is in this cluster, so toMine has an index for each of these lines. They
        // are marked as not kept and point to where the replacement starts.
        for (int i = start; i < end; ++i)
            m_result.mineLines[std::size_t(toMine[std::size_t(i)])] = { at, false };
        for (const int id : applied(start, end, hunks, from, to, false))
            m_result.text += textOf(id);
    }

    const QString &textOf(int id)
    {
        // Filled on first use, since many merges may need few or no lines of theirs. The pointers
        // lead into the three texts; equal ids mean equal lines, so the first one found will do.
        if (m_texts.empty()) {
            for (const Lines *lines : { &m_o, &m_a, &m_b })
                for (std::size_t i = 0; i < lines->ids.size(); ++i)
                    m_texts.emplace(lines->ids[i], &lines->text[i]);
        }
        return *m_texts.at(id);
    }

    void cluster(int start, int end, const std::vector<Hunk> &hunks, std::size_t from, std::size_t to,
        const std::vector<int> &toMine)
    {
        bool fromMine = false, fromTheirs = false;
        for (std::size_t h = from; h < to; ++h)
            (hunks[h].mine ? fromMine : fromTheirs) = true;
        if (!fromTheirs) {
            emitMine(start, end, hunks, from, to, toMine);
            return;
        }
        if (!fromMine) {
            emitTheirs(start, end, hunks, from, to, toMine);
            return;
        }
        // Both sides are compared by their outcome over the whole cluster, so the same change made
        // twice is written once and is no conflict.
        const std::vector<int> mineIds = applied(start, end, hunks, from, to, true);
        const std::vector<int> theirIds = applied(start, end, hunks, from, to, false);
        // Written before the comparison because mine's lines go into the result in all three
        // outcomes below.
        emitMine(start, end, hunks, from, to, toMine);
        if (mineIds == theirIds)
            return;
        if (start == end) {
            // Both inserted lines at the same place: all of them are kept, mine first.
            for (const int id : theirIds)
                m_result.text += textOf(id);
            return;
        }
        // The text holds only mine's version of this cluster; the flag is the sole sign that
        // theirs differed.
        m_result.conflicts = true;
    }

    const Lines &m_o;
    const Lines &m_a;
    const Lines &m_b;
    LineMerge::Result m_result;
    std::unordered_map<int, const QString *> m_texts;
};

} // namespace

LineMerge::Result LineMerge::merge(const QString &base, const QString &mine, const QString &theirs)
{
    // Without a change of their own in theirs, mine is the result as it stands and its lines keep
    // their positions.
    if (mine == theirs || theirs == base) {
        Result same;
        same.text = mine;
        qsizetype start = 0;
        while (start < mine.size()) {
            // A text ending in a line feed gets no entry for the empty line after it: "a", "b"
            // with feeds give starts 0 and 2 only.
            same.mineLines.push_back({ start, true });
            const qsizetype feed = mine.indexOf(u'\n', start);
            start = feed < 0 ? mine.size() : feed + 1;
        }
        return same;
    }
    QHash<QString, int> dictionary;
    const Lines o = linesOf(base, dictionary);
    const Lines a = linesOf(mine, dictionary);
    const Lines b = linesOf(theirs, dictionary);
    return Merger(o, a, b).run();
}

qsizetype LineMerge::Result::carry(const QString &mine, qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, mine.size());
    std::size_t line = 0;
    qsizetype lineStart = 0;
    // Only feeds before the position count, so a position just before a feed still belongs to the
    // line it ends.
    for (qsizetype feed = mine.indexOf(u'\n'); feed >= 0 && feed < position;
         feed = mine.indexOf(u'\n', feed + 1)) {
        ++line;
        lineStart = feed + 1;
    }
    // Reached for the empty line after a final line feed and for an empty text; both go to the end
    // of the result.
    if (line >= mineLines.size())
        return text.size();
    const MineLine &where = mineLines[line];
    // The line was replaced, so an offset within it means nothing any more.
    if (!where.kept)
        return where.start;
    // The limit matters when the last line's ending was taken off the result.
    return std::min(where.start + (position - lineStart), text.size());
}

} // namespace mirvo
