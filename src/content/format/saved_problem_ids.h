#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace content::format {

// Temporary problem-content id to the id it was saved under, in the order
// the save recorded them.
using ProblemIdMapping = std::vector<std::pair<QString, QString>>;

// The first temporary id (trimmed, not empty) saved under `savedId`; ids
// compare as UUIDs, without regard to case.
[[nodiscard]] std::optional<QString> tempIdOfSavedProblemId(const ProblemIdMapping& mapping, const QString& savedId);

}  // namespace content::format
