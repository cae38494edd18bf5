#include "core/support/VersionCompare.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace mirvo {

namespace {

struct Parsed
{
    QList<qint64> core;
    QStringList pre;
};

// Digits only, after at most one sign, within the 64-bit range; anything else is no number.
std::optional<qint64> number(const QString &text)
{
    const qsizetype digitsFrom = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    bool ok = false;
    // toLongLong takes a leading "+" or "-" itself and refuses what overflows.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

Parsed split(QString text)
{
    if (text.startsWith(u'v'))
        text.remove(0, 1);
    // Hyphens in front belong to nothing; the first one after them ends the core.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == u'-')
        ++start;
    const qsizetype hyphen = text.indexOf(u'-', start);
    const QString coreText = hyphen < 0 ? text.mid(start) : text.mid(start, hyphen - start);
    const QString preText = hyphen < 0 ? QString() : text.mid(hyphen + 1);

    Parsed parsed;
    for (const QString &part : coreText.split(u'.', Qt::SkipEmptyParts))
        parsed.core.append(number(part).value_or(0));
    parsed.pre = preText.split(u'.', Qt::SkipEmptyParts);
    return parsed;
}

// Unicode order of the canonical forms: code points, not UTF-16 units, so that characters beyond
// the basic plane sort after every character of it.
int compareText(const QString &a, const QString &b)
{
    const QList<uint> x = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> y = b.normalized(QString::NormalizationForm_C).toUcs4();
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i)
        if (x.at(i) != y.at(i))
            return x.at(i) < y.at(i) ? -1 : 1;
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

int comparePreParts(const QString &a, const QString &b)
{
    const std::optional<qint64> x = number(a);
    const std::optional<qint64> y = number(b);
    if (x && y)
        return *x == *y ? 0 : (*x < *y ? -1 : 1);
    return compareText(a, b);
}

} // namespace

int VersionCompare::compare(const QString &a, const QString &b)
{
    const Parsed x = split(a);
    const Parsed y = split(b);
    const qsizetype positions = std::max(x.core.size(), y.core.size());
    for (qsizetype i = 0; i < positions; ++i) {
        const qint64 p = x.core.value(i, 0);
        const qint64 q = y.core.value(i, 0);
        if (p != q)
            return p < q ? -1 : 1;
    }
    // A pre-release comes before the release it leads to.
    if (x.pre.isEmpty() != y.pre.isEmpty())
        return x.pre.isEmpty() ? 1 : -1;
    const qsizetype shared = std::min(x.pre.size(), y.pre.size());
    for (qsizetype i = 0; i < shared; ++i)
        if (const int order = comparePreParts(x.pre.at(i), y.pre.at(i)))
            return order;
    if (x.pre.size() != y.pre.size())
        return x.pre.size() < y.pre.size() ? -1 : 1;
    return 0;
}

} // namespace mirvo
