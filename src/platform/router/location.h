#pragma once

#include "platform/router/query_values.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::router {

// A location as the router reads it: the path, the query exactly as written
// (kept apart from "no query", since "/x?" and "/x" are different texts) and
// the query's values decoded once. A fragment ("#...") is dropped: locations
// of this program never carry one.
struct Location {
    QString path;
    std::optional<QString> rawQuery;
    QueryValues values;

    // Never fails: any text is some location, perhaps one no route matches.
    [[nodiscard]] static Location parse(QStringView text);

    [[nodiscard]] bool hasQuery() const { return rawQuery.has_value(); }
    // The path, and "?" with the query as written when there is one.
    [[nodiscard]] QString toString() const;

    friend bool operator==(const Location&, const Location&) = default;
};

}  // namespace platform::router
