#pragma once

#include "ui/export/ExportPorts.h"

#include <QString>

#include <functional>

namespace mirvo {

class ArchiveTrash;
class ConfigPort;
class FileOperations;
class FrontmatterEdits;
class IndexResults;
class ItemIcons;
class Navigation;
class OpenNote;
class Scheduler;
class Vault;
class VaultList;
class VaultRuntimes;
class VaultSearch;

// How a folder becomes a vault: one the user chose, or a new example vault. Outcomes are reported
// in the status line.
struct VaultAdoption
{
    std::function<void(const QString &folder)> adoptFolder;
    std::function<void()> createExample;
};

// What the sidebar reads and changes: the vaults and their trees, the index's tags, the items'
// icons and colours, the search, the browse scope and the open note, and the operations of the
// rows' menus. The shell fills it once; the sidebar's widgets hand it down or take single parts.
struct SidebarPorts
{
    ConfigPort &config;
    Scheduler &scheduler;
    Navigation &navigation;
    OpenNote &note;
    IndexResults &index;
    VaultRuntimes &vaults;
    VaultList &vaultList;
    VaultSearch &search;
    ItemIcons &itemIcons;
    FileOperations &files;
    ArchiveTrash &archive;
    FrontmatterEdits &frontmatter;
    ExportPorts exporting;
    // The primary vault, against which new items' places are shown.
    std::function<Vault()> vault;
    VaultAdoption adoption;
};

} // namespace mirvo
