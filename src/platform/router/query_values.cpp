/*
 * Keeps query values as an ordered list of unique names. The constructor and parse() both add
 * through set(), which is what keeps names unique, so lookups and remove() can stop at the first
 * hit. toQueryString() writes the list back in the same order.
 */
#include "platform/router/query_values.h"

#include "platform/router/query_component.h"

namespace platform::router {
namespace {

QString decodeLeniently(QStringView text) {
    if (auto decoded = decodeQueryComponent(text)) return *std::move(decoded);
    return text.toString();
}

}  // namespace

QueryValues::QueryValues(std::initializer_list<Entry> entries) {
    for (const auto& [name, value] : entries) set(name, value);
}

QueryValues QueryValues::parse(QStringView query) {
    QueryValues values;
    for (const QStringView piece : query.tokenize(u'&')) {
        if (piece.isEmpty()) continue;
        // Splitting comes before decoding, so an escaped "&" or "=" stays inside its value. Only
        // the first "=" separates: "a=b=c" gives "a" the value "b=c".
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0) {
            values.set(decodeLeniently(piece), QString());
        } else {
            values.set(decodeLeniently(piece.first(equals)), decodeLeniently(piece.sliced(equals + 1)));
        }
    }
    return values;
}

qsizetype QueryValues::indexOf(QStringView name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == name) return static_cast<qsizetype>(i);
    }
    return -1;
}

std::optional<QString> QueryValues::value(QStringView name) const {
    const qsizetype index = indexOf(name);
    if (index < 0) return std::nullopt;
    return entries_[static_cast<std::size_t>(index)].second;
}

void QueryValues::set(const QString& name, const QString& value) {
    // "a=1&b=2&a=3" ends as a=3, b=2: the second "a" overwrites the entry at index 0.
    const qsizetype index = indexOf(name);
    if (index < 0) {
        entries_.emplace_back(name, value);
    } else {
        entries_[static_cast<std::size_t>(index)].second = value;
    }
}

void QueryValues::remove(QStringView name) {
    const qsizetype index = indexOf(name);
    if (index >= 0) entries_.erase(entries_.begin() + index);
}

QString QueryValues::toQueryString() const {
    QString out;
    for (const auto& [name, value] : entries_) {
        // After the first pair out holds at least "=", so even an empty name and value are
        // followed by a separator.
        if (!out.isEmpty()) out.append(u'&');
        out.append(encodeQueryComponent(name));
        out.append(u'=');
        out.append(encodeQueryComponent(value));
    }
    return out;
}

// The path is used as written; only names and values are encoded.
QString buildLocation(QStringView path, const QueryValues& values) {
    if (values.isEmpty()) return path.toString();
    return path.toString() + u'?' + values.toQueryString();
}

}  // namespace platform::router
