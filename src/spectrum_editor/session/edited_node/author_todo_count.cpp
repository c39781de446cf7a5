/*
 * Finds author to-dos in delta op lists and counts the unresolved ones. Parsing is lenient: a
 * malformed field falls back to its default, and only a missing payload or id rejects the embed.
 * The counters for stored text and for flows all go through collectEmbedsWithOffsets, so they
 * agree on what a to-do is.
 */
#include "spectrum_editor/session/edited_node/author_todo_count.h"

#include "content/format/delta_readers.h"
#include "content/format/stored_json.h"

namespace editor {

namespace {

namespace format = content::format;
using platform::json::Json;

qint64 integerOrText(const Json* value) {
    if (!value) return 0;
    if (const auto number = format::integerOf(*value)) return *number;
    // The cast cuts toward zero, so 2.9 becomes 2. Text that is not an integer, and other JSON
    // types, give 0.
    if (const auto real = format::numberOf(*value)) return static_cast<qint64>(*real);
    if (const auto text = format::textOf(*value)) return format::parseIntegerText(text->trimmed()).value_or(0);
    return 0;
}

// Only a JSON true or the text "true" in any letter case counts. The number 1 is false, so such a
// to-do stays open.
bool truthOf(const Json* value) {
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (const auto text = format::textOf(*value)) return text->trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    return false;
}

// The payload under "author_todo" of the value itself or of its custom map.
std::optional<Json> todoPayloadOf(const Json& insertValue) {
    if (!insertValue.is_object()) return std::nullopt;
    const Json* todo = format::member(insertValue, "author_todo");
    std::optional<Json> custom;
    if (!todo) {
        custom = format::customPayloadOf(insertValue);
        if (custom) todo = format::member(*custom, "author_todo");
    }
    if (!todo) return std::nullopt;
    return format::decodeJsonMapLoose(*todo);
}

// Text counts in UTF-16 units, as QString does, so a character outside the basic plane takes 2.
qint64 lengthOfInsert(const Json& insert) {
    if (insert.is_string()) return format::textOf(insert).value_or(QString()).size();
    return 1;
}

}  // namespace

std::optional<AuthorTodoEmbed> parseAuthorTodoEmbed(const Json& insertValue) {
    const auto payload = todoPayloadOf(insertValue);
    if (!payload) return std::nullopt;
    AuthorTodoEmbed todo;
    if (const Json* id = format::member(*payload, "id"))
        if (const auto text = format::textOf(*id)) todo.id = text->trimmed();
    if (todo.id.isEmpty()) return std::nullopt;
    todo.typeId = integerOrText(format::member(*payload, "type_id"));
    if (const Json* content = format::member(*payload, "content"))
        todo.content = format::textOf(*content).value_or(QString()).trimmed();
    todo.isResolved = truthOf(format::member(*payload, "is_resolved"));
    if (const Json* created = format::member(*payload, "created_at"))
        if (const auto text = format::textOf(*created); text && !text->trimmed().isEmpty()) {
            // An unreadable date leaves createdAt empty but keeps the to-do.
            const auto at = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
            if (at.isValid()) todo.createdAt = at;
        }
    return todo;
}

std::vector<EmbedAtOffset> collectEmbedsWithOffsets(const Json& ops) {
    std::vector<EmbedAtOffset> found;
    if (!ops.is_array()) return found;
    qint64 offset = 0;
    for (const auto& op : ops) {
        const Json* insert = op.is_object() ? format::member(op, "insert") : nullptr;
        // Ops without an insert take no room. For "ab", a to-do, "c" and a second to-do, the
        // offsets are 2 and 4.
        if (!insert) continue;
        if (auto todo = parseAuthorTodoEmbed(*insert)) found.push_back({std::move(*todo), offset});
        offset += lengthOfInsert(*insert);
    }
    return found;
}

int countOpenAuthorTodos(const Json& ops) {
    int open = 0;
    for (const auto& embed : collectEmbedsWithOffsets(ops))
        if (!embed.todo.isResolved) ++open;
    return open;
}

int countOpenAuthorTodosInStored(const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return 0;
    const auto ops = format::deltaOpsOfJson(*text);
    return ops ? countOpenAuthorTodos(*ops) : 0;
}

int countFlowSegmentTodos(const models::SolutionFlow& flow) {
    int open = 0;
    for (const auto& segment : flow.segments())
        open += countOpenAuthorTodosInStored(segment->derivationDelta()) +
                countOpenAuthorTodosInStored(segment->outputDelta()) +
                countOpenAuthorTodosInStored(segment->narrativeDelta());
    return open;
}

}  // namespace editor
