/*
 * Hands out shared regular expressions, each held in a function-local static and returned by
 * reference, so it stays valid for later calls. Callers read the capture groups by number, which
 * makes the group order part of the contract.
 */
#include "core/markdown/LinePatterns.h"

#include "core/text/Regex.h"

namespace mirvo {

namespace {

QRegularExpression compiled(const char *pattern)
{
    return icuRegex(QString::fromUtf8(pattern));
}

} // namespace

const QRegularExpression &LinePatterns::taskLinePrefix()
{
    // The blanks after the bullet are optional, so "-[ ]" counts, but the box needs exactly one
    // mark: "[]" does not match.
    static const QRegularExpression re = compiled(R"(^([ \t]*)[-*+][ \t]*\[[ xX/>-]\][ \t]*)");
    return re;
}

const QRegularExpression &LinePatterns::listLinePrefix()
{
    // A task line such as "- [ ] a" matches here too, so callers that tell them apart test the
    // task pattern first.
    static const QRegularExpression re = compiled(R"(^([ \t]*)([-*+]|\d+\.)[ \t]+)");
    return re;
}

const QRegularExpression &LinePatterns::checkboxPrefix()
{
    static const QRegularExpression re = compiled(R"(^\s*[-*+]\s*\[([ xX/>-])\])");
    return re;
}

const QRegularExpression &LinePatterns::evtInline()
{
    // The colon directly after "evt" keeps event-note markers out.
    static const QRegularExpression re = compiled(R"(<!--\s*evt:([^\s]+)\s*-->)");
    return re;
}

const QRegularExpression &LinePatterns::evtnoteInline()
{
    static const QRegularExpression re = compiled(R"(<!--\s*evtnote:([^\s]+)\s*-->)");
    return re;
}

const QRegularExpression &LinePatterns::dashBoxShorthand()
{
    static const QRegularExpression re = compiled(R"(^(\s*)-\[\]$)");
    return re;
}

const QRegularExpression &LinePatterns::starShorthand()
{
    static const QRegularExpression re = compiled(R"(^(\s*)\*\[\]$)");
    return re;
}

const QRegularExpression &LinePatterns::starSpaceShorthand()
{
    static const QRegularExpression re = compiled(R"(^(\s*)\*\s$)");
    return re;
}

const QRegularExpression &LinePatterns::dateWordRE()
{
    static const QRegularExpression re = compiled(R"(@(\p{L}+)\s$)");
    return re;
}

const QRegularExpression &LinePatterns::priorityWordRE()
{
    // One to three "!" or one "!" with letters; "!!!! " does not match.
    static const QRegularExpression re = compiled(R"((?:^|\s)(!(?:!{0,2}|\p{L}+))\s$)");
    return re;
}

} // namespace mirvo
