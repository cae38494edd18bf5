#include "core/tasks/TaskPriority.h"

#include "core/i18n/Localization.h"
#include "core/tasks/SpaceClass.h"
#include "core/text/Regex.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

namespace mirvo {

namespace {
const QRegularExpression &textKeywordRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("(?:^|\\s)!([\\p{L}]+)(?=\\s|$)"));
    return re;
}

const QRegularExpression &bangRE()
{
    static const QRegularExpression re = icuRegex(QStringLiteral("(?:^|\\s)(!{1,3})(?=\\s|$)"));
    return re;
}
} // namespace

std::optional<TaskPriority> TaskPriority::fromRaw(int raw)
{
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return TaskPriority(Value(raw));
}

QString TaskPriority::word() const
{
    switch (m_value) {
    case none:
        return {};
    case lowest:
        return QStringLiteral("!niedrigste");
    case low:
        return QStringLiteral("!niedrig");
    case medium:
        return QStringLiteral("!mittel");
    case high:
        return QStringLiteral("!hoch");
    case highest:
        return QStringLiteral("!höchste");
    }
    return {};
}

QString TaskPriority::emoji() const
{
    switch (m_value) {
    case none:
        return {};
    case lowest:
        return QStringLiteral("⏬");
    case low:
        return QStringLiteral("🔽");
    case medium:
        return QStringLiteral("🔼");
    case high:
        return QStringLiteral("⏫");
    case highest:
        return QStringLiteral("🔺");
    }
    return {};
}

QString TaskPriority::displayName() const
{
    switch (m_value) {
    case none:
        return L("None");
    case lowest:
        return L("Very low");
    case low:
        return L("Low");
    case medium:
        return L("Medium");
    case high:
        return L("High");
    case highest:
        return L("Highest");
    }
    return {};
}

const std::vector<std::pair<QString, TaskPriority>> &TaskPriority::textAliases()
{
    static const std::vector<std::pair<QString, TaskPriority>> aliases = {
        { QStringLiteral("höchste"), highest },
        { QStringLiteral("hoechste"), highest },
        { QStringLiteral("highest"), highest },
        { QStringLiteral("hoch"), high },
        { QStringLiteral("high"), high },
        { QStringLiteral("mittel"), medium },
        { QStringLiteral("medium"), medium },
        { QStringLiteral("med"), medium },
        { QStringLiteral("normal"), medium },
        { QStringLiteral("niedrig"), low },
        { QStringLiteral("low"), low },
        { QStringLiteral("niedrigste"), lowest },
        { QStringLiteral("lowest"), lowest },
    };
    return aliases;
}

std::optional<TaskPriority> TaskPriority::alias(QStringView lowerCaseWord)
{
    for (const auto &[word, priority] : textAliases()) {
        if (word == lowerCaseWord)
            return priority;
    }
    return std::nullopt;
}

namespace {
// White space as the expressions' \\s reads it, decided for ASCII only: stricter than
// spaceClass(), which also decides the rest of Latin-1 and beyond.
Is isSpace(char16_t c)
{
    if (c == u' ' || c == u'\t')
        return Is::yes;
    if (c < 0x20 || c >= 0x80)
        return Is::unsure;
    return Is::no;
}

// \\p{L}, decided for ASCII and Latin-1 (where the German words live).
Is isLetter(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
        return Is::yes;
    if (c < 0x80)
        return Is::no;
    if (c >= 0xC0 && c <= 0xFF)
        return c == 0xD7 || c == 0xF7 ? Is::no : Is::yes;
    return Is::unsure;
}

// (?=\\s|$) at `i`.
Is tokenEndsAt(QStringView text, qsizetype i)
{
    return i == text.size() ? Is::yes : isSpace(text[i].unicode());
}

// Where a token may start: at the very start or after white space; `start` includes that blank.
Is tokenMayStartAt(QStringView text, qsizetype bang, qsizetype &start)
{
    start = bang == 0 ? 0 : bang - 1;
    return bang == 0 ? Is::yes : isSpace(text[bang - 1].unicode());
}

struct Token
{
    qsizetype start = -1; // the blank before the "!", if any
    qsizetype bang = -1;
    qsizetype end = -1; // past the whole token
};

constexpr qsizetype kNoBody = -1;
constexpr qsizetype kUnsureBody = -2;

// The first token that starts with "!" at the start or after white space, goes on as `body` reads
// it (the end of the body, kNoBody or kUnsureBody) and ends before white space or the end.
template<typename Body> Is firstToken(QStringView text, Token &token, Body &&body)
{
    for (qsizetype bang = text.indexOf(u'!'); bang >= 0; bang = text.indexOf(u'!', bang + 1)) {
        qsizetype start = 0;
        const Is before = tokenMayStartAt(text, bang, start);
        if (before == Is::unsure)
            return Is::unsure;
        if (before == Is::no)
            continue;
        const qsizetype end = body(bang);
        if (end == kUnsureBody)
            return Is::unsure;
        if (end == kNoBody)
            continue;
        const Is after = tokenEndsAt(text, end);
        if (after == Is::unsure)
            return Is::unsure;
        if (after == Is::yes) {
            token = { start, bang, end };
            return Is::yes;
        }
    }
    return Is::no;
}

// "!" and a word.
Is firstWordToken(QStringView text, Token &token)
{
    return firstToken(text, token, [text](qsizetype bang) {
        qsizetype i = bang + 1;
        Is letter = Is::no;
        while (i < text.size() && (letter = isLetter(text[i].unicode())) == Is::yes)
            ++i;
        if (letter == Is::unsure)
            return kUnsureBody;
        return i == bang + 1 ? kNoBody : i;
    });
}

// One to three "!".
Is firstBangToken(QStringView text, Token &token)
{
    return firstToken(text, token, [text](qsizetype bang) {
        qsizetype i = bang;
        while (i < text.size() && text[i] == u'!')
            ++i;
        return i - bang > 3 ? kNoBody : i;
    });
}

// alias() of the word in lower case, for a word of Latin-1 letters, which is all the scanner
// hands on: lowered here as QString::toLower() lowers them, without a string per token.
std::optional<TaskPriority> latin1Alias(QStringView word)
{
    QVarLengthArray<char16_t, 16> lower(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        const bool upper = (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        lower[i] = upper ? char16_t(c + 0x20) : c;
    }
    return TaskPriority::alias(QStringView(lower.constData(), lower.size()));
}

TaskPriority bangPriority(qsizetype marks)
{
    return marks == 1 ? TaskPriority::medium : marks == 2 ? TaskPriority::high : TaskPriority::highest;
}
} // namespace

std::optional<TaskPriorityMatch> TaskPriority::scanText(QStringView text)
{
    // Both forms start with "!"; most titles have none.
    if (!text.contains(u'!'))
        return std::nullopt;
    // Only the first word-shaped token is considered; an unknown word falls through to the bangs.
    Token word;
    switch (firstWordToken(text, word)) {
    case Is::unsure:
        return scanTextByExpression(text.toString());
    case Is::yes:
        if (auto p = latin1Alias(text.sliced(word.bang + 1, word.end - word.bang - 1)))
            return TaskPriorityMatch { *p, { word.start, word.end - word.start } };
        break;
    case Is::no:
        break;
    }
    Token bang;
    switch (firstBangToken(text, bang)) {
    case Is::unsure:
        return scanTextByExpression(text.toString());
    case Is::yes:
        return TaskPriorityMatch { bangPriority(bang.end - bang.bang),
            { bang.start, bang.end - bang.start } };
    case Is::no:
        break;
    }
    return std::nullopt;
}

std::optional<TaskPriorityMatch> TaskPriority::scanTextByExpression(const QString &text)
{
    const QRegularExpressionMatch word = textKeywordRE().match(text);
    if (word.hasMatch()) {
        if (auto p = alias(word.captured(1).toLower()))
            return TaskPriorityMatch { *p, { word.capturedStart(0), word.capturedLength(0) } };
    }
    const QRegularExpressionMatch bang = bangRE().match(text);
    if (bang.hasMatch()) {
        return TaskPriorityMatch { bangPriority(bang.capturedLength(1)),
            { bang.capturedStart(0), bang.capturedLength(0) } };
    }
    return std::nullopt;
}

TaskPriority TaskPriority::from(QStringView text)
{
    for (TaskPriority p : { highest, high, medium, low, lowest }) {
        if (text.contains(p.emoji()))
            return p;
    }
    return none;
}

std::optional<TaskPriority> TaskPriority::resolveShorthand(QStringView token)
{
    bool allBangs = true;
    for (QChar c : token) {
        if (c != u'!') {
            allBangs = false;
            break;
        }
    }
    if (allBangs) {
        const qsizetype n = token.size();
        return n == 1 ? medium : n == 2 ? high : highest;
    }
    // Drop the first character (a whole grapheme, whatever it is).
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, token.data(), token.size());
    const qsizetype next = graphemes.toNextBoundary();
    return alias(token.mid(next < 0 ? token.size() : next).toString().toLower());
}

} // namespace mirvo
