/*
 * Damages valid JSON envelopes at random and checks how the decoder fails on them. A seed text is
 * parsed, changed in place one to four times, then decoded as a whole by its class name, and after
 * that its data part is decoded against a fixed list of expected types. A wrapper around the
 * decode swallows the accepted failures and reports other standard exceptions. The fixture records
 * are installed before the first decode, because seeds and types both use them. One generator with
 * a fixed seed drives the choices, so adding a draw, a seed or a class name shifts the inputs that
 * follow.
 */
#include "fixture_records.h"
#include "platform/core/failure.h"
#include "platform/json/json.h"
#include "protocol/models/auth_core_module.h"
#include "protocol/models/sms_core_module.h"
#include "protocol/models/wechat_core_module.h"
#include "protocol/protocol.h"

#include <gtest/gtest.h>

#include <random>

// A bounded randomised run over mutated envelopes and records: every outcome
// must be a value or one of the decoding failures, never anything else.
namespace {

using platform::json::Json;
using platform::json::parse;
using protocol::TypeDescriptor;
using protocol::WireType;

// Rounds take these seven in turn while the mutation count cycles through four, so a seed meets
// all four counts within 28 rounds. The ByteData row needs its own raw-string delimiter, since its
// text contains a closing parenthesis followed by a quote.
const char* const kSeeds[] = {
    R"({"className":"zoruviruv_oroz_adu_zuru.SmsVerifyBindResultV2","data":{"__className__":"zoruviruv_oroz_adu_zuru.SmsVerifyBindResultV2","bindToken":"b","hasConflict":true,"expectedConflictOwnerAuthUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","bindAndLoginEnabled":false,"bindAndLoginDisabledReason":"policyRejected"}})",
    R"({"className":"zoruviruv_oroz_adu_zuru.SmsLoginException","data":{"__className__":"zoruviruv_oroz_adu_zuru.SmsLoginException","reason":"expired"}})",
    R"({"className":"vazidozez_idud_adoroz_odoz.WechatWebLoginSessionInit","data":{"__className__":"vazidozez_idud_adoroz_odoz.WechatWebLoginSessionInit","state":"s","sessionSecret":"x","qrConnectUrl":"https://a/b","expiresAt":"2026-05-01T08:30:00.000Z"}})",
    R"({"className":"auth_core.AuthGrant","data":{"__className__":"auth_core.AuthGrant","authStrategy":"sms","token":"a","tokenExpiresAt":1777624200000,"authUserId":"6f9619ff-8b86-4d11-b42d-00c04fc964ff","scopeNames":["x","y"]}})",
    R"({"className":"FixtureBag","data":{"__className__":"FixtureBag","flags":{"a":1,"b":false},"extras":{"e":{"__className__":"FixtureNode","title":"t","at":0}},"ids":["6f9619ff-8b86-4d11-b42d-00c04fc964ff"],"nodes":[{"__className__":"FixtureNode","title":"n","kind":"section","child":{"title":"c"}}]}})",
    R"x({"className":"ByteData","data":"decode('AAEC', 'base64')"})x",
    R"({"className":"DateTime","data":"2026-05-01T08:30:00.000001+08:00"})",
};

// The nesting mutation draws from the first four entries alone, so a name put in front of them
// changes the chains it builds. The entries that end in a dot are a prefix with no name after it.
const char* const kClassNames[] = {
    "FixtureNode", "FixtureOther", "FixtureError", "FixtureBag", "FixtureColor", "null", "int", "String",
    "DateTime", "ByteData", "BigInt", "SparseVector", "gen.FixtureNode", "zoruviruv_oroz_adu_zuru.SmsLoginException",
    "zoruviruv_oroz_adu_zuru.FixtureNode", "zezevuzor_iviv_uru_vara.zoruviruv_oroz_adu_zuru.SmsVerifyLoginResult",
    "revuravaz_udav_era_vadove.auth_core.AuthGrant", "vazidozez_idud_adoroz_odoz.WechatWebLoginEvent",
    "auth_core.", "auth_idp.auth_core.UserProfileModel", "vazidozez_idud_adoroz_odoz.", "", "Nope",
};

// The data is tried against all of these whatever seed it came from, so most pairings are
// mismatched even before a mutation has done harm.
std::vector<TypeDescriptor> expectedTypes() {
    using namespace protocol_fixtures;
    return {
        WireType<FixtureNode>::descriptor(),
        WireType<std::optional<FixtureNode>>::descriptor(),
        WireType<std::vector<FixtureNode>>::descriptor(),
        WireType<FixtureBag>::descriptor(),
        WireType<protocol::models::SmsVerifyBindResultV2>::descriptor(),
        WireType<std::optional<protocol::models::SmsLoginException>>::descriptor(),
        WireType<protocol::models::WechatWebLoginSessionInit>::descriptor(),
        WireType<protocol::models::AuthGrant>::descriptor(),
        WireType<std::vector<QString>>::descriptor(),
        WireType<protocol::TextMap<protocol::AnyValue>>::descriptor(),
        WireType<protocol::TextMap<bool>>::descriptor(),
        WireType<std::int64_t>::descriptor(),
        WireType<protocol::Timestamp>::descriptor(),
        WireType<QByteArray>::descriptor(),
        TypeDescriptor::any(),
    };
}

// One object serves the whole run, so the damage done in a late round depends on the draws of the
// rounds before it; replaying that round means running those too.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : random_(seed) {}

    // Applies one change at one node, which may be the root itself, so an envelope can end up as a
    // bare number or an array. A change that does not fit the kind of node drawn leaves the tree
    // as it was.
    void mutate(Json& root) {
        std::vector<Json*> nodes;
        // The pointers are gathered afresh on each call and one is used, because changing the tree
        // can leave the others dangling.
        collect(root, nodes);
        Json& target = *nodes[pick(nodes.size())];
        switch (pick(7)) {
        case 0:  // drop a key
            // The check for emptiness is needed because pick(0) returns 0, and erasing at begin()
            // of an empty object is invalid.
            if (target.is_object() && !target.empty()) target.erase(std::next(target.begin(), pick(target.size())));
            break;
        case 1: target = randomScalar(); break;
        case 2:  // truncate a text
            if (target.is_string()) {
                auto text = target.get<std::string>();
                // The bound is one more than the size so that the full length can be drawn too:
                // "sms" gives a length from 0 to 3. The cut counts bytes, not characters.
                target = text.substr(0, pick(text.size() + 1));
            }
            break;
        case 3:
            // Indexing adds the key where it is missing, so an untagged object gains a class name
            // and a tagged one gets another.
            if (target.is_object()) target["__className__"] = kClassNames[pick(std::size(kClassNames))];
            break;
        case 4:
            if (target.is_object()) target["className"] = kClassNames[pick(std::size(kClassNames))];
            break;
        case 5: {  // nest deeply, sometimes past the cap
            // Half the draws give 520 to 559 levels and the other half 0 to 39, where 0 leaves the
            // node alone.
            const std::size_t levels = pick(2) ? 520 + pick(40) : pick(40);
            for (std::size_t i = 0; i < levels; ++i) {
                Json parent = pick(2) ? Json::array() : Json::object();
                if (parent.is_array()) {
                    // Moving the node into its parent and the parent back avoids copying the
                    // growing chain at every level.
                    parent.push_back(std::move(target));
                } else {
                    parent["__className__"] = kClassNames[pick(4)];
                    parent["title"] = "t";
                    parent["child"] = std::move(target);
                }
                target = std::move(parent);
            }
            break;
        }
        default:  // swap an object for an array of its values
            if (target.is_object()) {
                Json values = Json::array();
                // The values are copied because target still owns them until it is replaced after
                // the loop. An envelope becomes an array of its name and its data.
                for (auto& value : target) values.push_back(value);
                target = std::move(values);
            }
            break;
        }
    }

private:
    // Returns an index from 0 to bound - 1. A bound of 0 is handled apart because bound - 1 would
    // wrap round to the largest size_t.
    std::size_t pick(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }

    // Gives empty arrays and objects as well as true scalars, so a container can lose all its
    // content in one step.
    Json randomScalar() {
        switch (pick(9)) {
        case 0: return Json();
        // The generator yields 0 to 4294967295, so the result runs from -2000000000 to 2294967295:
        // both signs, and some values past the signed 32-bit range.
        case 1: return Json(static_cast<std::int64_t>(random_()) - 2'000'000'000);
        // Fits in a signed 64-bit integer, but is stored as an unsigned one.
        case 2: return Json(9'000'000'000'000'000'000ULL);
        case 3: return Json(2.0);
        case 4: return Json(pick(2) == 1);
        case 5: return Json("decode('");
        case 6: return Json::array();
        case 7: return Json::object();
        default: return Json(kClassNames[pick(std::size(kClassNames))]);
        }
    }

    // Lists the node before its children. Past 2000 entries it stops descending, though siblings
    // still to come are added, which also bounds the recursion: four deep nestings in one round
    // can add 2236 levels.
    static void collect(Json& value, std::vector<Json*>& out) {
        out.push_back(&value);
        if (value.is_structured() && out.size() < 2000)
            for (Json& child : value) collect(child, out);
    }

    std::mt19937 random_;
};

// Runs `decode`; a failure other than the decoding kinds is reported.
template <class Decode>
void expectOnlyDecodingFailures(const Decode& decode, const Json& input) {
    // The empty handlers are the accepted outcomes. Something thrown that is not a std::exception
    // passes through to the test framework.
    try {
        decode();
    } catch (const protocol::TypeError&) {
    } catch (const protocol::FormatError&) {
    } catch (const protocol::RangeError&) {
    } catch (const protocol::TypeNotFoundError&) {
    } catch (const platform::ArgumentError&) {
    } catch (const platform::DepthLimitError&) {
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected failure " << other.what() << " for " << input.dump().substr(0, 400);
    }
}

TEST(ProtocolMalformedInput, EveryOutcomeIsAValueOrADecodingFailure) {
    protocol_fixtures::installFixtures();
    const auto& protocol = protocol::Protocol::instance();
    const auto types = expectedTypes();
    Mutator mutator(20260501);
    for (int round = 0; round < 600; ++round) {
        Json envelope = parse(kSeeds[round % std::size(kSeeds)]);
        // Runs one more step than the remainder, so round 0 changes the envelope once and round 3
        // four times.
        for (int step = 0; step <= round % 4; ++step) mutator.mutate(envelope);
        // The decoder is handed the mutable envelope, so this copy keeps the input as it was for
        // the report and for the typed decodes.
        const Json original = envelope;

        expectOnlyDecodingFailures([&] { (void)protocol.deserializeByClassName(envelope); }, original);
        // A mutation may have removed the data key or replaced the root, and then the whole tree
        // serves as data. The contains check must come first, as indexing a const object needs the
        // key to exist.
        const Json& data = original.is_object() && original.contains("data") ? original["data"] : original;
        for (const TypeDescriptor type : types)
            expectOnlyDecodingFailures([&] { (void)protocol.deserialize(data, type); }, data);
    }
}

}  // namespace
