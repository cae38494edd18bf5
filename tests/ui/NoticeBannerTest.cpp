#include "ui/shell/NoticeBanner.h"
#include "core/appstate/Navigation.h"
#include "core/i18n/Localization.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mirvo;

namespace {

struct BannerRig
{
    BannerRig() { Localization::setActiveLanguage("en"); }
    Navigation navigation;
    QWidget window;
    NoticeBanner &banner = *new NoticeBanner(navigation, &window);
    template<typename W> W *child(const char *name) { return banner.findChild<W *>(name); }
    bool shown(const char *name) { return !child<QWidget>(name)->isHidden(); }
};

TEST(NoticeBanner, TitleOnlyShowsGotItWhichRemovesIt)
{
    BannerRig rig;
    rig.window.show();
    EXPECT_TRUE(rig.banner.isHidden());
    AppNotice notice;
    notice.title = "Microphone lost";
    notice.symbol = "waveform.badge.exclamationmark";
    rig.navigation.setNotice(notice);
    EXPECT_FALSE(rig.banner.isHidden());
    EXPECT_EQ(rig.child<QLabel>("noticeTitle")->text(), "Microphone lost");
    EXPECT_FALSE(rig.shown("noticeDetail"));
    EXPECT_TRUE(rig.shown("noticeGotIt"));
    EXPECT_FALSE(rig.shown("noticeLater"));
    EXPECT_FALSE(rig.shown("noticeAction"));
    rig.child<QPushButton>("noticeGotIt")->click();
    EXPECT_FALSE(rig.navigation.notice().has_value());
    EXPECT_TRUE(rig.banner.isHidden());
}

struct ButtonRow
{
    const char *name;
    bool label;
    bool action;
    bool withButtons;
};

class NoticeButtons : public ::testing::TestWithParam<ButtonRow>
{
};

TEST_P(NoticeButtons, ActionNeedsBothLabelAndCallback)
{
    const ButtonRow &row = GetParam();
    BannerRig rig;
    rig.window.show();
    AppNotice notice;
    notice.title = "t";
    notice.detail = "d";
    if (row.label)
        notice.actionLabel = "Open settings";
    if (row.action)
        notice.action = [] {};
    rig.navigation.setNotice(notice);
    EXPECT_EQ(rig.shown("noticeAction"), row.withButtons);
    EXPECT_EQ(rig.shown("noticeLater"), row.withButtons);
    EXPECT_EQ(rig.shown("noticeGotIt"), !row.withButtons);
    EXPECT_TRUE(rig.shown("noticeDetail"));
    if (row.withButtons) {
        EXPECT_EQ(rig.child<QPushButton>("noticeAction")->text(), "Open settings");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NoticeButtons,
    ::testing::Values(ButtonRow { "labelOnly", true, false, false },
        ButtonRow { "actionOnly", false, true, false }, ButtonRow { "both", true, true, true },
        ButtonRow { "neither", false, false, false }),
    [](const auto &row) { return std::string(row.param.name); });

TEST(NoticeBanner, ButtonsClearFirstSoACallbackMayPostTheNext)
{
    BannerRig rig;
    rig.window.show();
    int later = 0;
    AppNotice first;
    first.title = "first";
    first.actionLabel = "Go";
    first.action = [&rig] {
        AppNotice next;
        next.title = "second";
        rig.navigation.setNotice(next);
    };
    first.laterAction = [&later] { ++later; };
    rig.navigation.setNotice(first);
    rig.child<QPushButton>("noticeAction")->click();
    ASSERT_TRUE(rig.navigation.notice().has_value());
    EXPECT_EQ(rig.navigation.notice()->title, "second");
    EXPECT_FALSE(rig.banner.isHidden());
    EXPECT_EQ(rig.child<QLabel>("noticeTitle")->text(), "second");

    rig.navigation.setNotice(first);
    rig.child<QToolButton>("noticeLater")->click();
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(rig.navigation.notice().has_value());

    // "Later" without its callback only removes the notice.
    first.laterAction = nullptr;
    rig.navigation.setNotice(first);
    rig.child<QToolButton>("noticeLater")->click();
    EXPECT_FALSE(rig.navigation.notice().has_value());
}

TEST(NoticeBanner, ALongDetailIsCutAfterFourLines)
{
    BannerRig rig;
    AppNotice notice;
    notice.title = "t";
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QString("line %1").arg(i);
    notice.detail = lines.join('\n');
    rig.navigation.setNotice(notice);
    auto *detail = rig.child<QLabel>("noticeDetail");
    EXPECT_LE(detail->maximumHeight(), detail->fontMetrics().lineSpacing() * NoticeBanner::kMaxDetailLines);
}

} // namespace
