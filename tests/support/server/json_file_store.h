#pragma once

#include "support/server/scripted_response.h"

#include <QString>

#include <optional>

namespace testing_support {

// A model's state kept as one JSON file of the stand-in's data folder:
// written whole (atomically) after each change, read back at start. An
// empty path keeps nothing.
class JsonFileStore {
public:
    explicit JsonFileStore(QString path = {}) : path_(std::move(path)) {}

    [[nodiscard]] bool isDurable() const { return !path_.isEmpty(); }
    // The stored state; none without a file or for one that does not parse.
    [[nodiscard]] std::optional<Json> load() const;
    void save(const Json& state) const;

private:
    QString path_;
};

// Milliseconds since the epoch as the wire's UTC ISO 8601 text.
[[nodiscard]] std::string wireTime(std::int64_t milliseconds);

}  // namespace testing_support
