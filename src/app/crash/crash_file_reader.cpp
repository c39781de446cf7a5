/*
 * Turns the bytes of one crash file into a CrashLog: size first, then JSON, then field by field. A
 * missing or null field gets a default, while a wrong type throws, so the caller decides what
 * becomes of the file.
 */
#include "app/crash/crash_file_reader.h"

#include "app/crash/crash_reporter.h"
#include "platform/core/failure.h"
#include "platform/json/json_access.h"
#include "platform/json/json_text.h"
#include "platform/log/redact_secrets.h"

namespace app::crash {

namespace {

using platform::json::Json;

QString textField(const Json& object, std::string_view key, const QString& absent) {
    const Json* value = platform::json::find(object, key);
    if (value == nullptr || value->is_null()) return absent;
    return platform::json::as<QString>(*value);
}

QString cappedText(const Json& object, std::string_view key, int limit) {
    // Redacted first and cut second, so the redaction sees the whole text. An absent text stays
    // empty and gains no suffix.
    return truncateText(platform::log::redactSecrets(textField(object, key, {})), limit);
}

}  // namespace

protocol::models::Ptr<protocol::models::CrashLog> crashLogOfBytes(const QByteArray& bytes) {
    // Exactly 1048576 bytes still pass; one more throws before any parsing.
    if (bytes.size() > kMaxCrashFileBytes)
        throw platform::StateError(QStringLiteral("larger than %1 bytes").arg(kMaxCrashFileBytes));
    const Json object = platform::json::parse(bytes);
    if (!object.is_object()) throw platform::json::JsonTypeError(QStringLiteral("not a JSON object"));
    const Json* occurred = platform::json::find(object, "occurredAt");
    // Without a recorded time, the moment of reading stands for the crash; createdAt is the
    // reading time in either case.
    const auto occurredAt = occurred == nullptr || occurred->is_null()
                                ? protocol::Timestamp::now()
                                : protocol::Timestamp::parse(platform::json::as<QString>(*occurred));
    const QString unknown = QStringLiteral("unknown");
    return protocol::models::CrashLog::create({
        .appVersion = textField(object, "appVersion", unknown),
        .osVersion = textField(object, "osVersion", unknown),
        .deviceModel = textField(object, "deviceModel", unknown),
        .errorMessage = cappedText(object, "errorMessage", kMaxErrorMessageLength),
        .stackTrace = cappedText(object, "stackTrace", kMaxStackTraceLength),
        .occurredAt = occurredAt,
        .createdAt = protocol::Timestamp::now(),
    });
}

}  // namespace app::crash
