/*
 * Checks how records declared through the four LORVAN record macros compare, hash and print. The
 * fixture structs mix containers, optionals, enums and shared node pointers, and the tests build
 * pairs of them that differ in one respect at a time. Equality and hashing are checked together
 * through one helper, since records also serve as keys of hashed containers. Text forms are
 * compared with exact strings, so renaming or reordering a field of a data record changes the
 * expected output.
 */
#include "fixture_records.h"
#include "platform/state/key_text.h"
#include "platform/state/value_semantics.h"
#include "protocol/timestamp.h"
#include "protocol/uuid.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

// Fixture records shaped like the state and argument records the program's
// subsystems declare with the toolkit.
namespace {

using protocol::Uuid;
using protocol_fixtures::FixtureColor;
using protocol_fixtures::FixtureKind;
using protocol_fixtures::FixtureNode;
using NodePtr = std::shared_ptr<const FixtureNode>;

// Builds a readable id whose last byte is n. The cast keeps the low eight bits, so only 0 to 255
// give distinct ids and 256 would equal id(0). The 0x40 and 0x80 bytes set the UUID version 4 and
// variant bits, which is why id(1) prints as 00000000-0000-4000-8000-000000000001.
Uuid id(int n) {
    protocol::Uuid::Bytes bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    bytes[6] = 0x40;
    bytes[8] = 0x80;
    return Uuid(bytes);
}

// Allocates a new object on every call, so two calls with one title give equal texts but different
// addresses. The identity tests depend on this.
NodePtr node(const char* title) {
    return std::make_shared<const FixtureNode>(QString::fromLatin1(title), std::nullopt, std::nullopt, nullptr);
}

// Rule A.
struct PasteBoardState {
    std::vector<Uuid> nodeIds;
    std::int64_t spectrumId = 0;
    LORVAN_DATA_RECORD(PasteBoardState, nodeIds, spectrumId)
};

struct SearchSpectrumProductState {
    bool isLoading = false;
    std::vector<NodePtr> searchResults;
    std::map<std::int64_t, NodePtr> accessRequestMap;
    // A QSet has no defined iteration order, so neither the hash nor equality may depend on the
    // order in which its elements are visited.
    QSet<std::int64_t> accessibleSpectrumIds;
    std::map<std::int64_t, std::int64_t> accessIdBySpectrumId;
    LORVAN_DATA_RECORD(SearchSpectrumProductState, isLoading, searchResults, accessRequestMap,
                       accessibleSpectrumIds, accessIdBySpectrumId)
};

struct ContentState {
    NodePtr node;
    std::int64_t problemIndex = 0;
    std::vector<NodePtr> problems;
    std::optional<QString> title;
    bool viewerReadonlyEmpty = false;
    LORVAN_DATA_RECORD(ContentState, node, problemIndex, problems, title, viewerReadonlyEmpty)
};

struct LearningNodeSessionSnapshot {
    std::int64_t sourceStackDepth = 0;
    // std::set keeps its strings sorted, so the record prints {a, b} even when it is filled with b
    // first.
    std::set<QString> completedProblemTokens;
    std::optional<FixtureKind> pendingDraftUnderstandType;
    std::optional<protocol::Timestamp> nodeEnterTime;
    double credits = 0;
    LORVAN_DATA_RECORD(LearningNodeSessionSnapshot, sourceStackDepth, completedProblemTokens,
                       pendingDraftUnderstandType, nodeEnterTime, credits)
};

// Rule B, one with a text form of its own.
struct PropositionRef {
    Uuid propositionId;
    QString ownerStepKey;
    std::optional<Uuid> segmentId;
    FixtureKind fieldKind = FixtureKind::problem;
    FixtureColor sourceType = FixtureColor::red;
    std::optional<std::vector<std::int64_t>> stagePath;
    std::optional<std::int64_t> evidenceIndex;
    std::optional<Uuid> ledgerOwnerId;
    std::int64_t ordinal = 0;
    // Listing a field here makes it part of equality, while the text is written by hand below.
    // stagePath is listed but not printed, so two refs that differ only there are unequal and
    // still print alike.
    LORVAN_VALUE_RECORD_OWN_TEXT(PropositionRef, propositionId, ownerStepKey, segmentId, fieldKind, sourceType,
                                 stagePath, evidenceIndex, ledgerOwnerId, ordinal)

    [[nodiscard]] QString toString() const {
        using platform::state::textOf;
        // Some labels differ from the field names: hostPropId shows ledgerOwnerId and deltaOcc
        // shows ordinal. All values go into one arg call, which substitutes them in a single pass,
        // so a step key that contains something like %1 is not expanded again.
        return QStringLiteral("PropositionRef(propId=%1, stepKey=%2, segId=%3, hostPropId=%4, field=%5, source=%6, deltaOcc=%7)")
            .arg(textOf(propositionId), ownerStepKey, textOf(segmentId), textOf(ledgerOwnerId), textOf(fieldKind),
                 textOf(sourceType), textOf(ordinal));
    }
};

struct IdSetSignature {
    bool nonEmpty = false;
    std::size_t membersHash = 0;
    LORVAN_VALUE_RECORD(IdSetSignature, nonEmpty, membersHash)

    static IdSetSignature of(const std::vector<Uuid>& ids) {
        // The ids are not kept, only whether there were any and a hash over their sorted texts.
        // Sorting first is what makes {1, 2} and {2, 1} give the same signature.
        return {!ids.empty(), platform::state::sortedTextsHash(ids)};
    }
};

// Rule C.
struct EditStateFingerprint {
    // Left out of the macro's list, so it takes no part in equality or hashing; it only travels
    // with the signature.
    NodePtr state;
    std::tuple<std::int64_t, std::int64_t, std::size_t> signature;
    LORVAN_SIGNATURE_RECORD(EditStateFingerprint, signature)
};

// Equal keys must have equal hashes or a hashed container would store duplicates, so both are
// checked for every pair expected to be equal.
template <class T>
void expectEqualWithEqualHashes(const T& a, const T& b) {
    EXPECT_TRUE(a == b);
    EXPECT_EQ(std::hash<T>{}(a), std::hash<T>{}(b));
}

TEST(ProtocolValueSemantics, ListOrderCountsAndSetOrderDoesNot) {
    EXPECT_FALSE((PasteBoardState{{id(1), id(2)}, 7} == PasteBoardState{{id(2), id(1)}, 7}));
    expectEqualWithEqualHashes(PasteBoardState{{id(1), id(2)}, 7}, PasteBoardState{{id(1), id(2)}, 7});

    SearchSpectrumProductState a, b;
    for (std::int64_t i : {3, 1, 2}) a.accessibleSpectrumIds.insert(i);
    // Both sets end as {1, 2, 3}, but this one grew to six elements and shrank again. Its internal
    // table may therefore be laid out differently, which must not show in the hash.
    for (std::int64_t i : {1, 2, 3, 4, 5, 6}) b.accessibleSpectrumIds.insert(i);
    for (std::int64_t i : {4, 5, 6}) b.accessibleSpectrumIds.remove(i);
    a.accessIdBySpectrumId = {{1, 10}, {2, 20}};
    b.accessIdBySpectrumId = {{2, 20}, {1, 10}};
    expectEqualWithEqualHashes(a, b);
    // The keys stay the same and one value goes from 20 to 21, so the values of a map must count
    // too.
    b.accessIdBySpectrumId[2] = 21;
    EXPECT_FALSE(a == b);
}

TEST(ProtocolValueSemantics, ProtocolRecordsCompareByIdentity) {
    const NodePtr shared = node("n");
    ContentState a{shared, 0, {shared}, std::nullopt, false};
    expectEqualWithEqualHashes(a, ContentState{shared, 0, {shared}, std::nullopt, false});
    const NodePtr twin = node("n");
    // Shows first that the twin prints the same text, so the inequalities below can only come from
    // comparing addresses.
    ASSERT_EQ(twin->toString(), shared->toString());
    EXPECT_FALSE((a == ContentState{twin, 0, {shared}, std::nullopt, false}));
    EXPECT_FALSE((a == ContentState{shared, 0, {twin}, std::nullopt, false}));

    // Identity also decides for pointers held as map values: key 1 is present in both maps, but
    // the nodes are separate objects.
    SearchSpectrumProductState s, t;
    s.accessRequestMap = {{1, shared}};
    t.accessRequestMap = {{1, twin}};
    EXPECT_FALSE(s == t);
}

TEST(ProtocolValueSemantics, DataRecordsPrintTheirFields) {
    EXPECT_EQ((PasteBoardState{{}, 7}.toString()), QStringLiteral("PasteBoardState(nodeIds: [], spectrumId: 7)"));
    EXPECT_EQ((PasteBoardState{{id(1)}, 7}.toString()),
              QStringLiteral("PasteBoardState(nodeIds: [00000000-0000-4000-8000-000000000001], spectrumId: 7)"));
    const ContentState content{node("n"), 2, {}, QStringLiteral("题"), true};
    EXPECT_EQ(content.toString(),
              QStringLiteral(R"(ContentState(node: {"__className__":"FixtureNode","title":"n"}, problemIndex: 2, problems: [], title: 题, viewerReadonlyEmpty: true))"));
    // Covers the special forms: an enum prints with its type name, an absent optional prints null,
    // and a whole double keeps its decimal as 2.0.
    const LearningNodeSessionSnapshot snapshot{1, {QStringLiteral("b"), QStringLiteral("a")}, FixtureKind::section,
                                               std::nullopt, 2.0};
    EXPECT_EQ(snapshot.toString(),
              QStringLiteral("LearningNodeSessionSnapshot(sourceStackDepth: 1, completedProblemTokens: {a, b}, "
                             "pendingDraftUnderstandType: FixtureKind.section, nodeEnterTime: null, credits: 2.0)"));
    SearchSpectrumProductState search;
    search.accessIdBySpectrumId = {{1, 10}};
    EXPECT_TRUE(search.toString().endsWith(QStringLiteral("accessIdBySpectrumId: {1: 10})")));
    // A family keyed by a record prints the record's text form.
    EXPECT_EQ((platform::state::keyText(PasteBoardState{{}, 7})), (PasteBoardState{{}, 7}.toString()));
}

TEST(ProtocolValueSemantics, AbsentIsUnequalToEmpty) {
    PropositionRef none{id(1), QStringLiteral("s"), std::nullopt, FixtureKind::problem, FixtureColor::red,
                        std::nullopt, std::nullopt, std::nullopt, 0};
    PropositionRef empty = none;
    // Sets an empty list where the original has no list at all; the two states must stay distinct.
    empty.stagePath = std::vector<std::int64_t>{};
    EXPECT_FALSE(none == empty);
    PropositionRef same = none;
    expectEqualWithEqualHashes(none, same);
    same.stagePath = std::vector<std::int64_t>{1, 2};
    // The same elements in another order, so an optional list compares in order once both sides
    // hold one.
    empty.stagePath = std::vector<std::int64_t>{2, 1};
    EXPECT_FALSE(same == empty);
}

TEST(ProtocolValueSemantics, ValueRecordsPrintOnlyWhatTheyChoose) {
    const PropositionRef ref{id(1), QStringLiteral("s1"), id(2), FixtureKind::section, FixtureColor::blue,
                             std::vector<std::int64_t>{1}, 3, std::nullopt, 4};
    EXPECT_EQ(ref.toString(),
              QStringLiteral("PropositionRef(propId=00000000-0000-4000-8000-000000000001, stepKey=s1, "
                             "segId=00000000-0000-4000-8000-000000000002, hostPropId=null, field=FixtureKind.section, "
                             "source=FixtureColor.blue, deltaOcc=4)"));
    // A value record without its own text form prints only its type name and reveals no field.
    EXPECT_EQ(IdSetSignature{}.toString(), QStringLiteral("Instance of 'IdSetSignature'"));
}

TEST(ProtocolValueSemantics, IdSetSignaturesIgnoreOrder) {
    expectEqualWithEqualHashes(IdSetSignature::of({id(1), id(2)}), IdSetSignature::of({id(2), id(1)}));
    EXPECT_FALSE(IdSetSignature::of({id(1), id(2)}) == IdSetSignature::of({id(1), id(3)}));
    EXPECT_FALSE(IdSetSignature::of({}).nonEmpty);
}

TEST(ProtocolValueSemantics, SignatureRecordsCompareByTheSignatureAlone) {
    const EditStateFingerprint before{node("old state"), {12, 3, 99}};
    const EditStateFingerprint after{node("new state"), {12, 3, 99}};
    expectEqualWithEqualHashes(before, after);
    // Reuses the very same state pointer and changes only the signature's second number from 3 to
    // 4, which is enough to make the records unequal.
    EXPECT_FALSE(before == (EditStateFingerprint{before.state, {12, 4, 99}}));
}

TEST(ProtocolValueSemantics, RecordsKeyHashedContainers) {
    std::unordered_set<PasteBoardState> keys;
    keys.insert(PasteBoardState{{id(1)}, 1});
    // An equal key, so this insert adds nothing; the next one differs in spectrumId, which leaves
    // two entries.
    keys.insert(PasteBoardState{{id(1)}, 1});
    keys.insert(PasteBoardState{{id(1)}, 2});
    EXPECT_EQ(keys.size(), 2U);
}

}  // namespace
