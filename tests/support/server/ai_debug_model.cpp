/*
 * Lets an operator try out a draft pasted as JSON: it is decoded and diagnosed, held as a preview
 * session when valid, and written from there into a spectrum the operator keeps for this purpose.
 * The calls build on each other: createSession stores only payloads that validation found valid,
 * which is why session and sandbox decode the stored JSON again without catching errors. Sessions
 * live in memory under an expiry time, while the map from operator to sandbox spectrum is saved to
 * disk at each sync. promptContext stands apart from the sessions and only reads a stored
 * spectrum, turning one subtree into a prompt with its size figures.
 */
#include "support/server/ai_debug_model.h"

#include "protocol/models/admin_ai_debug.h"
#include "protocol/models/ai_draft.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/models/editing_sync.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/records/server_exception_response.h"
#include "support/server/account_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <deque>
#include <set>
#include <unordered_map>

namespace testing_support {

namespace {

using protocol::Uuid;
using protocol::models::AdminAiDebugDiagnostic;
using protocol::models::AdminAiDebugPreviewResponse;
using protocol::models::AdminAiDebugPreviewSession;
using protocol::models::AdminAiDraftValidationResult;
using protocol::models::AdminAiPromptContextResponse;
using protocol::models::AdminAiPromptContextStats;
using protocol::models::AdminAiSandboxSyncResult;
using protocol::models::AiGenerationDraftEnvelope;
using protocol::models::AiGenerationDraftMode;
using protocol::models::AiGenerationDraftPayload;
using protocol::models::EditSpectrum;
using protocol::models::Ptr;
using protocol::models::ServerNode;
using protocol::models::SolutionFlow;

using Diagnostics = std::vector<Ptr<AdminAiDebugDiagnostic>>;

std::string utf8(const QString& text) { return text.toStdString(); }

// The word "hard" has an effect beyond display: validation reports a draft as invalid as soon as
// one diagnostic carries it, while "soft" leaves the draft valid.
Ptr<AdminAiDebugDiagnostic> diagnostic(const char* severity, const QString& code, const QString& message,
                                       std::optional<QString> path) {
    return AdminAiDebugDiagnostic::create(
        {.severity = QString::fromLatin1(severity), .code = code, .message = message, .path = std::move(path)});
}

// Turns a node id into its place in the list, so the third node gives "$.nodes[2]". With a
// duplicated id the first holder is named, and an id that no node has falls back to the path of
// the whole list.
QString nodePath(const std::vector<Ptr<ServerNode>>& nodes, const Uuid& id) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->id() == id) return QStringLiteral("$.nodes[%1]").arg(i);
    return QStringLiteral("$.nodes");
}

// The text a Delta (or any JSON holding Delta operations) inserts.
void collectInserts(const Json& json, QString& into) {
    if (json.is_object()) {
        // Only a string insert is text. An embed's insert is an object, which is neither added
        // here nor entered by the loop below, so a formula leaves no trace: the inserts "a",
        // {embed}, "b" give "ab".
        if (const auto insert = json.find("insert"); insert != json.end() && insert->is_string())
            into += QString::fromStdString(insert->get<std::string>());
        for (const auto& [key, value] : json.items())
            if (key != "insert") collectInserts(value, into);
    } else if (json.is_array()) {
        for (const auto& each : json) collectInserts(each, into);
    } else if (json.is_string()) {
        // Stored Delta texts are JSON inside a string.
        const auto& text = json.get_ref<const std::string&>();
        // A string outside an insert adds nothing by itself, so plain words are dropped here. The
        // first character picks the candidates for parsing, and one that only looks like JSON,
        // such as "[1] intro", fails to parse and is skipped.
        if (text.size() > 1 && (text.front() == '[' || text.front() == '{')) {
            try {
                collectInserts(platform::json::parse(text), into);
            } catch (...) {
            }
        }
    }
}

// Line breaks inside the inserts become single spaces and the ends are trimmed, so "a\n\nb\n"
// comes out as "a b" and fits on one line of the outline or of a message.
QString plainText(const Json& json) {
    QString text;
    collectInserts(json, text);
    return text.simplified();
}

// A title may be stored as Delta JSON or as plain words. Wrapping it in a JSON string sends it
// through the string branch of collectInserts; plain words yield nothing there, and the title
// itself is then used.
QString titleOf(const ServerNode& node) {
    const QString text = plainText(Json(utf8(node.title())));
    return text.isEmpty() ? node.title().simplified() : text;
}

}  // namespace

// The store reads its path from options_, not from the parameter, which has been moved from by
// then. This relies on options_ being declared before store_ in the class.
AiDebugModel::AiDebugModel(AccountModel& accounts, SpectrumModel& spectra, Options options)
    : accounts_(accounts), spectra_(spectra), options_(std::move(options)), store_(options_.filePath) {
    if (const auto stored = store_.load(); stored && stored->is_object()) {
        // The object needs a name here because items() only refers to it and would be left
        // dangling by a temporary in the loop. Entries whose id is not an integer are passed over.
        const Json sandboxes = stored->value("sandboxes", Json::object());
        for (const auto& [owner, id] : sandboxes.items())
            if (id.is_number_integer()) sandboxes_[QString::fromStdString(owner)] = id.get<std::int64_t>();
    }
}

// Expiry times are both set and checked through this clock, so a function given in the options can
// carry a session past its end without waiting.
std::int64_t AiDebugModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// Writes the whole map anew under the key the constructor reads back; the two must keep the same
// layout.
void AiDebugModel::save() const {
    Json sandboxes = Json::object();
    for (const auto& [owner, id] : sandboxes_) sandboxes[utf8(owner)] = id;
    store_.save(Json{{"sandboxes", std::move(sandboxes)}});
}

// Works in stages that each end the check on failure: parsing, decoding, then the structure of the
// tree. Problems in the structure do not stop it, so one call reports all of those together.
Json AiDebugModel::validation(const QString& rawJson) const {
    Diagnostics diagnostics;
    // Moves the diagnostics out, so it can be called once per validation and only as the last
    // step. Validity is worked out before that move. Without a payload there is no envelope
    // either.
    const auto answer = [&](Ptr<AiGenerationDraftPayload> payload) {
        bool valid = true;
        for (const auto& each : diagnostics) valid = valid && each->severity() != QStringLiteral("hard");
        Ptr<AiGenerationDraftEnvelope> envelope;
        if (payload)
            envelope = AiGenerationDraftEnvelope::create({.mode = AiGenerationDraftMode::standaloneTree, .payload = payload});
        return AdminAiDraftValidationResult::create({.valid = valid,
                                                     .diagnostics = std::move(diagnostics),
                                                     .payload = payload,
                                                     .envelope = std::move(envelope)})
            ->toJson();
    };
    Json parsed;
    try {
        parsed = platform::json::parse(rawJson.toUtf8());
    } catch (const std::exception& error) {
        diagnostics.push_back(diagnostic("hard", QStringLiteral("invalidJson"),
                                         QStringLiteral("JSON 解析失败：") + QString::fromUtf8(error.what()), QStringLiteral("$")));
        return answer(nullptr);
    }
    Ptr<AiGenerationDraftPayload> payload;
    // Decoding has its own try block so that text which is proper JSON but not a draft gets a
    // different code from text which does not parse.
    try {
        payload = AiGenerationDraftPayload::fromJson(parsed);
    } catch (const std::exception& error) {
        diagnostics.push_back(diagnostic("hard", QStringLiteral("payloadDecodeFailed"),
                                         QStringLiteral("不是有效的 AiGenerationDraftPayload：") + QString::fromUtf8(error.what()),
                                         QStringLiteral("$")));
        return answer(nullptr);
    }
    const auto& nodes = payload->nodes();
    // An issue that names a node is placed at that node's index; one without a node is put down to
    // the root order.
    for (const auto& issue : SpectrumModel::structureIssues(nodes, payload->rootNodeOrder(), {}, {}))
        diagnostics.push_back(diagnostic("hard", issue->code(), issue->message(),
                                         issue->nodeId() ? std::optional(nodePath(nodes, *issue->nodeId()))
                                                         : std::optional(QStringLiteral("$.rootNodeOrder"))));
    std::unordered_map<Uuid, const ServerNode*> byId;
    // The map holds plain pointers into the payload, which outlives it. With a duplicated id,
    // emplace keeps the first node.
    for (const auto& node : nodes) byId.emplace(node->id(), node.get());
    std::set<Uuid> reached;
    // Walks breadth-first from the roots to find which nodes can be reached.
    std::deque<Uuid> queue(payload->rootNodeOrder().begin(), payload->rootNodeOrder().end());
    while (!queue.empty()) {
        const Uuid id = queue.front();
        queue.pop_front();
        const auto found = byId.find(id);
        // Ids without a node are skipped, and an id seen before is not expanded again, which is
        // what ends the walk on a cycle: for A -> B -> A the queue yields A, B and A, and the
        // second A stops here.
        if (found == byId.end() || !reached.insert(id).second) continue;
        for (const auto& child : found->second->childrenIds()) queue.push_back(child);
    }
    // With nodes A, B, C, the root A and B as its child, C is reported at "$.nodes[2]". Being
    // soft, this finding alone does not keep the draft from being previewed.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!reached.contains(nodes[i]->id()))
            diagnostics.push_back(diagnostic("soft", QStringLiteral("unreachableNode"),
                                             QStringLiteral("节点「%1」不被任何根节点到达").arg(titleOf(*nodes[i])),
                                             QStringLiteral("$.nodes[%1]").arg(i)));
    return answer(payload);
}

// Works from validation's answer rather than from the raw text, so the stored payload is the
// decoded and re-encoded one. A refused draft still gets a full reply: the id is empty, the expiry
// is filled in and the diagnostics say why.
Response AiDebugModel::createSession(const QString& rawJson) {
    const Json checked = validation(rawJson);
    const bool usable = checked.value("valid", false) && checked.contains("payload") && !checked["payload"].is_null();
    QString id;
    // The default lifetime of 30 minutes adds 1,800,000 ms to the current time.
    const std::int64_t expires = nowMs() + std::chrono::milliseconds(options_.previewLifetime).count();
    if (usable) {
        id = Uuid::v4().toString();
        sessions_[id] = Session{.payload = checked["payload"], .expiresMs = expires};
    }
    return recordReply(*AdminAiDebugPreviewResponse::create(
        {.debugPreviewId = id,
         .expiresAt = protocol::Timestamp::fromMillisecondsSinceEpoch(expires),
         .validation = AdminAiDraftValidationResult::fromJson(checked)}));
}

Response AiDebugModel::session(const QString& id) const {
    const auto found = sessions_.find(id);
    // The moment of expiry already counts as expired. Such a session is turned away on lookup and
    // stays in the map.
    if (found == sessions_.end() || found->second.expiresMs <= nowMs())
        return serverExceptionResponse(400, QStringLiteral("预览会话不存在或已过期"),
                                       protocol::models::ErrorType::InvalidOperationError);
    const auto payload = AiGenerationDraftPayload::fromJson(found->second.payload);
    return recordReply(*AdminAiDebugPreviewSession::create(
        {.debugPreviewId = id,
         .expiresAt = protocol::Timestamp::fromMillisecondsSinceEpoch(found->second.expiresMs),
         .payload = payload,
         .envelope = AiGenerationDraftEnvelope::create({.mode = AiGenerationDraftMode::standaloneTree, .payload = payload})}));
}

Response AiDebugModel::sandbox(const RecordedRequest& request, const QString& id) {
    const auto* caller = accounts_.callerOf(request.authorization());
    // Starts out as a complete failure record with empty lists, so the early return only has to
    // add its message. Unlike session(), an expired id is answered here with a normal result whose
    // success is false.
    AdminAiSandboxSyncResult::Fields fields{.success = false,
                                            .debugPreviewId = id,
                                            .syncedProblemContentIds = std::vector<Uuid>{},
                                            .syncedFlowScopeRefs = std::vector<QString>{},
                                            .removedNodeIds = std::vector<Uuid>{},
                                            .diagnostics = Diagnostics{}};
    const auto found = sessions_.find(id);
    if (found == sessions_.end() || found->second.expiresMs <= nowMs()) {
        fields.errorMessage = QStringLiteral("预览会话不存在或已过期，请重新创建真实预览");
        return recordReply(*AdminAiSandboxSyncResult::create(std::move(fields)));
    }
    const auto payload = AiGenerationDraftPayload::fromJson(found->second.payload);
    auto& store = spectra_.store();
    const QString owner = caller->authUserId;
    std::optional<SpectrumStore::SpectrumRow> previous;
    // The remembered id is only a hint: if its row is gone from the store or now belongs to
    // another owner, previous stays empty and a new sandbox is made under a fresh id.
    if (const auto held = sandboxes_.find(owner); held != sandboxes_.end()) previous = store.spectrum(held->second);
    if (previous && previous->owner != owner) previous.reset();
    const std::int64_t spectrumId = previous ? previous->id : store.nextSpectrumId();
    // A new sandbox starts from a generated record, which supplies the fields that are not
    // overwritten below; a later sync starts from the document stored last time.
    Json doc = previous ? previous->doc : buildEditSpectrum({.nodes = 1, .seed = 20261612})->toJson();
    // The document's own id differs from the spectrum's but follows from it, so spectrum 12 keeps
    // document id 4012 through every sync.
    doc["id"] = spectrumId + 4000;
    doc["spectrumId"] = spectrumId;
    doc["ownerId"] = utf8(owner);
    doc["pastedNodes"] = Json::array();
    doc["removedNodes"] = Json::array();
    // Keeps the nodes as they were before this sync; the first sync has none and stores null.
    doc["previousNodes"] = previous ? previous->doc["spectrum"]["nodes"] : Json();
    auto& spectrum = doc["spectrum"];
    spectrum["id"] = spectrumId;
    spectrum["spectrumName"] = "AI 调试沙盒";
    // Each sync moves the version on by one, from 4 to 5 for example, and a new sandbox begins at
    // 1.
    spectrum["spectrumVersion"] = previous ? previous->version + 1 : 1;
    // The three parts are replaced whole, not merged, so a node absent from the draft leaves the
    // sandbox.
    const Json sent = payload->toJson();
    spectrum["nodes"] = sent["nodes"];
    spectrum["rootNodeOrder"] = sent["rootNodeOrder"];
    spectrum["solutionFlows"] = sent["solutionFlows"];
    // Must come before the read-back, which dereferences the stored row without a check. The id is
    // remembered and saved only once the spectrum has been added.
    spectra_.addSpectrum(owner, doc);
    sandboxes_[owner] = spectrumId;
    save();

    // Read back what was stored and hold it against what was sent.
    const auto stored = EditSpectrum::fromJson(store.spectrum(spectrumId)->doc);
    std::set<Uuid> storedIds;
    std::vector<Uuid> contentIds;
    std::vector<QString> scopeRefs;
    std::vector<Uuid> removed;
    Diagnostics diagnostics;
    for (const auto& node : stored->spectrum()->nodes()) {
        storedIds.insert(node->id());
        // Problems without a content id are left out, so this list can be shorter than the number
        // of problems.
        for (const auto& problem : node->problems())
            if (problem->contentId()) contentIds.push_back(*problem->contentId());
    }
    for (const auto& flow : stored->spectrum()->solutionFlows().value_or(std::vector<Ptr<SolutionFlow>>{}))
        scopeRefs.push_back(flow->scopeRefId());
    // If the sandbox held A and B and the draft brings B and C, only A is listed as removed. A
    // first sync has nothing to compare with and leaves the list empty.
    if (previous) {
        for (const auto& node : EditSpectrum::fromJson(previous->doc)->spectrum()->nodes())
            if (!storedIds.contains(node->id())) removed.push_back(node->id());
    }
    // The comparison goes by id: a sent node counts as read back when a stored node has its id.
    for (const auto& node : payload->nodes())
        if (!storedIds.contains(node->id()))
            diagnostics.push_back(diagnostic("hard", QStringLiteral("readBackMissingNode"),
                                             QStringLiteral("重读后缺少节点「%1」").arg(titleOf(*node)),
                                             nodePath(payload->nodes(), node->id())));
    // Taken now because the diagnostics are moved into the fields before the error message is
    // decided.
    const bool matches = diagnostics.empty();
    fields.success = matches;
    fields.sandboxSpectrumId = spectrumId;
    fields.syncedProblemContentIds = std::move(contentIds);
    fields.syncedFlowScopeRefs = std::move(scopeRefs);
    fields.removedNodeIds = std::move(removed);
    fields.diagnostics = std::move(diagnostics);
    if (!matches) fields.errorMessage = QStringLiteral("沙盒重读与保存内容不一致");
    fields.envelope = AiGenerationDraftEnvelope::create({.mode = AiGenerationDraftMode::standaloneTree, .payload = payload});
    return recordReply(*AdminAiSandboxSyncResult::create(std::move(fields)));
}

// Reads the request as loose JSON: a missing id becomes null and fails its own check below, while
// a missing includeProblemContents means true.
Response AiDebugModel::promptContext(const Json& request) const {
    const auto spectrumId = request.value("spectrumId", Json());
    const auto anchorText = request.value("anchorNodeId", Json());
    const bool withProblems = request.value("includeProblemContents", true);
    const auto row = spectrumId.is_number_integer() ? spectra_.store().spectrum(spectrumId.get<std::int64_t>()) : std::nullopt;
    if (!row)
        return serverExceptionResponse(400, QStringLiteral("题谱不存在"), protocol::models::ErrorType::NotFoundError);
    const auto spectrum = EditSpectrum::fromJson(row->doc)->spectrum();
    std::unordered_map<Uuid, const ServerNode*> byId;
    for (const auto& node : spectrum->nodes()) byId.emplace(node->id(), node.get());
    std::optional<Uuid> anchor;
    // A missing or malformed anchor leaves the optional empty and gets the same answer as an id
    // that is not in the spectrum.
    if (anchorText.is_string()) {
        try {
            anchor = Uuid::parse(anchorText.get<std::string>());
        } catch (...) {
        }
    }
    if (!anchor || !byId.contains(*anchor))
        return serverExceptionResponse(400, QStringLiteral("父节点不在该题谱中"), protocol::models::ErrorType::NotFoundError);

    // The subtree depth-first in child order, each node once.
    std::vector<std::pair<const ServerNode*, int>> subtree;
    std::set<Uuid> seen;
    std::vector<std::pair<Uuid, int>> stack{{*anchor, 0}};
    while (!stack.empty()) {
        // The entry is copied, because pop_back destroys the one on the stack.
        const auto [id, depth] = stack.back();
        stack.pop_back();
        const auto found = byId.find(id);
        // A child shared by two parents is listed once, at the place and depth where it is first
        // taken off the stack.
        if (found == byId.end() || !seen.insert(id).second) continue;
        subtree.emplace_back(found->second, depth);
        const auto& children = found->second->childrenIds();
        // Children are pushed in reverse so that the first comes off first: for B and C, C goes on
        // before B, and B's whole subtree is written before C.
        for (auto child = children.rbegin(); child != children.rend(); ++child) stack.emplace_back(*child, depth + 1);
    }
    std::int64_t problems = 0;
    std::int64_t contents = 0;
    QString outline;
    Json contextNodes = Json::array();
    std::set<QString> scopes;
    for (const auto& [node, depth] : subtree) {
        const QString indent(depth * 2, u' ');
        outline += indent + QStringLiteral("- ") + titleOf(*node) + QStringLiteral("（") + node->id().toString() +
                   QStringLiteral("）\n");
        Json shown = node->toJson();
        // Counts nodes that hold problems, not the problems: one node with two written contents
        // adds 1 here and 2 to contents.
        if (!node->problems().empty()) ++problems;
        for (const auto& problem : node->problems()) {
            // Collected before the content check, so the flow count below stays the same when
            // problem contents are switched off.
            if (problem->contentId()) scopes.insert(problem->contentId()->toString());
            if (!withProblems || !problem->content()) continue;
            ++contents;
            QString text = plainText(problem->content()->toJson());
            // Only the outline is shortened to 400 characters and an ellipsis; the JSON context
            // keeps the full content.
            if (text.size() > 400) text = text.left(400) + QStringLiteral("…");
            outline += indent + QStringLiteral("  题目：") + text + u'\n';
        }
        if (!withProblems)
            for (auto& problem : shown["problems"]) problem.erase("content");
        contextNodes.push_back(std::move(shown));
        scopes.insert(node->id().toString());
    }
    std::int64_t flows = 0;
    for (const auto& flow : spectrum->solutionFlows().value_or(std::vector<Ptr<SolutionFlow>>{}))
        flows += scopes.contains(flow->scopeRefId()) ? 1 : 0;
    const auto& top = *byId.at(*anchor);
    // The outline is joined with + and never goes through arg, so a "%1" inside a problem text
    // stays as written.
    const QString markdown =
        QStringLiteral("# AI 草稿生成上下文\n\n题谱：%1（Spectrum.id=%2，版本 %3）\n父节点：%4（%5）\n\n## 子树\n\n")
            .arg(spectrum->spectrumName())
            .arg(row->id)
            .arg(row->version)
            .arg(titleOf(top), anchor->toString()) +
        outline +
        QStringLiteral("\n## 输出要求\n\n只输出一个 AiGenerationDraftEnvelope JSON：mode 为 anchoredSubtreeReplacement，anchor 为上面的父节点，"
                       "payload 为替换后的子树（nodes、rootNodeOrder、solutionFlows）。%1\n")
            .arg(withProblems ? QStringLiteral("不得修改既有题目正文。") : QStringLiteral("未附题目正文：不得修改既有题目正文。"));
    const std::string contextJson = platform::json::encode(Json{{"nodes", contextNodes}});
    // Adds the bytes of the JSON to the UTF-16 units of the markdown: 90,000 and 40,000 make
    // 130,000, which is over the default limit of 120,000. An estimate equal to the limit is not
    // over it.
    const std::int64_t estimated = static_cast<std::int64_t>(contextJson.size()) + markdown.size();
    std::vector<QString> warnings;
    // This warning stands alone and does not set the hard flag; it starts at 201 nodes.
    if (subtree.size() > 200) warnings.push_back(QStringLiteral("子树共 %1 个节点，AI 输出可能被截断").arg(subtree.size()));
    const bool hard = estimated > options_.hardWarningChars;
    if (hard)
        warnings.push_back(QStringLiteral("上下文约 %1 字符，超过 %2 字符上限：请换一个更小的父节点，或关闭题目正文")
                               .arg(estimated)
                               .arg(options_.hardWarningChars));
    // Ties the context to the version it was taken from, both in the reply and in the envelope
    // template.
    const auto anchorRecord = protocol::models::AiGenerationDraftAnchor::create(
        {.spectrumId = row->id, .nodeId = *anchor, .expectedSpectrumVersion = row->version});
    return recordReply(*AdminAiPromptContextResponse::create(
        {.mode = AiGenerationDraftMode::anchoredSubtreeReplacement,
         .anchor = anchorRecord,
         .contextJson = QString::fromStdString(contextJson),
         .promptMarkdown = markdown,
         .envelopeTemplate = QString::fromStdString(platform::json::encode(
             Json{{"mode", "anchoredSubtreeReplacement"},
                  {"anchor", anchorRecord->toJson()},
                  {"payload", Json{{"nodes", Json::array()}, {"rootNodeOrder", Json::array()}, {"solutionFlows", Json::array()}}}})),
         .stats = AdminAiPromptContextStats::create({.nodeCount = static_cast<std::int64_t>(subtree.size()),
                                                     .problemCount = problems,
                                                     .problemContentCount = contents,
                                                     .solutionFlowCount = flows,
                                                     .estimatedJsonChars = estimated}),
         .warnings = std::move(warnings),
         .hasHardWarning = hard}));
}

// The handlers capture this, so the model must live as long as the server may call them.
void AiDebugModel::install(TestServer& server) {
    auto& debug = server.endpoints().adminAiDebug;
    debug.validateDraftJson = [this](const RecordedRequest&, const QString& rawJson) {
        return Response::json(validation(rawJson));
    };
    debug.createPreviewSession = [this](const RecordedRequest&, const QString& rawJson) { return createSession(rawJson); };
    debug.getPreviewSession = [this](const RecordedRequest&, const QString& id) { return session(id); };
    debug.runSandboxSync = [this](const RecordedRequest& request, const QString& id) { return sandbox(request, id); };
    server.endpoints().adminAiPromptContext.createPromptContext =
        [this](const RecordedRequest&, const Ptr<protocol::models::AdminAiPromptContextRequest>& request) {
            // An absent request becomes an empty object, which is then answered as an unknown
            // spectrum.
            return promptContext(request ? request->toJson() : Json::object());
        };
}

}  // namespace testing_support
