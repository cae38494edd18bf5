#pragma once

#include <functional>

class QString;

namespace mirvo {

class ConfigPort;
class FrontmatterEdits;
class IndexResults;
class StatusModel;
class TaskModel;
class VaultRuntimes;

// What the diagnostics archive reads of the window's state (the configuration and calendar
// access, the vaults with their index and task counts, whether an Unsplash key is set) and where
// it tells the outcome, and how a saved archive is shown. Filled by the window's assembly; the parts
// outlive every use.
struct DiagnosticsPorts
{
    ConfigPort &config;
    IndexResults &index;
    TaskModel &tasks;
    VaultRuntimes &vaults;
    FrontmatterEdits &frontmatter;
    StatusModel &status;
    // Shows a saved archive; the file manager where empty.
    std::function<void(const QString &path)> reveal = {};
};

} // namespace mirvo
