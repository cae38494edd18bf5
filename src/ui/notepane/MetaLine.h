#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

class QLabel;

namespace mirvo {

class IndexResults;
class VaultList;
class VaultRuntimes;

// Where the open note lives, under its emoji row: its folder relative to its vault ("Root folder"
// at the top), the vault's name when there are several, and when it was last modified as the index
// saw it.
class MetaLine : public QWidget
{
    Q_OBJECT
public:
    struct Parts
    {
        QString folder;
        std::optional<QString> vaultName;
        std::optional<QDateTime> modified;
    };
    static Parts partsFor(const VaultList &vaultList, const VaultRuntimes &vaults, const IndexResults &index,
        const QString &note);

    MetaLine(const VaultList &vaultList, const VaultRuntimes &vaults, const IndexResults &index,
        QWidget *parent = nullptr);

    // Shows the note's line, or hides the line when there is no note.
    void follow(const std::optional<QString> &note);
    // The whole line as shown, items joined by "  ".
    QString shownText() const;

private:
    const VaultList &m_vaultList;
    const VaultRuntimes &m_vaults;
    const IndexResults &m_index;
    QLabel *m_folder = nullptr;
    QLabel *m_vault = nullptr;
    QLabel *m_modified = nullptr;
};

} // namespace mirvo
