#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace mirvo::platform {

// The applications that open a kind of file, as the desktop's MIME associations name them: the
// mimeapps.list files of the configuration and data folders (default applications, added and
// removed associations) and the MimeType keys of the installed desktop entries. An application is
// known by its desktop file id. Tests put a hook in place of starting a program.
class MediaApps
{
public:
    struct App
    {
        QString id; // the desktop file id, "org.example.Player.desktop"
        QString name;
        QString icon; // an icon theme name or an absolute path; may be empty
        QString entryPath; // the desktop file
    };

    // Receives the program as the command line names it and its arguments; true stands for
    // "started".
    using LaunchHook = std::function<bool(const QString &program, const QStringList &arguments)>;

    MediaApps() = delete;

    // The applications offered for the type (or one of its aliases), each once: the desktop's
    // default for it first, then the others by name in plain code-unit order. Hidden, not shown
    // and TryExec-missing entries are left out.
    static QList<App> forMimeType(const QString &mimeType);

    // The MIME type of a file judged by its name alone; empty when nothing fits.
    static QString mimeTypeOf(const QString &path);
    // Sound or moving pictures: audio/* or video/*.
    static bool isAudioVisual(const QString &mimeType);

    // Starts the application's command line for one local file, as a program with arguments and
    // never through a shell; false when its entry is gone, its command line is malformed or the
    // program cannot be found or started.
    static bool launch(const App &app, const QString &file);
    // Replaces starting programs until it is given an empty hook again; returns the previous one.
    static LaunchHook setLaunchHook(LaunchHook hook);
};

} // namespace mirvo::platform
