/*
 * Checks the icon sheet through its public calls, without clicks. Each test hands the view a start
 * value, a tab and a callback that counts picks, then compares what the view lists with what the
 * callback got. Emoji picks feed a list of recents that a later view shows first, so the order in
 * which views are made and used matters.
 */
#include "ui/sidebar/IconPickerView.h"
#include "core/sidebar/QuorvelEmojis.h"
#include "core/sidebar/QuorvelIcons.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace mirvo {
namespace {

// The count is needed beside the value: an empty value is both the state before any pick and the
// result of picking the default.
struct Picked
{
    int calls = 0;
    std::optional<QString> value;
};

TEST(IconPickerView, EmojiTabRecentsFirstAndSearch)
{
    test::TempHome home;
    Picked picked;
    auto onPick = [&](const std::optional<QString> &v) {
        ++picked.calls;
        picked.value = v;
    };
    IconPickerView first(std::nullopt, IconPickerView::emojis, onPick);
    first.pickValue(QStringLiteral("🚀"));
    // A second view makes the second pick, so the recents must outlast the view that filled them.
    IconPickerView second(std::nullopt, IconPickerView::emojis, onPick);
    second.pickValue(QStringLiteral("🎉"));
    EXPECT_EQ(picked.calls, 2);
    EXPECT_EQ(picked.value, QStringLiteral("🎉"));

    IconPickerView view(QStringLiteral("🚀"), IconPickerView::emojis, onPick);
    const QStringList shown = view.shownValues();
    ASSERT_GE(shown.size(), 3);
    // Newest pick first. The rocket is both a recent and the current value, yet is listed once,
    // and the highlight follows the value rather than the first place.
    EXPECT_EQ(shown.mid(0, 2), (QStringList { "🎉", "🚀" }));
    EXPECT_EQ(shown.count(QStringLiteral("🚀")), 1);
    EXPECT_EQ(view.highlightedValue(), QStringLiteral("🚀"));
    view.setQuery(QStringLiteral("zzqx"));
    EXPECT_TRUE(view.shownValues().isEmpty());
    EXPECT_EQ(view.countText(), QStringLiteral("0 emojis"));
}

TEST(IconPickerView, SymbolsDefaultCloseAndOwnImage)
{
    test::TempHome home;
    Picked picked;
    auto onPick = [&](const std::optional<QString> &v) {
        ++picked.calls;
        picked.value = v;
    };
    IconPickerView view(QStringLiteral("star"), IconPickerView::symbols, onPick);
    // Spaces around the query and its capital are ignored, and a match may lie inside a name, as
    // in "wand.and.stars".
    view.setQuery(QStringLiteral(" Star "));
    EXPECT_EQ(view.shownValues(), (QStringList { "star", "star.fill", "wand.and.stars" }));
    EXPECT_EQ(view.countText(), QStringLiteral("3 symbols"));
    EXPECT_EQ(view.highlightedValue(), QStringLiteral("star"));
    view.setQuery(QString());
    EXPECT_EQ(view.shownValues(), QuorvelIcons::all()) << "every symbol offered can be drawn";
    // A picture of the sheet for a person to look at.
    QDir().mkpath(QStringLiteral(MIRVO_BUILD_DIR "/screenshots"));
    view.show();
    EXPECT_TRUE(view.grab().save(QStringLiteral(MIRVO_BUILD_DIR "/screenshots/icon-picker.png")));

    view.reject(); // Close and Escape
    EXPECT_EQ(picked.calls, 0);

    IconPickerView again(QStringLiteral("star"), IconPickerView::symbols, onPick);
    again.pickDefault();
    EXPECT_EQ(picked.calls, 1);
    EXPECT_EQ(picked.value, std::nullopt);

    IconPickerView image(std::nullopt, IconPickerView::image, onPick);
    EXPECT_EQ(image.countText(), QStringLiteral("Own image"));
    // The file dialog is a replaceable function, so the test answers for it: an empty optional
    // stands for cancelling, a path for a choice.
    image.chooseImageFile = [] { return std::optional<QString>(); };
    image.chooseImage();
    EXPECT_EQ(picked.calls, 1) << "a cancelled file dialog keeps the sheet";
    const QString file = home.write("Bilder/logo.png", "png");
    image.chooseImageFile = [file] { return std::optional<QString>(file); };
    image.chooseImage();
    EXPECT_EQ(picked.calls, 2);
    EXPECT_EQ(picked.value, file);
}

} // namespace
} // namespace mirvo
