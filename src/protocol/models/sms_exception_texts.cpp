// The text form of the SMS module's errors, which the error mapping keeps as
// the technical detail: "SmsLoginException(reason: SmsLoginExceptionReason.expired)",
// with no blanks added.
#include "protocol/models/sms_core_module.h"

namespace protocol::models {

namespace {

template <class Record>
QString reasonText(const Record& record) {
    return QString::fromUtf8(Record::kTypeName.data(), static_cast<qsizetype>(Record::kTypeName.size())) +
           QStringLiteral("(reason: ") + ::protocol::enumText(record.reason()) + QLatin1Char(')');
}

}  // namespace

QString SmsAccountRequestException::toString() const { return reasonText(*this); }
QString SmsLoginException::toString() const { return reasonText(*this); }
QString SmsPasswordResetException::toString() const { return reasonText(*this); }
QString SmsPhoneBindException::toString() const { return reasonText(*this); }

}  // namespace protocol::models
