// libFuzzer target of the RPC reply decoder: outside bytes as a server's
// answer body, decoded by class name into records as a failed call's body
// and a stream message are, and read straight from the text as a call's
// answer of a declared record (or list of records) is. Invariants: no
// crash; the decode either gives a value or throws the protocol's failure;
// a decoded value's wire form decodes again to the same wire form; a value
// read straight from the text is the one the general road reads.
#include "fuzz/quiet_fuzzing.h"

#include "platform/core/failure.h"
#include "platform/json/json_text.h"
#include "protocol/models/help_guides.h"
#include "protocol/models/records_fwd.h"
#include "protocol/models/runtime/record_text_reader.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

using platform::json::Json;

// Equal, but for the fresh ids each road draws for an id the text leaves out.
bool sameButFreshIds(const Json& a, const Json& b, std::string_view text) {
    if (a.is_string() && b.is_string() && a != b) {
        const auto& left = a.get_ref<const std::string&>();
        const auto& right = b.get_ref<const std::string&>();
        const auto fresh = [&](const std::string& id) {
            return id.size() == 36 && id[14] == '4' && text.find(id) == std::string_view::npos;
        };
        return fresh(left) && fresh(right);
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameButFreshIds(a[i], b[i], text)) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right)
            if (left.key() != right.key() || !sameButFreshIds(*left, *right, text)) return false;
        return true;
    }
    return a == b;
}

// Where the direct road reads a value, the general road reads the same one.
template <class T>
void directRoadAgrees(std::string_view text) {
    const auto direct = protocol::models::tryReadValueText<T>(text);
    if (!direct) return;
    Json general;
    try {
        general = protocol::toWire(protocol::Protocol::instance().deserialize<T>(platform::json::parse(text)));
    } catch (const platform::Failure&) {
        fuzzing::broken("what the direct road reads, the general road reads");
    }
    try {
        fuzzing::check(sameButFreshIds(protocol::toWire(*direct), general, text),
                       "the direct road reads what the general road reads");
    } catch (const platform::Failure&) {
        // a value the wire form cannot hold (a NaN) is not compared
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    protocol::models::installRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace protocol::models;
    directRoadAgrees<EditSpectrum>(text);
    directRoadAgrees<ServerNode>(text);
    directRoadAgrees<SolutionFlow>(text);
    directRoadAgrees<std::vector<HelpTopicAdminDetail>>(text);
    directRoadAgrees<std::vector<ServerNode>>(text);

    platform::json::Json envelope;
    try {
        envelope = platform::json::parse(text);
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
