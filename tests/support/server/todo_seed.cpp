/*
 * Puts a fixed set of author to-dos into an edit spectrum, each written as a custom insert op
 * inside stored rich text. withTodoSeed takes local lists of the nodes and flows, replaces the
 * touched entries with changed copies and builds a new edit spectrum from them. Text and count
 * change together: wherever a to-do goes in, the count beside it rises by the unresolved ones
 * only. The stem of the fourth problem has to be seeded before the flows, because the content id
 * it yields is what picks the flow to change.
 */
#include "support/server/todo_seed.h"

#include "platform/json/json.h"
#include "protocol/models/solution_flow.h"

#include <algorithm>

namespace testing_support {
namespace {

using namespace protocol::models;
using platform::json::Json;
using protocol::Uuid;

// A type id the seeded author does not have (a deleted type).
constexpr qint64 kDeletedTypeId = 9999;

// One to-do before it is encoded; `resolved` decides both the stored flag and whether openCount
// counts it.
struct SeedTodo {
    QString id;
    qint64 typeId;
    QString content;
    bool resolved = false;
    QString createdAt;  // empty: none
};

// The payload is encoded to a string inside the custom object, which is itself encoded to a
// string, so a reader has to parse twice more after the document:
// {"insert":{"custom":"{\"author_todo\":\"{...}\"}"}}.
Json todoInsert(const SeedTodo& todo) {
    Json payload = Json::object({{"id", todo.id.toStdString()},
                                 {"type_id", todo.typeId},
                                 {"content", todo.content.toStdString()},
                                 {"is_resolved", todo.resolved}});
    // An undated to-do has no "created_at" key at all, rather than an empty string.
    if (!todo.createdAt.isEmpty()) payload["created_at"] = todo.createdAt.toStdString();
    const Json custom = Json::object({{"author_todo", platform::json::encode(payload)}});
    return Json::object({{"insert", Json::object({{"custom", platform::json::encode(custom)}})}});
}

// The stored text with the to-dos put before its last line break.
QString withTodos(const std::optional<QString>& stored, const std::vector<SeedTodo>& todos) {
    // Missing or blank text becomes a document with the single insert "\n", so there is a last op
    // to put the to-dos in front of.
    Json doc = stored && !stored->trimmed().isEmpty() ? platform::json::parse(stored->toStdString())
                                                      : Json::object({{"ops", Json::array({Json::object({{"insert", "\n"}})})}});
    // Stored text may be a bare array of ops or an object holding them under "ops". The reference
    // lets the insert below change `doc` in place, so the result keeps the form it came in.
    Json& ops = doc.is_array() ? doc : doc["ops"];
    // The position is the last op: ops [A, "\n"] with to-dos T1 and T2 become [A, T1, T2, "\n"].
    // An empty array has no last op, so the to-dos go at its end.
    const auto at = ops.empty() ? ops.end() : std::prev(ops.end());
    Json inserts = Json::array();
    for (const auto& todo : todos) inserts.push_back(todoInsert(todo));
    ops.insert(at, inserts.begin(), inserts.end());
    return QString::fromStdString(platform::json::encode(doc));
}

// Resolved to-dos are left out: the stem list below holds one open and one resolved to-do and
// counts as 1.
int openCount(const std::vector<SeedTodo>& todos) {
    return int(std::count_if(todos.begin(), todos.end(), [](const SeedTodo& todo) { return !todo.resolved; }));
}

}  // namespace

// The ids are the same on each call, so a test can look for one to-do without reading ids out of
// the built spectrum.
TodoSeedIds todoSeedIds() {
    return {.sectionTodo = QStringLiteral("70d00000-0000-4000-8000-000000000001"),
            .stemTodo = QStringLiteral("70d00000-0000-4000-8000-000000000002"),
            .resolvedTodo = QStringLiteral("70d00000-0000-4000-8000-000000000003"),
            .undatedTodo = QStringLiteral("70d00000-0000-4000-8000-000000000004"),
            .flowTodo = QStringLiteral("70d00000-0000-4000-8000-000000000005")};
}

// Missing flows are read as an empty list, so the result then carries an empty list in their
// place.
Ptr<EditSpectrum> withTodoSeed(const Ptr<EditSpectrum>& editSpectrum) {
    const auto ids = todoSeedIds();
    const auto& spectrum = editSpectrum->spectrum();
    std::vector<Ptr<ServerNode>> nodes = spectrum->nodes();
    std::vector<Ptr<SolutionFlow>> flows = spectrum->solutionFlows().value_or(std::vector<Ptr<SolutionFlow>>{});
    const auto section = std::find_if(nodes.begin(), nodes.end(),
                                      [](const Ptr<ServerNode>& node) { return node->kind() == ServerNodeKind::section; });
    // Children 3 and 4 of the section are read by index below, so a spectrum with no section, or
    // whose first section has fewer than five children, is returned as it came.
    if (section == nodes.end() || (*section)->childrenIds().size() < 5) return editSpectrum;
    const std::vector<SeedTodo> lecture{
        {ids.sectionTodo, 1, QStringLiteral("补一张受力分析总结表"), false, QStringLiteral("2026-03-02T09:00:00")}};
    *section = (*section)->copyWith({.introBody = withTodos((*section)->introBody(), lecture),
                                     .todoCount = (*section)->todoCount().value_or(0) + openCount(lecture)});

    // The fourth problem: a stem to-do beside a resolved one, and one in its flow's first step.
    const std::vector<SeedTodo> stem{
        {ids.stemTodo, 2, QStringLiteral("核对插图中的角度标注"), false, QStringLiteral("2026-03-05T10:30:00")},
        {ids.resolvedTodo, 1, QStringLiteral("统一单位写法"), true, QStringLiteral("2026-03-06T08:00:00")}};
    // This list is counted in two places, on the flow's first segment and on the fourth problem's
    // node, and both must follow when it changes.
    const std::vector<SeedTodo> step{
        {ids.flowTodo, 0, QStringLiteral("推导里补上牛顿第二定律的适用条件"), false, QStringLiteral("2026-03-04T16:20:00")}};
    // The fifth problem: a to-do without a time or content, of a deleted type.
    const std::vector<SeedTodo> undated{{ids.undatedTodo, kDeletedTypeId, QString(), false, QString()}};
    const auto seedStem = [&](const Uuid& nodeId, const std::vector<SeedTodo>& todos, int flowTodos) {
        for (auto& node : nodes) {
            if (node->id() != nodeId || node->problems().empty()) continue;
            auto problems = node->problems();
            const auto& content = problems.front()->content();
            problems.front() = problems.front()->copyWith({.content = content->copyWith({.content = withTodos(content->content(), todos)})});
            // For the fourth problem with no earlier count this is 0 + 1 open in the stem + 1 in
            // the flow = 2.
            node = node->copyWith({.todoCount = node->todoCount().value_or(0) + openCount(todos) + flowTodos,
                                   .problems = std::move(problems)});
            return node->problems().front()->contentId();
        }
        // The empty optional is spelled out with its type because both returns of the lambda must
        // deduce the same one.
        return std::optional<Uuid>();
    };
    const auto fourth = (*section)->childrenIds()[3];
    const auto fifth = (*section)->childrenIds()[4];
    const auto fourthContent = seedStem(fourth, stem, openCount(step));
    // The returned content id is not needed here, since no flow of the fifth problem gets a to-do.
    seedStem(fifth, undated, 0);
    for (auto& flow : flows) {
        // A flow belongs to a problem through the content id, not the node id. Without a content
        // id for the fourth problem, or in a flow with no segments, there is nowhere to put the
        // step's to-do.
        if (!fourthContent || flow->scopeRefId() != fourthContent->toString() || flow->segments().empty()) continue;
        auto segments = flow->segments();
        segments.front() = segments.front()->copyWith(
            {.derivationDelta = withTodos(segments.front()->derivationDelta(), step),
             .todoCount = segments.front()->todoCount().value_or(0) + openCount(step)});
        flow = flow->copyWith({.segments = std::move(segments)});
    }
    return editSpectrum->copyWith({.spectrum = spectrum->copyWith({.nodes = std::move(nodes), .solutionFlows = std::move(flows)})});
}

}  // namespace testing_support
