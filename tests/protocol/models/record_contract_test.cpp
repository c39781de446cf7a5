// The record contract as each record departs from it: defaults and their
// look-alikes, optional and required fields, keys spelt the server's way,
// and what the writer always or never writes.
#include "records_test.h"

#include <gmock/gmock.h>

namespace records_test {
namespace {

class RecordsContract : public RecordsTest, public ::testing::WithParamInterface<RewriteRow> {};

TEST_P(RecordsContract, ReadsAndWritesBack) {
    expectRewrite(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordsContract,
    ::testing::Values(
        RewriteRow{"nodeKindMissing", "ServerNode", "{'id':'$1','childrenIds':[],'title':'t','problems':[]}",
                "{'__className__':'ServerNode','id':'$1','childrenIds':[],'title':'t','kind':'problem','problems':[]}"},
        RewriteRow{"nodeKindNull", "ServerNode", "{'id':'$1','childrenIds':[],'title':'t','kind':null,'problems':[]}",
                "{'__className__':'ServerNode','id':'$1','childrenIds':[],'title':'t','kind':'problem','problems':[]}"},
        RewriteRow{"nodeKindUnknown", "ServerNode",
                "{'id':'$1','childrenIds':[],'title':'t','kind':'Directory','problems':[]}",
                "{'__className__':'ServerNode','id':'$1','childrenIds':[],'title':'t','kind':'problem','problems':[]}"},
        RewriteRow{"nodeKindDirectory", "ServerNode",
                "{'id':'$1','childrenIds':['$2'],'title':'t','kind':'directory','tags':[],'problems':[]}",
                "{'__className__':'ServerNode','id':'$1','childrenIds':['$2'],'title':'t','kind':'directory',"
                "'tags':[],'problems':[]}"},
        RewriteRow{"problemUpdateFlag", "Problem", "{}", "{'__className__':'Problem','needUpdate':false}"},
        RewriteRow{"contentSnapshotFlag", "ProblemContent", "{'content':'c','answer':'a','cosIndexes':[]}",
                "{'__className__':'ProblemContent','content':'c','answer':'a','cosIndexes':[],"
                "'isPublishedSnapshot':false}"},
        RewriteRow{"cosIndexBare", "CosIndex", "{'stringUuidKey':'k','contentType':'image'}",
                "{'__className__':'CosIndex','stringUuidKey':'k','contentType':'image'}"},
        RewriteRow{"productDefaults", "SpectrumProduct",
                "{'name':'n','price':3,'discribtion':'d','authorId':'$1','publishedDisplayOrder':0}",
                "{'__className__':'SpectrumProduct','name':'n','price':3.0,'discribtion':'d',"
                "'moderationStatus':'passed','frozenByOwnerDeletion':false,'authorId':'$1',"
                "'publishedDisplayOrder':0}"},
        RewriteRow{"productDefaultsNull", "SpectrumProduct",
                "{'name':'n','price':0.5,'discribtion':'d','moderationStatus':null,'frozenByOwnerDeletion':null,"
                "'authorId':'$1','publishedDisplayOrder':2}",
                "{'__className__':'SpectrumProduct','name':'n','price':0.5,'discribtion':'d',"
                "'moderationStatus':'passed','frozenByOwnerDeletion':false,'authorId':'$1',"
                "'publishedDisplayOrder':2}"},
        RewriteRow{"flowWithoutLedger", "SolutionFlow",
                "{'id':'$1','scopeKind':'section','scopeRefId':'$2','segments':[],'edges':[],'refs':[]}",
                "{'__className__':'SolutionFlow','id':'$1','scopeKind':'section','scopeRefId':'$2','segments':[],"
                "'edges':[],'refs':[]}"},
        RewriteRow{"segmentDefaults", "SolutionSegment", "{'id':'$1','role':'loop','matchClaims':[]}",
                "{'__className__':'SolutionSegment','id':'$1','role':'main','type':'logical','matchClaims':[]}"},
        RewriteRow{"linkDirtyDefault", "SolutionFlowNodeRef",
                "{'id':'$1','flowId':'$2','ownerNodeId':'$3','refParentSegmentId':'$4','refedNodeId':'$5'}",
                "{'__className__':'SolutionFlowNodeRef','id':'$1','flowId':'$2','ownerNodeId':'$3',"
                "'refParentSegmentId':'$4','refedNodeId':'$5','dirty':false}"},
        RewriteRow{"clueWithoutDraftFlag", "SolutionProposition", "{'id':'$1','text':'x','linkedSegmentIds':[]}",
                "{'__className__':'SolutionProposition','id':'$1','text':'x','linkedSegmentIds':[]}"},
        RewriteRow{"claimDefaults", "SolutionMatchClaim", "{'targetNodeKind':'folder','stages':[]}",
                "{'__className__':'SolutionMatchClaim','targetNodeKind':'problem','flowRelation':'ordered',"
                "'stages':[]}"},
        RewriteRow{"itemFallback", "SolutionEvidenceItem",
                "{'premiseSource':'guess','premiseText':'p','ruleOrActionText':'r','intermediateConclusionText':'c'}",
                "{'__className__':'SolutionEvidenceItem','premiseSource':'currentConditions','premiseText':'p',"
                "'ruleOrActionText':'r','intermediateConclusionText':'c'}"},
        RewriteRow{"userBare", "User", "{'authUserId':'$1','online':false,'contactLastChange':0,'signature':'s'}",
                "{'__className__':'User','authUserId':'$1','online':false,'signature':'s',"
                "'contactLastChange':'1970-01-01T00:00:00.000Z'}"},
        RewriteRow{"authorEmpty", "Author", "{'__className__':'Author'}", "{'__className__':'Author'}"},
        RewriteRow{"balanceDefaults", "AuthorBalance",
                "{'authorId':'$1','balance':5,'commercialBalance':null,'frozenBalance':0,'totalRecharge':9,"
                "'totalConsume':4,'lastUpdated':0}",
                "{'__className__':'AuthorBalance','authorId':'$1','balance':5,'commercialBalance':0,"
                "'promotionalBalance':0,'frozenBalance':0,'totalRecharge':9,'totalConsume':4,"
                "'monthlyFreePoolUsed':0,'lastUpdated':'1970-01-01T00:00:00.000Z'}"},
        RewriteRow{"accessFlags", "ViewerSpectrumAccess", "{'viewerId':'$1','spectrumProductId':3,'grantedById':'$2'}",
                "{'__className__':'ViewerSpectrumAccess','viewerId':'$1','spectrumProductId':3,'grantedById':'$2',"
                "'hasAccess':false,'seatFeePaid':false}"},
        RewriteRow{"bindingFromZeroOne", "AuthorViewer",
                "{'authorId':'$1','viewerId':'$2','boundAt':0,'isInitialAuthor':1}",
                "{'__className__':'AuthorViewer','authorId':'$1','viewerId':'$2',"
                "'boundAt':'1970-01-01T00:00:00.000Z','isInitialAuthor':true}"},
        RewriteRow{"inviteCodeNoExpiry", "AuthorInviteCode", "{'authorId':'$1','code':'c','createdAt':0,'usedCount':0}",
                "{'__className__':'AuthorInviteCode','authorId':'$1','code':'c',"
                "'createdAt':'1970-01-01T00:00:00.000Z','usedCount':0}"},
        RewriteRow{"learningStatusBare", "LearningStatus",
                "{'authUserId':'$1','nodeId':'$2','learningSpectrumId':4,'dfsComprehended':1,'bfsChallenged':0,"
                "'factor':1}",
                "{'__className__':'LearningStatus','authUserId':'$1','nodeId':'$2','learningSpectrumId':4,"
                "'dfsComprehended':true,'bfsChallenged':false,'factor':1.0}"},
        RewriteRow{"learningStatusDraft", "LearningStatus",
                "{'authUserId':'$1','nodeId':'$2','learningSpectrumId':4,'dfsComprehended':true,"
                "'bfsChallenged':false,'factor':1.5,'p2CompletedChildIds':['a'],'pendingDraftUnderstandType':'good'}",
                "{'__className__':'LearningStatus','authUserId':'$1','nodeId':'$2','learningSpectrumId':4,"
                "'dfsComprehended':true,'bfsChallenged':false,'factor':1.5,'p2CompletedChildIds':['a'],"
                "'pendingDraftUnderstandType':'good'}"},
        RewriteRow{"snapshotAsSyncBuildsIt", "EditSpectrumSnapshot",
                "{'editSpectrumId':1,'nodes':[],'rootNodeOrder':[],'pastedNodes':[],'removedNodes':[],"
                "'solutionFlows':[],'removedProblemContentIds':[],'newProblemContents':[],'incRefProblemIds':[],"
                "'problemContentNodeRef':[]}",
                "{'__className__':'EditSpectrumSnapshot','editSpectrumId':1,'nodes':[],'rootNodeOrder':[],"
                "'pastedNodes':[],'removedNodes':[],'solutionFlows':[],'removedProblemContentIds':[],"
                "'newProblemContents':[],'incRefProblemIds':[],'problemContentNodeRef':[]}"},
        RewriteRow{"syncResultWithoutFlows", "SyncResult",
                "{'serverTime':0,'problemMappings':[],'versionMappings':[],'pendingUploads':[],'spectrumVersion':3}",
                "{'__className__':'SyncResult','serverTime':'1970-01-01T00:00:00.000Z','problemMappings':[],"
                "'versionMappings':[],'pendingUploads':[],'spectrumVersion':3}"},
        RewriteRow{"syncResultUnknownCode", "SyncResult",
                "{'serverTime':0,'problemMappings':[],'versionMappings':[],'pendingUploads':[],'spectrumVersion':3,"
                "'errorCode':'unknown'}",
                "{'__className__':'SyncResult','serverTime':'1970-01-01T00:00:00.000Z','problemMappings':[],"
                "'versionMappings':[],'pendingUploads':[],'spectrumVersion':3,'errorCode':'unknown'}"},
        RewriteRow{"indexItemEmpty", "AuthorSpectrumIndexItem", "{}", "{'__className__':'AuthorSpectrumIndexItem'}"},
        RewriteRow{"indexItemFlags", "AuthorSpectrumIndexItem", "{'isPublished':1,'frozenByOwnerDeletion':0}",
                "{'__className__':'AuthorSpectrumIndexItem','isPublished':true,'frozenByOwnerDeletion':false}"},
        RewriteRow{"markerOnlyField", "ViolationMarker", "{'field':'title'}",
                "{'__className__':'ViolationMarker','field':'title'}"},
        RewriteRow{"violationEmptyKeywords", "PublishModerationViolation", "{'field':'f','decision':'d','keywords':[]}",
                "{'__className__':'PublishModerationViolation','field':'f','decision':'d','keywords':[]}"},
        RewriteRow{"requestSchemaVersion", "AiGenerationRequest", "{'__className__':'AiGenerationRequest','inputText':'x'}",
                "{'__className__':'AiGenerationRequest','inputText':'x','schemaVersion':1}"},
        RewriteRow{"responseWithoutDraft", "AiGenerationResponse", "{'success':1,'status':'succeeded'}",
                "{'__className__':'AiGenerationResponse','success':true,'status':'succeeded'}"}),
    RowName());

class RecordsContractFailures : public RecordsTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RecordsContractFailures, FailTheWholeRecord) {
    expectRefusal(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordsContractFailures,
    ::testing::Values(
        // `dirty` of a content's node reference has no default, unlike a flow link's.
        RefusalRow{"contentNodeRefDirty", "ProblemContentNodeRef", "{'id':'$1','refParentId':'$2','refedNodeId':'$3'}",
                "DeserializationTypeNotFoundException: No deserialization found for type Null"},
        RefusalRow{"segmentWithoutRole", "SolutionSegment", "{'id':'$1','matchClaims':[]}",
                "TypeError: type 'Null' is not a subtype of type 'SolutionSegmentRole' in \"role\" of SolutionSegment"},
        RefusalRow{"flowScopeKind", "SolutionFlow",
                "{'scopeKind':'directory','scopeRefId':'x','segments':[],'edges':[],'refs':[]}",
                "ArgumentError: Value \"directory\" cannot be converted to \"SolutionFlowScopeKind\""},
        RefusalRow{"flowWithoutEdges", "SolutionFlow", "{'scopeKind':'problem','scopeRefId':'x','segments':[],'refs':[]}",
                "TypeError:"},
        RefusalRow{"productDescription", "SpectrumProduct",
                "{'name':'n','price':1,'description':'d','authorId':'$1','publishedDisplayOrder':0}",
                "TypeError: type 'Null' is not a subtype of type 'String' in \"discribtion\" of SpectrumProduct"},
        RefusalRow{"productStatus", "SpectrumProduct",
                "{'name':'n','price':1,'discribtion':'d','moderationStatus':'archived','authorId':'$1',"
                "'publishedDisplayOrder':0}",
                "ArgumentError: Value \"archived\" cannot be converted to \"ModerationStatus\""},
        RefusalRow{"syncErrorCode", "SyncResult",
                "{'serverTime':0,'problemMappings':[],'versionMappings':[],'pendingUploads':[],'spectrumVersion':3,"
                "'errorCode':'quotaExceeded'}",
                "ArgumentError: Value \"quotaExceeded\" cannot be converted to \"SyncErrorCode\""},
        RefusalRow{"violationKeywords", "PublishModerationViolation", "{'field':'f','decision':'d'}", "TypeError:"},
        RefusalRow{"viewerAccount", "Viewer", "{'id':'$1'}", "TypeError:"},
        RefusalRow{"balanceFrozen", "AuthorBalance",
                "{'authorId':'$1','balance':5,'totalRecharge':9,'totalConsume':4,'lastUpdated':0}", "TypeError:"},
        RefusalRow{"requestTime", "SpectrumAccessRequest",
                "{'viewerId':'$1','spectrumProductId':1,'authorId':'$2','status':'pending'}", "TypeError:"},
        RefusalRow{"requestStatusCase", "SpectrumAccessRequest",
                "{'viewerId':'$1','spectrumProductId':1,'authorId':'$2','status':'Pending','requestedAt':0}",
                "ArgumentError: Value \"Pending\" cannot be converted to \"AccessRequestStatus\""},
        RefusalRow{"slotStatus", "AuthorReaderAccessSlot",
                "{'authorId':'$1','viewerId':'$2','startsAt':0,'expiresAt':0,'status':'paused','paidPoints':1,"
                "'createdAt':0,'updatedAt':0}",
                "ArgumentError: Value \"paused\" cannot be converted to \"AuthorReaderAccessSlotStatus\""},
        RefusalRow{"understandType", "LearningStatus",
                "{'authUserId':'$1','nodeId':'$2','learningSpectrumId':4,'dfsComprehended':true,"
                "'bfsChallenged':false,'factor':1,'pendingDraftUnderstandType':'meh'}",
                "ArgumentError: Value \"meh\" cannot be converted to \"UnderstandType\""},
        RefusalRow{"taskStatus", "AiGenerationResponse", "{'success':false,'status':'queued'}",
                "ArgumentError: Value \"queued\" cannot be converted to \"AiGenerationTaskStatus\""},
        RefusalRow{"draftMode", "AiGenerationDraftEnvelope",
                "{'mode':'merge','payload':{'nodes':[],'rootNodeOrder':[],'solutionFlows':[],'violationMarkers':[],"
                "'generatedAt':0,'generatedBy':'g'}}",
                "ArgumentError: Value \"merge\" cannot be converted to \"AiGenerationDraftMode\""},
        RefusalRow{"nestedFailure", "Spectrum",
                "{'spectrumName':'s','description':'d','rootNodeOrder':[],"
                "'nodes':[{'id':'$1','childrenIds':[],'title':'t','problems':[{'contentId':'nope'}]}]}",
                "FormatException: The provided UUID is invalid."}),
    RowName());

// Ids with a fresh random default: drawn when missing or null, always
// written, a new one for every read.
TEST_F(RecordsTest, MissingIdsAreFreshRandomVersion4Ids) {
    struct Case {
        const char* record;
        const char* input;
    };
    const Case cases[] = {
        {"ServerNode", "{'childrenIds':[],'title':'t','problems':[]}"},
        {"SolutionFlow", "{'id':null,'scopeKind':'problem','scopeRefId':'x','segments':[],'edges':[],'refs':[]}"},
        {"SolutionSegment", "{'role':'main','matchClaims':[]}"},
        {"SolutionProposition", "{'text':'x','linkedSegmentIds':[]}"},
        {"SolutionFlowNodeRef", "{'flowId':'$2','ownerNodeId':'$3','refParentSegmentId':'$4','refedNodeId':'$5'}"},
    };
    for (const Case& c : cases) {
        const Json first = json(rewrite(c.record, q(c.input)));
        const Json second = json(rewrite(c.record, q(c.input)));
        const std::string id = first.at("id").get<std::string>();
        EXPECT_NE(id, second.at("id").get<std::string>()) << c.record;
        EXPECT_EQ(id[14], '4') << c.record << ": version digit of " << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << c.record << ": variant digit of " << id;
        EXPECT_EQ(first.begin().key(), "__className__");
        EXPECT_EQ(std::next(first.begin()).key(), "id") << "the id keeps its place in the field order";
    }
}

TEST_F(RecordsTest, BuildingAppliesTheSameDefaultsAsReading) {
    using namespace protocol::models;
    const auto node = ServerNode::create({.childrenIds = std::vector<protocol::Uuid>{}, .title = "t",
                                          .problems = std::vector<Ptr<Problem>>{}});
    EXPECT_EQ(node->kind(), ServerNodeKind::problem);
    EXPECT_FALSE(node->id().isNil());
    EXPECT_FALSE(Problem::create({})->needUpdate());
    const auto claim = SolutionMatchClaim::create({.stages = std::vector<Ptr<SolutionEvidenceStage>>{}});
    EXPECT_EQ(claim->flowRelation(), "ordered");
    EXPECT_EQ(AiGenerationRequest::create({.inputText = "x"})->schemaVersion(), 1);
    const auto product = SpectrumProduct::create({.name = "n", .price = 1.0, .discribtion = "d",
                                                  .authorId = protocol::Uuid::v4(), .publishedDisplayOrder = 0});
    EXPECT_EQ(product->moderationStatus(), ModerationStatus::passed);
    EXPECT_FALSE(product->frozenByOwnerDeletion());
}

// A required field without a default cannot be left out: the aggregate does
// not compile. Checked here at compile time.
template <class F>
concept NodeWithoutProblems = requires { F{.childrenIds = std::vector<protocol::Uuid>{}, .title = QString()}; };
template <class F>
concept NodeWithEverything = requires {
    F{.childrenIds = std::vector<protocol::Uuid>{}, .title = QString(),
      .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>{}};
};
static_assert(!NodeWithoutProblems<protocol::models::ServerNode::Fields>);
static_assert(NodeWithEverything<protocol::models::ServerNode::Fields>);

TEST_F(RecordsTest, BuildingRefusesWhatCouldNotBeWritten) {
    using namespace protocol::models;
    EXPECT_EQ(failureOf([] {
                  (void)SpectrumProduct::create({.name = "n", .price = std::nan(""), .discribtion = "d",
                                                 .authorId = protocol::Uuid::v4(), .publishedDisplayOrder = 0});
              }),
              "ArgumentError: SpectrumProduct.price must be a finite number, not nan");
    EXPECT_THAT(failureOf([] {
                    (void)LearningSpectrum::create({.authUserId = protocol::Uuid::v4(), .spectrumId = 1,
                                                    .userMemoryFactor = INFINITY});
                }),
                ::testing::StartsWith("ArgumentError: LearningSpectrum.userMemoryFactor must be a finite number"));
    EXPECT_EQ(failureOf([] {
                  (void)LocalCosIndex::create({.node = Ptr<ServerNode>(), .deltaType = DeltaType::introBody, .offset = 0});
              }),
              "ArgumentError: LocalCosIndex.node needs a record, not a null pointer");
    EXPECT_EQ(failureOf([] {
                  (void)AuthorSpectrumIndex::create({.items = {Ptr<AuthorSpectrumIndexItem>()}});
              }),
              "ArgumentError: AuthorSpectrumIndex.items needs a record, not a null pointer");
}

TEST_F(RecordsTest, EnumsHaveTheirTextFormsAndLabels) {
    using namespace protocol::models;
    EXPECT_EQ(toString(SyncErrorCode::unknown), "SyncErrorCode.unknown");
    EXPECT_EQ(toString(SolutionSegmentRole::main), "SolutionSegmentRole.main");
    EXPECT_EQ(protocol::enumName(CosType::DELETE), "DELETE");
    EXPECT_EQ(protocol::enumFromName<CosType>(std::string_view("GET")), CosType::GET);
    EXPECT_EQ(failureOf([] { (void)protocol::enumFromName<CosType>(std::string_view("get")); }),
              "ArgumentError: Value \"get\" cannot be converted to \"CosType\"");
    EXPECT_EQ(protocol::enumFromName<ServerNodeKind>(std::string_view()), ServerNodeKind::problem);
    EXPECT_EQ(label(ModerationStatus::suspiciousPass), "疑似通过");
    EXPECT_EQ(label(ModerationStatus::pending), "审核中");
    EXPECT_EQ(label(UnderstandType::good), "不太熟练");
    EXPECT_EQ(label(SpectrumMergeLayout::groupBySpectrum), "按题谱分组为精讲根节点");
}

}  // namespace
}  // namespace records_test
