#pragma once

#include <QString>

namespace mirvo::platform {

// A part of the program that only some roles need, kept in a shared module of its own so that the
// other roles start without it. The module is found from the running executable's own file
// (/proc/self/exe, symbolic links resolved), never from the working folder or from anything the
// environment names: whoever can put a module there can replace the executable as well.
class ProgramModule
{
public:
    ProgramModule() = delete;

    // The folder holding the running executable's file; empty when the kernel does not say.
    static QString programFolder();

    // Where the module file `name` is: in `installedFolder` (relative to the executable's folder,
    // as installed: <prefix>/lib/mirvo beside <prefix>/bin/mirvo), else beside the executable (as in
    // a build folder). When neither has it, the installed place, for the message.
    static QString path(const QString &name, const QString &installedFolder);

    // Loads the module at `path` with every symbol it needs bound at once (a symbol missing in this
    // executable is an error here, not a crash later), and gives the address of its C function
    // `entry`. Nothing when that fails; `error` then says why, the path included.
    static void *load(const QString &path, const char *entry, QString *error);
};

} // namespace mirvo::platform
