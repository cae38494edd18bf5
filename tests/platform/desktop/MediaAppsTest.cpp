/*
 * Checks which applications MediaApps offers for a media type and how it starts one of them.
 * XdgFolders builds a private set of configuration and data folders and points the XDG variables
 * at it, so the applications installed on the machine play no part. The tests first put desktop
 * entries and mimeapps.list files there, then ask forMimeType and hand one of its results, or an
 * App built by hand, to launch. The launch tests either run a real script or count starts through
 * a hook.
 */
#include "platform/desktop/MediaApps.h"

#include "support/SystemMime.h"
#include "support/TestEnv.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using mirvo::platform::MediaApps;
using namespace mirvo::test;

namespace {

// XDG folders of their own: "config/" the user's configuration, "sysconfig/" the system's, "data/"
// the user's data folder, "sys1/" and "sys2/" the system's data folders in that order.
class XdgFolders
{
public:
    // The comma expression runs linkSystemMime while the members are initialised, which puts the
    // system's MIME data into sys1 before XDG_DATA_DIRS is set to name that folder. m_mime itself
    // just becomes true.
    XdgFolders()
        : m_mime((linkSystemMime(m_home.filePath("sys1")), true))
        , m_configDirs("XDG_CONFIG_DIRS", m_home.filePath("sysconfig").toUtf8())
        , m_dataDirs("XDG_DATA_DIRS", (m_home.filePath("sys1") + u':' + m_home.filePath("sys2")).toUtf8())
        , m_desktop("XDG_CURRENT_DESKTOP", std::nullopt)
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    }

    QString put(const QString &relative, const QByteArray &content) const
    {
        return m_home.write(relative, content);
    }
    QString path(const QString &relative) const { return m_home.filePath(relative); }

private:
    // Must stay the first member: the initialisers of the others take their paths from it, and as
    // the last one destroyed it outlives their restoring of the environment.
    TempHome m_home; // restores XDG_CONFIG_HOME and XDG_DATA_HOME
    bool m_mime;
    ScopedEnv m_configDirs;
    ScopedEnv m_dataDirs;
    // Given no value, so that lists meant for one particular desktop do not add to the result.
    ScopedEnv m_desktop;
};

// extra is placed before the action group so that its keys still belong to [Desktop Entry], and it
// has to end with a newline of its own. The group at the end carries a second Name and Exec, which
// must not replace those of the entry.
QByteArray entry(const QByteArray &name, const QByteArray &mime, const QByteArray &extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name
        + "\nIcon=audio-x-generic\nExec=player %U\nMimeType=" + mime + ";\n" + extra
        + "[Desktop Action New]\nName=Ignored\nExec=other\n";
}

QStringList names(const QList<MediaApps::App> &apps)
{
    QStringList out;
    for (const MediaApps::App &app : apps)
        out << app.name;
    return out;
}

struct AssocCase
{
    const char *name;
    // Pairs of a path relative to the temporary home and the content to write there.
    std::vector<std::pair<const char *, QByteArray>> files;
    QString mimeType;
    QStringList expected;
};

class MediaAppsAssociations : public ::testing::TestWithParam<AssocCase>
{
};

TEST_P(MediaAppsAssociations, OffersTheAssociatedApplications)
{
    const AssocCase &c = GetParam();
    XdgFolders xdg;
    for (const auto &[relative, content] : c.files)
        xdg.put(QString::fromUtf8(relative), content);
    EXPECT_EQ(names(MediaApps::forMimeType(c.mimeType)), c.expected);
}

const QByteArray kAudio = "audio/mp4";

// In the first row gone.desktop has no file, so zed is the default; the others follow by code
// units, capitals before the small m of mpv. Without a default the user's data folder comes before
// sys1, so Z precedes A. A removal acts on its own place and later ones: the sys1 list drops mpv
// but cannot undo the user's added.desktop. An id belongs to the first place that has it, so the
// user's hidden masked.desktop also hides the one in sys1. A subfolder becomes part of the id:
// kde/player.desktop is kde-player.desktop.
INSTANTIATE_TEST_SUITE_P(Folders, MediaAppsAssociations,
    ::testing::Values(
        AssocCase { "DefaultFirstThenByCodeUnits",
            { { "sys1/applications/vlc.desktop", entry("VLC", kAudio) },
                { "sys1/applications/mpv.desktop", entry("mpv", kAudio) },
                { "sys2/applications/audacious.desktop", entry("Audacious", kAudio) },
                { "sys1/applications/zed.desktop", entry("zed", kAudio) },
                { "config/mimeapps.list", "[Default Applications]\naudio/mp4=gone.desktop;zed.desktop;\n" } },
            "audio/mp4", { "zed", "Audacious", "VLC", "mpv" } },
        AssocCase { "WithoutDefaultTheFirstByPlace",
            { { "sys1/applications/a.desktop", entry("A", kAudio) },
                { "data/applications/z.desktop", entry("Z", kAudio) } },
            "audio/mp4", { "Z", "A" } },
        AssocCase { "RemovedHoldsForLaterPlacesOnly",
            { { "sys1/applications/vlc.desktop", entry("VLC", kAudio) },
                { "sys1/applications/mpv.desktop", entry("mpv", kAudio) },
                { "sys2/applications/added.desktop", entry("Added", "text/plain") },
                { "config/mimeapps.list",
                    "[Added Associations]\naudio/mp4=added.desktop;\n[Removed "
                    "Associations]\naudio/mp4=vlc.desktop\n" },
                { "sys1/applications/mimeapps.list",
                    "[Removed Associations]\naudio/mp4=added.desktop;mpv.desktop;\n" } },
            "audio/mp4", { "Added" } },
        AssocCase { "DuplicatesOnceUnderTheFirstPlace",
            { { "data/applications/vlc.desktop", entry("VLC (user)", kAudio) },
                { "sys1/applications/vlc.desktop", entry("VLC", kAudio) },
                { "sys2/applications/vlc.desktop", entry("VLC old", kAudio) },
                { "config/mimeapps.list", "[Added Associations]\naudio/mp4=vlc.desktop;vlc.desktop;\n" } },
            "audio/mp4", { "VLC (user)" } },
        AssocCase { "HiddenNotShownAndMissingTryExecLeftOut",
            { { "sys1/applications/hidden.desktop", entry("Hidden", kAudio, "Hidden=true\n") },
                { "sys1/applications/nodisplay.desktop", entry("NoDisplay", kAudio, "NoDisplay=true\n") },
                { "sys1/applications/tryexec.desktop",
                    entry("TryExec", kAudio, "TryExec=no-such-player-xyz\n") },
                { "sys1/applications/link.desktop",
                    "[Desktop Entry]\nType=Link\nName=L\nURL=x\nMimeType=audio/mp4;\n" },
                { "data/applications/masked.desktop",
                    "[Desktop Entry]\nType=Application\nName=M\nHidden=true\n" },
                { "sys1/applications/masked.desktop", entry("Masked", kAudio) },
                { "sys1/applications/shown.desktop", entry("Shown", kAudio, "TryExec=sh\n") } },
            "audio/mp4", { "Shown" } },
        AssocCase { "AliasesAndSubfolderIds",
            { { "sys1/applications/kde/player.desktop", entry("Zplayer", "audio/x-m4a") },
                { "sys1/applications/audio.desktop", entry("Audio", kAudio) },
                { "sys1/applications/video.desktop", entry("Video", "video/mp4") },
                { "sys1/applications/mimeapps.list",
                    "[Default Applications]\naudio/x-m4a=kde-player.desktop\n" } },
            "audio/mp4", { "Zplayer", "Audio" } }),
    [](const ::testing::TestParamInfo<AssocCase> &row) { return std::string(row.param.name); });

TEST(MediaAppsTypes, JudgesByTheFileName)
{
    // None of these paths has to exist, since the type is taken from the name alone. The extension
    // counts in capitals too, and a name without one is not audio or video.
    EXPECT_EQ(MediaApps::mimeTypeOf("/x/Take 1.m4a"), "audio/mp4");
    EXPECT_TRUE(MediaApps::isAudioVisual(MediaApps::mimeTypeOf("/x/clip.MP4")));
    EXPECT_TRUE(MediaApps::isAudioVisual(MediaApps::mimeTypeOf("/x/talk.ogg")));
    EXPECT_FALSE(MediaApps::isAudioVisual(MediaApps::mimeTypeOf("/x/Note.md")));
    EXPECT_FALSE(MediaApps::isAudioVisual(MediaApps::mimeTypeOf("/x/no-extension")));
}

// The real thing: a stand-in player whose command line needs quoting receives a file whose name
// holds blanks and a command substitution as one argument, and nothing in the name runs.
TEST(MediaAppsLaunch, StartsTheProgramWithTheFileAsOneArgument)
{
    XdgFolders xdg;
    const QString bin = xdg.path("bin dir");
    // The script writes one argument per line under another name and then renames the file, so
    // args.txt is complete as soon as it can be seen. Both names are relative and end up in the
    // folder that Path= gives below.
    const QString script = xdg.put(
        "bin dir/fake player", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.tmp && mv args.tmp args.txt\n");
    // Run as a program and not passed to sh, so it needs the execute permission.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    xdg.put("data/applications/fake.desktop",
        "[Desktop Entry]\nType=Application\nName=Fake\nPath=" + bin.toUtf8() + "\nExec=\"" + script.toUtf8()
            + "\" --title %c %f\nMimeType=audio/mp4;\n");
    const QString file = xdg.put("Vault/Take 1 $(touch pwned) ;x.m4a", "not really sound");

    const QList<MediaApps::App> apps = MediaApps::forMimeType(MediaApps::mimeTypeOf(file));
    ASSERT_EQ(names(apps), QStringList { "Fake" });
    EXPECT_EQ(apps.first().id, "fake.desktop");
    // The entry above has no Icon key, which leaves the icon empty.
    EXPECT_EQ(apps.first().icon, QString());
    ASSERT_TRUE(MediaApps::launch(apps.first(), file));

    const QString out = bin + QStringLiteral("/args.txt");
    // launch does not wait for the program to finish, so the output may appear only later.
    ASSERT_TRUE(waitUntil([&out] { return QFile::exists(out); }));
    // %c was filled with the Name of the entry. The file stands on one line, which shows that its
    // blanks did not split it into several arguments.
    EXPECT_EQ(QString::fromUtf8(readFile(out)), QStringLiteral("--title\nFake\n%1\n").arg(file));
    // Had the command in the name been run, touch would have created this file in the working
    // folder of the script.
    EXPECT_FALSE(QFile::exists(bin + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFile::exists(xdg.path("pwned")));
}

TEST(MediaAppsLaunch, MalformedOrMissingProgramIsNotStarted)
{
    XdgFolders xdg;
    int started = 0;
    // The hook takes the place of a real start and only counts. The one it replaces is kept, to be
    // put back further down.
    const auto previous = MediaApps::setLaunchHook([&started](const QString &, const QStringList &) {
        ++started;
        return true;
    });
    // Leaves a quote open in the Exec line. The application is still offered, as the size of the
    // list shows; the malformed line matters only at launch.
    xdg.put(
        "data/applications/bad.desktop", entry("Bad", kAudio).replace("Exec=player %U", "Exec=player \"%f"));
    const QList<MediaApps::App> apps = MediaApps::forMimeType("audio/mp4");
    ASSERT_EQ(apps.size(), 1);
    EXPECT_FALSE(MediaApps::launch(apps.first(), "/x/a.m4a"));
    // An App built by hand whose last member, the path of its desktop entry, names a file that was
    // never written.
    EXPECT_FALSE(MediaApps::launch(
        { "gone.desktop", "Gone", {}, xdg.path("data/applications/gone.desktop") }, "/x/a.m4a"));
    MediaApps::setLaunchHook(previous);
    EXPECT_EQ(started, 0);

    // Comes after the hook is put back, so the refusal does not come from the lambda above: the
    // line is well formed, but its program does not exist.
    xdg.put("data/applications/nowhere.desktop",
        "[Desktop Entry]\nType=Application\nName=N\nExec=no-such-player-xyz %f\n");
    EXPECT_FALSE(MediaApps::launch(
        { "nowhere.desktop", "N", {}, xdg.path("data/applications/nowhere.desktop") }, "/x/a.m4a"));
}

} // namespace
