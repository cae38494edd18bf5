#include "core/tasks/TaskPriority.h"

#include "core/i18n/Localization.h"
#include "core/text/Regex.h"

#include <QTextBoundaryFinder>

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

std::optional<TaskPriority> TaskPriority::alias(const QString &lowerCaseWord)
{
    for (const auto &[word, priority] : textAliases()) {
        if (word == lowerCaseWord)
            return priority;
    }
    return std::nullopt;
}

std::optional<TaskPriorityMatch> TaskPriority::scanText(const QString &text)
{
    // Both forms start with "!"; most titles have none.
    if (!text.contains(u'!'))
        return std::nullopt;
    // Only the first word-shaped token is considered; an unknown word falls through to the bangs.
    const QRegularExpressionMatch word = textKeywordRE().match(text);
    if (word.hasMatch()) {
        if (auto p = alias(word.captured(1).toLower()))
            return TaskPriorityMatch { *p, { word.capturedStart(0), word.capturedLength(0) } };
    }
    const QRegularExpressionMatch bang = bangRE().match(text);
    if (bang.hasMatch()) {
        const qsizetype marks = bang.capturedLength(1);
        const TaskPriority p = marks == 1 ? medium : marks == 2 ? high : highest;
        return TaskPriorityMatch { p, { bang.capturedStart(0), bang.capturedLength(0) } };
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
