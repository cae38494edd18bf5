#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mirvo {

// Asks for the folder with the user's notes (one folder, no files) and hands it to `adopt`; a
// cancelled question changes nothing. The onboarding view and the first step of the setup card
// ask through here.
void chooseVaultFolder(const std::function<void(const QString &folder)> &adopt, QWidget *parent);

// What the question answers: the chosen folder, or nothing when cancelled.
using VaultFolderQuestion = std::function<std::optional<QString>(QWidget *parent)>;
// Puts a question in place of the folder dialog until an empty one is given back (tests answer
// without a dialog); returns the one it replaces.
VaultFolderQuestion setVaultFolderQuestion(VaultFolderQuestion question);

} // namespace mirvo
