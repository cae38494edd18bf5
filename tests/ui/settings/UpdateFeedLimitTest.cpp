// "Check now" in the about pane against an update feed that never ends or announces gigabytes: the
// check stops reading at a mebibyte, hangs up, says why in the pane, and the program's memory stays
// where it was; a feed of exactly a mebibyte is still read.
#include "../UiRig.h"

#include "support/FloodHttp.h"
#include "ui/settings/AboutPane.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/shell/SettingsPortsOf.h"
#include "ui/support/UpdateCheck.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::test::FloodHttp;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
const QByteArray kNewer = R"({"stable":{"version":"99.0","url":"https://mirvo.de/99"}})";

// The resident memory of this process in bytes, as the kernel counts it.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

struct FeedRow
{
    const char *name;
    FloodHttp::Answer answer;
    QString result;
    bool hangsUp; // the check ends the connection itself
};

void PrintTo(const FeedRow &row, std::ostream *os)
{
    *os << row.name;
}

class UpdateFeedLimitTest : public ::testing::TestWithParam<FeedRow>
{
};

TEST_P(UpdateFeedLimitTest, CheckNowReadsAtMostAMebibyte)
{
    const FeedRow &row = GetParam();
    test::UiRig rig;
    FloodHttp server;
    server.answer("/appcast.json", row.answer);
    Config config = rig.config();
    config.updateFeed = server.url(QStringLiteral("/appcast.json"));
    SettingsWindow *window = SettingsWindow::open(settingsPortsOf(rig.start(config)), SettingsWindow::about);
    auto *pane = qobject_cast<AboutPane *>(window->pane(SettingsWindow::about));
    ASSERT_NE(pane, nullptr);

    const qint64 before = residentBytes();
    QSignalSpy checked(&UpdateCheck::shared(), &UpdateCheck::checked);
    QTest::mouseClick(pane->checkButton(), Qt::LeftButton);
    ASSERT_TRUE(checked.count() > 0 || checked.wait(8000)) << "the check did not end";
    const qint64 grown = residentBytes() - before;

    EXPECT_EQ(pane->lastResultLabel()->text(), row.result);
    if (row.hangsUp) {
        ASSERT_TRUE(test::waitUntil([&] { return server.hungUp("/appcast.json"); }));
        // What sat in the sockets' buffers when the check hung up, and no more.
        EXPECT_LT(server.sent("/appcast.json"), 8 * kMiB);
        EXPECT_LT(grown, 32 * kMiB);
    }
    delete SettingsWindow::current();
}

FloodHttp::Answer endless(bool chunked)
{
    FloodHttp::Answer a;
    a.body = "{\"stable\":{\"version\":\"";
    a.flood = 64 * kMiB;
    a.chunked = chunked;
    return a;
}

FloodHttp::Answer announcingGigabytes()
{
    FloodHttp::Answer a;
    a.announced = 3 * 1024 * kMiB;
    a.headOnly = true;
    return a;
}

FloodHttp::Answer exactlyAMebibyte()
{
    FloodHttp::Answer a;
    a.body = kNewer + QByteArray(kMiB - kNewer.size(), ' ');
    return a;
}

const QString tooLarge = QStringLiteral("Check failed: the answer is larger than 1 MiB");

INSTANTIATE_TEST_SUITE_P(Feeds, UpdateFeedLimitTest,
    ::testing::Values(FeedRow { "EndlessWithoutLength", endless(false), tooLarge, true },
        FeedRow { "EndlessChunked", endless(true), tooLarge, true },
        FeedRow { "AnnouncesThreeGigabytes", announcingGigabytes(), tooLarge, true },
        FeedRow { "ExactlyAMebibyte", exactlyAMebibyte(), QStringLiteral("Version 99.0 available."), false }),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
