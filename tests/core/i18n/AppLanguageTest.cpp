/*
 * Checks how the language is worked out from a stored list and the locale variables, and how a
 * choice is written back. Three answers are kept apart: current() judges the first preferred
 * language, chosen() looks at the stored override alone, and the text tables come from the first
 * language that has one. A LanguageEnv opens each case and has to exist before the defaults are
 * touched, as the cases count on finding no override left by an earlier one. The relaunch test
 * swaps in its own launcher, so no second process starts.
 */
#include "core/i18n/AppLanguage.h"
#include "LanguageEnv.h"
#include "platform/paths/Paths.h"
#include "platform/settings/UserDefaults.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mirvo;
using mirvo::platform::UserDefaults;
using mirvo::test::LanguageEnv;

namespace {

// The stored override: a list of language codes with the preferred one first.
const QString kKey = QStringLiteral("AppleLanguages");

TEST(AppLanguage, RawValues)
{
    ASSERT_EQ(AppLanguage::allCases().size(), 3u);
    const char *const raws[] = { "system", "de", "en" };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(AppLanguage::allCases()[i].rawValue(), QString::fromLatin1(raws[i]));
        EXPECT_EQ(AppLanguage::fromRaw(QString::fromLatin1(raws[i])), AppLanguage::allCases()[i]);
    }
    // Raw values match exactly; another case, an unknown code and an empty string give no
    // language.
    EXPECT_FALSE(AppLanguage::fromRaw(QStringLiteral("DE")));
    EXPECT_FALSE(AppLanguage::fromRaw(QStringLiteral("fr")));
    EXPECT_FALSE(AppLanguage::fromRaw(QString()));
}

struct CurrentCase
{
    const char *name;
    // No value means that nothing is stored, which leaves the decision to the variables in env.
    std::optional<QStringList> override;
    std::map<QByteArray, QByteArray> env;
    AppLanguage expected;
};

class Current : public testing::TestWithParam<CurrentCase>
{
};

TEST_P(Current, FromTheFirstLanguage)
{
    const CurrentCase &c = GetParam();
    LanguageEnv env(c.env);
    // Stored only after env is in place, so that the value belongs to this case.
    if (c.override)
        UserDefaults::standard().setValue(kKey, *c.override);
    // On a failure the message shows the list that the answer was drawn from.
    EXPECT_EQ(AppLanguage::current(), c.expected)
        << AppLanguage::preferredLanguages().join(u',').toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, Current, testing::Values(
    CurrentCase{"OverrideGermanRegion", QStringList{"de-DE"}, {}, AppLanguage::de},
    CurrentCase{"OverrideUpperCase", QStringList{"EN-us", "de"}, {}, AppLanguage::en},
    CurrentCase{"OverrideOther", QStringList{"fr", "de"}, {}, AppLanguage::system},
    CurrentCase{"OverrideBeatsSystem", QStringList{"en"}, {{"LANGUAGE", "de"}, {"LANG", "de_DE.UTF-8"}}, AppLanguage::en},
    CurrentCase{"NoLanguagesAtAll", std::nullopt, {}, AppLanguage::system},
    CurrentCase{"LanguageList", std::nullopt, {{"LANGUAGE", "de:en"}, {"LANG", "en_US.UTF-8"}}, AppLanguage::de},
    CurrentCase{"LanguageListFirstOther", std::nullopt, {{"LANGUAGE", "fr:de"}}, AppLanguage::system},
    CurrentCase{"LcAllBeatsLang", std::nullopt, {{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, AppLanguage::en},
    CurrentCase{"LcMessagesBeatsLang", std::nullopt, {{"LC_MESSAGES", "de_AT.UTF-8"}, {"LANG", "en_US.UTF-8"}}, AppLanguage::de},
    CurrentCase{"LangAlone", std::nullopt, {{"LANG", "de_CH.UTF-8"}}, AppLanguage::de},
    CurrentCase{"LangOther", std::nullopt, {{"LANG", "fr_FR.UTF-8"}}, AppLanguage::system},
    CurrentCase{"CLocaleIsNoLanguage", std::nullopt, {{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, AppLanguage::system}),
    [](const testing::TestParamInfo<CurrentCase> &p) { return std::string(p.param.name); });
// clang-format on

TEST(AppLanguage, TheChoiceIsTheStoredOverrideAndNamesTheTablesItShows)
{
    struct Case
    {
        std::optional<QStringList> stored;
        LanguageEnv::Vars system;
        AppLanguage chosen;
        const char *tables; // of a process started with that choice
    };
    // With "fr:de" the choice is system, yet the tables are German, because French has none and
    // German is next. With French alone nothing matches and English is the fallback. A stored "fr"
    // is no choice the app offers, so it counts as system.
    for (const Case &c : { Case { std::nullopt, { { "LANG", "de_DE.UTF-8" } }, AppLanguage::system, "de" },
             Case { std::nullopt, { { "LANGUAGE", "fr:de" } }, AppLanguage::system, "de" },
             Case { std::nullopt, { { "LANG", "fr_FR.UTF-8" } }, AppLanguage::system, "en" },
             Case { QStringList { "de" }, { { "LANG", "en_US.UTF-8" } }, AppLanguage::de, "de" },
             Case { QStringList { "EN-gb" }, { { "LANG", "de_DE.UTF-8" } }, AppLanguage::en, "en" },
             Case { QStringList { "fr" }, { { "LANG", "de_DE.UTF-8" } }, AppLanguage::system, "de" } }) {
        LanguageEnv env(c.system);
        if (c.stored)
            UserDefaults::standard().setValue(kKey, *c.stored);
        EXPECT_EQ(AppLanguage::chosen(), c.chosen)
            << c.stored.value_or(QStringList()).join(u',').toStdString();
        // For system the tables follow the desktop's languages and pass over the stored list: the
        // last case has "fr" stored and still gets "de".
        EXPECT_EQ(AppLanguage::tablesFor(AppLanguage::chosen()), QString::fromLatin1(c.tables));
    }
}

TEST(AppLanguage, ApplySystemWhenTheSystemIsAlreadyInForce)
{
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "fr_FR.UTF-8" } });
    AppLanguage::apply(AppLanguage::system);
    // Choosing what is already in force must not leave an entry behind.
    EXPECT_FALSE(UserDefaults::standard().contains(kKey));
    EXPECT_EQ(AppLanguage::current(), AppLanguage::system);
}

TEST(AppLanguage, ApplySystemRemovesTheOverride)
{
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "en_US.UTF-8" } });
    UserDefaults::standard().setValue(kKey, QStringList { QStringLiteral("de") });
    ASSERT_EQ(AppLanguage::current(), AppLanguage::de);
    AppLanguage::apply(AppLanguage::system);
    EXPECT_FALSE(UserDefaults::standard().contains(kKey));
    // Not system but en: without the override the first language of the desktop decides, and it is
    // English.
    EXPECT_EQ(AppLanguage::current(), AppLanguage::en);
}

TEST(AppLanguage, ApplyStoresOnlyAChangeOfTheChoice)
{
    LanguageEnv env(LanguageEnv::Vars { { "LANG", "de_DE.UTF-8" } });
    auto &defaults = UserDefaults::standard();
    // The language in force is German although nothing was chosen. apply() has to compare with the
    // choice and not with this, or choosing German below would look like no change and not be
    // stored.
    ASSERT_EQ(AppLanguage::current(), AppLanguage::de);
    ASSERT_EQ(AppLanguage::chosen(), AppLanguage::system);
    AppLanguage::apply(AppLanguage::system);
    EXPECT_FALSE(defaults.contains(kKey));

    // German chosen on a German desktop is a choice of its own: it stays when the desktop changes.
    AppLanguage::apply(AppLanguage::de);
    EXPECT_EQ(defaults.stringList(kKey), QStringList { QStringLiteral("de") });
    EXPECT_EQ(AppLanguage::chosen(), AppLanguage::de);

    AppLanguage::apply(AppLanguage::en);
    EXPECT_EQ(defaults.stringList(kKey), QStringList { QStringLiteral("en") });
    EXPECT_EQ(AppLanguage::current(), AppLanguage::en);

    AppLanguage::apply(AppLanguage::de);
    EXPECT_EQ(defaults.stringList(kKey), QStringList { QStringLiteral("de") });

    // The choice is stored in the defaults file, for the next process to read.
    UserDefaults reread(platform::Paths::defaultsFile());
    // A second object built from the file sees the value, so it has been written out by now and
    // does not live only in the shared defaults.
    EXPECT_EQ(reread.stringList(kKey), QStringList { QStringLiteral("de") });
}

// The tables are settled by the first lookup and then stay, so each block opens a new LanguageEnv
// to get a first use of its own.
TEST(Localization, TablesFollowTheLanguageInForceAtFirstUse)
{
    {
        LanguageEnv env(LanguageEnv::Vars { { "LANGUAGE", "fr:de" } });
        EXPECT_EQ(Localization::activeLanguage(), QStringLiteral("de")) << "the first language with a table";
        EXPECT_EQ(L("Today"), QStringLiteral("Heute"));
    }
    {
        LanguageEnv env(LanguageEnv::Vars { { "LANG", "de_DE.UTF-8" } });
        // Must come before the first lookup, which fixes the tables to English here.
        UserDefaults::standard().setValue(kKey, QStringList { QStringLiteral("en") });
        EXPECT_EQ(L("Today"), QStringLiteral("Today"));
        // Changing the override later does not switch the running process.
        AppLanguage::apply(AppLanguage::system);
        // Without the override a new start would give "Heute" on this German desktop; the running
        // process keeps what it loaded.
        EXPECT_EQ(L("Today"), QStringLiteral("Today"));
    }
    {
        // The C locale names no language, so the German text can come only from the override.
        LanguageEnv env(LanguageEnv::Vars { { "LC_ALL", "C.UTF-8" } });
        UserDefaults::standard().setValue(kKey, QStringList { QStringLiteral("de") });
        EXPECT_EQ(L("Today"), QStringLiteral("Heute"));
    }
    {
        LanguageEnv env;
        EXPECT_EQ(Localization::activeLanguage(), QStringLiteral("en"));
        EXPECT_EQ(L("Today"), QStringLiteral("Today"));
    }
}

} // namespace

// Runs both outcomes of the launcher in a real event loop and tells them apart by the exit code: 0
// from the application's quit, 7 from the guard timer.
TEST(AppLanguage, RelaunchQuitsThisInstanceOnlyOnceTheNewOneHasStarted)
{
    for (const bool started : { true, false }) {
        QString program;
        QStringList arguments;
        // Records the call and answers with the outcome under test. It refers to variables of this
        // loop turn, so it has to be replaced before it could be called after them.
        AppLanguage::setLauncherForTesting([&](const QString &p, const QStringList &a) {
            program = p;
            arguments = a;
            return started;
        });
        // The quit is queued: nothing ends before the event loop runs. Without a quit the guard
        // ends the loop with its own code.
        QObject context;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &context, [] { QCoreApplication::exit(7); });
        // When a quit is expected, 2000 ms is just an upper bound; when none is expected the guard
        // always runs out, so the wait is kept short.
        guard.start(started ? 2000 : 300);
        EXPECT_EQ(AppLanguage::relaunch(), started);
        EXPECT_EQ(program, QCoreApplication::applicationFilePath());
        // The first entry of arguments() is the program itself, which the launcher receives
        // separately.
        EXPECT_EQ(arguments, QCoreApplication::arguments().mid(1));
        EXPECT_EQ(QCoreApplication::exec(), started ? 0 : 7)
            << (started ? "quit through the normal path" : "kept running without a new instance");
    }
    AppLanguage::setLauncherForTesting({});
}
