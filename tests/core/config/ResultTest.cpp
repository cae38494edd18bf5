/*
 * Checks that a call returning Result or Done reports either success or a failure with its text,
 * and that ok() tells them apart. The parameterised test sends the same outcomes through step,
 * which carries a value, and voidStep, which carries none, so both must agree. A separate test
 * covers values that are themselves text.
 */
#include "core/config/Result.h"

#include <gtest/gtest.h>

#include <QStringList>

using mirvo::Done;
using mirvo::Failure;
using mirvo::Result;

namespace {

struct Case
{
    const char *name;
    bool fails;
    QString message; // the failure's text; may be empty, and still a failure
};

class ResultCases : public ::testing::TestWithParam<Case>
{
};

Result<QStringList> step(const Case &c)
{
    if (c.fails)
        return Failure { c.message };
    return QStringList { QStringLiteral("a"), QStringLiteral("b") };
}

Done voidStep(const Case &c)
{
    if (c.fails)
        return Failure { c.message };
    return {};
}

TEST_P(ResultCases, aValueOrItsFailureWithTheMessageUnchanged)
{
    const Case &c = GetParam();
    const Result<QStringList> r = step(c);
    const Done d = voidStep(c);
    EXPECT_EQ(r.ok(), !c.fails);
    EXPECT_EQ(d.ok(), !c.fails);
    // On success the error text is empty, but it is also empty for "failedWithoutWords", so
    // callers must decide by ok() and not by the text.
    EXPECT_EQ(r.error(), c.fails ? c.message : QString());
    EXPECT_EQ(d.error(), c.fails ? c.message : QString());
    if (!c.fails) {
        EXPECT_EQ(r.value(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    }
}

INSTANTIATE_TEST_SUITE_P(Result, ResultCases,
    ::testing::Values(Case { "went", false, {} },
        Case { "failedInGerman", true, QStringLiteral("Kein Kalenderzugriff. Der Ordner „x“ fehlt.") },
        Case { "failedWithoutWords", true, QString() }),
    [](const ::testing::TestParamInfo<Case> &row) { return std::string(row.param.name); });

TEST(Result, aValueThatIsTextIsNeverTakenForAFailure)
{
    // An empty string is still a value.
    const Result<QString> empty = QString();
    EXPECT_TRUE(empty.ok());
    const Result<QString> failed = Failure { QStringLiteral("x") };
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), QStringLiteral("x"));
    Result<QString> moved = QStringLiteral("text");
    EXPECT_EQ(std::move(moved).value(), QStringLiteral("text"));
}

} // namespace
