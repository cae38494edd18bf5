#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvo {

// What the frontmatter key "cover" names: "color:" and a preset id (a gradient), a web address, or
// the path of a picture file. The presets are the program's fixed set of eight gradients.
class NoteCover
{
public:
    NoteCover() = delete;

    struct Preset
    {
        QString id;
        QString label;
        QStringList colors; // six hex digits each, the gradient's stops in order

        bool operator==(const Preset &) const = default;
    };

    enum class Kind { preset, remote, file };

    static const QList<Preset> &presets();
    // The preset with exactly this id.
    static std::optional<Preset> preset(const QString &id);

    // How a cover value is read: the lower-case "color:" prefix names a preset (which may not
    // exist), an http or https text that forms a valid address is remote, anything else a path.
    static Kind kindOf(const QString &value);
    // The picture file a file value names: a leading "~" is the home folder, a relative path lies
    // in the note's vault.
    static QString filePath(const QString &value, const QString &vaultRoot);
};

} // namespace mirvo
