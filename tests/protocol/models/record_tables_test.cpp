// How the records of errors, invites, access grants, learning, payments,
// document import, balances, social, analytics, feedback, help, the console,
// content reports and crashes depart from the contract: defaults, optional
// and required fields, null against empty lists, look-alike kinds, and what
// fails the whole record.
#include "records_test.h"

namespace records_test {
namespace {

// A row of either table with its texts owned, so that rows may be built
// from pieces: `expected` is the text written back, or the failure. The
// checks are the shared ones.
struct Row {
    // Used both as the failure label and by PrintTo. The names keep to letters and stay unique
    // within each table, because googletest rejects duplicate parameter names and names with
    // characters other than letters, digits and underscores.
    std::string name;
    // The record's class name as the contract spells it. In the rewrite rows the same text comes
    // back as the value of '__className__', so a renamed record needs changing in both places.
    std::string record;
    // JSON written with single quotes, and with $1, $2 and $3 in place of ids. An owned string
    // lets a row be glued together from shared pieces such as kBareCaseIn, where a plain literal
    // could not.
    std::string input;
    // Key order, added defaults and the spelling of numbers all count here, as this is text and
    // not a parsed value. Refusal rows hold either a whole message or just "TypeError:", the kind
    // of failure without its detail.
    std::string expected;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row. Without it a failing case would print a dump of the object instead of the row's name.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }
using Rewrite = Row;
using Refusal = Row;

// Rewrite and Refusal are aliases of one type, so the compiler won't notice a row placed in the
// wrong table; only the fixture named in the instantiation decides which check runs.
// WithParamInterface adds the parameter to a fixture that already has RecordsTest as its base.
class RecordsTableRewrite : public RecordsTest, public ::testing::WithParamInterface<Row> {};

// Runs once for each row of every table instantiated for this fixture. A new row therefore needs
// no new test body, only an entry in the table of its subject.
TEST_P(RecordsTableRewrite, ReadsAndWritesBack) {
    // A reference is enough: googletest keeps the parameter alive for the whole of the test.
    const Row& row = GetParam();
    // The shared check takes C strings, so the braced argument merely borrows the buffers of the
    // row's strings, which outlive the call. A text with an embedded null character would be cut
    // short at this point.
    expectRewrite({row.name.c_str(), row.record.c_str(), row.input.c_str(), row.expected.c_str()});
}

// A fixture of its own, so that a subject can use one prefix for both tables: Feedback, for
// example, names a rewrite table and a refusal table without a clash, since the suite names
// differ.
class RecordsTableRefusal : public RecordsTest, public ::testing::WithParamInterface<Row> {};

// The rows here differ from accepted input by as little as one field or one list element, and
// still the expected outcome is a failure of the record as a whole, not a record with a gap in it.
TEST_P(RecordsTableRefusal, FailsTheWholeRecord) {
    // Bound by reference for the same reason as in the rewrite test: the pointers taken from it
    // below must stay valid during the call.
    const Row& row = GetParam();
    // The fourth text is read as a failure here and not as output, although the row has the same
    // shape as in the rewrite test.
    expectRefusal({row.name.c_str(), row.record.c_str(), row.input.c_str(), row.expected.c_str()});
}

// Builds the full message for a text that is no member of an enum. With "closed" and
// "FeedbackCaseStatus" it gives: ArgumentError: Value "closed" cannot be converted to
// "FeedbackCaseStatus". The first argument is the text from the input, the second the enum's name
// and not the record's or the field's.
std::string enumFailure(const char* name, const char* enumName) {
    // The leading std::string is needed, since two C strings cannot be joined with +.
    return std::string("ArgumentError: Value \"") + name + "\" cannot be converted to \"" + enumName + "\"";
}

// ---------------------------------------------------------------------------
// Errors, invites and access grants

INSTANTIATE_TEST_SUITE_P(
    ErrorsInvitesGrants, RecordsTableRewrite,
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

// Optional here means that a field may be absent, not that it may hold anything. GrantAccessResult
// reads without an errorCode, yet 'noMoney' fails it; the slot status may be left out, yet
// 'paused' fails. The list of invite records is required: the row that is accepted above gives it
// as [], and leaving it out is a TypeError. Numbers are not parsed from text either, so a depth of
// '1' fails where a depth of 2 is read.
INSTANTIATE_TEST_SUITE_P(
    ErrorsInvitesGrants, RecordsTableRefusal,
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

// Left open at the end, so that caseWritten can add fields and the closing brace. It holds two
// fields that kCaseFields does not supply, 'feishuSyncStatus':'notSynced' and
// 'internalOnly':false, which are the defaults under test. The keys stand in the order of writing,
// and the times given as 0 come back as the start of 1970 in UTC.
constexpr const char* kCaseWritten =
    "{'__className__':'FeedbackCase','submitterId':'$1','title':'t','status':'supportActive','source':'app',"
    "'feishuSyncStatus':'notSynced','githubSyncStatus':'notSynced','aiBriefReady':false,'internalOnly':false,"
    "'closedByUser':false,'closedBySupport':false,'triageApprovedCount':0,'createdAt':'1970-01-01T00:00:00.000Z',"
    "'updatedAt':'1970-01-01T00:00:00.000Z','lastActivityAt':'1970-01-01T00:00:00.000Z'";

// The added text must be empty or begin with a comma, because kCaseFields ends without one. For
// example, caseWith(",'messages':[]") gives a case whose last field is an empty list.
std::string caseWith(const std::string& more) { return std::string("{") + kCaseFields + more + "}"; }
// Adds fields after lastActivityAt only, so it suits fields that are written last, such as
// messages. A field that is written further up has to be inserted into kCaseWritten instead, as
// kScoreOut does.
std::string caseWritten(const std::string& more) { return std::string(kCaseWritten) + more + "}"; }

// The smallest case that is still read. Later strings are cut from it, and strings at namespace
// scope in one source file are initialised from top to bottom, so it has to stay above
// kClosedCase, kNoGithubStatus and kBadAction.
const std::string kBareCaseIn = caseWith("");
// Serves twice: as the expected text of a lone case, and nested as it stands inside the expected
// bundle, where the inner record carries its own '__className__' too.
const std::string kBareCaseOut = caseWritten("");
// An empty list is not the same as no list. This input and kBareCaseIn differ only in
// 'messages':[].
const std::string kEmptyMessagesIn = caseWith(",'messages':[]");
// The empty list has to survive the round trip. If the reader or the writer treated it as absent,
// the result would equal kBareCaseOut and the row would fail.
const std::string kEmptyMessagesOut = caseWritten(",'messages':[]");
// Combines two rules in one input: a whole number in a field of fractions (1 must come back as
// 1.0), and an explicit null in the two fields with defaults, which must act just like leaving
// them out.
const std::string kScoreIn = caseWith(",'aiBriefScore':1,'feishuSyncStatus':null,'internalOnly':null");
// The score is written just before 'aiBriefReady', in the middle of the text, so it is inserted
// there: ...'notSynced','aiBriefScore':1.0,'aiBriefReady':false... Both temporaries hold the same
// text, so the position found in one fits the other. If the marker were ever reworded, find would
// return npos and insert would throw while the program's statics are being set up, before any test
// runs.
const std::string kScoreOut =
    std::string(kCaseWritten).insert(std::string(kCaseWritten).find(",'aiBriefReady'"), ",'aiBriefScore':1.0") + "}";

// Covers what a reader fills in and what a writer leaves out. A null visibility becomes
// 'userVisible', and a flag given as 0 becomes false. Missing optional fields, such as the message
// ids of a link, are not written as null but left out. Nested records gain their own
// '__className__', as the bridge and the governance reference in the bundle show. Scores of 0 and
// 1 come back as 0.0 and 1.0, while counts such as attemptCount stay whole. 'review2' is a valid
// decision, which its counterpart 'review' in the refusal table is not.
INSTANTIATE_TEST_SUITE_P(
    Feedback, RecordsTableRewrite,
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

// Swaps the status in a copy of the bare case; 13 is the length of supportActive. The position
// comes from the original, whose text the copy shares. All else stays valid, so the status alone
// can cause the failure.
const std::string kClosedCase = std::string(kBareCaseIn).replace(kBareCaseIn.find("supportActive"), 13, "closed");
// Cuts 31 characters: the leading comma, the quoted key of 16 letters, the colon and the quoted
// value of 9. Taking the comma along keeps the JSON well formed, so that the failure comes from
// the missing field and not from the parser.
const std::string kNoGithubStatus =
    std::string(kBareCaseIn).replace(kBareCaseIn.find(",'githubSyncStatus':'notSynced'"), 31, "");
// The same bundle as in the accepted row, apart from the second allowed action. 'postReply' is
// known and 'deleteCase' is not, which shows that one bad element fails the bundle instead of
// being dropped from the list.
const std::string kBadAction =
    "{'feedbackCase':" + kBareCaseIn +
    ",'messages':[],'audits':[],'feishuBridge':{'syncStatus':'synced'},'governanceRef':{'caseId':'$1','appCaseId':'a'},"
    "'allowedActions':['postReply','deleteCase'],'submitterReachable':true,'submitterAnonymized':false}";
// The case itself is valid; only the role inside its one message is unknown. The message leaves
// out visibility, which has a default, so 'robot' is the sole reason to fail, and the error has to
// travel up through the list to the case.
const std::string kBadNestedMessage =
    caseWith(",'messages':[{'caseId':'$1','authorId':'$2','authorRole':'robot','contentPlain':'x','isSystem':false,"
             "'createdAt':0}]");

// The two sync states of a case behave differently: the one in kNoGithubStatus is required, while
// the other has a default. That default belongs to the case only, as a bridge without its
// syncStatus fails. An id of '7' is a TypeError, so text is not turned into a number. A brief
// needs its confidence even when the other score is there. Enum texts must match in full: 'review'
// is refused although 'review2' exists, and the message names the enum, not the record or field
// that held it.
INSTANTIATE_TEST_SUITE_P(
    Feedback, RecordsTableRefusal,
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

// HelpTopic reads without an id and without links, and writes neither back, whereas an upsert
// request given an empty list writes it back as []. The map of guide states keeps the order of its
// input: problem_editor comes before paste_board, which sorting by key would reverse. Its values
// follow the rule for flags, so 1 becomes true and 0 becomes false. An empty map is written as {}
// and not left out. Link targets pass through as plain text, including those whose scheme belongs
// to an app.
INSTANTIATE_TEST_SUITE_P(
    HelpGuides, RecordsTableRewrite,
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

// The first row feeds kTopic, which HelpTopic accepts, to HelpTopicAdminDetail and expects a
// failure, so the two records must not share one set of optional fields. An unknown channel fails
// alike in a lone link and in a link nested in a public config. An id given as text fails, though
// createdBy beside it takes the same kind of text. In the map of guide states 2 is neither true
// nor false, and this failure has its own message, with the offending number in it.
INSTANTIATE_TEST_SUITE_P(
    HelpGuides, RecordsTableRefusal,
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
// Open at the end, like kCaseWritten, so that notes can follow. It has the same ten fields as
// kIssue: nothing is filled in for this record, and only the class name and the form of the times
// differ.
constexpr const char* kIssueWritten =
    "{'__className__':'CrashIssue','fingerprint':'f','sampleErrorMessage':'boom','status':'triaging',"
    "'occurrenceCount':3,'affectedUserCount':2,'firstSeenAt':'1970-01-01T00:00:00.000Z',"
    "'lastSeenAt':'1970-01-01T00:00:00.000Z','latestAppVersion':'1.2.0','createdAt':'1970-01-01T00:00:00.000Z',"
    "'updatedAt':'1970-01-01T00:00:00.000Z'";
// No notes at all, as opposed to an empty list of them. kIssue is bare fields, so both braces are
// added here.
const std::string kIssueBareIn = std::string("{") + kIssue + "}";
// Has no notes key, since an absent list must not turn into [] on the way through.
const std::string kIssueBareOut = std::string(kIssueWritten) + "}";
// The comma goes with the added field, because kIssue ends without one.
const std::string kIssueEmptyNotesIn = std::string("{") + kIssue + ",'notes':[]}";
// Differs from kIssueBareOut only in the notes key; the pair of rows fails if the two states are
// ever merged.
const std::string kIssueEmptyNotesOut = std::string(kIssueWritten) + ",'notes':[]}";

// A report's status falls back to 'submitted' both when the key is missing and when it is null,
// and is written after the reason in either case. Optional fields without a default, such as
// detail, vanish from the output when null. The crash log pins down how times are written: whole
// seconds gain three zeros, so 08:30:00Z becomes 08:30:00.000Z, while a time with microseconds
// keeps all six digits, .123456Z. Rounding times to milliseconds would break the last row.
INSTANTIATE_TEST_SUITE_P(
    ReportsCrashes, RecordsTableRewrite,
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

// The default for a report's status covers a missing or null value only; 'closed' is an unknown
// text and fails, rather than turning into 'submitted'. The same strictness holds for the target,
// the reason and the status of a crash issue, and each message names its own enum, which tells
// these rows apart. The id of a note is a number, so 'n1' fails with a TypeError before any
// question of an unknown member arises.
INSTANTIATE_TEST_SUITE_P(
    ReportsCrashes, RecordsTableRefusal,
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

// ---------------------------------------------------------------------------
// Publishing

INSTANTIATE_TEST_SUITE_P(
    Publishing, RecordsTableRewrite,
    ::testing::Values(
        Rewrite{"searchHitDefaults", "SpectrumProductSearchResult", "{'name':'力学','description':'d'}",
                "{'__className__':'SpectrumProductSearchResult','name':'力学','description':'d','canSelfGrant':false}"},
        Rewrite{"searchHitFull", "SpectrumProductSearchResult",
                "{'productId':3,'spectrumId':4,'name':'n','description':'d','moderationStatus':'suspiciousPass',"
                "'canSelfGrant':1}",
                "{'__className__':'SpectrumProductSearchResult','productId':3,'spectrumId':4,'name':'n','description':'d',"
                "'moderationStatus':'suspiciousPass','canSelfGrant':true}"},
        Rewrite{"publishSucceeded", "PublishResult", "{'success':true,'violations':null}",
                "{'__className__':'PublishResult','success':true}"},
        Rewrite{"publishNoPendingVideos", "PublishResult", "{'success':true,'pendingVideoJobIds':[]}",
                "{'__className__':'PublishResult','success':true,'pendingVideoJobIds':[]}"},
        Rewrite{"unpublishFailed", "UnpublishResult", "{'success':false,'errorMessage':'审核中'}",
                "{'__className__':'UnpublishResult','success':false,'errorMessage':'审核中'}"}),
    RowName());

// The first row spells the key as 'discribtion'. It is not taken as another name for description,
// so the required field counts as missing and the record fails. The moderation status may be left
// out of a search hit, as the table above shows, but an unknown value such as 'blocked' is not
// read as absent. The same goes for the error code of a publish result. An errata request that
// carries nothing but the product's id is refused too.
INSTANTIATE_TEST_SUITE_P(
    Publishing, RecordsTableRefusal,
    ::testing::Values(
        Refusal{"searchHitDiscribtionOnly", "SpectrumProductSearchResult", "{'name':'n','discribtion':'d'}", "TypeError:"},
        Refusal{"searchHitModerationUnknown", "SpectrumProductSearchResult",
                "{'name':'n','description':'d','moderationStatus':'blocked'}", enumFailure("blocked", "ModerationStatus")},
        Refusal{"publishCodeUnknown", "PublishResult", "{'success':false,'errorCode':'tooLarge'}",
                enumFailure("tooLarge", "PublishErrorCode")},
        Refusal{"errataWithoutSpectrum", "PublishErrataRequest", "{'spectrumProductId':1}", "TypeError:"}),
    RowName());

// ---------------------------------------------------------------------------
// Learning state and steps

constexpr const char* kNodeView = "{'nodeToken':'n1','title':'t','contentDelta':'[]','drillOptions':[],'problemTokens':[]}";
// Has 'kind':'problem' right after the token, which kNodeView lacks. Three rows share this one
// text, because a missing, a null and an unknown kind must all end in the same record. It is
// complete with its closing brace, so nothing can be appended to it.
constexpr const char* kNodeViewWritten =
    "{'__className__':'ViewerNodeView','nodeToken':'n1','kind':'problem','title':'t','contentDelta':'[]',"
    "'drillOptions':[],'problemTokens':[]}";

// Two enums are lenient here, unlike most in these tables: an unknown kind such as 'chapter' reads
// as 'problem', and an unknown degradeLevel such as 'frozen' reads as 'normal'. The text written
// back holds the fallback, so the original word is lost. An answer view may arrive with its
// authUser object, which is dropped on writing while authUserId stays. A review strength of 2
// becomes 2.0. The first access stays an integer and is not turned into a date, unlike viewedAt
// and dueTime.
INSTANTIATE_TEST_SUITE_P(
    Learning, RecordsTableRewrite,
    ::testing::Values(
        Rewrite{"nodeKindMissing", "ViewerNodeView", kNodeView, kNodeViewWritten},
        Rewrite{"nodeKindNull", "ViewerNodeView",
                "{'nodeToken':'n1','kind':null,'title':'t','contentDelta':'[]','drillOptions':[],'problemTokens':[]}",
                kNodeViewWritten},
        Rewrite{"nodeKindUnknown", "ViewerNodeView",
                "{'nodeToken':'n1','kind':'chapter','title':'t','contentDelta':'[]','drillOptions':[],'problemTokens':[]}",
                kNodeViewWritten},
        Rewrite{"degradeUnknownIsNormal", "NodeAdvanceResponse",
                "{'jumpType':'backToSource','totalCredits':3,'degradeLevel':'frozen'}",
                "{'__className__':'NodeAdvanceResponse','jumpType':'backToSource','totalCredits':3,'degradeLevel':'normal'}"},
        Rewrite{"reviewStrengthWhole", "ReviewStackItem",
                "{'nodeToken':'r','title':'t','dueTime':0,'masteryLevel':1,'estimatedMinutes':2,'softReviewStrength':2}",
                "{'__className__':'ReviewStackItem','nodeToken':'r','title':'t','dueTime':'1970-01-01T00:00:00.000Z',"
                "'masteryLevel':1,'estimatedMinutes':2,'softReviewStrength':2.0}"},
        Rewrite{"reviewStackEmpty", "ReviewStack", "{'items':[],'totalCount':0,'completedCount':0,'estimatedTotalMinutes':0}",
                "{'__className__':'ReviewStack','items':[],'totalCount':0,'completedCount':0,'estimatedTotalMinutes':0}"},
        Rewrite{"answerViewIgnoresAccount", "AnswerViewRecord",
                "{'authUserId':'$1','authUser':{'__className__':'serverpod_auth_core.AuthUser','blocked':false},"
                "'learningSpectrumId':2,'problemId':'$2','viewedAt':0,'creditsConsumed':1}",
                "{'__className__':'AnswerViewRecord','authUserId':'$1','learningSpectrumId':2,'problemId':'$2',"
                "'viewedAt':'1970-01-01T00:00:00.000Z','creditsConsumed':1}"},
        Rewrite{"understandBare", "UnderstandResponse",
                "{'jumpType':'none','creditsEarned':0,'totalCredits':9,'understandType':'easy','nextNodeToken':null}",
                "{'__className__':'UnderstandResponse','jumpType':'none','creditsEarned':0,'totalCredits':9,"
                "'understandType':'easy'}"},
        Rewrite{"similarWithoutQuota", "SimilarProblemsResponse",
                "{'problems':[{'problemToken':'p'}],'creditsConsumed':2,'remainingCredits':7}",
                "{'__className__':'SimilarProblemsResponse','problems':[{'__className__':'ViewerProblemMeta',"
                "'problemToken':'p'}],'creditsConsumed':2,'remainingCredits':7}"},
        Rewrite{"reviewEndsWithoutNextItem", "CompleteReviewResponse",
                "{'nextReviewTime':0,'propagatedNodesCount':0,'remainingCount':0,'jumpType':'nextInStack'}",
                "{'__className__':'CompleteReviewResponse','nextReviewTime':'1970-01-01T00:00:00.000Z',"
                "'propagatedNodesCount':0,'remainingCount':0,'jumpType':'nextInStack'}"},
        Rewrite{"showAnswerWithoutFlow", "ShowAnswerResponse", "{'creditsConsumed':0,'remainingCredits':5}",
                "{'__className__':'ShowAnswerResponse','creditsConsumed':0,'remainingCredits':5}"},
        Rewrite{"firstAccessIsAnInteger", "ProblemAccessTime", "{'firstAccessTimestamp':1714552200}",
                "{'__className__':'ProblemAccessTime','firstAccessTimestamp':1714552200}"}),
    RowName());

// Marks where the leniency of the learning records ends. An unknown degradeLevel text is forgiven,
// but a number in its place is a TypeError. Jump types get no fallback, and each response has its
// own enum, so the three rows name three different types. Lists are not assumed empty: a node
// without drillOptions or without problemTokens fails. The first access accepts a number only, so
// an ISO time that other records would read as a date is refused.
INSTANTIATE_TEST_SUITE_P(
    Learning, RecordsTableRefusal,
    ::testing::Values(
        Refusal{"nodeWithoutDrillOptions", "ViewerNodeView", "{'nodeToken':'n','title':'t','contentDelta':'','problemTokens':[]}",
                "TypeError:"},
        Refusal{"nodeWithoutProblemTokens", "ViewerNodeView", "{'nodeToken':'n','title':'t','contentDelta':'','drillOptions':[]}",
                "TypeError:"},
        Refusal{"understandJumpUnknown", "UnderstandResponse",
                "{'jumpType':'sibling','creditsEarned':0,'totalCredits':0,'understandType':'good'}",
                enumFailure("sibling", "UnderstandJumpType")},
        Refusal{"reviewJumpUnknown", "CompleteReviewResponse",
                "{'nextReviewTime':0,'propagatedNodesCount':0,'remainingCount':0,'jumpType':'back'}",
                enumFailure("back", "ReviewJumpType")},
        Refusal{"advanceJumpUnknown", "NodeAdvanceResponse", "{'jumpType':'up','totalCredits':0,'degradeLevel':'normal'}",
                enumFailure("up", "NodeAdvanceJumpType")},
        Refusal{"creditActionUnknown", "CreditTransaction",
                "{'authUserId':'$1','spectrumId':1,'action':'hint','amount':-2,'balanceAfter':8,'timestamp':0}",
                enumFailure("hint", "CreditAction")},
        Refusal{"degradeLevelNotText", "ViewerLearningResponse",
                std::string("{'currentNode':") + kNodeView + ",'credits':1,'degradeLevel':2}", "TypeError:"},
        Refusal{"firstAccessNotATime", "ProblemAccessTime", "{'firstAccessTimestamp':'2026-05-01T00:00:00Z'}", "TypeError:"}),
    RowName());

// ---------------------------------------------------------------------------
// Payments and document import

INSTANTIATE_TEST_SUITE_P(
    PaymentsDocImport, RecordsTableRewrite,
    ::testing::Values(
        Rewrite{"orderRequestWithoutReturnUrl", "CreateRechargeOrderRequest",
                "{'provider':'alipay','channel':'qr','amountCents':600,'returnUrl':null}",
                "{'__className__':'CreateRechargeOrderRequest','provider':'alipay','channel':'qr','amountCents':600}"},
        Rewrite{"orderInfoWithoutPaymentData", "RechargePaymentOrderInfo",
                "{'provider':'alipay','channel':'wap','outTradeNo':'T','amountCents':100,'points':10}",
                "{'__className__':'RechargePaymentOrderInfo','provider':'alipay','channel':'wap','outTradeNo':'T',"
                "'amountCents':100,'points':10}"},
        Rewrite{"statusPaidOne", "RechargeOrderStatusInfo", "{'provider':'alipay','outTradeNo':'T','paid':1}",
                "{'__className__':'RechargeOrderStatusInfo','provider':'alipay','outTradeNo':'T','paid':true}"},
        Rewrite{"statusPaidZeroAwaited", "RechargeOrderStatusInfo", "{'provider':'alipay','outTradeNo':'T','paid':0}",
                "{'__className__':'RechargeOrderStatusInfo','provider':'alipay','outTradeNo':'T','paid':false}"},
        Rewrite{"orderWithoutSettlement", "RechargeOrder",
                "{'authUserId':'$1','provider':'alipay','channel':'qr','outTradeNo':'T','amountCents':600,'points':60,"
                "'status':'pending','reconcileAttemptCount':0,'createdAt':0,'updatedAt':0}",
                "{'__className__':'RechargeOrder','authUserId':'$1','provider':'alipay','channel':'qr','outTradeNo':'T',"
                "'amountCents':600,'points':60,'status':'pending','reconcileAttemptCount':0,"
                "'createdAt':'1970-01-01T00:00:00.000Z','updatedAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"previewFallbackDefault", "DocImportPreviewResponse", "{'status':'success','dryRun':true,'usedFallback':null}",
                "{'__className__':'DocImportPreviewResponse','status':'success','dryRun':true,'usedFallback':false}"},
        Rewrite{"previewEmptyLists", "DocImportPreviewResponse",
                "{'status':'needsReview','needsReviewItems':[],'blockingIssues':[],'dryRun':true,'usedFallback':1,"
                "'primaryTrack':'referenceFixture','conversionWarnings':[]}",
                "{'__className__':'DocImportPreviewResponse','status':'needsReview','needsReviewItems':[],"
                "'blockingIssues':[],'dryRun':true,'primaryTrack':'referenceFixture','usedFallback':true,"
                "'conversionWarnings':[]}"},
        Rewrite{"previewRequestWithoutDocument", "DocImportPreviewRequest",
                "{'dryRun':true,'runOracleCompare':false,'docxBytesBase64':null,'fileName':'import.docx'}",
                "{'__className__':'DocImportPreviewRequest','dryRun':true,'runOracleCompare':false,"
                "'fileName':'import.docx'}"},
        // A track this client does not know reads as the local extraction track.
        Rewrite{"previewTrackUnknown", "DocImportPreviewResponse",
                "{'status':'success','dryRun':true,'primaryTrack':'ocr'}",
                "{'__className__':'DocImportPreviewResponse','status':'success','dryRun':true,"
                "'primaryTrack':'inProcessExtraction','usedFallback':false}"},
        Rewrite{"reviewItemOpenReason", "DocImportNeedsReviewItem", "{'traceId':'t1','reason':'somethingNew'}",
                "{'__className__':'DocImportNeedsReviewItem','traceId':'t1','reason':'somethingNew'}"}),
    RowName());

// The order without attempts is the accepted pending order minus reconcileAttemptCount, so a count
// is not assumed to be 0. The settlement source may be missing, yet an unknown one such as
// 'manual' fails the order. A paid flag of 2 is rejected and not taken as true, where 1 and 0 are
// read as true and false. The preview's status is strict, in contrast to its primaryTrack, for
// which the table above expects a fallback when the text is unknown.
INSTANTIATE_TEST_SUITE_P(
    PaymentsDocImport, RecordsTableRefusal,
    ::testing::Values(
        Refusal{"providerWechat", "RechargePaymentOrderInfo",
                "{'provider':'wechat','channel':'qr','outTradeNo':'T','amountCents':1,'points':1}",
                enumFailure("wechat", "PaymentProvider")},
        Refusal{"statusPaidTwo", "RechargeOrderStatusInfo", "{'provider':'alipay','outTradeNo':'T','paid':2}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got 2"},
        Refusal{"orderWithoutAttempts", "RechargeOrder",
                "{'authUserId':'$1','provider':'alipay','channel':'qr','outTradeNo':'T','amountCents':600,'points':60,"
                "'status':'pending','createdAt':0,'updatedAt':0}",
                "TypeError:"},
        Refusal{"orderSettlementUnknown", "RechargeOrder",
                "{'authUserId':'$1','provider':'alipay','channel':'qr','outTradeNo':'T','amountCents':600,'points':60,"
                "'status':'settled','settlementSource':'manual','reconcileAttemptCount':0,'createdAt':0,'updatedAt':0}",
                enumFailure("manual", "RechargeOrderSettlementSource")},
        Refusal{"previewStatusUnknown", "DocImportPreviewResponse", "{'status':'partial','dryRun':true}",
                enumFailure("partial", "DocImportPreviewStatus")}),
    RowName());

// ---------------------------------------------------------------------------
// Balance, social and analytics

constexpr const char* kAccessRequest =
    "{'viewerId':'$2','spectrumProductId':5,'authorId':'$3','status':'pending','requestedAt':0}";
// A complete object, braces included, so that it can be nested as it stands. The contact event row
// uses it twice, once for each of the two request fields. Beyond the class name only the time
// changes form; ids, number and status are carried over.
constexpr const char* kAccessRequestWritten =
    "{'__className__':'SpectrumAccessRequest','viewerId':'$2','spectrumProductId':5,'authorId':'$3',"
    "'status':'pending','requestedAt':'1970-01-01T00:00:00.000Z'}";
// A std::string rather than a literal, so that the dashboard row can join it to its neighbours
// with +. The written form is spelled out in that row, since the class name has to go in after the
// opening brace.
const std::string kSeatStats = "{'totalSeatsGranted':1,'activeSeats':1,'pendingRequests':0,'perSpectrumSeats':[]}";
// Zeros and empty lists throughout: these must be written back as 0 and [], never left out as if
// they were absent.
const std::string kConsumption =
    "{'currentBalance':0,'commercialBalance':0,'promotionalBalance':0,'totalRecharge':0,'totalConsume':0,"
    "'monthlyFreePoolLimit':0,'monthlyFreePoolUsed':0,'breakdownByType':[],'recentTransactions':[]}";
// The row activityWithoutCount repeats these fields without totalStudents, so this accepted form
// shows that the missing count is what fails there.
const std::string kActivity =
    "{'totalStudents':0,'activeStudentsLast7d':0,'activeStudentsLast30d':0,'totalVisits7d':0,'totalDrillDowns7d':0,"
    "'perSpectrumActivity':[]}";
// Without braces, so that a class name can be put in front. The text serves as input and as
// expected output alike, which works because its values need no conversion: whole counts, texts
// and a real false. A flag given as 0, a time or a fraction added here would break that, as it
// would be written differently from how it was read.
const std::string kStudent =
    "'viewerId':'$1','learningSpectrumId':4,'displayName':'李雷','visits7d':1,'drillDowns7d':0,'masteredNodeCount':0,"
    "'inReviewCycleNodeCount':0,'totalProblemNodeCount':3,'dueNodeCount':0,'overdueNodeCount':0,"
    "'isAnomalousLearning':false";

// Amounts may be negative and keep their sign, as with the fee of -30. A contact event with only
// its user gains no online flag, while one given as 0 is written as false. Input that already
// carries '__className__' is accepted. Some fields that look like ids or enum members are plain
// text: 'u-7' passes as a chat user, and 'legacyFee' passes as a type name though it might seem to
// call for a known transaction type. The dashboard checks that every part gains its own class
// name.
INSTANTIATE_TEST_SUITE_P(
    BalanceSocialAnalytics, RecordsTableRewrite,
    ::testing::Values(
        Rewrite{"chargeNegative", "BalanceTransaction",
                "{'authUserId':'$1','transactionType':'uploadFee','amount':-30,'balanceAfter':70,'timestamp':0}",
                "{'__className__':'BalanceTransaction','authUserId':'$1','transactionType':'uploadFee','amount':-30,"
                "'balanceAfter':70,'timestamp':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"contactEventBare", "ContactEvent", "{'__className__':'ContactEvent','userId':'$1'}",
                "{'__className__':'ContactEvent','userId':'$1'}"},
        Rewrite{"contactEventBothRequests", "ContactEvent",
                std::string("{'userId':'$1','online':0,'accessRequest':") + kAccessRequest +
                    ",'accessRequestReview':" + kAccessRequest + "}",
                std::string("{'__className__':'ContactEvent','userId':'$1','online':false,'accessRequest':") +
                    kAccessRequestWritten + ",'accessRequestReview':" + kAccessRequestWritten + "}"},
        Rewrite{"chatUserIdsArePlainTexts", "ChatMessage", "{'fromUserId':'','toUserId':'u-7','content':'hi','timestamp':0}",
                "{'__className__':'ChatMessage','fromUserId':'','toUserId':'u-7','content':'hi',"
                "'timestamp':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"notificationWithoutBody", "AppNotification",
                "{'recipientId':'$1','type':'accessRequestReview','title':'已通过','read':1,'createdAt':0}",
                "{'__className__':'AppNotification','recipientId':'$1','type':'accessRequestReview','title':'已通过',"
                "'read':true,'createdAt':'1970-01-01T00:00:00.000Z'}"},
        Rewrite{"dashboardPartsNested", "AuthorDashboardStats",
                "{'seatStats':" + kSeatStats + ",'consumptionStats':" + kConsumption + ",'activityStats':" + kActivity + "}",
                "{'__className__':'AuthorDashboardStats','seatStats':{'__className__':'SeatUsageStats','totalSeatsGranted':1,"
                "'activeSeats':1,'pendingRequests':0,'perSpectrumSeats':[]},'consumptionStats':{'__className__':"
                "'ConsumptionOverview','currentBalance':0,'commercialBalance':0,'promotionalBalance':0,'totalRecharge':0,"
                "'totalConsume':0,'monthlyFreePoolLimit':0,'monthlyFreePoolUsed':0,'breakdownByType':[],"
                "'recentTransactions':[]},'activityStats':{'__className__':'StudentActivityOverview','totalStudents':0,"
                "'activeStudentsLast7d':0,'activeStudentsLast30d':0,'totalVisits7d':0,'totalDrillDowns7d':0,"
                "'perSpectrumActivity':[]}}"},
        Rewrite{"consumptionTypeNameIsText", "ConsumptionByType", "{'typeName':'legacyFee','totalAmount':-12,'count':2}",
                "{'__className__':'ConsumptionByType','typeName':'legacyFee','totalAmount':-12,'count':2}"},
        Rewrite{"studentsPageWithoutCursor", "SpectrumStudentsOverview",
                "{'students':[{" + kStudent + "}],'totalAuthorizedStudents':1,'hasMore':0}",
                "{'__className__':'SpectrumStudentsOverview','students':[{'__className__':'SpectrumStudentSummary'," +
                    kStudent + "}],'totalAuthorizedStudents':1,'hasMore':false}"},
        Rewrite{"drillStatsEmpty", "DrillDownStats", "{'edges':[]}", "{'__className__':'DrillDownStats','edges':[]}"}),
    RowName());

// An AppNotification holds three enums, and each has its own row: an unknown type, moderation
// status or request status fails the whole notification, though the latter two may be absent. A
// null count is not 0, so the edge is refused. A contact event needs its user even when online is
// given. In the student detail row the two closing braces end first the nested learningSpectrum
// and then the object opened before kStudent; the record still fails, as it carries no drill
// statistics.
INSTANTIATE_TEST_SUITE_P(
    BalanceSocialAnalytics, RecordsTableRefusal,
    ::testing::Values(
        Refusal{"transactionTypeEmpty", "BalanceTransaction",
                "{'authUserId':'$1','transactionType':'','amount':1,'balanceAfter':1,'timestamp':0}",
                enumFailure("", "BalanceTransactionType")},
        Refusal{"contactEventWithoutUser", "ContactEvent", "{'online':true}", "TypeError:"},
        Refusal{"notificationTypeUnknown", "AppNotification",
                "{'recipientId':'$1','type':'system','title':'t','read':false,'createdAt':0}",
                enumFailure("system", "NotificationType")},
        Refusal{"notificationModerationUnknown", "AppNotification",
                "{'recipientId':'$1','type':'moderationResult','title':'t','moderationStatus':'late','read':false,"
                "'createdAt':0}",
                enumFailure("late", "ModerationStatus")},
        Refusal{"notificationRequestStatusUnknown", "AppNotification",
                "{'recipientId':'$1','type':'accessRequestReview','title':'t','accessRequestStatus':'maybe',"
                "'read':false,'createdAt':0}",
                enumFailure("maybe", "AccessRequestStatus")},
        Refusal{"activityWithoutCount", "StudentActivityOverview",
                "{'activeStudentsLast7d':0,'activeStudentsLast30d':0,'totalVisits7d':0,'totalDrillDowns7d':0,"
                "'perSpectrumActivity':[]}",
                "TypeError:"},
        Refusal{"edgeCountNull", "DrillDownEdgeCount", "{'parentNodeId':'$1','childNodeId':'$2','count':null}",
                "TypeError:"},
        Refusal{"studentDetailWithoutDrillStats", "SpectrumStudentDetail",
                "{" + kStudent + ",'answerViews7d':0,'learningSpectrum':{'authUserId':'$1','spectrumId':1,"
                "'userMemoryFactor':1}}",
                "TypeError:"}),
    RowName());

// ---------------------------------------------------------------------------
// The operators' console

constexpr const char* kApply =
    "'operatorAdminId':'$1','targetPhone':'13800000000','reason':'评审','fixtureKey':'linear-relation-demo',"
    "'deployMode':'draftOnly','confirmedProduction':false,'dryRun':false,'applied':true,'success':true,"
    "'accountApplied':true,'seedSuccess':true,'auditPassedBeforeApply':true,'warnings':[]";
// The fields of kApply followed by the repeat warning and the dedupe policy, with the brace
// closed. There is no dedupeAction, since the input gives it as null and an optional null is not
// written.
constexpr const char* kApplyWritten =
    "{'__className__':'AdminReviewDemoSeedApplyResult','operatorAdminId':'$1','targetPhone':'13800000000',"
    "'reason':'评审','fixtureKey':'linear-relation-demo','deployMode':'draftOnly','confirmedProduction':false,"
    "'dryRun':false,'applied':true,'success':true,'accountApplied':true,'seedSuccess':true,"
    "'auditPassedBeforeApply':true,'warnings':[],'repeatApplyWarning':'','dedupePolicy':'skipIfExists'}";
// Leaves out both 'reason' and 'grantRequestId' on purpose. Two refusal rows each add one of them,
// so each lacks just the other. If either field were moved into this text, one of those rows would
// no longer test anything missing.
constexpr const char* kCreditApply =
    "'operatorAdminId':'$1','targetPhone':'138','amount':100,'note':'activityGift','applied':true,'success':true,"
    "'idempotentReplay':false,'confirmedProduction':true";
// Stops before the list of existing matches, which the refusal row adds with a single match that
// has only an editSpectrumId. The fault then lies inside the nested match and not in the fields
// here.
constexpr const char* kPreview =
    "'operatorAdminId':'$1','targetPhone':'138','needsAccountCreate':false,'rejectsAdminAccount':false,"
    "'fixtureKey':'k','deployMode':'publishedProductOnly','fixtureKeySupported':true,'deployModeSupported':true,"
    "'auditPassed':true,'warnings':[],'readyForDraftSeed':true,'readyForPublishedProductOnly':true,"
    "'hasExistingMatch':true";
// Bare fields, shared by input and output. That works for the same reason as with kStudent: a real
// true and two texts are written just as they were read.
const std::string kNamedSeed = "'success':true,'deployMode':'draftOnly','fixtureKey':'k'";
// Built from kNamedSeed, so it must come after it in the file. It stays open: one row closes it at
// once, the other adds an empty verificationErrors first, to keep an absent list apart from an
// empty one.
const std::string kNamedSeedWritten = "{'__className__':'AdminNamedDemoSpectrumSeedResult'," + kNamedSeed;

// Export options default to true, not false: an object with nothing but its class name comes back
// with all four include flags set, and so do the options nested in the batch, where a null
// rootNodeId is dropped. Times given as numbers count milliseconds in UTC: 604800000 is 7 x 86400
// x 1000, so the window ends on 8 January 1970. A credit preview reads without a grant id or a
// reason, which the result of applying a credit does not allow. Admin flags accept 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Console, RecordsTableRewrite,
    ::testing::Values(
        Rewrite{"validationWithoutPayload", "AdminAiDraftValidationResult", "{'valid':true,'diagnostics':[]}",
                "{'__className__':'AdminAiDraftValidationResult','valid':true,'diagnostics':[]}"},
        Rewrite{"promptRequestBare", "AdminAiPromptContextRequest", "{'includeProblemContents':0}",
                "{'__className__':'AdminAiPromptContextRequest','includeProblemContents':false}"},
        Rewrite{"sandboxUuidLists", "AdminAiSandboxSyncResult",
                "{'success':true,'debugPreviewId':'d','syncedProblemContentIds':['$1','$2'],'syncedFlowScopeRefs':['p:1'],"
                "'removedNodeIds':['$3'],'diagnostics':[],'syncErrorCode':'versionConflict'}",
                "{'__className__':'AdminAiSandboxSyncResult','success':true,'debugPreviewId':'d',"
                "'syncedProblemContentIds':['$1','$2'],'syncedFlowScopeRefs':['p:1'],'removedNodeIds':['$3'],"
                "'diagnostics':[],'syncErrorCode':'versionConflict'}"},
        Rewrite{"applyWithoutDedupeAction", "AdminReviewDemoSeedApplyResult",
                std::string("{") + kApply + ",'repeatApplyWarning':'','dedupePolicy':'skipIfExists','dedupeAction':null}",
                kApplyWritten},
        Rewrite{"creditPreviewWithoutGrantId", "AdminUserBalanceCreditPreviewResult",
                "{'operatorAdminId':'$1','targetPhone':'138','amount':100,'note':'otherAdjustment','auditPassed':false,"
                "'rejectsAdminAccount':true}",
                "{'__className__':'AdminUserBalanceCreditPreviewResult','operatorAdminId':'$1','targetPhone':'138',"
                "'amount':100,'note':'otherAdjustment','auditPassed':false,'rejectsAdminAccount':true}"},
        Rewrite{"fixtureWithoutModes", "AdminDemoSpectrumFixtureInfo",
                "{'key':'k','title':'t','description':'d','supportedDeployModes':[],'recommendedDeployModes':[],"
                "'isDefault':true}",
                "{'__className__':'AdminDemoSpectrumFixtureInfo','key':'k','title':'t','description':'d',"
                "'supportedDeployModes':[],'recommendedDeployModes':[],'isDefault':true}"},
        Rewrite{"namedSeedWithoutVerification", "AdminNamedDemoSpectrumSeedResult", "{" + kNamedSeed + "}",
                kNamedSeedWritten + "}"},
        Rewrite{"namedSeedEmptyVerification", "AdminNamedDemoSpectrumSeedResult",
                "{" + kNamedSeed + ",'verificationErrors':[]}", kNamedSeedWritten + ",'verificationErrors':[]}"},
        Rewrite{"exportOptionsAllDefaults", "AdminSpectrumExportOptions", "{'__className__':'AdminSpectrumExportOptions'}",
                "{'__className__':'AdminSpectrumExportOptions','includeProblemContents':true,'includeProductInfo':true,"
                "'includeAuthorInfo':true,'includeModeration':true}"},
        Rewrite{"nodeSummaryWithoutDepth", "AdminSpectrumNodeSummary", "{'nodeId':'$1','title':'根'}",
                "{'__className__':'AdminSpectrumNodeSummary','nodeId':'$1','title':'根'}"},
        Rewrite{"adminFromOne", "AdminStatus", "{'userId':'$1','isAdmin':1,'strictMode':0,'scopes':['crash']}",
                "{'__className__':'AdminStatus','userId':'$1','isAdmin':true,'strictMode':false,'scopes':['crash']}"},
        Rewrite{"growthWithoutInviteCode", "AdminGrowthDashboardResponse",
                "{'registered':{'authorCount':1,'viewerCount':2,'totalCount':3},'growth':{'authorCount':0,'viewerCount':0,"
                "'totalCount':0},'recharge':{'totalAmount':0,'transactionCount':0},'windowPreset':'last7Days',"
                "'windowStartUtc':0,'windowEndUtcExclusive':604800000}",
                "{'__className__':'AdminGrowthDashboardResponse','registered':{'__className__':'AdminGrowthRoleCounts',"
                "'authorCount':1,'viewerCount':2,'totalCount':3},'growth':{'__className__':'AdminGrowthRoleCounts',"
                "'authorCount':0,'viewerCount':0,'totalCount':0},'recharge':{'__className__':"
                "'AdminGrowthRechargeSummary','totalAmount':0,'transactionCount':0},'windowPreset':'last7Days',"
                "'windowStartUtc':'1970-01-01T00:00:00.000Z','windowEndUtcExclusive':'1970-01-08T00:00:00.000Z'}"},
        Rewrite{"exportBatchEmpty", "AdminSpectrumExportBatchResponse",
                "{'meta':{'requestedBy':'$1','requestedSpectrumIds':[],'options':{'rootNodeId':null},'exportedAt':0,"
                "'successCount':0,'failureCount':0},'items':[],'failures':[]}",
                "{'__className__':'AdminSpectrumExportBatchResponse','meta':{'__className__':'AdminSpectrumExportMeta',"
                "'requestedBy':'$1','requestedSpectrumIds':[],'options':{'__className__':'AdminSpectrumExportOptions',"
                "'includeProblemContents':true,'includeProductInfo':true,'includeAuthorInfo':true,"
                "'includeModeration':true},'exportedAt':'1970-01-01T00:00:00.000Z','successCount':0,'failureCount':0},"
                "'items':[],'failures':[]}"}),
    RowName());

// Several rows remove one field from a shared text, so that each proves a single requirement. The
// repeat warning and the dedupe policy are each required, while the table above shows that
// dedupeAction is not. Faults fail from any depth: a diagnostic without a code fails the
// validation result, and the mode 'both', in a list inside a fixture inside another list, fails
// the entire listing. An isAdmin of 2 must not be read as true; it is an error, so no rights can
// follow from a stray number.
INSTANTIATE_TEST_SUITE_P(
    Console, RecordsTableRefusal,
    ::testing::Values(
        Refusal{"previewSessionWithoutEnvelope", "AdminAiDebugPreviewSession",
                "{'debugPreviewId':'d','expiresAt':0,'payload':{'nodes':[],'rootNodeOrder':[],'solutionFlows':[],"
                "'violationMarkers':[],'generatedAt':0,'generatedBy':'ai'}}",
                "TypeError:"},
        Refusal{"diagnosticWithoutCode", "AdminAiDraftValidationResult",
                "{'valid':false,'diagnostics':[{'severity':'hard','message':'m'}]}", "TypeError:"},
        Refusal{"promptModeUnknown", "AdminAiPromptContextResponse",
                "{'mode':'freeform','contextJson':'{}','promptMarkdown':'','envelopeTemplate':'','stats':{'nodeCount':0,"
                "'problemCount':0,'problemContentCount':0,'solutionFlowCount':0,'estimatedJsonChars':0},'warnings':[],"
                "'hasHardWarning':false}",
                enumFailure("freeform", "AiGenerationDraftMode")},
        Refusal{"applyWithoutDedupePolicy", "AdminReviewDemoSeedApplyResult",
                std::string("{") + kApply + ",'repeatApplyWarning':''}", "TypeError:"},
        Refusal{"applyWithoutRepeatWarning", "AdminReviewDemoSeedApplyResult",
                std::string("{") + kApply + ",'dedupePolicy':'forceNew'}", "TypeError:"},
        Refusal{"creditApplyWithoutGrantId", "AdminUserBalanceCreditApplyResult",
                std::string("{") + kCreditApply + ",'reason':'r'}", "TypeError:"},
        Refusal{"creditApplyWithoutReason", "AdminUserBalanceCreditApplyResult",
                std::string("{") + kCreditApply + ",'grantRequestId':'g'}", "TypeError:"},
        Refusal{"creditNoteUnknown", "AdminUserBalanceCreditPreviewResult",
                "{'operatorAdminId':'$1','targetPhone':'1','amount':1,'note':'bonus','auditPassed':true,"
                "'rejectsAdminAccount':false}",
                enumFailure("bonus", "AdminUserBalanceCreditNote")},
        Refusal{"previewMatchWithoutSpectrum", "AdminReviewDemoSeedPreviewResult",
                std::string("{") + kPreview + ",'existingMatches':[{'editSpectrumId':3}]}", "TypeError:"},
        Refusal{"fixtureModeUnknown", "AdminDemoSpectrumFixtureListResult",
                "{'fixtures':[{'key':'k','title':'t','description':'d','supportedDeployModes':['both'],"
                "'recommendedDeployModes':[],'isDefault':false}],'defaultFixtureKey':'k'}",
                enumFailure("both", "DemoDeployMode")},
        Refusal{"adminFromTwo", "AdminStatus", "{'userId':'$1','isAdmin':2,'strictMode':false,'scopes':[]}",
                "DeserializationTypeNotFoundException: Expected int to be 0 or 1, but got 2"},
        Refusal{"lockWithoutServerNow", "AdminSpectrumLockStatus", "{'spectrumId':1,'isLocked':false,'isExpired':true}",
                "TypeError:"},
        Refusal{"growthWindowUnknown", "AdminGrowthDashboardResponse",
                "{'registered':{'authorCount':0,'viewerCount':0,'totalCount':0},'growth':{'authorCount':0,'viewerCount':0,"
                "'totalCount':0},'recharge':{'totalAmount':0,'transactionCount':0},'windowPreset':'lastYear',"
                "'windowStartUtc':0,'windowEndUtcExclusive':0}",
                enumFailure("lastYear", "AdminGrowthTimeWindowPreset")}),
    RowName());

// ---------------------------------------------------------------------------
// Labels: the last member of each labelled enum, so that a label list out of
// step with its members shows.

TEST(RecordsLabels, AreTheTextsUsersSee) {
    using namespace protocol::models;
    // Each pair is the label the code gives, then the text expected. The overload of label is
    // chosen by the enum's type. Besides the closing members, some entries check one further up,
    // such as supportActive, so that a shift in the middle of a list can show as well. Anyone who
    // adds a member at the end of one of these enums should move its entry here along.
    const std::vector<std::pair<QString, QString>> labels = {
        {label(BalanceTransactionType::adminGrant), QStringLiteral("运营入账")},
        {label(BalanceTransactionType::readerAccessSlot), QStringLiteral("历史读者开通（已停）")},
        {label(FeedbackCaseStatus::archived), QStringLiteral("已结束")},
        {label(FeedbackCaseStatus::supportActive), QStringLiteral("处理中")},
        {label(FeedbackTagType::feature), QStringLiteral("新功能")},
        {label(FeedbackRole::admin), QStringLiteral("管理员")},
        {label(TriageDecision::archive), QStringLiteral("归档")},
        {label(HelpLinkChannel::browser), QStringLiteral("浏览器兜底")},
        {label(AdminUserBalanceCreditNote::otherAdjustment), QStringLiteral("其他调整")},
        {label(AdminGrowthTimeWindowPreset::custom), QStringLiteral("自定义")},
        {label(UgcReportStatus::rejected), QStringLiteral("已驳回")},
        {label(UgcReportReason::other), QStringLiteral("其它")},
        {label(CrashIssueStatus::ignored), QStringLiteral("已忽略")},
        {label(LearningMode::review), QStringLiteral("复习")},
        {label(TraversalMode::bfs), QStringLiteral("挑战模式")},
    };
    // EXPECT_EQ does not stop at a mismatch, so one run reports every label that is wrong. The
    // pairs carry no name of their own; a failure is recognised by the two texts it prints.
    for (const auto& [shown, expected] : labels) EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace records_test
