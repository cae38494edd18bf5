/*
 * Maps each clean-up decision to its stored name, its display keys and its letter. The stored
 * names are defined once, in rawValue(), and fromRaw() searches them, so writing and reading
 * cannot drift apart.
 */
#include "core/tasks/CleanupDecision.h"

namespace mirvo {

QString CleanupDecision::rawValue() const
{
    switch (m_value) {
    case keep:
        return QStringLiteral("keep");
    case cancelled:
        return QStringLiteral("cancelled");
    case done:
        return QStringLiteral("done");
    case deleted:
        return QStringLiteral("deleted");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

std::optional<CleanupDecision> CleanupDecision::fromRaw(QStringView raw)
{
    // The match is exact: "done" is found, "Done" gives no value. A new decision must also join
    // allCases() to be readable.
    for (const CleanupDecision d : allCases())
        if (d.rawValue() == raw)
            return d;
    return std::nullopt;
}

const char *CleanupDecision::labelKey() const
{
    switch (m_value) {
    case keep:
        return "Keep";
    case cancelled:
        return "Cancelled";
    case done:
        return "Done";
    case deleted:
        return "Delete";
    }
    return "";
}

const char *CleanupDecision::wordKey() const
{
    // Only the deletion has a word that differs from its button.
    return m_value == deleted ? "Deleted" : labelKey();
}

QChar CleanupDecision::key() const
{
    switch (m_value) {
    case keep:
        return u'b';
    case cancelled:
        return u'a';
    case done:
        return u'e';
    case deleted:
        return u'l';
    }
    return {};
}

} // namespace mirvo
