/*
 * Checks a scanner for `@` and `#` names against the indexer's regular expressions, which serve as
 * the reference. The scanner may decline a text by returning no value; an answer it does give has
 * to match the expression's list in content, order and repeats. One helper compares the two and
 * reports whether an answer came, so that each test decides how much declining it accepts: none
 * for generated notes, some for random text.
 */
#include "core/vault/TagScanner.h"
#include "core/vault/VaultIndexer.h"

#include "../../../bench/VaultGenerator.h"

#include <gtest/gtest.h>

#include <random>

using namespace mirvo;

namespace {

QStringList byExpression(const QString &text, QChar sign)
{
    const QRegularExpression &re = sign == u'@' ? VaultIndexer::mentionRE() : VaultIndexer::hashtagRE();
    QStringList names;
    auto it = re.globalMatch(text);
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

// True when the scanner answered; then its answer must be the expression's.
bool answersAsTheExpression(const QString &text, QChar sign)
{
    const auto names = TagScanner::names(text, sign);
    if (!names)
        return false;
    QStringList scanned;
    for (QStringView name : *names)
        scanned.append(name.toString());
    EXPECT_EQ(scanned, byExpression(text, sign)) << text.toStdString();
    return true;
}

TEST(TagScanner, FindsWhatTheExpressionsFindInGeneratedNotes)
{
    const int notes = 2000;
    bench::Generator g(11);
    for (int i = 0; i < notes; ++i) {
        const QString text = QString::fromUtf8(bench::note(g, i, notes));
        EXPECT_TRUE(answersAsTheExpression(text, u'@'));
        EXPECT_TRUE(answersAsTheExpression(text, u'#'));
    }
}

TEST(TagScanner, FindsWhatTheExpressionsFindInRandomText)
{
    const QStringList pieces = { QStringLiteral("@"), QStringLiteral("#"), QStringLiteral("##"),
        QStringLiteral("a"), QStringLiteral("Zz"), QStringLiteral("9"), QStringLiteral("_"),
        QStringLiteral("."), QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("\n"),
        QStringLiteral("\t"), QStringLiteral("person"), QStringLiteral("ä"), QStringLiteral("Ü"),
        QStringLiteral("ß"), QStringLiteral("é"), QStringLiteral("\u00a0"), QStringLiteral("😀"),
        QStringLiteral("\u0663"), QStringLiteral("[[A#B]]"), QStringLiteral("x@y.de"), QStringLiteral("!"),
        QStringLiteral(","), QStringLiteral("/") };
    // The fixed seed repeats the same texts on each run with one standard library, so a mismatch
    // can be reproduced.
    std::mt19937 random(4711);
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 16);
    int answered = 0;
    for (int n = 0; n < 100000; ++n) {
        QString text;
        for (int k = length(random); k > 0; --k)
            text += pieces[pick(random)];
        answered += answersAsTheExpression(text, u'@');
        answered += answersAsTheExpression(text, u'#');
        // Stops at the first text that differs, so that one fault does not print thousands of
        // failures.
        if (HasFailure())
            return;
    }
    // Each of the 100000 texts is asked twice, so the scanner has to answer more than 150000 of
    // 200000 questions.
    EXPECT_GT(answered, 150000); // the expressions read only the texts the scanner leaves
}

TEST(TagScanner, LeavesASignAfterALetterOutsideAsciiToTheExpression)
{
    EXPECT_FALSE(TagScanner::names(u"Grüß@anna", u'@'));
    // Declining is not the same as finding nothing: the scanner gives no value, and the expression
    // then settles that there is no mention.
    EXPECT_TRUE(byExpression(QStringLiteral("Grüß@anna"), u'@').isEmpty());
}

} // namespace
