/*
 * Reads, writes and prints the four SMS error records, which have the same shape: a single reason,
 * each with its own enum. JSON comes in through fromJson and goes out through toJson under the key
 * "reason", while toString builds a short text through one shared helper. A new error record needs
 * the same set of methods.
 */
#include "protocol/modules/sms/sms_exceptions.h"

#include "protocol/record_io.h"

namespace protocol::sms {

namespace {

// "Name(reason: Reason.value)", with no blanks added.
template <class Reason>
QString reasonText(std::string_view recordName, Reason reason) {
    // The enum's own text already carries its type, as in "SmsLoginExceptionReason.expired", so
    // only the record name and the brackets are added. This stands in a free function because
    // inside a record the member toString() would hide the enum's toString(reason).
    return platform::json::toQString(recordName) + QStringLiteral("(reason: ") + toString(reason) +
           QLatin1Char(')');
}

}  // namespace

SmsAccountRequestException::SmsAccountRequestException(SmsAccountRequestExceptionReason reason) : reason(reason) {}

// A reason name that the enum lacks is read as `unknown`, so a reason added on the server does not
// make the error itself unreadable.
std::shared_ptr<const SmsAccountRequestException> SmsAccountRequestException::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsAccountRequestException>(SmsAccountRequestException{
        in.required<SmsAccountRequestExceptionReason>("reason"),
    });
}

Json SmsAccountRequestException::toJson() const {
    RecordWriter out(kClassName);
    out.put("reason", reason);
    return out.take();
}

// Prints the bare type name; the module prefix appears only in the JSON.
QString SmsAccountRequestException::toString() const { return reasonText(kTypeName, reason); }

SmsLoginException::SmsLoginException(SmsLoginExceptionReason reason) : reason(reason) {}

// The reason lists differ between the records: `passwordRequired` is known here, but the same name
// in a password reset error would read as `unknown`.
std::shared_ptr<const SmsLoginException> SmsLoginException::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsLoginException>(SmsLoginException{
        in.required<SmsLoginExceptionReason>("reason"),
    });
}

// Writes the reason as it was understood: a name that was read as `unknown` is not kept, so it
// can't be written back.
Json SmsLoginException::toJson() const {
    RecordWriter out(kClassName);
    out.put("reason", reason);
    return out.take();
}

QString SmsLoginException::toString() const { return reasonText(kTypeName, reason); }

SmsPasswordResetException::SmsPasswordResetException(SmsPasswordResetExceptionReason reason) : reason(reason) {}

// `samePassword` is known to this record's enum alone among the four.
std::shared_ptr<const SmsPasswordResetException> SmsPasswordResetException::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsPasswordResetException>(SmsPasswordResetException{
        in.required<SmsPasswordResetExceptionReason>("reason"),
    });
}

Json SmsPasswordResetException::toJson() const {
    RecordWriter out(kClassName);
    out.put("reason", reason);
    return out.take();
}

QString SmsPasswordResetException::toString() const { return reasonText(kTypeName, reason); }

SmsPhoneBindException::SmsPhoneBindException(SmsPhoneBindExceptionReason reason) : reason(reason) {}

// This enum has no `policyViolation`, unlike the other three, so that name is read as `unknown`
// here.
std::shared_ptr<const SmsPhoneBindException> SmsPhoneBindException::fromJson(const Json& json) {
    const RecordReader in(json, kTypeName);
    return std::make_shared<const SmsPhoneBindException>(SmsPhoneBindException{
        in.required<SmsPhoneBindExceptionReason>("reason"),
    });
}

Json SmsPhoneBindException::toJson() const {
    RecordWriter out(kClassName);
    out.put("reason", reason);
    return out.take();
}

QString SmsPhoneBindException::toString() const { return reasonText(kTypeName, reason); }

}  // namespace protocol::sms
