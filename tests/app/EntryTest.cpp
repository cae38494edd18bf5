#include <QProcess>

#include <gtest/gtest.h>

TEST(Entry, BinaryRuns)
{
    QProcess p;
    p.start(QStringLiteral(MIRVO_BINARY), { QStringLiteral("help") });
    ASSERT_TRUE(p.waitForFinished(10000));
}
