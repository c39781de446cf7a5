#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// What building a record refuses, whichever way it is built (from fields,
// from JSON, as a copy): a record must be writable, so a real field never
// holds NaN or an infinity (which JSON cannot carry: the writer would have to
// put null in its place), and a required nested record or a list element is
// never a null pointer. Each throws platform::ArgumentError naming the field.
namespace protocol::models::checks {

void requireFinite(double value, std::string_view record, std::string_view key);
void requireFinite(const std::optional<double>& value, std::string_view record, std::string_view key);

[[noreturn]] void throwMissingRecord(std::string_view record, std::string_view key);

template <class R>
void requirePresent(const std::shared_ptr<const R>& value, std::string_view record, std::string_view key) {
    if (!value) throwMissingRecord(record, key);
}

template <class R>
void requireElements(const std::vector<std::shared_ptr<const R>>& list, std::string_view record,
                     std::string_view key) {
    for (const auto& element : list)
        if (!element) throwMissingRecord(record, key);
}

template <class R>
void requireElements(const std::optional<std::vector<std::shared_ptr<const R>>>& list, std::string_view record,
                     std::string_view key) {
    if (list) requireElements(*list, record, key);
}

}  // namespace protocol::models::checks
