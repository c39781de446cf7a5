/*
 * Copies a node with its problems under fresh ids, and appends a line to stored rich text.
 * cloneNode gives each problem one new temporary id and files the problem's old ids under it in
 * idMap, so a caller can translate references from the source to the clone. It throws on a problem
 * without content, which checkProblemsHydrated can find out beforehand. appendLineToContent works
 * on Delta ops and sends its output through appendInsert, which keeps the op list compact.
 */
#include "spectrum_editor/session/cloning/node_clone.h"

#include "platform/json/json_text.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/hydration/problem_content_hydration_exception.h"
#include "spectrum_editor/session/services/stored_format.h"

namespace editor {

using platform::json::Json;

namespace {

QString idTextOrNull(const std::optional<Uuid>& id) { return id ? id->toString() : QStringLiteral("null"); }

// Files the problem under each form of its id, since a reference may use the saved id or the
// temporary one. QHash::insert overwrites, so when two slots share an id the later slot holds it.
void registerIdentities(QHash<QString, QString>& map, const models::Problem& problem, const QString& tempId) {
    const auto put = [&](const std::optional<QString>& text) {
        if (text && !text->isEmpty()) map.insert(*text, tempId);
    };
    if (problem.contentId()) put(problem.contentId()->toString());
    if (problem.content() && problem.content()->id()) put(problem.content()->id()->toString());
    put(trimmedTempIdOf(problem));
    const auto identity = ProblemSlotIdentity::of(problem);
    put(identity.contentIdText);
    put(identity.uuidText);
}

// Appends an insert the way a Delta builder does: neighbouring texts with
// equal attributes are joined, empty attribute maps are left out.
void appendInsert(Json& ops, Json insert, const Json* attributes) {
    const bool hasAttributes = attributes && attributes->is_object() && !attributes->empty();
    if (insert.is_string() && !ops.empty()) {
        Json& last = ops.back();
        const auto lastAttributes = last.find("attributes");
        // Text without attributes joins only an op that has no attributes key. appendInsert never
        // writes an empty map, so a missing key is the one form of plain text here.
        const bool sameAttributes = hasAttributes ? lastAttributes != last.end() && *lastAttributes == *attributes
                                                  : lastAttributes == last.end();
        if (last["insert"].is_string() && sameAttributes) {
            last["insert"] = last["insert"].get<std::string>() + insert.get<std::string>();
            return;
        }
    }
    Json op = Json::object();
    op["insert"] = std::move(insert);
    if (hasAttributes) op["attributes"] = *attributes;
    ops.push_back(std::move(op));
}

}  // namespace

void checkProblemsHydrated(const std::vector<ProblemPtr>& problems) {
    for (const auto& problem : problems)
        if (!problem->content())
            throw ProblemContentHydrationException(
                ProblemContentHydrationKind::contentNotReadyAfterHydrate,
                QStringLiteral("problem still has no embedded content after hydrate (contentId=%1)")
                    .arg(idTextOrNull(problem->contentId())));
}

NodeClone cloneNode(const models::ServerNode& node, const std::vector<ProblemPtr>& currentProblems) {
    NodeClone result;
    std::vector<ProblemPtr> problems;
    for (std::size_t j = 0; j < node.problems().size(); ++j) {
        const auto& problem = *node.problems()[j];
        const QString tempId = Uuid::v4().toString();
        registerIdentities(result.idMap, problem, tempId);
        // The lists are paired by position, so both versions of slot j lead to the same temporary
        // id; a shorter currentProblems adds nothing for the slots past its end.
        if (j < currentProblems.size()) registerIdentities(result.idMap, *currentProblems[j], tempId);
        if (!problem.content())
            throw ProblemContentHydrationException(
                ProblemContentHydrationKind::contentMissingInClone,
                QStringLiteral("problem has no embedded content in _cloneNode (contentId=%1)")
                    .arg(idTextOrNull(problem.contentId())));
        const auto content = problem.content()->copyWith({.id = std::nullopt, .tempId = tempId});
        problems.push_back(models::Problem::create(
            {.name = problem.name(),
             .content = content,
             .contentId = std::nullopt,
             .previousContentId = problem.contentId() ? problem.contentId() : problem.content()->id(),
             .needUpdate = true}));
    }
    // Children are carried over as ids, so the clone points at the same child nodes as the source.
    result.clone = node.copyWith({.id = Uuid::v4(),
                                  .childrenIds = node.childrenIds(),
                                  .tags = std::vector<QString>{},
                                  .problems = std::move(problems)});
    return result;
}

QString appendLineToContent(const QString& stored, const QString& line) {
    if (line.isEmpty()) return stored;
    const StoredFormat& format = storedFormat();
    std::optional<Json> ops = format.deltaOpsOfJson(stored);
    if (!ops) {
        // Delta JSON whose ops could not be read must not be wrapped as plain text, which would
        // turn its JSON source into content.
        if (format.isDeltaJsonText(stored)) return stored;
        // Plain text: one paragraph.
        QString text = stored;
        if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
        ops = Json::array({Json{{"insert", platform::json::toStdString(text)}}});
    }
    Json result = Json::array();
    for (const auto& op : *ops) {
        if (!op.is_object() || !op.contains("insert")) continue;
        const auto attributes = op.find("attributes");
        const Json* kept = attributes != op.end() && attributes->is_object() ? &*attributes : nullptr;
        const Json& insert = op["insert"];
        if (insert.is_string()) {
            std::string text = insert.get<std::string>();
            std::erase(text, '\n');
            // An op of line breaks alone goes together with its attributes, where a Delta keeps
            // paragraph formats.
            if (text.empty()) continue;
            appendInsert(result, Json(std::move(text)), kept);
        } else {
            appendInsert(result, insert, kept);
        }
    }
    // With plain text "a\nb" and line "c" the loop leaves "ab", and the two inserts join onto it,
    // giving one op "abc\n".
    appendInsert(result, Json(platform::json::toStdString(line)), nullptr);
    appendInsert(result, Json("\n"), nullptr);
    return platform::json::toQString(platform::json::encode(result));
}

}  // namespace editor
