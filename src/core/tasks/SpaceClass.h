#pragma once

namespace mirvo {

// What a scanner by hand knows about a character's class in the expressions it stands in for
// (Regex.h): yes, no, or not for certain, in which case the expression reads the text instead.
enum class Is { yes, no, unsure };

// White space as the expressions' \s reads it. The scanners decide only the blank, the tab and,
// where `lineBreaks` is set, the line feed and carriage return; the other control characters and
// the wide spaces whose class differs between Unicode versions are left unsure.
inline Is spaceClass(char16_t c, bool lineBreaks = false)
{
    if (c == u' ' || c == u'\t' || (lineBreaks && (c == u'\n' || c == u'\r')))
        return Is::yes;
    if (c < 0x20)
        return Is::unsure; // line ends and the information separators
    if (c < 0x80)
        return Is::no;
    switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
        return Is::unsure;
    default:
        return c >= 0x2000 && c <= 0x200B ? Is::unsure : Is::no;
    }
}

} // namespace mirvo
