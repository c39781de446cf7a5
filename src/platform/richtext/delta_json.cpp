/*
 * Converts a Delta from and to a JSON list while keeping members it has no use for. On reading,
 * opOf sorts the members of each entry into the action, its attributes and the rest, and countOf
 * checks the lengths. On writing, toJson puts the rest back after the action and attributes. The
 * first bad entry throws with its index, counted from 0, so the caller never receives part of a
 * delta.
 */
#include "platform/richtext/delta.h"

#include "platform/json/json_text.h"
#include "platform/richtext/delta_format_error.h"

namespace platform::richtext {

namespace {

using Members = Json::object_t::Container;

// Exclusive limit: 2^53 - 1 is the largest count accepted.
constexpr std::int64_t kCountLimit = std::int64_t(1) << 53;

// A positive integer below 2^53: every JSON reader holds it exactly.
qint64 countOf(const Json& value, const char* key, std::size_t index) {
    // Unsigned values are compared before the cast, since one of 2^63 or more would not fit the
    // signed type. Those too large become the limit itself, which the range check then refuses
    // along with zero and negative numbers. A value stored as floating point, such as 5.0, is not
    // taken as an integer.
    std::int64_t count = 0;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        count = number < std::uint64_t(kCountLimit) ? std::int64_t(number) : kCountLimit;
    } else if (value.is_number_integer()) {
        count = value.get<std::int64_t>();
    } else {
        throw DeltaFormatError(QStringLiteral("Op %1: \"%2\" must be an integer").arg(index).arg(QLatin1String(key)));
    }
    if (count <= 0 || count >= kCountLimit)
        throw DeltaFormatError(
            QStringLiteral("Op %1: \"%2\" must be a positive integer below 2^53").arg(index).arg(QLatin1String(key)));
    return count;
}

// Goes through the members once, noting where each known one sits, and builds the op only after
// the combination has been checked.
Op opOf(const Json& entry, std::size_t index) {
    if (!entry.is_object()) throw DeltaFormatError(QStringLiteral("Op %1 is not an object").arg(index));
    const Json* insert = nullptr;
    const Json* retain = nullptr;
    const Json* remove = nullptr;
    const Json* attributes = nullptr;
    // Stays null unless there is something to keep, so ops without additional members carry no
    // empty object.
    Json extra;
    for (const auto& [key, value] : *entry.get_ptr<const Json::object_t*>()) {
        if (key == "insert") insert = &value;
        else if (key == "retain") retain = &value;
        else if (key == "delete") remove = &value;
        else {
            if (key == "attributes" && value.is_object()) attributes = &value;
            // Attributes that are not an object are kept here as raw data. An insert with
            // "attributes": null can thus be written back unchanged, while retain and delete
            // refuse it below.
            if (key != "attributes" || !value.is_object()) {
                if (extra.is_null()) extra = Json::object();
                static_cast<Members&>(*extra.get_ptr<Json::object_t*>()).emplace_back(key, value);
            }
        }
    }
    // Counts presence, not value: {"insert": null} passes this test, while an op with both
    // "insert" and "retain" counts 2 and is refused.
    if (int(insert != nullptr) + int(retain != nullptr) + int(remove != nullptr) != 1)
        throw DeltaFormatError(
            QStringLiteral("Op %1 must hold exactly one of \"insert\", \"retain\" and \"delete\"").arg(index));
    const Json attributeObject = attributes ? *attributes : Json();
    Op op;
    // A string becomes text; every other JSON type becomes an embed.
    if (insert) {
        op = insert->is_string() ? Op::insert(json::toQString(*insert->get_ptr<const std::string*>()), attributeObject)
                                 : Op::insertEmbed(*insert, attributeObject);
        // Inserts are read losslessly: an empty attribute map stays as stored.
        if (attributes) op.setAttributes(*attributes);
    } else if (retain) {
        if (!extra.is_null() && extra.contains("attributes"))
            throw DeltaFormatError(QStringLiteral("Op %1: \"attributes\" must be an object").arg(index));
        op = Op::retain(countOf(*retain, "retain", index), attributeObject);
    } else {
        // Refuses attributes of either form: an object noted in the pointer, or anything else kept
        // in extra.
        if (attributes || (!extra.is_null() && extra.contains("attributes")))
            throw DeltaFormatError(QStringLiteral("Op %1: a delete takes no attributes").arg(index));
        op = Op::remove(countOf(*remove, "delete", index));
    }
    // Comes last because the checks above still read extra, which is moved from here.
    op.setExtra(std::move(extra));
    return op;
}

}  // namespace

Delta Delta::fromJson(const Json& json) {
    if (!json.is_array()) throw DeltaFormatError(QStringLiteral("A delta must be a list of ops"));
    std::vector<Op> ops;
    ops.reserve(json.size());
    std::size_t index = 0;
    for (const auto& entry : json) ops.push_back(opOf(entry, index++));
    return Delta(std::move(ops));
}

Json Delta::toJson() const {
    Json list = Json::array();
    auto& items = *list.get_ptr<Json::array_t*>();
    items.reserve(ops_.size());
    for (const auto& op : ops_) {
        Json entry = Json::object();
        // Appending through the underlying container skips the key lookup, so the code itself must
        // keep keys unique. Members come out as action, attributes, then the rest: {"foo": 1,
        // "insert": "a"} is written with "insert" first.
        auto& members = static_cast<Members&>(*entry.get_ptr<Json::object_t*>());
        switch (op.kind()) {
        case Op::Kind::insertText: members.emplace_back("insert", json::toStdString(op.text())); break;
        case Op::Kind::insertEmbed: members.emplace_back("insert", op.embed()); break;
        case Op::Kind::retain: members.emplace_back("retain", op.length()); break;
        case Op::Kind::remove: members.emplace_back("delete", op.length()); break;
        }
        const Json& extra = op.extra();
        // The op's own attributes take precedence; the raw value kept in extra is used only when
        // there are none.
        if (op.attributes().is_object()) {
            members.emplace_back("attributes", op.attributes());
        } else if (extra.is_object()) {
            if (const auto raw = extra.find("attributes"); raw != extra.end()) members.emplace_back("attributes", *raw);
        }
        // "attributes" is passed over because it was handled above and would otherwise appear
        // twice.
        if (extra.is_object())
            for (const auto& [key, value] : *extra.get_ptr<const Json::object_t*>())
                if (key != "attributes") members.emplace_back(key, value);
        items.push_back(std::move(entry));
    }
    return list;
}

}  // namespace platform::richtext
