#pragma once

#include "platform/json/json.h"

#include <QString>

#include <cstdint>
#include <optional>

struct sqlite3;

namespace testing_support {

// The learning model's progress per access, one JSON document a row, in a
// SQLite file (in memory without one). Each save is one statement, so one
// transaction: a call's progress is there whole or not at all.
class LearningProgressStore {
public:
    explicit LearningProgressStore(const QString& path);
    ~LearningProgressStore();
    LearningProgressStore(const LearningProgressStore&) = delete;
    LearningProgressStore& operator=(const LearningProgressStore&) = delete;

    [[nodiscard]] std::optional<platform::json::Json> load(std::int64_t accessId) const;
    void save(std::int64_t accessId, const platform::json::Json& progress);

private:
    sqlite3* db_ = nullptr;
};

}  // namespace testing_support
