#pragma once

namespace mirvo {

class ConfigPort;
class OpenNote;
class StatusModel;

// What exporting and sharing a note reads and reports to: the rendering choice of the
// configuration, the open note (saved before it is exported) and the status line.
struct ExportPorts
{
    ConfigPort &config;
    OpenNote &note;
    StatusModel &status;
};

} // namespace mirvo
