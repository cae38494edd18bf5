#pragma once

#include <QString>

namespace mirvo {

// A folder of this user's that nobody else may enter: the hand-over socket of the window app and
// the files handed to the share targets live in one. Another user who could enter it could answer
// in the window app's place or read what is being shared.
class PrivateFolder
{
public:
    PrivateFolder() = delete;

    // `name` in $XDG_RUNTIME_DIR, made for such folders; without it, `fallbackName` in the cache
    // folder. The XDG rules ignore relative values.
    static QString inRuntimeFolder(const QString &name, const QString &fallbackName);
    // Makes the folder with its final mode at once, so that it is never open to others for a
    // moment; one that is there already must be a real folder (no link) of this user, and is
    // closed to others. False with the reason otherwise.
    static bool prepare(const QString &dir, QString *error);
    // `path`, a colon and the system's text for the last failure (errno).
    static QString systemError(const QString &path);
};

} // namespace mirvo
