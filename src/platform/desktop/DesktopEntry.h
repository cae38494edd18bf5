#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo::platform {

// The keys of an application's desktop entry (the "[Desktop Entry]" group of a .desktop file) that
// choosing and starting a program needs. Localised keys are not read: the plain Name is the name.
struct DesktopEntry
{
    // The desktop file id: the path below its applications folder with "/" turned into "-".
    QString id;
    QString path;
    QString type;
    QString name;
    QString icon;
    QString exec;
    QString tryExec;
    QString workingDirectory;
    QStringList mimeTypes;
    bool hidden = false;
    bool noDisplay = false;

    // The entry in the file, or none when the file cannot be read or has no "[Desktop Entry]" group.
    static std::optional<DesktopEntry> read(const QString &path, const QString &id);

    // An application a person could pick from a list: not hidden, shown, with a command line, and
    // its TryExec program (when named) present.
    bool offered() const;
};

} // namespace mirvo::platform
