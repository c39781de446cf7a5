/*
 * Walks a reader through learning, drill-downs, review and the challenge, with the page's notifier
 * talking to a model server, and checks the resulting state, the recorded calls and the prompts
 * shown. Most tests open an access, start a mode, get past the directory guide and then press
 * evaluations; passNode() takes the reader over a whole node. The small spectrum built below has
 * four learnable nodes, so the order of a walk can be read from its titles. Later tests delay or
 * replace single replies to see that late, broken or refused answers do not move the reader
 * wrongly. The model server's progress and clock are shared by all steps of a test, so the order
 * of the calls matters.
 */
#include "learning_fixture.h"

#include "content/format/node_reference_embed.h"
#include "platform/json/json.h"
#include "learning/page/learning_access.h"
#include "learning/page/viewer_learning_api.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "support/records/server_exception_response.h"
#include "support/server/captured_log.h"

#include <QDir>

#include <gtest/gtest.h>

namespace learning_testing {
namespace {

using platform::json::Json;

using models::UnderstandType;
using protocol::Uuid;

// The number is padded to twelve decimal digits, so id(11) ends in 000000000011. Nodes, contents,
// flows and the author share this one number space and must not overlap by accident.
Uuid id(int n) { return Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// A stem: a line of text, then a reference to each of `references`.
QString stem(const std::vector<std::pair<Uuid, const char*>>& references) {
    // The ops form a rich-text delta, which ends in a newline. With no references the result is
    // just the text and that newline.
    Json ops = Json::array({Json::object({{"insert", "题"}})});
    for (const auto& [target, title] : references)
        ops.push_back(Json::object(
            {{"insert", content::format::NodeReferenceEmbed{target.toString(), QString::fromUtf8(title)}.toEmbedValue()}}));
    ops.push_back(Json::object({{"insert", "\n"}}));
    return QString::fromStdString(platform::json::encode(Json::object({{"ops", ops}})));
}

// Only the first problem gets `firstStem`; the others have a stem without references. A directory
// is made with zero problems.
models::Ptr<models::ServerNode> node(int n, models::ServerNodeKind kind, const char* title, std::vector<Uuid> children,
                                     int problems, QString firstStem = stem({})) {
    std::vector<models::Ptr<models::Problem>> list;
    for (int p = 0; p < problems; ++p) {
        // Content ids follow from the node: node 11 with two problems gets 1100 and 1101. The
        // flows of drillSpectrum() are tied to their problems by these same numbers.
        const Uuid content = id(n * 100 + p);
        list.push_back(models::Problem::create(
            {.content = models::ProblemContent::create({.id = content,
                                                        .content = p == 0 ? firstStem : stem({}),
                                                        .answer = QStringLiteral("{\"ops\":[{\"insert\":\"答\\n\"}]}"),
                                                        .cosIndexes = std::vector<models::Ptr<models::CosIndex>>{},
                                                        .authUserId = id(1)}),
             .contentId = content,
             .needUpdate = false}));
    }
    return models::ServerNode::create({.id = id(n), .childrenIds = std::move(children), .title = QString::fromUtf8(title),
                                       .kind = kind, .problems = std::move(list)});
}

// 目录一 → A (two problems) → B, C; 目录二 → P. Depth first: A, B, C, P.
models::Ptr<models::Spectrum> drillSpectrum() {
    using K = models::ServerNodeKind;
    std::vector<models::Ptr<models::SolutionFlow>> flows;
    // These are the contents that node() makes for A (1100 and 1101), B, C and P. A changed node
    // number or problem count has to be repeated here, or a problem is left without its flow. The
    // flow ids start at 10100, clear of the content ids.
    for (const int content : {1100, 1101, 1200, 1300, 1400})
        flows.push_back(models::SolutionFlow::create({.id = id(9000 + content),
                                                      .scopeKind = models::SolutionFlowScopeKind::problem,
                                                      .scopeRefId = id(content).toString(),
                                                      .segments = std::vector<models::Ptr<models::SolutionSegment>>{},
                                                      .edges = std::vector<models::Ptr<models::SolutionSegmentEdge>>{},
                                                      .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{}}));
    // A's first stem refers to B, a problem node, and to 目录二, a directory. The two are handled
    // differently: only the first can be drilled into, which the last test relies on.
    return models::Spectrum::create({.id = 77,
                                     .spectrumName = QStringLiteral("下钻示例"),
                                     .description = QString(),
                                     .nodes = {node(1, K::directory, "目录一", {id(11)}, 0),
                                               node(11, K::problem, "A", {id(12), id(13)}, 2,
                                                    stem({{id(12), "B"}, {id(2), "目录二"}})),
                                               node(12, K::problem, "B", {}, 1), node(13, K::problem, "C", {}, 1),
                                               node(2, K::directory, "目录二", {id(14)}, 0),
                                               node(14, K::problem, "P", {}, 1)},
                                     .rootNodeOrder = {id(1), id(2)},
                                     .solutionFlows = std::move(flows)});
}

// Gives an empty string when there is no current node, so tests can compare titles before a walk
// starts or after it ends.
QString titleOf(const LearningPageState& state) { return state.currentNode ? state.currentNode->title() : QString(); }

TEST_F(LearningTest, ThePageResolvesItsAccessOrFailsWithTheStateErrors) {
    addPhysicsAccess();
    ASSERT_TRUE(open());
    const auto state = now();
    EXPECT_EQ(state, emptyLearningState(kAccess));

    // Another reader's access is not among this reader's.
    addPhysicsAccess(9, kOtherReader);
    // open() reports success here even though the page fails to resolve: it is the provider's own
    // result that carries the error.
    ASSERT_TRUE(open(9));
    const auto failed = container->read(learningPageProvider);
    ASSERT_TRUE(failed.hasError());
    // The stored exception can only be examined by throwing it again. One of another type is not
    // caught here and fails the test.
    try {
        std::rethrow_exception(failed.error());
    } catch (const platform::Failure& error) {
        EXPECT_EQ(error.message(), QStringLiteral("LearningSpectrum not found for accessId: 9"));
    }
    // Its learning spectrum is refused by the server as well, and the
    // student-data loader gives none with one log line.
    testing_support::CapturedLog log;
    const auto none = account_testing::awaitTask(loadStudentDataLearningSpectrum(*client, 9));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[studentDataLearningSpectrumProvider]")).size(), 1);
}

TEST_F(LearningTest, AReaderLearnsTheSeededSpectrumToTheEndWithGatesDraftsAndPaidAnswers) {
    addPhysicsAccess();
    ASSERT_TRUE(open());
    // Starting fetches the node but stops at the directory guide. Until the reader has passed the
    // guide no problem content is loaded, although the credits are already known.
    run(notifier()->startLearning(context));
    // The first node waits for its directory's guide.
    ASSERT_TRUE(now().pendingDirectoryGate);
    EXPECT_EQ(now().pendingDirectoryGate->title(), QStringLiteral("力学"));
    EXPECT_FALSE(now().currentProblemContent);
    EXPECT_EQ(now().credits, 20);
    std::set<QString> learned;
    // The walk ends when no current node is left. The guard only stops a walk that never ends, and
    // 200 leaves room above the 132 nodes expected below.
    for (int guard = 0; now().currentNode && guard < 200; ++guard) {
        learned.insert(titleOf(now()));
        if (guard == 1) {
            // 例2's flow links 例1: the reader's copy names no node by id.
            run(notifier()->handleUnderstand(context, UnderstandType::easy));
            ASSERT_TRUE(now().currentAnswerFlow);
            EXPECT_TRUE(now().currentAnswerFlow->refs().empty());
        }
        passNode(UnderstandType::easy);
    }
    // The titles are collected in a set, so 132 means that many different nodes were visited,
    // however often the walk may have come back to one.
    EXPECT_EQ(learned.size(), 132u);
    EXPECT_EQ(prompts->asked, QStringList{QStringLiteral("学习完成")});
    // Finishing the walk returns the page to the same state it had when it was first opened.
    EXPECT_EQ(now(), emptyLearningState(kAccess));
    EXPECT_TRUE(prompts->toasts.contains(QStringLiteral("查看详细解析|消耗 2 信用")));
    EXPECT_TRUE(prompts->toasts.contains(QStringLiteral("闭环完成：力学|获得 8 信用")));
    // The last loop's toast comes before the completion dialog.
    ASSERT_GE(prompts->events.size(), 2);
    EXPECT_EQ(prompts->events.last(), QStringLiteral("学习完成"));
    EXPECT_EQ(prompts->events[prompts->events.size() - 2], QStringLiteral("闭环完成：热学|获得 8 信用"));
    // The walk may pass many nodes of one directory, but the guide is reported once for each of
    // the three directories.
    EXPECT_EQ(calls("viewerLearning", "markDirectoryPresented").size(), 3u);
    EXPECT_TRUE(calls("viewerLearning", "saveNodeEvaluationDraft").empty());  // easy keeps its draft locally

    // Each call's arguments, in the wire's order.
    using Names = std::vector<std::string>;
    // The names are compared as an ordered list, so a changed order fails as well as a missing or
    // added argument.
    EXPECT_EQ(argumentNames(calls("viewerLearning", "recordUnderstand").front()),
              (Names{"nodeToken", "learningSpectrumId", "mode", "traversalMode", "dwellTimeMs", "understandType",
                     "problemIndex", "isLastProblem"}));
    EXPECT_EQ(calls("viewerLearning", "recordUnderstand").front().args["understandType"], "easy");
    EXPECT_EQ(argumentNames(calls("viewerLearning", "getNodeByToken").front()),
              (Names{"nodeToken", "learningSpectrumId", "traversalMode", "mode"}));
    EXPECT_EQ(argumentNames(calls("viewerProblem", "getProblemByToken").front()),
              (Names{"problemToken", "learningSpectrumId", "traversalMode", "mode"}));
    EXPECT_EQ(argumentNames(calls("viewerProblem", "showAnswer").front()),
              (Names{"problemToken", "learningSpectrumId", "traversalMode", "mode"}));
    EXPECT_EQ(argumentNames(calls("viewerLearning", "markDirectoryPresented").front()),
              (Names{"nodeToken", "learningSpectrumId"}));

    // Nothing left: the learning-completed dialog offers the challenge.
    prompts->startChallenge = true;
    // With everything learned, a further start finds no node and asks about the challenge. The
    // fake prompt now says yes, so the same call goes on into the breadth-first mode.
    run(notifier()->startLearning(context));
    EXPECT_EQ(prompts->asked.last(), QStringLiteral("开始挑战?"));
    EXPECT_EQ(now().traversalMode, models::TraversalMode::bfs);
    ASSERT_TRUE(now().pendingDirectoryGate || now().currentNode);
}

TEST_F(LearningTest, ADrillDownReturnsToTheExactProblemItLeftWithTheAnswerFetchedAgain) {
    startLearningPastTheGuide(drillSpectrum());
    ASSERT_EQ(titleOf(now()), QStringLiteral("A"));
    const QString tokenA = now().currentNode->nodeToken();
    // The second problem of A with its answer open.
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    // A problem takes two presses: the first keeps the evaluation as a draft and opens the answer,
    // the second moves on. Two presses therefore lead from index 0 to index 1, and the single
    // "wrong" below leaves the second answer open.
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    ASSERT_EQ(now().currentProblemIndex, 1);
    run(notifier()->handleUnderstand(context, UnderstandType::wrong));
    ASSERT_TRUE(now().isShowAnswer);
    ASSERT_TRUE(now().currentAnswerFlow);
    // Taken before the drill, so that the later comparison counts just the answers requested
    // during the drill and the return.
    const auto answersBefore = calls("viewerProblem", "showAnswer").size();

    // The first drill option of A is B. The drill pushes B on the learning stack and stores a
    // snapshot of how A was left.
    run(notifier()->drillDown(now().currentNode->drillOptions()[0]->nodeToken(), context));
    EXPECT_EQ(titleOf(now()), QStringLiteral("B"));
    ASSERT_EQ(now().learningStack.size(), 2u);
    EXPECT_EQ(now().learningStack[0], tokenA);
    ASSERT_EQ(now().snapshotStack.size(), 1u);
    const auto z = now().snapshotStack[0];
    // The depth is that of the stack before the drill, which held A alone. It tells the return how
    // far to cut the stack back.
    EXPECT_EQ(z.sourceStackDepth, 1);
    EXPECT_EQ(z.currentProblemIndex, 1);
    EXPECT_TRUE(z.isShowAnswer);
    EXPECT_EQ(z.pendingDraftUnderstandType, UnderstandType::wrong);

    // B and C are both children of A, so finishing B replaces the top of the stack instead of
    // adding to it. The depth stays at two and the snapshot stays in place.
    passNode(UnderstandType::easy);  // peer jump inside the drill
    EXPECT_EQ(titleOf(now()), QStringLiteral("C"));
    EXPECT_EQ(now().learningStack.size(), 2u);
    EXPECT_EQ(now().learningStack[0], tokenA);
    EXPECT_EQ(now().snapshotStack.size(), 1u);

    // C has no further sibling, so the walk goes up to A, where the drill came from. The snapshot
    // is used up and puts back the problem index, the open answer and the draft.
    passNode(UnderstandType::easy);  // parent jump: back to the source
    EXPECT_EQ(titleOf(now()), QStringLiteral("A"));
    EXPECT_EQ(now().learningStack, std::vector<QString>{tokenA});
    EXPECT_TRUE(now().snapshotStack.empty());
    EXPECT_EQ(now().currentProblemIndex, 1);
    EXPECT_TRUE(now().isShowAnswer);
    EXPECT_TRUE(now().hasPendingCurrentProblemDraft);
    // The snapshot holds no answer flow to put back, so the flow seen here comes from a new
    // request, the third one counted below.
    EXPECT_TRUE(now().currentAnswerFlow);
    EXPECT_EQ(calls("viewerProblem", "showAnswer").size(), answersBefore + 3);  // B, C, and A again

    // The evaluation sent for A is its last problem's draft; a parent jump
    // outside any drill starts a stack of one.
    run(notifier()->handleUnderstand(context, UnderstandType::easy));
    // The reader pressed "easy", yet "wrong" is sent: the draft restored from the snapshot counts,
    // and this press only confirms moving on.
    EXPECT_EQ(calls("viewerLearning", "recordUnderstand").back().args["understandType"], "wrong");
    EXPECT_EQ(titleOf(now()), QStringLiteral("P"));
    // A's subtree is finished, so the walk reaches P in the other directory. The stack is started
    // afresh with P alone, and A is no longer below it.
    EXPECT_EQ(now().learningStack, std::vector<QString>{now().currentNode->nodeToken()});
    EXPECT_TRUE(now().pendingDirectoryGate);  // 目录二, from the understanding's reply
}

TEST_F(LearningTest, ADrillIntoAnEarlierSiblingComesBackToTheProblemItLeft) {
    // 例6's second problem refers to 例5, learned before it: inside that
    // drill the next unlearned sibling is 例6 itself, which is the way back,
    // not a new node to walk into.
    startLearningPastTheGuide(testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(kReader)})
                                  .editSpectrum->spectrum());
    // Stops at the wanted title or after eight nodes, whichever comes first. The assertion after
    // the loop tells the two apart.
    for (int guard = 0; titleOf(now()) != QStringLiteral("牛顿运动定律 例6") && guard < 8; ++guard)
        passNode(UnderstandType::easy);
    ASSERT_EQ(titleOf(now()), QStringLiteral("牛顿运动定律 例6"));
    const QString source = now().currentNode->nodeToken();
    // Two presses pass the first problem, leaving the reader at index 1, where the reference to
    // the earlier node stands.
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    ASSERT_EQ(now().currentProblemIndex, 1);
    ASSERT_TRUE(now().currentProblemContent);
    // The token has to be read from the content, because the stem names its target by title and
    // token and the node sits beside the current one, not below it.
    std::optional<QString> earlier;
    const auto ops = platform::json::parse(now().currentProblemContent->contentDelta().toStdString());
    // The content may be an object with an "ops" member or the bare list. Plain text has a string
    // as its insert, so only object inserts are tried as references.
    for (const auto& op : ops.is_object() ? ops["ops"] : ops)
        if (op.contains("insert") && op["insert"].is_object())
            if (const auto chip = content::format::nodeReferencePayloadMap(op["insert"]);
                chip && chip->value("title", std::string()) == "牛顿运动定律 例5")
                earlier = QString::fromStdString(chip->value("token", std::string()));
    ASSERT_TRUE(earlier);

    // The drill goes back to a node that is already learned. Passing it must end in the restored
    // second problem and not in 例6 begun again from its first.
    run(notifier()->drillDown(*earlier, context));
    ASSERT_EQ(titleOf(now()), QStringLiteral("牛顿运动定律 例5"));
    passNode(UnderstandType::easy);
    EXPECT_EQ(titleOf(now()), QStringLiteral("牛顿运动定律 例6"));
    EXPECT_EQ(now().learningStack, std::vector<QString>{source});
    EXPECT_TRUE(now().snapshotStack.empty());
    EXPECT_EQ(now().currentProblemIndex, 1);
    // Index 0 belongs to 例5. The source was left at index 1, so the return itself sent no
    // evaluation for it.
    EXPECT_EQ(calls("viewerLearning", "recordUnderstand").back().args["problemIndex"], 0);
}

TEST_F(LearningTest, AReviewOfTheWeakNodesGrantsTheFlowAfterAWrongAndEndsAtTheStack) {
    startLearningPastTheGuide(drillSpectrum());
    // The two evaluations give different due times, so a review started now finds only A while B
    // is still waiting.
    passNode(UnderstandType::wrong);  // A: due at once
    passNode(UnderstandType::good);   // B: due in ten minutes
    ASSERT_EQ(titleOf(now()), QStringLiteral("C"));

    run(notifier()->startReview(context));
    EXPECT_EQ(now().mode, models::LearningMode::review);
    EXPECT_EQ(titleOf(now()), QStringLiteral("A"));
    EXPECT_TRUE(now().isNodePreviouslyLearned);
    // The directory's guide belongs to learning; a review goes straight to the problem.
    EXPECT_FALSE(now().pendingDirectoryGate);
    // Problem one of two: not easy keeps a draft (free in review), then continue.
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    // The first press opened the answer and this one moves on, as in learning. The recorded mode
    // below shows that the answer was requested as part of the review.
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    EXPECT_EQ(now().currentProblemIndex, 1);
    EXPECT_EQ(calls("viewerProblem", "showAnswer").back().args["mode"], "review");
    // The last problem reports the node; wrong grants its flow and waits.
    run(notifier()->handleUnderstand(context, UnderstandType::wrong));
    // The next step is already known but held back in the pending jump, so the reader can study
    // the granted flow. The title is still A until the reader continues.
    ASSERT_TRUE(now().reviewWrongGrantFlow);
    ASSERT_TRUE(now().pendingReviewJump);
    EXPECT_TRUE(now().isShowAnswer);
    EXPECT_EQ(titleOf(now()), QStringLiteral("A"));
    EXPECT_EQ(argumentNames(calls("viewerReview", "completeReview").front()),
              (std::vector<std::string>{"nodeToken", "learningSpectrumId", "understandType", "problemIndex",
                                        "isLastProblem"}));

    // Nothing else is due: the review ends and the picker comes back.
    run(notifier()->continueAfterReviewWrongGrant(context));
    EXPECT_EQ(prompts->asked, QStringList{QStringLiteral("复习完成")});
    EXPECT_EQ(now(), emptyLearningState(kAccess));

    // Ten minutes on, B and A are due; A (wrong) first.
    modelNow += 11 * 60'000;
    run(notifier()->startReview(context));
    EXPECT_EQ(titleOf(now()), QStringLiteral("A"));
    // In review "easy" takes one press a problem and opens no answer, so two presses finish A's
    // two problems, where "good" needed two for the first alone.
    run(notifier()->handleUnderstand(context, UnderstandType::easy));  // first problem, easy: next problem
    run(notifier()->handleUnderstand(context, UnderstandType::easy));  // last: reported
    // A was rated easy this time and leaves the front of the stack, so B is next.
    EXPECT_EQ(titleOf(now()), QStringLiteral("B"));

    // An empty stack is a toast, no error.
    learning->clearProgress(kAccess);
    run(notifier()->startReview(context));
    EXPECT_EQ(prompts->toasts.last(), QStringLiteral("无待复习内容|暂时没有需要复习的内容"));
}

TEST_F(LearningTest, AChallengePassEndsInTheResetAndANewPass) {
    learning->addAccess(kAccess, kReader, drillSpectrum());
    ASSERT_TRUE(open());
    // No guide has to be passed by hand here: the loop starts at once and passNode() takes the
    // reader through each node.
    run(notifier()->startChallengeMode(context));
    EXPECT_EQ(now().traversalMode, models::TraversalMode::bfs);
    std::vector<QString> order;
    // The title is recorded before the node is passed, because afterwards the state already shows
    // the next one.
    for (int guard = 0; now().currentNode && guard < 20; ++guard) {
        order.push_back(titleOf(now()));
        passNode(UnderstandType::easy);
    }
    // Breadth first: A and P (level 2) before B and C.
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("B"),
                                           QStringLiteral("C")}));
    EXPECT_EQ(calls("viewerLearning", "recordUnderstand").back().args["traversalMode"], "bfs");

    // "取消" leaves the picker as it was.
    run(notifier()->startChallengeMode(context));
    EXPECT_EQ(prompts->asked.last(), QStringLiteral("挑战完成"));
    EXPECT_FALSE(now().currentNode);
    EXPECT_FALSE(now().isLoading);
    // "重置" resets on the server and starts a new pass.
    prompts->resetChallenge = true;
    run(notifier()->startChallengeMode(context));
    // Exactly one reset over both attempts also proves that the declined question sent none.
    EXPECT_EQ(calls("viewerLearning", "resetChallengeModeProgress").size(), 1u);
    EXPECT_EQ(prompts->toasts.last(), QStringLiteral("重置成功|挑战模式进度已重置"));
    EXPECT_EQ(now().traversalMode, models::TraversalMode::bfs);
    EXPECT_TRUE(now().currentNode || now().pendingDirectoryGate);
    EXPECT_FALSE(now().isLoading);
}

TEST_F(LearningTest, EachDegradeLevelGivesItsRestrictionNotice) {
    // `drill` selects the action that should be refused: a drill-down or opening an answer.
    // `extraCredits` is added to the balance before the walk starts.
    struct Case {
        models::DegradeLevel level;
        std::int64_t extraCredits;
        bool drill;
        const char* title;
    };
    // The last case fails on credits alone: a fresh reader has 20, adding -19 leaves 1, and an
    // answer costs 2. The other cases keep the full balance and are refused for their level.
    const Case cases[] = {
        {models::DegradeLevel::limited, 0, false, "操作受限"},
        {models::DegradeLevel::depthLimit, 0, true, "探索受限"},
        {models::DegradeLevel::locked, 0, true, "账号受限"},
        {models::DegradeLevel::banned, 0, false, "账号受限"},
        {models::DegradeLevel::normal, -19, false, "学习信用不足"},
    };
    learning->addAccess(kAccess, kReader, drillSpectrum());
    ASSERT_TRUE(open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Clearing comes first, since it puts the balance back to 20 and would undo the change of
        // credits made below. It also lets each case start at A.
        learning->clearProgress(kAccess);
        learning->setDegradeLevel(kAccess, c.level);
        learning->addCredits(kAccess, c.extraCredits);
        run(notifier()->startLearning(context));
        run(notifier()->markDirectoryPresentedAndReveal());
        ASSERT_EQ(titleOf(now()), QStringLiteral("A"));
        // Emptied after the start, so the count below covers just the refused action.
        prompts->notices.clear();
        if (c.drill) {
            run(notifier()->drillDown(now().currentNode->drillOptions()[0]->nodeToken(), context));
            EXPECT_EQ(titleOf(now()), QStringLiteral("A"));  // the reader stays
        } else {
            run(notifier()->handleUnderstand(context, UnderstandType::good));
            // A refusal is told through the notice alone and must not leave an error on the page
            // as well.
            EXPECT_FALSE(now().errorMessage);
        }
        ASSERT_EQ(prompts->notices.size(), 1u);
        EXPECT_EQ(prompts->notices[0].title, QString::fromUtf8(c.title));
        EXPECT_FALSE(now().isLoading);
    }
    // priceUp doubles the answer's cost.
    learning->clearProgress(kAccess);
    learning->setDegradeLevel(kAccess, models::DegradeLevel::priceUp);
    run(notifier()->startLearning(context));
    run(notifier()->markDirectoryPresentedAndReveal());
    run(notifier()->handleUnderstand(context, UnderstandType::good));
    EXPECT_EQ(prompts->toasts.last(), QStringLiteral("查看详细解析|消耗 4 信用"));
    EXPECT_EQ(now().credits, 16);
}

TEST_F(LearningTest, GoToReviewInTheNoticeStartsReview) {
    startLearningPastTheGuide(drillSpectrum());
    learning->setDegradeLevel(kAccess, models::DegradeLevel::depthLimit);
    // The fake prompt answers the coming notice with the review button instead of just closing it.
    prompts->restrictionAnswer = QStringLiteral("去复习");
    run(notifier()->drillDown(now().currentNode->drillOptions()[0]->nodeToken(), context));
    // The review follows from the answer to the notice, so the test waits for its request. Waiting
    // for the loading flag too keeps the test from ending while the review is still under way.
    ASSERT_TRUE(waitUntil([&] { return !calls("viewerReview", "getReviewStack").empty() && !now().isLoading; }));
}

TEST_F(LearningTest, OnlyTheNewerOfTwoQuickDrillDownsMovesTheReader) {
    startLearningPastTheGuide(drillSpectrum());
    // Taken before the first drill, because the options belong to A and the current node changes
    // once a drill succeeds.
    const auto options = now().currentNode->drillOptions();
    ASSERT_EQ(options.size(), 2u);
    // The first drill's answer comes late.
    delayFirst("viewerLearning", "getNodeByToken", std::chrono::milliseconds(400),
               [this](const testing_support::RecordedRequest& request) {
                   return server.endpoints().viewerLearning.getNodeByToken(
                       request, QString::fromStdString(request.args["nodeToken"].get<std::string>()), kAccess,
                       models::TraversalMode::dfs, models::LearningMode::learn);
               });
    bool firstDone = false;
    const auto drillsBefore = calls("viewerLearning", "getNodeByToken").size();
    start(notifier()->drillDown(options[0]->nodeToken(), context), firstDone);
    // The first request must have arrived before the second drill starts. Otherwise the delay
    // could fall on the wrong one and the order of the two replies would be left to chance.
    ASSERT_TRUE(waitUntil([&] { return calls("viewerLearning", "getNodeByToken").size() == drillsBefore + 1; }));
    run(notifier()->drillDown(options[1]->nodeToken(), context));
    EXPECT_EQ(titleOf(now()), QStringLiteral("C"));
    ASSERT_TRUE(waitUntil([&] { return firstDone; }));
    // Checked again after the late reply for B has been handled: the newer drill to C still
    // stands, and the old one has not left the loading flag set.
    EXPECT_EQ(titleOf(now()), QStringLiteral("C"));
    EXPECT_FALSE(now().isLoading);
}

TEST_F(LearningTest, TheDwellTimeCountsOnTheMonotonicClock) {
    learning->addAccess(kAccess, kReader, drillSpectrum());
    ASSERT_TRUE(open());
    // The clock is replaced before learning starts, so that the first node's start time is already
    // taken from it.
    useVirtualClock();
    run(notifier()->startLearning(context));
    run(notifier()->markDirectoryPresentedAndReveal());
    passNode(UnderstandType::easy);  // A, with no time passed
    EXPECT_EQ(calls("viewerLearning", "recordUnderstand").back().args["dwellTimeMs"], 0);
    // B: the wall clock is set back an hour while 1999 ms pass.
    clock.setCurrentDateTime(clock.currentDateTime().addSecs(-3600));
    clock.advance(std::chrono::milliseconds(1999));
    passNode(UnderstandType::easy);
    EXPECT_EQ(calls("viewerLearning", "recordUnderstand").back().args["dwellTimeMs"], 1999);
}

TEST_F(LearningTest, APageClosedDuringACallChangesNothingAndShowsNothing) {
    learning->addAccess(kAccess, kReader, drillSpectrum());
    ASSERT_TRUE(open());
    // The delay leaves time to close the page while the request is still waiting for its reply.
    server.on(QStringLiteral("viewerLearning"), QStringLiteral("getChallengeModeBFS"),
              testing_support::Response::json(nullptr).after(std::chrono::milliseconds(200)));
    bool done = false;
    // The notifier and the context are passed by value, so the coroutine holds them until it is
    // done even after the test drops its own references.
    auto start = [](std::shared_ptr<LearningPageNotifier> n, LearningContextPtr c, bool& out) -> QCoro::Task<> {
        co_await n->startChallengeMode(c);
        out = true;
    };
    platform::async::startDetached(start(notifier(), context, done));
    // The page is marked as not shown and the references that keep its provider alive are
    // released, as when a reader leaves. The call then has to end quietly, without asking
    // anything.
    page->shown = false;
    keep.reset();
    notifierRef.reset();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_TRUE(prompts->asked.isEmpty());
}

TEST_F(LearningTest, BadDrillRepliesLeaveTheReaderWhereTheyWere) {
    startLearningPastTheGuide(drillSpectrum());
    // Read once at the start: all replies below answer a drill to this same target.
    const QString drillTarget = now().currentNode->drillOptions()[0]->nodeToken();
    struct Case {
        const char* what;
        testing_support::Response response;
        // The two ways of reporting exclude each other: either the page gets an error message and
        // no notice, or it gets one notice and no message.
        const char* message;  // nullptr: a notice instead
    };
    const Case cases[] = {
        {"a reply that does not decode", testing_support::Response::raw("{\"currentNode\": 3"), "发生错误，请稍后重试"},
        {"no connection (status -1)", testing_support::Response::drop(), "网络连接出现问题，请检查网络后重试"},
        {"an unknown token", testing_support::serverExceptionResponse(400, QStringLiteral("节点不存在或已失效"),
                                                                   models::ErrorType::NotFoundError),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is set anew for each case and replaces the one before. The drill keeps
        // starting from A, because no earlier case has moved the reader.
        server.on(QStringLiteral("viewerLearning"), QStringLiteral("getNodeByToken"), c.response);
        prompts->notices.clear();
        // A copy of the state, so it stays as it was while the drill runs.
        const auto before = now();
        run(notifier()->drillDown(drillTarget, context));
        EXPECT_EQ(now().currentNode, before.currentNode);
        EXPECT_EQ(now().learningStack, before.learningStack);
        EXPECT_FALSE(now().isLoading);
        if (c.message) {
            EXPECT_EQ(now().errorMessage, QString::fromUtf8(c.message));
            EXPECT_TRUE(prompts->notices.empty());
        } else {
            EXPECT_FALSE(now().errorMessage);
            EXPECT_EQ(prompts->notices.size(), 1u);
        }
    }
    // A node view without kind reads as a problem node: the reader moves.
    Json view = platform::json::parse(learning_testing::nodeViewJson(now().currentNode));
    // The view is that of A itself, so its title would not show a move. The new snapshot and the 5
    // credits from the reply show that the drill was accepted.
    view.erase("kind");
    server.on(QStringLiteral("viewerLearning"), QStringLiteral("getNodeByToken"),
              testing_support::Response::json(Json{{"currentNode", view}, {"credits", 5}, {"degradeLevel", "normal"}}));
    run(notifier()->drillDown(drillTarget, context));
    EXPECT_EQ(now().currentNode->kind(), models::ServerNodeKind::problem);
    EXPECT_EQ(now().snapshotStack.size(), 1u);
    EXPECT_EQ(now().credits, 5);
}

TEST_F(LearningTest, ALateFailureLeavesANewerStateAlone) {
    startLearningPastTheGuide(drillSpectrum());
    // The first two presses pass the first problem and the third opens the second answer. The next
    // press is then the one that reports the node.
    run(notifier()->handleUnderstand(context, UnderstandType::easy));
    run(notifier()->handleUnderstand(context, UnderstandType::easy));
    ASSERT_EQ(now().currentProblemIndex, 1);
    run(notifier()->handleUnderstand(context, UnderstandType::easy));
    // The understanding fails late; a drill-down is made meanwhile.
    server.on(QStringLiteral("viewerLearning"), QStringLiteral("recordUnderstand"),
              testing_support::serverExceptionResponse(400, QStringLiteral("学习进度已变化，请重新进入"),
                                                       models::ErrorType::InvalidOperationError)
                  .after(std::chrono::milliseconds(400)));
    bool failed = false;
    // The press runs detached, so that the drill-down can be made while its reply is still held
    // back.
    auto press = [](std::shared_ptr<LearningPageNotifier> n, LearningContextPtr c, bool& out) -> QCoro::Task<> {
        co_await n->handleUnderstand(c, UnderstandType::easy);
        out = true;
    };
    platform::async::startDetached(press(notifier(), context, failed));
    // The drill may start only once the report is on its way, or the two calls would not overlap.
    ASSERT_TRUE(waitUntil([&] { return !calls("viewerLearning", "recordUnderstand").empty(); }));
    run(notifier()->drillDown(now().currentNode->drillOptions()[0]->nodeToken(), context));
    ASSERT_EQ(titleOf(now()), QStringLiteral("B"));
    ASSERT_TRUE(waitUntil([&] { return failed; }));
    EXPECT_EQ(titleOf(now()), QStringLiteral("B"));
    EXPECT_EQ(now().snapshotStack.size(), 1u);
    // The late failure still gives its message, but it does not undo the drill: the node and the
    // snapshot are those the drill made.
    EXPECT_EQ(now().errorMessage, QStringLiteral("学习进度已变化，请重新进入"));
    EXPECT_FALSE(now().isLoading);
}

TEST_F(LearningTest, TwoReadersOfOneSpectrumNeverSeeEachOthersProgress) {
    // Both accesses are built from equal spectra with the same node ids, so the readers' progress
    // can only be kept apart by access and not by node.
    learning->addAccess(kAccess, kReader, drillSpectrum());
    learning->addAccess(kAccess + 1, kOtherReader, drillSpectrum());
    ASSERT_TRUE(open());
    run(notifier()->startLearning(context));
    run(notifier()->markDirectoryPresentedAndReveal());
    passNode(UnderstandType::easy);
    ASSERT_EQ(titleOf(now()), QStringLiteral("B"));
    // The first reader's page is let go before the other reader signs in, so it does not go on
    // under the new session.
    keep.reset();
    notifierRef.reset();

    model.addAuthUser(QStringLiteral("tok-other"), kOtherReader);
    signIn(kOtherReader, QStringLiteral("tok-other"));
    // The API is called directly, without a page, to look at what the server itself gives this
    // reader.
    const ViewerLearningApi api(*client);
    const auto first = account_testing::awaitTask(api.getLearningSpectrumTokenized(kAccess + 1));
    ASSERT_TRUE(first);
    // The first reader has already passed A. The second still starts at A with the full 20 credits
    // and the guide ahead.
    EXPECT_EQ(first->currentNode()->title(), QStringLiteral("A"));
    EXPECT_EQ(first->credits(), 20);
    ASSERT_TRUE(first->pendingDirectoryGate());
    // The first reader's access stays the first reader's.
    EXPECT_THROW(account_testing::awaitTask(api.getLearningSpectrumTokenized(kAccess)), std::exception);
}

TEST_F(LearningTest, TheProgressSurvivesTheServerInItsFile) {
    const QString file = QDir(path()).filePath(QStringLiteral("learning.sqlite"));
    // Stands for a server restart: a new model is made over the same file and takes over the
    // endpoints. The access is added again each time, while the progress has to come from the
    // file.
    const auto restart = [&] {
        learning = std::make_unique<testing_support::LearningModel>(
            model, testing_support::LearningModel::Options{.now = [this] { return modelNow; }, .databasePath = file});
        learning->install(server);
        learning->addAccess(kAccess, kReader, drillSpectrum());
    };
    restart();
    ASSERT_TRUE(open());
    run(notifier()->startLearning(context));
    run(notifier()->markDirectoryPresentedAndReveal());
    passNode(UnderstandType::wrong);
    ASSERT_EQ(titleOf(now()), QStringLiteral("B"));
    // Kept to show later that neither the restart nor starting again charges or pays the reader.
    const auto credits = now().credits;

    restart();
    // The tokens the reader holds still name their nodes, and the walk goes on.
    run(notifier()->loadCurrentProblemContent(now()));
    EXPECT_FALSE(now().errorMessage);
    run(notifier()->startLearning(context));
    EXPECT_EQ(titleOf(now()), QStringLiteral("B"));
    EXPECT_EQ(now().credits, credits);
    // The guide was already presented before the restart, so it does not come back.
    EXPECT_FALSE(now().pendingDirectoryGate);
    // A was rated wrong before the restart and is due at once, so finding it here shows that the
    // evaluations were kept too.
    run(notifier()->startReview(context));
    EXPECT_EQ(titleOf(now()), QStringLiteral("A"));
}

TEST_F(LearningTest, ASecondModeStartWhileOneWaitsDoesNothing) {
    learning->addAccess(kAccess, kReader, drillSpectrum());
    ASSERT_TRUE(open());
    // The first start is held for 300 ms, which leaves the other two to run while it waits.
    delayFirst("viewerLearning", "getLearningSpectrumTokenized", std::chrono::milliseconds(300),
               [this](const testing_support::RecordedRequest& request) {
                   return server.endpoints().viewerLearning.getLearningSpectrumTokenized(request, kAccess);
               });
    bool first = false;
    start(notifier()->startLearning(context), first);
    ASSERT_TRUE(waitUntil([&] { return !calls("viewerLearning", "getLearningSpectrumTokenized").empty(); }));
    // Both calls return at once without a request, as the counts below show. They do not queue up
    // behind the first start either: it ends in its own mode.
    run(notifier()->startReview(context));
    run(notifier()->startChallengeMode(context));
    EXPECT_TRUE(calls("viewerReview", "getReviewStack").empty());
    EXPECT_TRUE(calls("viewerLearning", "getChallengeModeBFS").empty());
    ASSERT_TRUE(waitUntil([&] { return first; }));
    EXPECT_EQ(now().traversalMode, models::TraversalMode::dfs);
    EXPECT_TRUE(now().pendingDirectoryGate);
    // The guard is free again.
    run(notifier()->startChallengeMode(context));
    // Exactly one request also confirms that the attempt made during the wait sent none.
    EXPECT_EQ(calls("viewerLearning", "getChallengeModeBFS").size(), 1u);
}

TEST_F(LearningTest, AContentReplyAfterTheNextProblemIsDropped) {
    startLearningPastTheGuide(drillSpectrum());
    ASSERT_EQ(titleOf(now()), QStringLiteral("A"));
    // A copy of the state with the first problem current. The slow request below is made for it
    // while the page moves on.
    const auto first = now();
    // The first problem has already been loaded by now, so the delay falls on the next request,
    // the repeated one.
    delayFirst("viewerProblem", "getProblemByToken", std::chrono::milliseconds(300),
               [this](const testing_support::RecordedRequest& request) {
                   return server.endpoints().viewerProblem.getProblemByToken(
                       request, QString::fromStdString(request.args["problemToken"].get<std::string>()), kAccess,
                       models::TraversalMode::dfs, models::LearningMode::learn);
               });
    bool late = false;
    start(notifier()->loadCurrentProblemContent(first), late);
    // One request was made when A opened and this is the second. Moving on only after it has
    // arrived puts the delay on it and not on the next problem's content.
    ASSERT_TRUE(waitUntil([&] { return calls("viewerProblem", "getProblemByToken").size() == 2; }));
    // The second problem's content is loaded by the end of this call, while the reply for the
    // first is still outstanding.
    run(notifier()->advanceToNextProblem());
    const QString second = *now().currentProblem();
    ASSERT_TRUE(now().currentProblemContent);
    ASSERT_TRUE(waitUntil([&] { return late; }));
    EXPECT_EQ(now().currentProblemIndex, 1);
    // The late reply is for another problem than the current one, so the content must still be
    // that of the second after it has come in.
    EXPECT_EQ(now().currentProblemContent->problemToken(), second);
    EXPECT_FALSE(now().isLoading);
}

TEST_F(LearningTest, NodeReferencesReachTheReaderAsDrillChipsByToken) {
    startLearningPastTheGuide(drillSpectrum());
    ASSERT_TRUE(now().currentProblemContent);
    const auto content = platform::json::parse(now().currentProblemContent->contentDelta().toStdString());
    std::vector<Json> chips;
    // The text and the newline give no payload, so just the references are collected, in the order
    // of the stem: B, then 目录二.
    for (const auto& op : content["ops"])
        if (const auto payload = content::format::nodeReferencePayloadMap(op["insert"])) chips.push_back(*payload);
    ASSERT_EQ(chips.size(), 2u);
    // The chip carries the same token as the drill option, so a press on it in the text can be
    // passed to drillDown() as it is.
    EXPECT_EQ(QString::fromStdString(chips[0]["token"].get<std::string>()),
              now().currentNode->drillOptions()[0]->nodeToken());
    EXPECT_EQ(chips[0]["kind"], "problem");
    EXPECT_EQ(chips[0]["drillAction"], "drill");
    EXPECT_EQ(chips[1]["kind"], "directory");
    // A directory stays visible in the text but cannot be drilled into; the reason comes along for
    // display.
    EXPECT_EQ(chips[1]["drillAction"], "locked");
    EXPECT_EQ(chips[1]["drillLockedReason"], "目录不可下钻");
    // No node id reaches the reader.
    EXPECT_FALSE(now().currentProblemContent->contentDelta().contains(id(12).toString()));
}

}  // namespace
}  // namespace learning_testing
