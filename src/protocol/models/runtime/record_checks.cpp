/*
 * Builds the ArgumentErrors for record fields that hold a value they may not, naming the field as
 * record, dot, key.
 */
#include "protocol/models/runtime/record_checks.h"

#include "platform/core/failure.h"
#include "platform/json/json_text.h"

#include <cmath>

namespace protocol::models::checks {

namespace {

QString fieldName(std::string_view record, std::string_view key) {
    return platform::json::toQString(record) + QLatin1Char('.') + platform::json::toQString(key);
}

}  // namespace

// NaN and both infinities throw, with the value in the message; zero and negative numbers pass.
void requireFinite(double value, std::string_view record, std::string_view key) {
    if (std::isfinite(value)) return;
    throw platform::ArgumentError(fieldName(record, key) + QStringLiteral(" must be a finite number, not ") +
                                  QString::number(value));
}

// An empty optional passes, since an absent field has no number to refuse.
void requireFinite(const std::optional<double>& value, std::string_view record, std::string_view key) {
    if (value) requireFinite(*value, record, key);
}

void throwMissingRecord(std::string_view record, std::string_view key) {
    throw platform::ArgumentError(fieldName(record, key) + QStringLiteral(" needs a record, not a null pointer"));
}

}  // namespace protocol::models::checks
