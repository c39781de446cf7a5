#pragma once

#include "platform/json/json.h"

#include <QDebug>
#include <QString>

#include <concepts>
#include <memory>

namespace protocol {

using Json = platform::json::Json;

// The one base of every record of the wire. Records are immutable and are
// held by std::shared_ptr<const R>; two records are equal only when they are
// the same object (a content comparison compares their JSON texts), and a
// deep copy builds new objects.
//
// A record class in the regular shape (every generated record has it):
//   static constexpr std::string_view kTypeName;   its name inside its table
//   static constexpr std::string_view kClassName;  "__className__" it writes
//   static std::shared_ptr<const R> fromJson(const Json& json);
//   Json toJson() const override;
class ProtocolModel {
public:
    virtual ~ProtocolModel();

    // "__className__" first with the full wire class name, then the fields in
    // the record's order, optional fields that hold nothing left out.
    [[nodiscard]] virtual Json toJson() const = 0;

    // The text form: the compact JSON text of toJson(), as the wire, the
    // secure store and content comparisons use it.
    [[nodiscard]] virtual QString toString() const;

    // The log form: the text form with every secret field, at any depth of
    // nesting, written as "***". Also what streaming a record to QDebug
    // prints. A logged record never shows a secret.
    [[nodiscard]] virtual QString toLogString() const;

protected:
    ProtocolModel() = default;
    ProtocolModel(const ProtocolModel&) = default;
    ProtocolModel(ProtocolModel&&) = default;
    ProtocolModel& operator=(const ProtocolModel&) = default;
    ProtocolModel& operator=(ProtocolModel&&) = default;
};

QDebug operator<<(QDebug debug, const ProtocolModel& record);

template <class R>
    requires std::derived_from<R, ProtocolModel>
QDebug operator<<(QDebug debug, const std::shared_ptr<R>& record) {
    if (!record) return debug << "null";
    return debug << static_cast<const ProtocolModel&>(*record);
}

}  // namespace protocol
