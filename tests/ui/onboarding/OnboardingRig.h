#pragma once

#include "../UiRig.h"

#include "ui/sidebar/VaultFolderChoice.h"

namespace mirvo::test {

// A window state without any vault, as on the first start, in a temporary HOME.
struct NoVaultRig : UiRig
{
    NoVaultRig()
    {
        Config c = config();
        c.vaults = QList<VaultConfig> {};
        c.vaultPath.clear();
        start(c);
    }
};

// Answers the folder question with a fixed folder (or a cancel) and counts the questions; the
// dialog is back when the object goes.
class ScriptedFolderQuestion
{
public:
    explicit ScriptedFolderQuestion(std::optional<QString> answer)
        : m_previous(setVaultFolderQuestion([this, answer](QWidget *) {
            ++m_asked;
            return answer;
        }))
    { }
    ~ScriptedFolderQuestion() { setVaultFolderQuestion(m_previous); }
    ScriptedFolderQuestion(const ScriptedFolderQuestion &) = delete;
    ScriptedFolderQuestion &operator=(const ScriptedFolderQuestion &) = delete;

    int asked() const { return m_asked; }

private:
    int m_asked = 0;
    VaultFolderQuestion m_previous;
};

} // namespace mirvo::test
