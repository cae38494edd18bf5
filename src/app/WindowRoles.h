#pragma once

// The entry of the window module (mirvo-window.so): the roles that show a window or a tray icon,
// loaded by `mirvo` only for them, so that the console roles and the MCP server start without Qt
// Gui and Widgets. The module finds the vault core in the executable that loads it.
//
// Runs the role that the command line names ("app", "ui", or none for the window) with the same
// arguments main() got, and gives the process's exit status. Errors are reported on standard error
// as every role reports them; nothing is thrown across this C boundary.
extern "C" int mirvo_window_main(int *argc, char **argv);

// The name main() asks the module for.
inline constexpr const char kWindowModuleEntry[] = "mirvo_window_main";
