#pragma once

#include "protocol/uuid.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace editor {

// Temporary problem-content id (text) to the id it was saved under, in the
// order the save recorded them. A key given twice keeps its first place and
// its last value.
class ProblemIdMapping {
public:
    ProblemIdMapping() = default;
    explicit ProblemIdMapping(const std::vector<std::pair<QString, protocol::Uuid>>& entries);

    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] const std::vector<std::pair<QString, protocol::Uuid>>& entries() const { return entries_; }
    // The value of exactly this key.
    [[nodiscard]] std::optional<protocol::Uuid> value(const QString& key) const;

private:
    std::vector<std::pair<QString, protocol::Uuid>> entries_;
    QHash<QString, qsizetype> positions_;
};

}  // namespace editor
