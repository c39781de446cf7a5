// How the records of errors, invites, access grants, learning, payments,
// document import, balances, social, analytics, feedback, help, the console,
// content reports and crashes depart from the contract: defaults, optional
// and required fields, null against empty lists, look-alike kinds, and what
// fails the whole record.
#include "records_test.h"

#include <gmock/gmock.h>

namespace records_test {
namespace {

// Texts are owned by the row, so that rows may be built from pieces.
struct Rewrite {
    std::string name;
    std::string record;
    std::string input;
    std::string output;
};
void PrintTo(const Rewrite& row, std::ostream* out) { *out << row.name; }

class RecordTablesRewrite : public RecordsTest, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(RecordTablesRewrite, ReadsAndWritesBack) {
    const Rewrite& row = GetParam();
    EXPECT_EQ(rewrite(row.record, q(row.input)), q(row.output));
}

struct Refusal {
    std::string name;
    std::string record;
    std::string input;
    std::string failure;  // "<kind>: <message>"; ending in ':' checks only the start
};
void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

class RecordTablesRefusal : public RecordsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RecordTablesRefusal, FailsTheWholeRecord) {
    const Refusal& row = GetParam();
    const std::string failure = failureOf([&] { (void)decodeNamed(row.record, q(row.input)); });
    const std::string& expected = row.failure;
    if (expected.back() == ':')
        EXPECT_THAT(failure, ::testing::StartsWith(expected)) << row.input;
    else
        EXPECT_EQ(failure, expected) << row.input;
}

std::string enumFailure(const char* name, const char* enumName) {
    return std::string("ArgumentError: Value \"") + name + "\" cannot be converted to \"" + enumName + "\"";
}

// ---------------------------------------------------------------------------
// Errors, invites and access grants

INSTANTIATE_TEST_SUITE_P(
    ErrorsInvitesGrants, RecordTablesRewrite,
    ::testing::Values(
        Rewrite{"bonusRateWholeNumber", "InviteStatsResult",
                "{'currentLevel':1,'activeInvitedCount':0,'totalRebateEarned':0,'currentBonusRate':1,"
                "'recentInviteRecords':[]}",
                "{'__className__':'InviteStatsResult','currentLevel':1,'activeInvitedCount':0,'totalRebateEarned':0,"
                "'currentBonusRate':1.0,'recentInviteRecords':[]}"},
        Rewrite{"spectrumIndexDepths", "CachedSpectrumIndex",
                "{'spectrumId':3,'rootIds':['b','a'],'childIds':[],'depthByNode':{'b':0,'a':0,'c':2}}",
                "{'__className__':'CachedSpectrumIndex','spectrumId':3,'rootIds':['b','a'],'childIds':[],"
                "'depthByNode':{'b':0,'a':0,'c':2}}"},
        Rewrite{"spectrumIndexEmptyMap", "CachedSpectrumIndex",
                "{'spectrumId':3,'rootIds':[],'childIds':[],'depthByNode':{}}",
                "{'__className__':'CachedSpectrumIndex','spectrumId':3,'rootIds':[],'childIds':[],'depthByNode':{}}"},
        Rewrite{"bindSucceeded", "BindInviteCodeResult", "{'success':1,'errorCode':null}",
                "{'__className__':'BindInviteCodeResult','success':true}"},
        Rewrite{"grantSucceeded", "GrantAccessResult", "{'success':true}",
                "{'__className__':'GrantAccessResult','success':true}"},
        Rewrite{"grantShortOfCommercialPoints", "GrantAccessResult",
                "{'success':false,'errorCode':'insufficientCommercialBalance','requiredPoints':30,'currentBalance':500,"
                "'currentCommercialBalance':0}",
                "{'__className__':'GrantAccessResult','success':false,'errorCode':'insufficientCommercialBalance',"
                "'requiredPoints':30,'currentBalance':500,'currentCommercialBalance':0}"},
        Rewrite{"seatQuoteZeros", "SeatFeeQuoteResult",
                "{'seatFeePoints':0,'nodeCount':0,'problemCount':0,'totalMediaBytes':0,'mediaSurcharge':0}",
                "{'__className__':'SeatFeeQuoteResult','seatFeePoints':0,'nodeCount':0,'problemCount':0,"
                "'totalMediaBytes':0,'mediaSurcharge':0}"},
        Rewrite{"slotStatusBare", "ReaderAccessSlotStatusResult",
                "{'hasEffectiveSlot':0,'slotPoints':99,'durationDays':30}",
                "{'__className__':'ReaderAccessSlotStatusResult','hasEffectiveSlot':false,'slotPoints':99,"
                "'durationDays':30}"},
        Rewrite{"minorDeclaration", "MinorDeclaration",
                "{'authUserId':'$1','selfReportedBirthDate':'2012-06-01T00:00:00+08:00','consentType':'guardianConfirmed',"
                "'isGuardianConsented':1,'agreementVersion':'v3','declaredAt':0}",
                "{'__className__':'MinorDeclaration','authUserId':'$1','selfReportedBirthDate':'2012-05-31T16:00:00.000Z',"
                "'consentType':'guardianConfirmed','isGuardianConsented':true,'agreementVersion':'v3',"
                "'declaredAt':'1970-01-01T00:00:00.000Z'}"}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    ErrorsInvitesGrants, RecordTablesRefusal,
    ::testing::Values(
        Refusal{"inviteRecordsMissing", "InviteStatsResult",
                "{'currentLevel':1,'activeInvitedCount':0,'totalRebateEarned':0,'currentBonusRate':1}", "TypeError:"},
        Refusal{"grantCodeUnknown", "GrantAccessResult", "{'success':false,'errorCode':'noMoney'}",
                "ArgumentError: Value \"noMoney\" cannot be converted to \"GrantAccessErrorCode\""},
        Refusal{"slotStatusUnknown", "ReaderAccessSlotStatusResult",
                "{'hasEffectiveSlot':true,'status':'paused','slotPoints':1,'durationDays':1}",
                "ArgumentError: Value \"paused\" cannot be converted to \"AuthorReaderAccessSlotStatus\""},
        Refusal{"registeredRoleUnknown", "RegistrationAttribution",
                "{'authUserId':'$1','registeredRole':'admin','registeredAt':0}",
                "ArgumentError: Value \"admin\" cannot be converted to \"RegisteredRole\""},
        Refusal{"depthAsText", "CachedSpectrumIndex", "{'spectrumId':3,'rootIds':[],'childIds':[],'depthByNode':{'a':'1'}}",
                "TypeError:"}),
    RowName());

// ---------------------------------------------------------------------------
// Feedback cases and their operations

constexpr const char* kCaseFields =
    "'submitterId':'$1','title':'t','status':'supportActive','source':'app','githubSyncStatus':'notSynced',"
    "'aiBriefReady':false,'closedByUser':false,'closedBySupport':false,'triageApprovedCount':0,"
    "'createdAt':0,'updatedAt':0,'lastActivityAt':0";

constexpr const char* kCaseWritten =
    "{'__className__':'FeedbackCase','submitterId':'$1','title':'t','status':'supportActive','source':'app',"
    "'feishuSyncStatus':'notSynced','githubSyncStatus':'notSynced','aiBriefReady':false,'internalOnly':false,"
    "'closedByUser':false,'closedBySupport':false,'triageApprovedCount':0,'createdAt':'1970-01-01T00:00:00.000Z',"
    "'updatedAt':'1970-01-01T00:00:00.000Z','lastActivityAt':'1970-01-01T00:00:00.000Z'";

std::string caseWith(const std::string& more) { return std::string("{") + kCaseFields + more + "}"; }
std::string caseWritten(const std::string& more) { return std::string(kCaseWritten) + more + "}"; }

const std::string kBareCaseIn = caseWith("");
const std::string kBareCaseOut = caseWritten("");
const std::string kEmptyMessagesIn = caseWith(",'messages':[]");
const std::string kEmptyMessagesOut = caseWritten(",'messages':[]");
const std::string kScoreIn = caseWith(",'aiBriefScore':1,'feishuSyncStatus':null,'internalOnly':null");
const std::string kScoreOut =
    std::string(kCaseWritten).insert(std::string(kCaseWritten).find(",'aiBriefReady'"), ",'aiBriefScore':1.0") + "}";

INSTANTIATE_TEST_SUITE_P(
    Feedback, RecordTablesRewrite,
    ::testing::Values(
        Rewrite{"caseDefaults", "FeedbackCase", kBareCaseIn, kBareCaseOut},
        Rewrite{"caseEmptyMessages", "FeedbackCase", kEmptyMessagesIn, kEmptyMessagesOut},
        Rewrite{"caseScoreAndNullDefaults", "FeedbackCase", kScoreIn, kScoreOut},
        Rewrite{"messageVisibilityNull", "FeedbackMessage",
                "{'caseId':'$1','authorId':'$2','authorRole':'user','contentPlain':'你好','visibility':null,"
                "'isSystem':0,'createdAt':0}",
                "{'__className__':'FeedbackMessage','caseId':'$1','authorId':'$2','authorRole':'user',"
                "'contentPlain':'你好','visibility':'userVisible','isSystem':false,'createdAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"auditBare", "FeedbackAuditEvent", "{'caseId':'$1','action':'close','createdAt':0}",
                "{'__className__':'FeedbackAuditEvent','caseId':'$1','action':'close',"
                "'createdAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"governanceAppCaseIdIsText", "FeedbackCaseGovernanceRef", "{'caseId':'$1','appCaseId':'CASE-17'}",
                "{'__className__':'FeedbackCaseGovernanceRef','caseId':'$1','appCaseId':'CASE-17'}"},
        Rewrite{"bundleEmptyListsAndNoSource", "FeedbackAdminOpsCaseBundle",
                ("{'feedbackCase':" + kBareCaseIn +
                 ",'messages':[],'audits':[],'feishuBridge':{'syncStatus':'synced'},"
                 "'governanceRef':{'caseId':'$1','appCaseId':'a'},'allowedActions':['postReply','setCaseStatus'],"
                 "'submitterReachable':true,'submitterAnonymized':false}")
                    ,
                ("{'__className__':'FeedbackAdminOpsCaseBundle','feedbackCase':" + kBareCaseOut +
                 ",'messages':[],'audits':[],'feishuBridge':{'__className__':'FeedbackCaseFeishuBridge',"
                 "'syncStatus':'synced'},'governanceRef':{'__className__':'FeedbackCaseGovernanceRef','caseId':'$1',"
                 "'appCaseId':'a'},'allowedActions':['postReply','setCaseStatus'],'submitterReachable':true,"
                 "'submitterAnonymized':false}")
                    },
        Rewrite{"briefScoresWholeNumbers", "AiRootCauseBrief",
                "{'caseId':'$1','confidenceScore':0,'completenessScore':1,'generatedBy':'ai','version':2,"
                "'createdAt':0,'updatedAt':0}",
                "{'__className__':'AiRootCauseBrief','caseId':'$1','confidenceScore':0.0,'completenessScore':1.0,"
                "'generatedBy':'ai','version':2,'createdAt':'1970-01-01T00:00:00.000Z',"
                "'updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"linkWithoutMessageIds", "FeishuMessageLink",
                "{'caseId':'$1','direction':'feishuToApp','origin':'feishuBot','createdAt':0}",
                "{'__className__':'FeishuMessageLink','caseId':'$1','direction':'feishuToApp','origin':'feishuBot',"
                "'createdAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"outboxFailedStatusCard", "FeedbackFeishuOutbox",
                "{'caseId':'$1','action':'sendStatusCard','status':'failed','idempotencyKey':'k','attemptCount':3,"
                "'nextAttemptAt':0,'createdAt':0,'updatedAt':0}",
                "{'__className__':'FeedbackFeishuOutbox','caseId':'$1','action':'sendStatusCard','status':'failed',"
                "'idempotencyKey':'k','attemptCount':3,'nextAttemptAt':'1970-01-01T00:00:00.000Z',"
                "'createdAt':'1970-01-01T00:00:00.000Z','updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"triageSecondReview", "TriageRecord",
                "{'caseId':'$1','triageDecision':'review2','normalizedTagsCsv':'bug','operatorId':'$2',"
                "'aiBriefReady':true,'routedToGithub':false,'createdAt':0}",
                "{'__className__':'TriageRecord','caseId':'$1','triageDecision':'review2','normalizedTagsCsv':'bug',"
                "'operatorId':'$2','aiBriefReady':true,'routedToGithub':false,'createdAt':'1970-01-01T00:00:00.000Z'}"}),
    RowName());

const std::string kClosedCase = std::string(kBareCaseIn).replace(kBareCaseIn.find("supportActive"), 13, "closed");
const std::string kNoGithubStatus =
    std::string(kBareCaseIn).replace(kBareCaseIn.find(",'githubSyncStatus':'notSynced'"), 31, "");
const std::string kBadAction =
    "{'feedbackCase':" + kBareCaseIn +
    ",'messages':[],'audits':[],'feishuBridge':{'syncStatus':'synced'},'governanceRef':{'caseId':'$1','appCaseId':'a'},"
    "'allowedActions':['postReply','deleteCase'],'submitterReachable':true,'submitterAnonymized':false}";
const std::string kBadNestedMessage =
    caseWith(",'messages':[{'caseId':'$1','authorId':'$2','authorRole':'robot','contentPlain':'x','isSystem':false,"
             "'createdAt':0}]");

INSTANTIATE_TEST_SUITE_P(
    Feedback, RecordTablesRefusal,
    ::testing::Values(
        Refusal{"caseStatusClosed", "FeedbackCase", kClosedCase, enumFailure("closed", "FeedbackCaseStatus")},
        Refusal{"caseGithubStatusMissing", "FeedbackCase", kNoGithubStatus, "TypeError:"},
        Refusal{"caseMessageRoleUnknown", "FeedbackCase", kBadNestedMessage,
                enumFailure("robot", "FeedbackRole")},
        Refusal{"messageIdText", "FeedbackMessage",
                "{'id':'7','caseId':'$1','authorId':'$2','authorRole':'user','contentPlain':'x','isSystem':false,"
                "'createdAt':0}",
                "TypeError:"},
        Refusal{"bridgeWithoutStatus", "FeedbackCaseFeishuBridge", "{'chatId':'c'}", "TypeError:"},
        Refusal{"bundleActionUnknown", "FeedbackAdminOpsCaseBundle", kBadAction,
                enumFailure("deleteCase", "FeedbackAdminOpsAction")},
        Refusal{"briefWithoutConfidence", "AiRootCauseBrief",
                "{'caseId':'$1','completenessScore':1,'generatedBy':'ai','version':2,'createdAt':0,'updatedAt':0}",
                "TypeError:"},
        Refusal{"triageReview", "TriageRecord",
                "{'caseId':'$1','triageDecision':'review','normalizedTagsCsv':'','operatorId':'$2','aiBriefReady':true,"
                "'routedToGithub':false,'createdAt':0}",
                enumFailure("review", "TriageDecision")}),
    RowName());

// ---------------------------------------------------------------------------
// Help topics and guides

constexpr const char* kTopic =
    "{'topicKey':'social.invite_code','title':'邀请码','enabled':true,'sortOrder':1,'createdBy':'$1',"
    "'updatedBy':'$2','createdAt':0,'updatedAt':0}";

INSTANTIATE_TEST_SUITE_P(
    HelpGuides, RecordTablesRewrite,
    ::testing::Values(
        Rewrite{"topicWithoutIdAndLinks", "HelpTopic", kTopic,
                "{'__className__':'HelpTopic','topicKey':'social.invite_code','title':'邀请码','enabled':true,"
                "'sortOrder':1,'createdBy':'$1','updatedBy':'$2','createdAt':'1970-01-01T00:00:00.000Z',"
                "'updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"upsertWithoutLinks", "HelpTopicUpsertRequest",
                "{'topicKey':'k','title':'t','enabled':false,'sortOrder':0,'links':[]}",
                "{'__className__':'HelpTopicUpsertRequest','topicKey':'k','title':'t','enabled':false,'sortOrder':0,"
                "'links':[]}"},
        Rewrite{"publicLinkFallback", "HelpTopicPublicLink",
                "{'channel':'bilibili','label':'B 站','url':'bilibili://video/1','fallbackUrl':'https://b23.tv/1',"
                "'sortOrder':0}",
                "{'__className__':'HelpTopicPublicLink','channel':'bilibili','label':'B 站','url':'bilibili://video/1',"
                "'fallbackUrl':'https://b23.tv/1','sortOrder':0}"},
        Rewrite{"guideStatesEmpty", "UserGuideStatesResponse", "{'states':{}}",
                "{'__className__':'UserGuideStatesResponse','states':{}}"},
        Rewrite{"guideStatesInOrderFromNumbers", "UserGuideStatesResponse",
                "{'states':{'author.guide.problem_editor.first_enter':1,'author.guide.paste_board.first_open':0}}",
                "{'__className__':'UserGuideStatesResponse','states':{'author.guide.problem_editor.first_enter':true,"
                "'author.guide.paste_board.first_open':false}}"},
        Rewrite{"guideStateWithoutAccount", "UserGuideState",
                "{'authUserId':'$1','guideKey':'g','completedAt':0}",
                "{'__className__':'UserGuideState','authUserId':'$1','guideKey':'g','completedAt':"
                "'1970-01-01T00:00:00.000Z'}"}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    HelpGuides, RecordTablesRefusal,
    ::testing::Values(
        Refusal{"adminDetailNeedsIdAndLinks", "HelpTopicAdminDetail", kTopic, "TypeError:"},
        Refusal{"publicLinkChannelVideo", "HelpTopicPublicLink",
                "{'channel':'video','label':'l','url':'u','sortOrder':0}", enumFailure("video", "HelpLinkChannel")},
        Refusal{"publicConfigBadLink", "HelpTopicPublicConfig",
                "{'topicKey':'k','title':'t','sortOrder':0,'updatedAt':0,'links':[{'channel':'weibo','label':'l',"
                "'url':'u','sortOrder':0}]}",
                enumFailure("weibo", "HelpLinkChannel")},
        Refusal{"linkIdUuid", "HelpTopicLink",
                "{'id':'$3','topicId':'$1','channel':'browser','label':'l','url':'u','enabled':true,'sortOrder':0,"
                "'createdBy':'$1','updatedBy':'$1','createdAt':0,'updatedAt':0}",
                "TypeError:"},
        Refusal{"guideStateNotTruth", "UserGuideStatesResponse", "{'states':{'g':2}}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got 2"}),
    RowName());

// ---------------------------------------------------------------------------
// Content reports and crashes

constexpr const char* kIssue =
    "'fingerprint':'f','sampleErrorMessage':'boom','status':'triaging','occurrenceCount':3,'affectedUserCount':2,"
    "'firstSeenAt':0,'lastSeenAt':0,'latestAppVersion':'1.2.0','createdAt':0,'updatedAt':0";
constexpr const char* kIssueWritten =
    "{'__className__':'CrashIssue','fingerprint':'f','sampleErrorMessage':'boom','status':'triaging',"
    "'occurrenceCount':3,'affectedUserCount':2,'firstSeenAt':'1970-01-01T00:00:00.000Z',"
    "'lastSeenAt':'1970-01-01T00:00:00.000Z','latestAppVersion':'1.2.0','createdAt':'1970-01-01T00:00:00.000Z',"
    "'updatedAt':'1970-01-01T00:00:00.000Z'";
const std::string kIssueBareIn = std::string("{") + kIssue + "}";
const std::string kIssueBareOut = std::string(kIssueWritten) + "}";
const std::string kIssueEmptyNotesIn = std::string("{") + kIssue + ",'notes':[]}";
const std::string kIssueEmptyNotesOut = std::string(kIssueWritten) + ",'notes':[]}";

INSTANTIATE_TEST_SUITE_P(
    ReportsCrashes, RecordTablesRewrite,
    ::testing::Values(
        Rewrite{"reportStatusMissing", "UgcContentReport",
                "{'targetType':'node','targetNodeId':'$1','reason':'other','createdAt':0,'updatedAt':0}",
                "{'__className__':'UgcContentReport','targetType':'node','targetNodeId':'$1','reason':'other',"
                "'status':'submitted','createdAt':'1970-01-01T00:00:00.000Z','updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"reportStatusNull", "UgcContentReport",
                "{'targetType':'general','reason':'illegal','status':null,'createdAt':0,'updatedAt':0}",
                "{'__className__':'UgcContentReport','targetType':'general','reason':'illegal','status':'submitted',"
                "'createdAt':'1970-01-01T00:00:00.000Z','updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"reportRequestBare", "CreateUgcReportRequest",
                "{'targetType':'spectrumProduct','reason':'bullying','targetIntId':null,'detail':null}",
                "{'__className__':'CreateUgcReportRequest','targetType':'spectrumProduct','reason':'bullying'}"},
        Rewrite{"issueWithoutNotes", "CrashIssue", kIssueBareIn, kIssueBareOut},
        Rewrite{"issueEmptyNotes", "CrashIssue", kIssueEmptyNotesIn, kIssueEmptyNotesOut},
        Rewrite{"crashLogAsReported", "CrashLog",
                "{'appVersion':'unknown','osVersion':'macOS 14.5','deviceModel':'unknown','errorMessage':'',"
                "'stackTrace':'','occurredAt':'2026-05-01T08:30:00Z','createdAt':'2026-05-01T08:31:00.123456Z'}",
                "{'__className__':'CrashLog','appVersion':'unknown','osVersion':'macOS 14.5','deviceModel':'unknown',"
                "'errorMessage':'','stackTrace':'','occurredAt':'2026-05-01T08:30:00.000Z',"
                "'createdAt':'2026-05-01T08:31:00.123456Z'}"}),
    RowName());

INSTANTIATE_TEST_SUITE_P(
    ReportsCrashes, RecordTablesRefusal,
    ::testing::Values(
        Refusal{"reportTargetUnknown", "CreateUgcReportRequest", "{'targetType':'comment','reason':'other'}",
                enumFailure("comment", "UgcReportTargetType")},
        Refusal{"reportReasonUnknown", "UgcContentReport",
                "{'targetType':'node','reason':'spam','createdAt':0,'updatedAt':0}",
                enumFailure("spam", "UgcReportReason")},
        Refusal{"reportStatusUnknown", "UgcContentReport",
                "{'targetType':'node','reason':'other','status':'closed','createdAt':0,'updatedAt':0}",
                enumFailure("closed", "UgcReportStatus")},
        Refusal{"issueStatusUnknown", "CrashIssue",
                "{'fingerprint':'f','sampleErrorMessage':'boom','status':'open','occurrenceCount':3,"
                "'affectedUserCount':2,'firstSeenAt':0,'lastSeenAt':0,'latestAppVersion':'1','createdAt':0,'updatedAt':0}",
                enumFailure("open", "CrashIssueStatus")},
        Refusal{"noteIdText", "CrashIssueNote",
                "{'id':'n1','issueId':'$1','authorId':'$2','content':'c','createdAt':0}", "TypeError:"}),
    RowName());

}  // namespace
}  // namespace records_test
