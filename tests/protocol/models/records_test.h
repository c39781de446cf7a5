#pragma once

#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "protocol/models/records.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

// What the record tests share: the records installed into the one Protocol,
// decoding a text as a named record, and checking a failure's kind and text.
namespace records_test {

using Json = platform::json::Json;
using protocol::models::Ptr;

class RecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { protocol::models::installRecords(); }
};

// A JSON text written with single quotes for double ones, and $1 ... $9 for
// the fixed version-4 UUIDs "11111111-1111-4111-8111-111111111111" ...
// "99999999-9999-4999-8999-999999999999", so that tables stay readable.
inline std::string q(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 64);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            out += '"';
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const char d = text[++i];
            out += std::string(8, d) + '-' + std::string(4, d) + "-4" + std::string(3, d) + "-8" +
                   std::string(3, d) + '-' + std::string(12, d);
        } else {
            out += c;
        }
    }
    return out;
}

// `from` with the first `what` in it replaced by `with`.
inline std::string replaced(std::string from, const std::string& what, const std::string& with) {
    from.replace(from.find(what), what.size(), with);
    return from;
}

inline Json json(std::string_view text) { return platform::json::parse(text); }

// `text` read as the record named `className`, by the class-name table.
inline std::shared_ptr<const protocol::ProtocolModel> decodeNamed(std::string_view className,
                                                                  std::string_view text) {
    Json envelope = Json::object();
    envelope["className"] = std::string(className);
    envelope["data"] = json(text);
    const protocol::AnyValue value = protocol::Protocol::instance().deserializeByClassName(envelope);
    return *value.record();
}

// `text` read as `className` and written back.
inline std::string rewrite(std::string_view className, std::string_view text) {
    return platform::json::encode(decodeNamed(className, text)->toJson());
}

template <class R>
std::string textOf(const Ptr<R>& record) {
    return platform::json::encode(record->toJson());
}

// The failure `run` throws, as "<kind>: <message>", or "no failure".
template <class F>
std::string failureOf(F&& run) {
    try {
        run();
    } catch (const platform::Failure& failure) {
        return (failure.kind() + QStringLiteral(": ") + failure.message()).toStdString();
    } catch (const std::exception& error) {
        return std::string("foreign exception: ") + error.what();
    }
    return "no failure";
}

// The two kinds of table row: a text read as `record` and the text written
// back, or the failure it gives as "<kind>: <message>" ("<kind>:" alone
// checks only the kind). Texts go through q().
struct RewriteRow {
    const char* name;
    const char* record;
    const char* input;
    const char* output;
};
struct RefusalRow {
    const char* name;
    const char* record;
    const char* input;
    const char* failure;  // as written, not through q(): messages quote both ways
};
inline void PrintTo(const RewriteRow& row, std::ostream* out) { *out << row.name; }
inline void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

inline void expectRewrite(const RewriteRow& row) { EXPECT_EQ(rewrite(row.record, q(row.input)), q(row.output)); }

inline void expectRefusal(const RefusalRow& row) {
    const std::string failure = failureOf([&] { (void)decodeNamed(row.record, q(row.input)); });
    const std::string expected = row.failure;
    if (expected.back() == ':')
        EXPECT_EQ(failure.substr(0, expected.size()), expected) << failure;
    else
        EXPECT_EQ(failure, expected);
}

// Table rows carry a short `name`, which names the test case (for gtest and
// for CTest alike) instead of the row's bytes.
struct RowName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace records_test
