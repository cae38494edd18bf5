#pragma once

#include "ui/export/ExportPorts.h"

#include <QString>

#include <optional>

class QMenu;
class QWidget;

namespace mirvo {

// The share menus of the window: the toolbar's (the open note as PDF or Markdown file, and the
// PDF export) and the "Share as PDF…" submenu of a note's context menu. Each way to share
// (ShareDelivery) is an entry of its own, since the desktop has no picker to choose it in.
class ShareMenu
{
public:
    ShareMenu() = delete;

    // The toolbar's menu, owned by `parent`.
    static QMenu *toolbarMenu(ExportPorts ports, QWidget *parent);
    // Adds "Share as PDF…" with the ways to share as a submenu (object name "sharePdf") for the
    // note `file`.
    static QMenu *addSharePdf(QMenu &menu, ExportPorts ports, const QString &file, QWidget *dialogParent);
};

} // namespace mirvo
