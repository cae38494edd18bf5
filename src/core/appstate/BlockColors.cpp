#include "core/appstate/BlockColors.h"

#include "core/appstate/BlockEdits.h"
#include "core/text/HexRgb.h"

namespace mirvo {

namespace {

// The brand colours coral, mint and slate. They equal the default table today, but the fallback
// is the brand's, so that the table the settings window compares with may change on its own.
QString brandColor(BlockKind kind)
{
    switch (kind) {
    case BlockKind::own:
        return QStringLiteral("FF5C57");
    case BlockKind::withNote:
        return QStringLiteral("34BFA3");
    case BlockKind::other:
        break;
    }
    return QStringLiteral("667085");
}

} // namespace

const std::map<BlockKind, QString> &BlockColors::defaultBlockHex()
{
    static const std::map<BlockKind, QString> table {
        { BlockKind::own, QStringLiteral("FF5C57") },
        { BlockKind::withNote, QStringLiteral("34BFA3") },
        { BlockKind::other, QStringLiteral("667085") },
    };
    return table;
}

BlockKind BlockColors::kindOf(
    const BlockEdits &edits, const platform::CalendarEvent &event, const std::optional<VaultTask> &linkedTask)
{
    if (linkedTask || edits.isEditable(event))
        return BlockKind::own;
    return edits.hasNote(event) ? BlockKind::withNote : BlockKind::other;
}

QString BlockColors::kindColor(const Config &config, BlockKind kind)
{
    const std::optional<QString> &configured = kind == BlockKind::own ? config.blockColorOwn
        : kind == BlockKind::withNote                                 ? config.blockColorNote
                                                                      : config.blockColorOther;
    if (configured) {
        if (const auto hex = HexRgb::parse(*configured))
            return *hex;
    }
    return brandColor(kind);
}

QString BlockColors::calendarColor(const QString &written)
{
    return HexRgb::parse(written).value_or(brandColor(BlockKind::other));
}

} // namespace mirvo
