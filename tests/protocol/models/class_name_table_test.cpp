// The class-name table: the protocol's 251 names in its order, each naming
// its own type and reaching its own reader; no name for optional forms,
// collections or the sign-in modules' records, whose prefixed names reach
// their modules.
#include "records_test.h"

#include "protocol/type_descriptor.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gmock/gmock.h>

namespace records_test {
namespace {

using protocol::Protocol;

// The protocol's table, in its order.
constexpr const char* kTable =
    "AdminAiDebugDiagnostic AdminAiDebugPreviewResponse AdminAiDebugPreviewSession "
    "AdminAiDraftValidationResult AdminAiPromptContextRequest AdminAiPromptContextResponse "
    "AdminAiPromptContextStats AdminAiSandboxSyncResult AdminDemoSpectrumFixtureInfo "
    "AdminDemoSpectrumFixtureListResult AdminGrowthDashboardResponse AdminGrowthRechargeSummary "
    "AdminGrowthRoleCounts AdminGrowthTimeWindowPreset AdminNamedDemoSpectrumSeedResult "
    "AdminReviewDemoSeedApplyResult AdminReviewDemoSeedPreviewResult AdminSpectrumExportBatchResponse "
    "AdminSpectrumExportFailure AdminSpectrumExportItem AdminSpectrumExportMeta AdminSpectrumExportOptions "
    "AdminSpectrumLockStatus AdminSpectrumNodeSummary AdminStatus AdminUserBalanceCreditApplyResult "
    "AdminUserBalanceCreditNote AdminUserBalanceCreditPreviewResult DemoDeployMode "
    "DemoSeedDraftOverwriteResult DemoSeedOverwriteResult ReviewDemoSeedDedupeAction "
    "ReviewDemoSeedDedupePolicy ReviewDemoSeedExistingMatch AiGenerationDraftAnchor "
    "AiGenerationDraftDiffSummary AiGenerationDraftEnvelope AiGenerationDraftMode AiGenerationDraftPayload "
    "AiGenerationErrorCode AiGenerationRequest AiGenerationResponse AiGenerationTaskStatus "
    "AiRootCauseBrief FeedbackAdminOpsAction FeedbackAdminOpsCaseBundle FeedbackAdminOpsPendingList "
    "FeedbackAdminOpsPlanCandidate FeedbackAuditEvent FeedbackCase FeedbackCaseFeishuBridge "
    "FeedbackCaseGovernanceRef FeedbackCaseSourceRef FeedbackCaseStatus FeedbackMessage FeedbackPriority "
    "FeedbackRealtimeEvent FeedbackRealtimeEventKind FeedbackRole FeedbackTagType FeedbackUiAccess "
    "GithubSyncStatus TriageDecision TriageRecord FeedbackFeishuOutbox FeedbackFeishuOutboxAction "
    "FeedbackFeishuOutboxStatus FeedbackMessageVisibility FeishuEventReceipt FeishuMessageDirection "
    "FeishuMessageLink FeishuMessageOrigin FeishuSyncStatus FeishuWorkItemTableKind UserGuideState "
    "UserGuideStatesResponse HelpLinkChannel HelpTopic HelpTopicAdminDetail HelpTopicLink "
    "HelpTopicLinkUpsertRequest HelpTopicPublicConfig HelpTopicPublicLink HelpTopicUpsertRequest "
    "DocImportNeedsReviewItem DocImportPreviewRequest DocImportPreviewResponse DocImportPreviewStatus "
    "DocImportPrimaryTrack AnswerViewRecord DirectoryPresentedRecord ChildOption CompleteReviewResponse "
    "NodeAdvanceJumpType NodeAdvanceResponse ReviewJumpType SaveNodeEvaluationDraftResponse "
    "ShowAnswerResponse SimilarProblemsResponse TraversalMode UnderstandJumpType UnderstandResponse "
    "UnderstandType ViewerLearningResponse ViewerNodeView ViewerProblemContent ViewerProblemMeta "
    "LearningStatus SectionReadRecord DegradeLevel VisitRecordData CreditAction CreditTransaction "
    "ProblemAccessTime LearningMode ReviewStack ReviewStackItem ModerationContentDigest "
    "ModerationNotification ModerationStatus ModerationStatusDetail ModerationTaskRecord ViolationMarker "
    "AlipayOrderStatus AlipayPrecreateOrderInfo AlipayWapPayInfo CreateRechargeOrderRequest "
    "PaymentClientChannel PaymentNotification PaymentProvider RechargeOrder RechargeOrderInfo "
    "RechargeOrderSettlementSource RechargeOrderStatus RechargeOrderStatusInfo RechargePaymentOrderInfo "
    "InfoAccess PermissionAccess ChatMessage ContactEvent Author AuthorBalance AuthorInviteCode "
    "BalanceTransaction BalanceTransactionType Viewer AppNotification NotificationType AuthorViewer "
    "Contact FriendRequest AuthorDashboardStats ConsumptionByType ConsumptionOverview DrillDownEdgeCount "
    "DrillDownStats SeatUsageStats SpectrumActivitySummary SpectrumNodeReviewAgg SpectrumNodeReviewAggRow "
    "SpectrumSeatSummary SpectrumStudentDetail SpectrumStudentSummary SpectrumStudentsOverview "
    "StudentActivityOverview AuthorSpectrumIndex AuthorSpectrumIndexItem EditSpectrumSnapshot "
    "PendingCosUpload ProblemIdLink SpectrumDirtyDataIssue SyncDiffSummary SyncErrorCode SyncResult "
    "EditLockProbeEvent EditSpectrum LectureBookmark MergeEditSpectrumsRequest Problem "
    "ProblemContentNodeRef SolutionEvidenceItem SolutionEvidencePremiseSource SolutionEvidenceRelation "
    "SolutionEvidenceStage SolutionFlow SolutionFlowNodeRef SolutionFlowScopeKind SolutionMatchClaim "
    "SolutionProposition SolutionSegment SolutionSegmentEdge SolutionSegmentEdgeType SolutionSegmentRole "
    "SolutionSegmentType SpectrumMergeLayout ProblemContent ServerNode ServerNodeKind Spectrum "
    "SpectrumProblemAccess AccessRequestStatus AuthorReaderAccessSlot AuthorReaderAccessSlotStatus "
    "GrantAccessErrorCode GrantAccessResult LearningSpectrum PublishErrataRequest PublishErrorCode "
    "PublishModerationViolation PublishResult PurchaseReaderAccessSlotResult ReaderAccessSlotQuoteResult "
    "ReaderAccessSlotStatusResult SeatFeeQuoteResult SpectrumAccessRequest SpectrumProduct "
    "SpectrumProductSearchResult SpectrumProducts UnpublishResult ViewerSpectrumAccess ConfirmUploadResult "
    "DeltaType LocalCosIndex CosIndex CosStsResponse CosType CosUploadConfig CosUploadRequest CrashIssue "
    "CrashIssueNote CrashIssueStatus CrashLog CreateUgcReportRequest UgcContentReport UgcReportReason "
    "UgcReportStatus UgcReportTargetType MinorDeclaration BindInviteCodeErrorCode BindInviteCodeResult "
    "InviteBindStatusResult InviteRecordItem InviteStatsResult MinorConsentType RegisteredRole "
    "UserTodoType RegistrationAttribution User CachedSpectrumIndex ErrorType ServerException";

// Each enum of the table with its first member.
constexpr const char* kEnumFirstMembers =
    "AdminGrowthTimeWindowPreset:last7Days AdminUserBalanceCreditNote:rechargeBackfill "
    "DemoDeployMode:draftOnly ReviewDemoSeedDedupeAction:skipped ReviewDemoSeedDedupePolicy:skipIfExists "
    "AiGenerationDraftMode:standaloneTree AiGenerationErrorCode:insufficientBalance "
    "AiGenerationTaskStatus:pending FeedbackAdminOpsAction:postReply FeedbackCaseStatus:newCase "
    "FeedbackPriority:p0 FeedbackRealtimeEventKind:messageAdded FeedbackRole:user FeedbackTagType:bug "
    "GithubSyncStatus:notSynced TriageDecision:report FeedbackFeishuOutboxAction:createPlaceholderAndChat "
    "FeedbackFeishuOutboxStatus:pending FeedbackMessageVisibility:userVisible "
    "FeishuMessageDirection:appToFeishu FeishuMessageOrigin:appUser FeishuSyncStatus:notSynced "
    "FeishuWorkItemTableKind:requirement HelpLinkChannel:bilibili DocImportPreviewStatus:success "
    "DocImportPrimaryTrack:pandoc NodeAdvanceJumpType:peer ReviewJumpType:nextInStack TraversalMode:dfs "
    "UnderstandJumpType:peer UnderstandType:easy DegradeLevel:normal CreditAction:showAnswer "
    "LearningMode:learn ModerationStatus:passed PaymentClientChannel:qr PaymentProvider:alipay "
    "RechargeOrderSettlementSource:query RechargeOrderStatus:pending InfoAccess:anyone "
    "PermissionAccess:anyone BalanceTransactionType:recharge NotificationType:moderationResult "
    "SyncErrorCode:insufficientBalance SolutionEvidencePremiseSource:currentConditions "
    "SolutionEvidenceRelation:all SolutionFlowScopeKind:problem SolutionSegmentEdgeType:next "
    "SolutionSegmentRole:main SolutionSegmentType:logical SpectrumMergeLayout:groupBySpectrum "
    "ServerNodeKind:problem AccessRequestStatus:pending AuthorReaderAccessSlotStatus:pending "
    "GrantAccessErrorCode:insufficientBalance PublishErrorCode:insufficientBalance "
    "DeltaType:problemContent CosType:PUT CrashIssueStatus:newIssue UgcReportReason:harmfulToMinor "
    "UgcReportStatus:submitted UgcReportTargetType:spectrumProduct BindInviteCodeErrorCode:alreadyBound "
    "MinorConsentType:selfDeclared RegisteredRole:author ErrorType:AuthenticationError";

// Splits on spaces and drops empty pieces. The tables above are adjacent literals joined by the
// compiler, so a line there must end in a space; without it the last name fuses with the first
// name of the next line and both are lost.
std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    for (const QString& word : QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back(word.toStdString());
    return out;
}

// Builds the two-key object that deserializeByClassName takes. The data is passed by value and
// moved in, so a caller that hands over a temporary pays for no second copy.
Json envelope(const std::string& className, Json data) {
    Json out = Json::object();
    out["className"] = className;
    out["data"] = std::move(data);
    return out;
}

// Gives the tests direct access to the registry, for looking up entries without going through a
// decode.
class RecordsClassNameTable : public RecordsTest {
protected:
    // A reference to the registry of the shared Protocol instance, not a copy, so the tests see
    // the very entries that decoding uses.
    const protocol::ClassRegistry& registry = Protocol::instance().registry();
};

// Compares names and order with the list above, then looks every name up to split the total into
// records and enums.
TEST_F(RecordsClassNameTable, HoldsTheProtocolsNamesInItsOrder) {
    const std::vector<std::string> expected = words(kTable);
    // Checks the expected list itself before it is used: a fused or forgotten name shows up here
    // as a wrong count and not as a puzzling mismatch further down.
    ASSERT_EQ(expected.size(), 251u);
    std::vector<std::string> table;
    // The views are copied into strings so that both sides have the same type and can be compared
    // as whole vectors, order included.
    for (const std::string_view name : protocol::models::classNameTable()) table.emplace_back(name);
    EXPECT_EQ(table, expected);
    // Together with the lookups below this leaves no room for a registered name outside the list,
    // provided the list holds no duplicates.
    EXPECT_EQ(registry.size(), 251u);

    // Whatever is not a record counts as an enum, so the two totals add up to the table: 185 and
    // 66 make 251. A new table entry changes the total and one of these two.
    int records = 0, enums = 0;
    for (const std::string& name : expected) {
        const protocol::ClassEntry* entry = registry.byName(name);
        // Must stop the test on a missing name, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << name;
        (entry->type.category() == protocol::NamedCategory::Record ? records : enums) += 1;
    }
    EXPECT_EQ(records, 185);
    EXPECT_EQ(enums, 66);
}

// Goes from name to type and back again, then asks for the name of four forms derived from the
// same type, which must have none.
TEST_F(RecordsClassNameTable, EachNameNamesItsPlainTypeOnly) {
    const Protocol& protocol = Protocol::instance();
    for (const std::string& name : words(kTable)) {
        const protocol::ClassEntry* entry = registry.byName(name);
        ASSERT_NE(entry, nullptr) << name;
        // The result is a pointer because a type may have no name; null is the answer expected for
        // the derived forms below.
        const std::string* own = protocol.wireNameOfType(entry->type);
        ASSERT_NE(own, nullptr) << name;
        EXPECT_EQ(*own, name);
        // The optional form, the list, the optional list and the map are separate types to the
        // lookup. If one of them shared the plain type's name, that name would no longer tell
        // which type to read.
        EXPECT_EQ(protocol.wireNameOfType(entry->type.nullable()), nullptr) << name;
        EXPECT_EQ(protocol.wireNameOfType(entry->type.list()), nullptr) << name;
        EXPECT_EQ(protocol.wireNameOfType(entry->type.list().nullable()), nullptr) << name;
        EXPECT_EQ(protocol.wireNameOfType(protocol::TypeDescriptor::map(entry->type)), nullptr) << name;
    }
}

// Uses an empty object as a probe, so no sample data is needed: when a read fails, the error text
// itself tells which record's reader ran.
TEST_F(RecordsClassNameTable, EveryRecordNameReachesItsOwnReader) {
    // An empty object either reads, or fails naming the record and the key
    // it lacks (a missing truth value fails with the truth-value rule's own
    // text, which names neither); the name itself is always known.
    const QRegularExpression missingKey(QStringLiteral("in \"\\w+\" of (\\w+)$"));
    for (const std::string& name : words(kTable)) {
        // Enums are skipped, since their data is a member name and not an object with keys.
        if (registry.byName(name)->type.category() != protocol::NamedCategory::Record) continue;
        // Both outcomes are checked: a value must report the name it was asked for, and a platform
        // failure is examined by its text. Another kind of exception leaves the test body and
        // fails it.
        try {
            Json body = envelope(name, Json::object());
            const protocol::AnyValue value = Protocol::instance().deserializeByClassName(body);
            EXPECT_EQ(Protocol::instance().getClassNameForObject(value), QString::fromStdString(name));
        } catch (const platform::Failure& failure) {
            const QString text = failure.message();
            // This text would mean that the table holds a name for which no reader is found.
            EXPECT_FALSE(text.contains(QStringLiteral("No deserialization found for type named"))) << name;
            if (failure.kind() == QStringLiteral("DeserializationTypeNotFoundException") &&
                text == QStringLiteral("No deserialization found for type Null"))
                continue;
            // The pattern captures the last word of the message, so a text ending in "title" of
            // Problem yields Problem, which must be the record asked for and not one nested in it
            // or a neighbour in the table.
            const auto match = missingKey.match(text);
            EXPECT_TRUE(match.hasMatch()) << name << ": " << text.toStdString();
            EXPECT_EQ(match.captured(1).toStdString(), name) << text.toStdString();
        }
    }
}

// Reads a smallest sample of each record, writes it, and checks that the name can be recovered
// both from the typed value and from the written JSON. A record added to the table needs an entry
// in the sample file.
TEST_F(RecordsClassNameTable, EveryRecordWritesItsNameAndIsNamedByIt) {
    // RECORDS_FIXTURES must be defined as a string literal, because it is joined to the file name
    // at compile time.
    QFile file(QStringLiteral(RECORDS_FIXTURES "/minimal_records.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json minimal = platform::json::parse(file.readAll());
    int records = 0;
    for (const std::string& name : words(kTable)) {
        if (registry.byName(name)->type.category() != protocol::NamedCategory::Record) continue;
        ++records;
        // The samples are const, so indexing cannot add a missing key; the key has to be known to
        // exist before it is read below.
        ASSERT_TRUE(minimal.contains(name)) << name;
        Json body = envelope(name, minimal[name]);
        const protocol::AnyValue value = Protocol::instance().deserializeByClassName(body);
        // Two steps lead to the object: record() gives access to the held record pointer, and the
        // arrow then follows that pointer. This relies on the name belonging to a record, which
        // the category check above ensures.
        const Json written = (*value.record())->toJson();
        // The name has to be the first key and not merely present; the next line checks its value.
        EXPECT_EQ(written.begin().key(), "__className__") << name;
        EXPECT_EQ(written["__className__"], name);
        EXPECT_EQ(Protocol::instance().getClassNameForObject(value), QString::fromStdString(name));
        // Here the typed value is gone, so the name has to be found from the JSON alone.
        EXPECT_EQ(Protocol::instance().getClassNameForObject(written), QString::fromStdString(name));
        // The written text must be a fixed point: passing it through rewrite has to give back the
        // same text, so nothing is lost, added or reordered on a second pass.
        EXPECT_EQ(rewrite(name, platform::json::encode(written)), platform::json::encode(written)) << name;
    }
    // Guards against a loop that passes because it skipped records; the count must agree with the
    // one taken from the registry above.
    EXPECT_EQ(records, 185);
}

// Wraps the bare member name as the data of an envelope and expects the enum value of that same
// name back.
TEST_F(RecordsClassNameTable, EveryEnumNameDecodesItsFirstMember) {
    int enums = 0;
    for (const std::string& pair : words(kEnumFirstMembers)) {
        // Splits at the colon: DemoDeployMode:draftOnly has it at index 14, so the name is the
        // first 14 characters and the member starts at index 15.
        const auto colon = pair.find(':');
        const std::string name = pair.substr(0, colon), first = pair.substr(colon + 1);
        ++enums;
        Json body = envelope(name, first);
        const protocol::AnyValue value = Protocol::instance().deserializeByClassName(body);
        EXPECT_EQ(Protocol::instance().getClassNameForObject(value), QString::fromStdString(name));
        // Stops the test here because the next line dereferences the enum value.
        ASSERT_TRUE(value.enumValue()) << name;
        EXPECT_EQ(value.enumValue()->name(), first);
    }
    // The same 66 as in the table test, so an enum added there without a first member listed here
    // is noticed.
    EXPECT_EQ(enums, 66);
}

// One record that belongs to a module. Despite its name, prefixed holds just the prefix with its
// final dot, and the test joins it to name. The data uses single quotes and goes through q before
// it is parsed.
struct ModuleRecord {
    std::string name;
    std::string prefixed;
    std::string data;
};
// Prints the bare name, so a failure shows the record and not the bytes of the row.
void PrintTo(const ModuleRecord& row, std::ostream* out) { *out << row.name; }

// A class of its own, because the tests on the base fixture run without a parameter, while this
// one takes its row from GetParam.
class RecordsClassNameTableModules : public RecordsClassNameTable, public ::testing::WithParamInterface<ModuleRecord> {};

// The bare name must be unknown to the registry, yet the prefixed one must decode, which shows
// that the lookup reached the module and not the table.
TEST_P(RecordsClassNameTableModules, StayOutOfTheTableAndDecodeThroughTheirModule) {
    const ModuleRecord& row = GetParam();
    EXPECT_EQ(registry.byName(row.name), nullptr);
    // The name in the envelope is the joined form, such as
    // zoruviruv_oroz_adu_zuru.SmsLoginException.
    Json body = envelope(row.prefixed + row.name, json(q(row.data)));
    const protocol::AnyValue value = Protocol::instance().deserializeByClassName(body);
    // Must hold before the record is dereferenced below.
    ASSERT_TRUE(value.record());
    EXPECT_EQ(Protocol::instance().getClassNameForObject(value), QString::fromStdString(row.prefixed + row.name));
    // The record writes its prefix too, so what it writes can be read back by the same route.
    EXPECT_EQ((*value.record())->toJson()["__className__"], row.prefixed + row.name);
}

// The dot is part of the prefix, since the test adds no separator when it joins the two.
constexpr const char* kSms = "zoruviruv_oroz_adu_zuru.";
constexpr const char* kWechat = "vazidozez_idud_adoroz_odoz.";

// The bodies are kept small, and two of them use other forms than the malformed-input seeds:
// hasConflict is the number 1 instead of true, and expiresAt is the number 0 instead of a date
// text. Both must be accepted. The empty body shows that SmsVerifyPasswordResetResult has no field
// it insists on.
INSTANTIATE_TEST_SUITE_P(
    Modules, RecordsClassNameTableModules,
    ::testing::Values(
        ModuleRecord{"SmsVerifyLoginResult", kSms, "{'token':'t','needsPassword':false}"},
        ModuleRecord{"SmsVerifyPasswordResetResult", kSms, "{}"},
        ModuleRecord{"SmsVerifyBindResultV2", kSms, "{'bindToken':'b','hasConflict':1,'bindAndLoginEnabled':true}"},
        ModuleRecord{"SmsSamePasswordBanner", kSms, "{'enabled':false}"},
        ModuleRecord{"SmsAccountRequestException", kSms, "{'reason':'expired'}"},
        ModuleRecord{"SmsLoginException", kSms, "{'reason':'tooManyAttempts'}"},
        ModuleRecord{"SmsPasswordResetException", kSms, "{'reason':'samePassword'}"},
        ModuleRecord{"SmsPhoneBindException", kSms, "{'reason':'phoneAlreadyBound'}"},
        ModuleRecord{"WechatWebLoginSessionInit", kWechat,
                     "{'state':'s','sessionSecret':'x','qrConnectUrl':'https://open.weixin.qq.com/q','expiresAt':0}"},
        ModuleRecord{"WechatWebLoginEvent", kWechat, "{'status':'pending'}"}),
    RowName());

}  // namespace
}  // namespace records_test
