/*
 * Turns the mode into a fixed string and back. The comparison is exact, so both functions must
 * keep the same spellings; other text gives no mode.
 */
#pragma once

#include <QString>

#include <optional>

namespace mirvo {

// The window's main mode.
enum class EditorMode { notes, planning };

inline QString rawValue(EditorMode m)
{
    return m == EditorMode::notes ? QStringLiteral("Notizen") : QStringLiteral("Planung");
}

inline std::optional<EditorMode> editorModeFromRaw(const QString &raw)
{
    if (raw == u"Notizen")
        return EditorMode::notes;
    if (raw == u"Planung")
        return EditorMode::planning;
    return std::nullopt;
}

} // namespace mirvo
