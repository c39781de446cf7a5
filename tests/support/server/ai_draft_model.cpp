/*
 * Answers a request for an AI-written draft without calling any model: the words of the prompt
 * choose the subject, sections and formulas, and a generator seeded from the prompt supplies the
 * ids. The handler set in install checks the request step by step, builds the draft and charges
 * for it last, so a refused request costs nothing. The first problem deliberately takes over ids
 * already present in the spectrum, which gives the client a draft whose ids collide with existing
 * ones. The draft is only returned, never written to the spectrum, and the delays in the options
 * imitate the time a model would take.
 */
#include "support/server/ai_draft_model.h"

#include "content/format/math_embed_data.h"
#include "platform/json/json.h"
#include "protocol/models/balance.h"
#include "protocol/models/moderation.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/timestamp.h"
#include "support/records/record_shapes.h"
#include "support/server/account_model.h"
#include "support/server/balance_ledger.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <random>

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// The words the stand-in's moderation refuses, as in publishing.
const QStringList kModerationWords{QStringLiteral("违规"), QStringLiteral("违禁")};

// One matching word is enough to select an entry; its three formulas are then used in turn by the
// problems of the draft.
struct Formulas {
    QStringList words;
    std::array<const char*, 3> latex;
};

// The subject's words choose the formulas of its problems.
const std::array<Formulas, 6> kFormulas{{
    {{QStringLiteral("二次"), QStringLiteral("判别式"), QStringLiteral("根")},
     {"\\Delta = b^2 - 4ac", "x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}", "x_1 + x_2 = -\\frac{b}{a}"}},
    {{QStringLiteral("一次"), QStringLiteral("线性"), QStringLiteral("斜率")},
     {"y = kx + b", "k = \\frac{y_2 - y_1}{x_2 - x_1}", "y - y_0 = k(x - x_0)"}},
    {{QStringLiteral("运动"), QStringLiteral("速度"), QStringLiteral("加速"), QStringLiteral("力")},
     {"v = v_0 + at", "x = v_0 t + \\frac{1}{2} a t^2", "F = ma"}},
    {{QStringLiteral("三角"), QStringLiteral("勾股"), QStringLiteral("正弦")},
     {"a^2 + b^2 = c^2", "\\sin^2 \\alpha + \\cos^2 \\alpha = 1", "S = \\frac{1}{2} ab \\sin C"}},
    {{QStringLiteral("数列"), QStringLiteral("等差"), QStringLiteral("等比")},
     {"a_n = a_1 + (n - 1)d", "S_n = \\frac{n(a_1 + a_n)}{2}", "a_n = a_1 q^{n-1}"}},
    {{QStringLiteral("概率"), QStringLiteral("统计")},
     {"P(A) = \\frac{m}{n}", "P(A \\cup B) = P(A) + P(B) - P(AB)", "E(X) = \\sum x_i p_i"}},
}};
constexpr std::array<const char*, 3> kDefaultFormulas{"f(x) = ax + b", "a^2 - b^2 = (a + b)(a - b)",
                                                      "\\frac{a}{b} = \\frac{c}{d}"};

// After planOf there are between one and five sections. buildDraft depends on there being at least
// one, as it marks the first.
struct Plan {
    QString subject;
    QStringList sections;
    std::array<const char*, 3> formulas = kDefaultFormulas;
};

// Trims before measuring, so surrounding blanks do not use up the 16 characters.
QString clipped(QString text) {
    text = text.trimmed();
    return text.size() > 16 ? text.left(16) : text;
}

// Sections can come only from a quoted outline. The subject is taken from the text after 围绕, else
// from a quote, else from the first clause of the prompt.
Plan planOf(const QString& prompt) {
    Plan plan;
    static const QRegularExpression quoted(QStringLiteral("[“\"「]([^”\"」]+)[”\"」]"));
    // The capture is lazy and stops at the first verb, punctuation mark or the end: 围绕二次函数生成练习
    // gives 二次函数.
    static const QRegularExpression around(QStringLiteral("围绕(.+?)(?:构建|生成|设计|整理|展开|[，。；,;]|$)"));
    static const QRegularExpression clause(QStringLiteral("[，。；,;！？!?\\n]"));
    static const QRegularExpression outline(QStringLiteral("[-—、/]"));
    const auto quote = quoted.match(prompt);
    QString quotedText = quote.hasMatch() ? quote.captured(1).trimmed() : QString();
    // A quote with a dash, comma mark or slash in it is an outline: “概念-公式-例题” becomes three
    // sections. Blank parts are skipped and parts after the fifth are dropped.
    if (!quotedText.isEmpty() && outline.match(quotedText).hasMatch()) {
        for (const auto& item : quotedText.split(outline, Qt::SkipEmptyParts))
            if (!item.trimmed().isEmpty() && plan.sections.size() < 5) plan.sections << clipped(item);
        // Cleared so that an outline is not used a second time as the subject.
        quotedText.clear();
    }
    if (const auto match = around.match(prompt); match.hasMatch() && !clipped(match.captured(1)).isEmpty())
        plan.subject = clipped(match.captured(1));
    else if (!quotedText.isEmpty())
        plan.subject = clipped(quotedText);
    else {
        QString first = prompt.section(clause, 0, 0).trimmed();
        // Each lead is removed at most once, in this order, so the order of the list matters:
        // 请帮我生成一份关于勾股定理的题谱 is cut down step by step to 勾股定理的题谱.
        for (const auto* lead : {"请", "帮我", "生成", "构建", "一份", "关于"})
            if (first.startsWith(QString::fromUtf8(lead))) first = first.mid(QString::fromUtf8(lead).size());
        // A prompt made up of leads alone, such as 帮我生成, leaves nothing, and the whole prompt then
        // serves as the subject.
        plan.subject = clipped(first.isEmpty() ? prompt : first);
    }
    if (plan.sections.isEmpty())
        plan.sections = {QStringLiteral("核心概念"), QStringLiteral("方法与公式"), QStringLiteral("典型例题")};
    // The order of the table decides, not the order of words in the prompt: 一次方程的根 matches 根 in
    // the first entry and gets the quadratic formulas, although 一次 stands earlier in the text.
    for (const auto& entry : kFormulas)
        for (const auto& word : entry.words)
            if (prompt.contains(word)) {
                plan.formulas = entry.latex;
                return plan;
            }
    return plan;
}

class DraftBuilder {
public:
    // The first four bytes of the hash become eight hex digits, which just fill the 32-bit seed.
    // The same prompt therefore starts the same sequence of ids in every run.
    explicit DraftBuilder(const QString& prompt)
        : random_(static_cast<std::uint32_t>(
              QCryptographicHash::hash(prompt.toUtf8(), QCryptographicHash::Sha1).left(4).toHex().toUInt(nullptr, 16))) {}

    // Each call moves the generator on, so adding, removing or reordering calls in buildDraft
    // changes the ids that follow.
    Uuid uuid() { return records::seededUuid(random_); }

    static Json text(const QString& run, bool bold = false) {
        Json op = Json::object({{"insert", run.toStdString()}});
        if (bold) op["attributes"] = Json::object({{"bold", true}});
        return op;
    }
    // Every embed draws an id of its own, so formulas take part in the id sequence too. Inside
    // braced lists the calls run from left to right, which keeps that sequence fixed.
    Json formula(const char* latex) {
        return Json::object({{"insert", content::format::buildMathCustomEmbedValue(QString::fromUtf8(latex), std::nullopt,
                                                                                   std::nullopt, uuid().toString())}});
    }
    static QString delta(Json ops) {
        return QString::fromStdString(platform::json::encode(Json::object({{"ops", std::move(ops)}})));
    }

private:
    std::mt19937 random_;
};

// The id of the first node, flow and segment already in the spectrum.
struct TakenIds {
    // Each id is optional by itself: a spectrum with nodes but no flows gives a node id to reuse,
    // while flow and segment get new ones.
    std::optional<Uuid> node;
    std::optional<Uuid> flow;
    std::optional<Uuid> segment;
};

// A missing key, a value of another type and a malformed id all count as no id, so odd spectrum
// data leads to a fresh id rather than a failed request.
std::optional<Uuid> uuidAt(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return std::nullopt;
    try {
        return Uuid::parse(object[key].get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Expects an object; the handler passes an empty one when the document has no spectrum.
TakenIds takenIdsOf(const Json& spectrum) {
    TakenIds taken;
    const Json nodes = spectrum.value("nodes", Json::array());
    if (nodes.is_array() && !nodes.empty()) taken.node = uuidAt(nodes[0], "id");
    const Json flows = spectrum.value("solutionFlows", Json::array());
    if (flows.is_array())
        for (const auto& flow : flows) {
            if (!flow.is_object()) continue;
            taken.flow = uuidAt(flow, "id");
            const Json segments = flow.value("segments", Json::array());
            if (segments.is_array() && !segments.empty()) taken.segment = uuidAt(segments[0], "id");
            // Only the first flow that is an object is looked at. If it has no segments, no
            // segment id is taken, even when later flows have some.
            break;
        }
    return taken;
}

Response answer(const Ptr<AiGenerationResponse>& response) { return recordReply(*response); }

// Carries a code and status failed. Refusals for lack of points are built separately in the
// handler, because they also carry the price and the balance.
Response refusal(AiGenerationErrorCode code, std::optional<QString> message = std::nullopt) {
    return answer(AiGenerationResponse::create({.success = false,
                                                .status = AiGenerationTaskStatus::failed,
                                                .errorCode = code,
                                                .errorMessage = std::move(message),
                                                .schemaVersion = 1}));
}

}  // namespace

AiDraftModel::AiDraftModel(AccountModel& accounts, SpectrumModel& spectra, Options options)
    : accounts_(accounts), spectra_(spectra), options_(options) {}

// Depends on its two arguments and the clock alone and touches neither store nor ledger, so
// nothing has to be undone if its result is not used.
Ptr<AiGenerationDraftPayload> AiDraftModel::buildDraft(const QString& prompt, const Json& spectrum) {
    const Plan plan = planOf(prompt);
    DraftBuilder build(prompt);
    const TakenIds taken = takenIdsOf(spectrum);
    const int sectionCount = static_cast<int>(plan.sections.size());
    // Keeps the draft small whatever the outline: one section gets 4 problems, two or three get 2
    // each, four or five get 1 each, so there are 4 to 6 problems in all.
    const int problemsPerSection = sectionCount == 1 ? 4 : sectionCount <= 3 ? 2 : 1;

    std::vector<Ptr<ServerNode>> nodes;
    std::vector<Ptr<SolutionFlow>> flows;
    std::vector<Uuid> sectionIds;
    bool firstProblem = true;
    int number = 0;
    for (const auto& section : plan.sections) {
        // Drawn before the problems, although the section node is added after them. The tree is
        // defined by childrenIds, not by the order of the list.
        const Uuid sectionId = build.uuid();
        sectionIds.push_back(sectionId);
        std::vector<Uuid> problemIds;
        for (int p = 0; p < problemsPerSection; ++p) {
            ++number;
            // The first problem takes an id the spectrum already uses.
            const Uuid nodeId = firstProblem && taken.node ? *taken.node : build.uuid();
            // Shared by the problem's content and its flow, which is how the two are matched.
            const Uuid tempId = build.uuid();
            // The number runs on across sections and starts at 1, so problem 4 gives (4 - 1) % 3 =
            // 0 and uses the first formula again.
            const char* latex = plan.formulas[static_cast<std::size_t>(number - 1) % plan.formulas.size()];
            const QString stem = DraftBuilder::delta(Json::array(
                {DraftBuilder::text(QStringLiteral("【%1·%2】").arg(plan.subject, section), true),
                 DraftBuilder::text(QStringLiteral("已知 ")), build.formula(latex),
                 DraftBuilder::text(QStringLiteral("，结合「%1」说明解题思路并求出结果。\n").arg(section))}));
            // Shows the same formula as the stem, but as an embed with its own id.
            const QString solution = DraftBuilder::delta(Json::array(
                {DraftBuilder::text(QStringLiteral("由 ")), build.formula(latex),
                 DraftBuilder::text(QStringLiteral(" 代入已知量可得结论（草稿，请人工复核）。\n"))}));
            const auto content = ProblemContent::create({.content = stem,
                                                         .answer = solution,
                                                         .cosIndexes = std::vector<Ptr<CosIndex>>{},
                                                         .tempId = tempId.toString()});
            nodes.push_back(ServerNode::create(
                {.id = nodeId,
                 .childrenIds = std::vector<Uuid>{},
                 .title = QStringLiteral("%1 例%2").arg(section).arg(p + 1),
                 .kind = ServerNodeKind::problem,
                 .tags = std::vector<QString>{QStringLiteral("AI 草稿")},
                 .problems = std::vector{Problem::create(
                     {.name = QStringLiteral("第%1题").arg(p + 1), .content = content, .needUpdate = true})}}));
            problemIds.push_back(nodeId);

            // Three steps joined in order, the ledger linking the first two.
            std::vector<Uuid> segmentIds;
            // Only the first step of the first problem can take an existing segment id; the others
            // are always drawn. All three are fixed here because the ledger below refers to them
            // before the segments exist.
            for (int s = 0; s < 3; ++s)
                segmentIds.push_back(firstProblem && s == 0 && taken.segment ? *taken.segment : build.uuid());
            const Uuid flowId = firstProblem && taken.flow ? *taken.flow : build.uuid();
            // Every call builds a new formula embed, so the three texts of one step share the
            // formula but not its id.
            const auto step = [&](const QString& words) {
                return DraftBuilder::delta(
                    Json::array({DraftBuilder::text(words), build.formula(latex), DraftBuilder::text(QStringLiteral("\n"))}));
            };
            // Links the first two steps, and the segments below must name this entry in return for
            // the same two.
            std::vector<Ptr<SolutionProposition>> ledger{
                SolutionProposition::create({.id = build.uuid(),
                                             .text = QStringLiteral("已知条件与所求"),
                                             .linkedSegmentIds = std::vector{segmentIds[0], segmentIds[1]},
                                             .originSegmentId = segmentIds[0],
                                             .contentDelta = step(QStringLiteral("题设："))})};
            const std::array<const char*, 3> steps{"审题：梳理已知条件", "选方法：列出关系式", "求解并检验"};
            std::vector<Ptr<SolutionSegment>> segments;
            // The condition s < 2 mirrors the two ids linked in the ledger, so a change to one
            // needs the same change in the other. The first step is the main one and the rest are
            // branches.
            for (std::size_t s = 0; s < steps.size(); ++s)
                segments.push_back(SolutionSegment::create(
                    {.id = segmentIds[s],
                     .role = s == 0 ? SolutionSegmentRole::main : SolutionSegmentRole::branch,
                     .type = SolutionSegmentType::logical,
                     .currentConditionsDelta = step(QString::fromUtf8(steps[s])),
                     .matchClaims = std::vector<Ptr<SolutionMatchClaim>>{},
                     .derivationDelta = step(QStringLiteral("推导：")),
                     .outputDelta = step(QStringLiteral("结论：")),
                     .todoCount = 0,
                     .propositionIds = s < 2 ? std::optional(std::vector{ledger[0]->id()}) : std::nullopt}));
            // Moves the ledger away, so the segments, which read the id of its entry, have to be
            // complete by now.
            flows.push_back(records::problemFlow(flowId, tempId, std::move(segments), {}, std::move(ledger)));
            // Cleared only after node, segment and flow have had their chance to take an existing
            // id; clearing it earlier would give the later ones new ids.
            firstProblem = false;
        }
        nodes.push_back(ServerNode::create(
            {.id = sectionId,
             .childrenIds = std::move(problemIds),
             .title = section,
             .kind = ServerNodeKind::section,
             .introBody = DraftBuilder::delta(Json::array(
                 {DraftBuilder::text(QStringLiteral("本节围绕「%1」梳理%2的要点与典型题。\n").arg(section, plan.subject))})),
             .problems = std::vector<Ptr<Problem>>{}}));
    }
    // The directory is the single root; the sections hang below it in the order of the plan.
    const Uuid directoryId = build.uuid();
    // The section ids are copied rather than moved, since the marker below still needs the first
    // of them.
    nodes.push_back(ServerNode::create({.id = directoryId,
                                        .childrenIds = sectionIds,
                                        .title = plan.subject,
                                        .kind = ServerNodeKind::directory,
                                        .problems = std::vector<Ptr<Problem>>{}}));
    // One finding for the author to look at: the first section's title.
    std::vector<Ptr<ViolationMarker>> markers{ViolationMarker::create(
        {.nodeId = sectionIds.front(),
         .field = QStringLiteral("title"),
         .label = QStringLiteral("AI 草稿"),
         .subLabel = QStringLiteral("待人工复核"),
         .snippet = plan.sections.front()})};
    // The generation time comes from the clock, so two drafts for one prompt can differ here even
    // when their ids and texts agree.
    return AiGenerationDraftPayload::create({.nodes = std::move(nodes),
                                             .rootNodeOrder = std::vector{directoryId},
                                             .solutionFlows = std::move(flows),
                                             .violationMarkers = std::move(markers),
                                             .generatedAt = protocol::Timestamp::now(),
                                             .generatedBy = QStringLiteral("mock-v1")});
}

// The order of the checks decides which answer a request gets when several apply. The handler
// captures this, so the model must outlive its use by the server.
void AiDraftModel::install(TestServer& server) {
    server.endpoints().aiSpectrum.generateDraft = [this](const RecordedRequest& request,
                                                         const Ptr<AiGenerationRequest>& generation) -> Response {
        const auto* user = accounts_.callerOf(request.authorization());
        if (user == nullptr) return AccountModel::notSignedIn();
        const QString caller = user->authUserId;
        if (!generation || generation->schemaVersion() != 1) return refusal(AiGenerationErrorCode::invalidInput);
        const QString prompt = generation->inputText().trimmed();
        // The length is measured after trimming, so blanks around a two-character prompt do not
        // help it past the minimum of 4.
        if (prompt.size() < 4) return refusal(AiGenerationErrorCode::invalidInput);
        // Comes before the timeout word, so a prompt with both 违规 and 超时 is refused for
        // moderation, without delay.
        for (const auto& word : kModerationWords)
            if (prompt.contains(word)) return refusal(AiGenerationErrorCode::moderationRejected);
        // The word 超时 in a prompt plays a model that never finishes: the answer comes after the
        // timeout delay and no points are taken.
        if (prompt.contains(QStringLiteral("超时")))
            return refusal(AiGenerationErrorCode::aiTimeout).after(options_.timeout);
        const auto id = generation->spectrumId();
        const auto row = id ? spectra_.store().spectrum(*id) : std::nullopt;
        // A missing id, an unknown spectrum and another user's spectrum all get the same code.
        // Past this line the id is known to be set, so it is dereferenced freely below.
        if (!row || row->owner != caller) return refusal(AiGenerationErrorCode::invalidSpectrumData);
        // The control page's "held elsewhere" is the other editor session.
        const auto lock = spectra_.lockState(*id);
        // Only a live lock whose session has this prefix blocks the draft; a lock held by any
        // other session, or one no longer live, lets it through.
        if (lock && lock->live && lock->session.startsWith(QStringLiteral("dev-other-session-")))
            return refusal(AiGenerationErrorCode::lockConflict).after(options_.thinking);

        // Built before the charge, so an exception while building cannot cost the caller points.
        const auto draft = buildDraft(prompt, row->doc.value("spectrum", Json::object()));
        const auto charged = spectra_.ledger().charge(caller, {.type = BalanceTransactionType::aiGenerateSpectrumFee,
                                                              .points = kDraftFee,
                                                              .note = QStringLiteral("AI 建谱：") + prompt.left(24),
                                                              .relatedSpectrumId = *id});
        // The finished draft is dropped. The status is blocked rather than failed, and the reply
        // gives the price and the balance next to the message so that the client need not read
        // them out of the text.
        if (!charged.done) {
            const auto balance = charged.account.balance();
            return answer(AiGenerationResponse::create(
                              {.success = false,
                               .status = AiGenerationTaskStatus::blocked,
                               .errorCode = AiGenerationErrorCode::insufficientBalance,
                               .errorMessage = QStringLiteral("积分不足：AI 建谱需要 %1 积分，当前余额 %2")
                                                   .arg(kDraftFee)
                                                   .arg(balance),
                               .requiredPoints = kDraftFee,
                               .currentBalance = balance,
                               .schemaVersion = 1}))
                .after(options_.thinking);
        }
        // The task id is random and new for each request, even for a repeated prompt. The latency
        // is the configured delay, the same one applied to the reply, not a measured time.
        return answer(AiGenerationResponse::create({.success = true,
                                                    .status = AiGenerationTaskStatus::succeeded,
                                                    .taskId = Uuid::v4().toString(),
                                                    .schemaVersion = 1,
                                                    .promptVersion = generation->promptVersion(),
                                                    .modelVersion = QStringLiteral("mock-v1"),
                                                    .latencyMs = options_.thinking.count(),
                                                    .draftPayload = draft}))
            .after(options_.thinking);
    };
}

}  // namespace testing_support
