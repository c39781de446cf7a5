// The records and enums as the one Protocol decodes them: by expected type,
// by the class name an object carries, in their plain, optional and list
// forms.
#include "records_test.h"

#include <gmock/gmock.h>

#include <tuple>

namespace records_test {
namespace {

using namespace protocol::models;
using protocol::Protocol;
using protocol::WireType;

// Serves both as input and as expected output, so it has to stay in exactly the form the writer
// produces: class name first, keys in the writer's order, and the price as 1.0. A price of 1 would
// still be read, but it would be written back as 1.0 and the comparisons would fail.
constexpr const char* kProduct =
    "{'__className__':'SpectrumProduct','name':'n','price':1.0,'discribtion':'d','moderationStatus':'passed',"
    "'frozenByOwnerDeletion':false,'authorId':'$1','publishedDisplayOrder':0}";
// Only ever read, so it need not match the writer's form. What counts is that its class name is a
// registered one, which the registry test at the end checks for User.
constexpr const char* kUser = "{'__className__':'User','authUserId':'$1','online':true,'contactLastChange':0}";

class RecordsDecoding : public RecordsTest {};

TEST_F(RecordsDecoding, AnObjectNamingItsOwnClassReadsAsThatRecord) {
    const auto product = Protocol::instance().deserialize<SpectrumProduct>(json(q(kProduct)));
    // Comparing the text rather than single fields also catches a key that is lost, renamed or
    // moved.
    EXPECT_EQ(textOf(product), q(kProduct));
}

// Together with the next test this fixes the rule for the class name in an object: a registered
// name that differs from the expected type is refused, while an unregistered one is ignored and
// the expected type is used.
TEST_F(RecordsDecoding, AnObjectNamingAnotherKnownClassIsATypeError) {
    EXPECT_THAT(failureOf([] { (void)Protocol::instance().deserialize<SpectrumProduct>(json(q(kUser))); }),
                ::testing::StartsWith("TypeError:"));
}

TEST_F(RecordsDecoding, AnObjectNamingAnUnknownClassReadsAsTheExpectedType) {
    std::string text = q(kProduct);
    // 15 is the length of SpectrumProduct, and the first match is the class name at the front of
    // the text. If kProduct no longer held that name, find would return npos and replace would
    // throw std::out_of_range, so the test cannot pass on an unchanged text.
    text.replace(text.find("SpectrumProduct"), 15, "LegacyProduct");
    const auto product = Protocol::instance().deserialize<SpectrumProduct>(json(text));
    // The unknown name is not kept: the record writes its own class name, so LegacyProduct comes
    // back as SpectrumProduct.
    EXPECT_EQ(textOf(product), q(kProduct));
}

TEST_F(RecordsDecoding, OptionalAndListForms) {
    auto& protocol = Protocol::instance();
    EXPECT_EQ(textOf(protocol.deserialize<std::optional<SpectrumProduct>>(json(q(kProduct)))), q(kProduct));
    // An absent optional record is an empty pointer, whereas the absent list on the next line is
    // an empty std::optional, hence the two different constants.
    EXPECT_EQ(protocol.deserialize<std::optional<SpectrumProduct>>(json("null")), nullptr);
    EXPECT_EQ(protocol.deserialize<std::optional<std::vector<ServerNode>>>(json("null")), std::nullopt);
    EXPECT_EQ(protocol.deserialize<std::vector<ServerNode>>(json("[]")).size(), 0u);
    // A null element is refused, not skipped or kept as an empty pointer, although null is a valid
    // value for the optional list as a whole.
    EXPECT_THAT(failureOf([&] { (void)protocol.deserialize<std::vector<ServerNode>>(json("[null]")); }),
                ::testing::StartsWith("TypeError:"));
    // A list of spectra in edit is an answer of several calls; a list of
    // spectra is no form of the table.
    const auto edits = protocol.deserialize<std::vector<EditSpectrum>>(
        json(q("[{'displayOrder':1,'pastedNodes':[],'removedNodes':[],'problemContentNodeRef':[],"
               "'removedProblemContentIds':[],'violationMarkers':[],'ownerId':'$1'}]")));
    EXPECT_EQ(edits.at(0)->displayOrder(), 1);
    // The array is empty, so no element can be the cause: the list type itself is what is not
    // found.
    EXPECT_THAT(failureOf([&] { (void)protocol.deserialize<std::vector<Spectrum>>(json("[]")); }),
                ::testing::StartsWith("DeserializationTypeNotFoundException:"));
    // Making the list optional does not help, because the value is not null and the list type is
    // still needed.
    EXPECT_THAT(failureOf([&] { (void)protocol.deserialize<std::optional<std::vector<Problem>>>(json("[]")); }),
                ::testing::StartsWith("DeserializationTypeNotFoundException:"));
}

TEST_F(RecordsDecoding, EnumsReadTheSameInPlaceAndThroughTheProtocol) {
    auto& protocol = Protocol::instance();
    // The text folder is accepted and comes back as problem, while CosType below throws for a text
    // it cannot match.
    EXPECT_EQ(protocol.deserialize<ServerNodeKind>(json("\"folder\"")), ServerNodeKind::problem);
    EXPECT_EQ(protocol.deserialize<ServerNodeKind>(json("\"section\"")), ServerNodeKind::section);
    EXPECT_EQ(protocol.deserialize<std::optional<SyncErrorCode>>(json("null")), std::nullopt);
    EXPECT_EQ(failureOf([&] { (void)protocol.deserialize<CosType>(json("\"get\"")); }),
              "ArgumentError: Value \"get\" cannot be converted to \"CosType\"");
    // A number is not taken as the index of an enum value.
    EXPECT_THAT(failureOf([&] { (void)protocol.deserialize<SolutionSegmentRole>(json("1")); }),
                ::testing::StartsWith("TypeError:"));
}

// Checks one record type in both directions, from name to C++ type and from type to name, so a
// name bound to the wrong class fails as well as a missing one.
template <class T>
void expectRegistered() {
    const auto& registry = Protocol::instance().registry();
    const std::string name(T::kTypeName);
    const protocol::ClassEntry* entry = registry.byName(name);
    // On failure ASSERT leaves only this function, which keeps the null entry from being
    // dereferenced below while the caller's fold goes on to the next type. The name is streamed in
    // because all types fail on the same source lines.
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->cppType, std::type_index(typeid(T))) << name;
    EXPECT_EQ(Protocol::instance().getClassNameForType(WireType<T>::descriptor()), QString::fromStdString(name));
    // The writer writes the table's name; the optional form has none.
    EXPECT_EQ(T::kClassName, T::kTypeName);
    EXPECT_EQ(Protocol::instance().getClassNameForType(WireType<std::optional<T>>::descriptor()), std::nullopt);
}

template <class E>
void expectEnumRegistered() {
    // The name comes from the enum's own info, so the lookup also fails when that name and the one
    // in the registry drift apart.
    const std::string& name = protocol::enumInfo<E>().typeName();
    const protocol::ClassEntry* entry = Protocol::instance().registry().byName(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->cppType, std::type_index(typeid(E))) << name;
}

TEST_F(RecordsDecoding, EveryRecordAndEnumIsRegisteredUnderItsOwnName) {
    // The lambda deduces its types from a null tuple pointer, so no tuple or record is
    // constructed, and the comma fold calls the check once per type in the order listed. Only
    // listed types are checked, so a new record has to be added here too.
    []<class... R>(std::tuple<R...>*) { (expectRegistered<R>(), ...); }(
        static_cast<std::tuple<EditSpectrum, Spectrum, ServerNode, Problem, ProblemContent, SpectrumProblemAccess,
                               ProblemContentNodeRef, SyncDiffSummary, SpectrumProduct, CosIndex, LocalCosIndex,
                               ConfirmUploadResult, CosUploadRequest, CosUploadConfig, CosStsResponse, SolutionFlow,
                               SolutionSegment, SolutionSegmentEdge, SolutionFlowNodeRef, SolutionProposition,
                               SolutionMatchClaim, SolutionEvidenceStage, SolutionEvidenceItem, User, Author, Viewer,
                               AuthorViewer, AuthorInviteCode, AuthorBalance, ViewerSpectrumAccess,
                               SpectrumAccessRequest, AuthorReaderAccessSlot, FriendRequest, Contact,
                               LearningSpectrum, LearningStatus, EditSpectrumSnapshot, SyncResult,
                               SpectrumDirtyDataIssue, ProblemIdLink, PendingCosUpload, AuthorSpectrumIndex,
                               AuthorSpectrumIndexItem, MergeEditSpectrumsRequest, LectureBookmark,
                               EditLockProbeEvent, ViolationMarker, ModerationStatusDetail, ModerationNotification,
                               ModerationTaskRecord, ModerationContentDigest, PublishModerationViolation,
                               AiGenerationRequest, AiGenerationResponse, AiGenerationDraftPayload,
                               AiGenerationDraftEnvelope, AiGenerationDraftAnchor, AiGenerationDraftDiffSummary>*>(
            nullptr));
    []<class... E>(std::tuple<E...>*) { (expectEnumRegistered<E>(), ...); }(
        static_cast<std::tuple<DeltaType, CosType, ServerNodeKind, SolutionFlowScopeKind, SolutionSegmentRole,
                               SolutionSegmentType, SolutionSegmentEdgeType, SolutionEvidenceRelation,
                               SolutionEvidencePremiseSource, AccessRequestStatus, AuthorReaderAccessSlotStatus,
                               UnderstandType, SyncErrorCode, SpectrumMergeLayout, ModerationStatus,
                               AiGenerationTaskStatus, AiGenerationErrorCode, AiGenerationDraftMode>*>(nullptr));
    static_assert(std::tuple_size_v<std::tuple<int>> == 1);
}

}  // namespace
}  // namespace records_test
