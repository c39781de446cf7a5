// libFuzzer target of the RPC reply decoder: outside bytes as a server's
// answer body, decoded by class name into records as a failed call's body
// and a stream message are. Invariants: no crash; the decode either gives a
// value or throws the protocol's failure; a decoded value's wire form
// decodes again to the same wire form.
#include "fuzz/quiet_fuzzing.h"

#include "platform/core/failure.h"
#include "platform/json/json_text.h"
#include "protocol/models/records_fwd.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    protocol::models::installRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::json::Json envelope;
    try {
        envelope = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const platform::Failure&) {
        return 0;
    }
    const auto& decoder = protocol::Protocol::instance();
    protocol::AnyValue value;
    try {
        value = decoder.deserializeByClassName(envelope);
    } catch (const platform::Failure&) {
        return 0;
    }
    (void)decoder.isErrorRecord(value);
    if (const auto* record = value.record()) (void)(*record)->toLogString();
    platform::json::Json written;
    try {
        written = value.toJson();
    } catch (const platform::Failure&) {
        return 0;  // a value the wire form cannot hold (a NaN read from a number) is not written
    }
    if (!written.is_object() || !written.contains("__className__")) return 0;
    try {
        const auto again = decoder.deserializeByClassName(written);
        fuzzing::check(again.toJson() == written, "a decoded value's wire form decodes to itself");
    } catch (const platform::Failure&) {
        fuzzing::broken("a decoded value's wire form decodes again");
    }
    return 0;
}
