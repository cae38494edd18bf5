#include "core/commands/BlockCommand.h"
#include "core/commands/CommandLine.h"
#include "core/commands/SyncCommand.h"
#include "core/commands/TodayCommand.h"
#include "core/commands/Wizard.h"
#include "core/config/Config.h"
#include "core/config/QuorvelError.h"
#include "core/git/Git.h"
#include "mcp/MCPCommand.h"
#include "mcp/MCPToolLister.h"
#ifdef MIRVO_HAVE_UI
#include "WindowRoles.h"
#include "platform/paths/ProgramModule.h"
#endif

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <optional>

using namespace mirvo;

namespace {
// A role whose code is not part of this build says so instead of pretending to work.
[[noreturn, maybe_unused]] void notBuiltYet(const QString &command)
{
    throw QuorvelError(QStringLiteral("„") + command
        + QStringLiteral("“ ist in dieser Version von Mirvo noch nicht verfügbar."));
}

// The roles that work on the vault need a valid configuration; without one the setup wizard
// makes it first.
Done withConfig(const std::function<Done(const Config &)> &command)
{
    if (std::optional<Config> config = Config::load())
        return command(*config);
    const Result<Config> made = Wizard::run();
    if (!made.ok())
        return Failure { made.error() };
    return command(made.value());
}

#ifdef MIRVO_HAVE_UI
// The window and the tray live in a module of their own (WindowRoles.h).
int runWindowRole(int &argc, char **argv)
{
    // The settings list the server's tools, whose code the module does not carry.
    MCPToolLister::install();
    const QString path = platform::ProgramModule::path(
        QStringLiteral("mirvo-window.so"), QStringLiteral(MIRVO_WINDOW_MODULE_FOLDER));
    QString error;
    const auto entry = reinterpret_cast<decltype(&mirvo_window_main)>(
        platform::ProgramModule::load(path, kWindowModuleEntry, &error));
    if (!entry)
        throw QuorvelError(
            QStringLiteral("Das Fenstermodul von Mirvo fehlt oder lässt sich nicht laden: ") + error);
    return entry(&argc, argv);
}
#endif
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
    // The console roles run without an event loop, but the calendar store's watcher wants the
    // application object.
    std::optional<QCoreApplication> console;
    for (const char *role : { "today", "block", "sync", "setup" }) {
        if (command == QLatin1String(role))
            console.emplace(argc, argv);
    }
    if (command == u"today")
        return CommandLine::runGuarded(
            [] { return withConfig([](const Config &config) { return TodayCommand::run(config); }); });
    if (command == u"block") {
        return CommandLine::runGuarded([&] {
            return withConfig([&](const Config &config) {
                return BlockCommand::run(config, cl.hasFlag(QStringLiteral("--all")));
            });
        });
    }
    if (command == u"sync") {
        return CommandLine::runGuarded([&] {
            return withConfig([&](const Config &config) {
                return SyncCommand::run(config, cl.hasFlag(QStringLiteral("--git")));
            });
        });
    }
    if (command == u"ui" || command == u"app") {
#ifdef MIRVO_HAVE_UI
        int status = 0;
        const int guarded = CommandLine::runGuarded([&] {
            status = runWindowRole(argc, argv);
            return Done();
        });
        return guarded != 0 ? guarded : status;
#else
        return CommandLine::runGuarded([&]() -> Done { notBuiltYet(command); });
#endif
    }
    if (command == u"setup")
        return CommandLine::runGuarded([] {
            const Result<Config> made = Wizard::run();
            return made.ok() ? Done() : Done(Failure { made.error() });
        });
    if (command == u"mcp") {
        return CommandLine::runGuarded([] {
            MCPCommand::run();
            return Done();
        });
    }
    if (command == u"config") {
        CommandLine::printOut(Config::path() + u'\n');
        return 0;
    }
    CommandLine::printOut(CommandLine::helpText() + u'\n');
    return 0;
}
