#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace platform::router {

// The values of a location's query, by name, in the order they first
// appear. A name given twice keeps its first place and its last value, the
// same rule the JSON reader follows for a duplicated key.
class QueryValues {
public:
    using Entry = std::pair<QString, QString>;

    QueryValues() = default;
    QueryValues(std::initializer_list<Entry> entries);

    // Reads the text after "?" (without the "?"). Names and values are
    // decoded once as query components; a piece with a malformed escape keeps
    // its text as written, so a later, stricter check still sees it. Empty
    // pieces ("a=1&&b=2") are skipped; a piece without "=" has an empty value.
    [[nodiscard]] static QueryValues parse(QStringView query);

    [[nodiscard]] std::optional<QString> value(QStringView name) const;
    [[nodiscard]] bool contains(QStringView name) const { return indexOf(name) >= 0; }
    // Replaces the value in its place, or appends the name.
    void set(const QString& name, const QString& value);
    void remove(QStringView name);

    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    [[nodiscard]] bool isEmpty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    // name=value pairs joined by "&", each part encoded as a query component.
    [[nodiscard]] QString toQueryString() const;

    friend bool operator==(const QueryValues&, const QueryValues&) = default;

private:
    [[nodiscard]] qsizetype indexOf(QStringView name) const;

    std::vector<Entry> entries_;
};

// A path followed, when there are values, by "?" and the encoded values in
// their order. Without values the path stands alone.
[[nodiscard]] QString buildLocation(QStringView path, const QueryValues& values);

}  // namespace platform::router
