#include "core/commands/CommandLine.h"
#include "core/config/Config.h"
#include "core/config/QuorvelError.h"
#include "core/git/Git.h"
#include "mcp/MCPCommand.h"
#ifdef MIRVO_HAVE_UI
#include "ui/shell/AppLauncher.h"
#endif

#include <QStringList>

using namespace mirvo;

namespace {
// A role whose code is not part of this build says so instead of pretending to work.
[[noreturn]] void notBuiltYet(const QString &command)
{
    throw QuorvelError(QStringLiteral("„") + command
        + QStringLiteral("“ ist in dieser Version von Mirvo noch nicht verfügbar."));
}
} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);

    Config::migrateLegacy();
    // Read directly: no vaultPath test and no warning here.
    const auto fileConfig = Config::read();
    Git::setAutoCommitEnabled(fileConfig && fileConfig->gitAutoCommit.value_or(false));

    const QString &command = cl.command;
    if (command == u"mcp")
        return CommandLine::runGuarded([] { MCPCommand::run(); });
#ifdef MIRVO_HAVE_UI
    if (command == u"app") {
        int status = 0;
        const int guarded = CommandLine::runGuarded([&] { status = AppLauncher::runApp(argc, argv); });
        return guarded != 0 ? guarded : status;
    }
#endif
    for (const char *role : { "app", "today", "block", "sync", "ui", "setup" }) {
        if (command == QLatin1String(role))
            return CommandLine::runGuarded([&] { notBuiltYet(command); });
    }
    if (command == u"config") {
        CommandLine::printOut(Config::path() + u'\n');
        return 0;
    }
    CommandLine::printOut(CommandLine::helpText() + u'\n');
    return 0;
}
