#pragma once

#include <QString>

#include <optional>

namespace mirvo::ModelChoice {

// The speech model the helper gets: the configured file when it lies in the models folder,
// otherwise the automatic choice. A configured name that is not a plain file name ("/", "..") is
// never looked up.
std::optional<QString> activeModel(const QString &modelsDir, const std::optional<QString> &configured);

// The automatic choice among the folder's ".bin" files (any letter case): the first by name that
// contains the best preference word (large-v3-turbo, turbo, large, medium, small, base, tiny),
// else the first by name; none without such a file.
std::optional<QString> preferredModel(const QString &modelsDir);

} // namespace mirvo::ModelChoice
