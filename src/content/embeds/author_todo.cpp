/*
 * Turns author to-dos into embed values and back, and works out the document changes that insert,
 * replace and find them. A save passes through buildAuthorTodoPayload, then authorTodoEmbedValue
 * inside one of the two edit functions, which return a change and leave the document as it is.
 * Reading goes the other way: the embed is unwrapped to a payload map, read leniently into a view,
 * checked against the signed-in author and made into a chip. The author number ties both paths
 * together, since it is written on save and compared on display.
 */
#include "content/embeds/author_todo.h"

#include "content/format/delta_readers.h"
#include "content/format/stored_json.h"
#include "platform/json/json_text.h"

#include <QUuid>

#include <algorithm>

namespace content::embeds {

namespace {

namespace format = content::format;

const char* const kPayloadKeys[] = {"id", "type_id", "content", "is_resolved", "author_id", "created_at"};

std::optional<qint64> integerOrIntegerText(const Json* value) {
    if (!value) return std::nullopt;
    if (const auto number = format::integerOf(*value)) return number;
    if (const auto text = format::textOf(*value)) return format::parseIntegerText(*text);
    return std::nullopt;
}

// JSON null counts as absent here, so editing a payload whose "id" is null gives it a new one. The
// pointer refers into `payload` and must not outlive it.
const Json* presentValue(const std::optional<Json>& payload, const char* key) {
    if (!payload) return nullptr;
    const Json* value = format::member(*payload, key);
    return value && !value->is_null() ? value : nullptr;
}

// Copies the listed keys alone: a key outside kPayloadKeys is dropped when the embed is written,
// so a new field has to be added to that table too.
Json orderedPayload(const Json& payload) {
    Json ordered = Json::object();
    for (const char* key : kPayloadKeys)
        if (const Json* value = format::member(payload, key)) ordered[key] = *value;
    return ordered;
}

}  // namespace

QString emptyTodoContentMessage() { return QStringLiteral("请输入待办内容"); }

std::optional<AuthorTodoView> readAuthorTodoPayload(const Json& payload) {
    if (!payload.is_object()) return std::nullopt;
    AuthorTodoView view;
    view.id = format::textMember(payload, "id").value_or(QString());
    view.typeId = integerOrIntegerText(format::member(payload, "type_id")).value_or(0);
    view.content = format::textMember(payload, "content").value_or(QString());
    const Json* resolved = format::member(payload, "is_resolved");
    view.isResolved = resolved && resolved->is_boolean() && resolved->get<bool>();
    view.authorId = integerOrIntegerText(format::member(payload, "author_id"));
    return view;
}

std::optional<Json> authorTodoPayloadOfEmbed(const Json& embedValue) {
    const auto custom = format::customPayloadOf(embedValue);
    const Json* todo = custom ? format::member(*custom, "author_todo") : nullptr;
    if (!todo) return std::nullopt;
    return format::decodeJsonMapLoose(*todo);
}

qint64 authorNumberOf(const QString& authorId) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : authorId.toUtf8()) {
        // The cast matters where char is signed: byte 0xE5 would otherwise widen to
        // 0xFFFFFFFFFFFFFFE5, flip the high bits too and give ids with non-ASCII text another
        // number.
        hash ^= std::uint64_t(static_cast<unsigned char>(byte));
        hash *= 0x100000001b3ULL;
    }
    return qint64(hash & ((std::uint64_t(1) << 53) - 1));
}

std::optional<Json> buildAuthorTodoPayload(const AuthorTodoSave& save) {
    const QString content = save.content.trimmed();
    if (content.isEmpty()) return std::nullopt;
    Json payload = Json::object();
    if (const Json* id = presentValue(save.existing, "id")) payload["id"] = *id;
    else payload["id"] = save.newId ? save.newId() : QUuid::createUuid().toString(QUuid::WithoutBraces);
    payload["type_id"] = save.typeId;
    payload["content"] = content;
    payload["is_resolved"] = save.isResolved;
    if (const Json* author = presentValue(save.existing, "author_id")) payload["author_id"] = *author;
    else if (save.signedInAuthorId && !save.signedInAuthorId->isEmpty())
        payload["author_id"] = authorNumberOf(*save.signedInAuthorId);
    else payload["author_id"] = 0;
    if (const Json* created = presentValue(save.existing, "created_at")) payload["created_at"] = *created;
    else payload["created_at"] = save.now.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return payload;
}

Json authorTodoEmbedValue(const Json& payload) {
    Json custom = Json::object();
    custom["author_todo"] = format::encodeJsonText(orderedPayload(payload));
    return Json{{"custom", format::encodeJsonText(custom)}};
}

EmbedEdit insertTodoEmbedAtSelection(const platform::richtext::Delta& document,
                                     const platform::richtext::Selection& selection, const Json& payload) {
    const qint64 length = document.length();
    // The last position rather than the end, so the to-do lands before the document's final
    // character; an empty document gives 0.
    const qint64 last = std::max<qint64>(length - 1, 0);
    qint64 at = last;
    qint64 replaced = 0;
    if (selection.isValid()) {
        at = std::clamp<qint64>(selection.start(), 0, last);
        // With length 12 and a selection from 3 to 7, `at` is 3 and min(4, 9) removes 4; the
        // second bound keeps a selection that reaches too far from removing past the end.
        replaced = std::min<qint64>(selection.end() - selection.start(), std::max<qint64>(length - at, 0));
    }
    EmbedEdit edit;
    // An insert consumes nothing of the old document, so remove still counts from `at`, and the
    // caret at + 1 is just behind the embed, which takes one position.
    edit.change.retain(at).insertEmbed(authorTodoEmbedValue(payload)).remove(replaced);
    edit.caret = at + 1;
    return edit;
}

std::optional<EmbedEdit> replaceAuthorTodoEmbed(const platform::richtext::Delta& document, qint64 offset,
                                                const Json& payload) {
    if (offset < 0 || offset >= document.length()) return std::nullopt;
    EmbedEdit edit;
    edit.change.retain(offset).insertEmbed(authorTodoEmbedValue(payload)).remove(1);
    edit.caret = offset + 1;
    return edit;
}

bool isAuthorTodoVisible(const Json& payload, const std::optional<QString>& signedInAuthorId) {
    if (!signedInAuthorId || signedInAuthorId->isEmpty()) return false;
    const auto view = readAuthorTodoPayload(payload);
    if (!view) return false;
    return !view->authorId || *view->authorId == authorNumberOf(*signedInAuthorId);
}

std::optional<AuthorTodoChip> authorTodoChipOf(const Json& payload, const std::vector<TodoTypeOption>& options,
                                               const std::optional<QString>& signedInAuthorId, quint32 primaryColor) {
    if (!isAuthorTodoVisible(payload, signedInAuthorId)) return std::nullopt;
    const auto view = readAuthorTodoPayload(payload);
    TodoTypeOption type = todoTypeById(options.empty() ? std::vector<TodoTypeOption>{defaultTodoType()} : options,
                                       view->typeId);
    // Read before `type` is moved into the chip below.
    const quint32 color = parseTodoTypeColor(type.color, primaryColor);
    return AuthorTodoChip{std::move(type), color, view->content, view->isResolved};
}

std::optional<qint64> offsetOfAuthorTodo(const platform::richtext::Delta& document, const QString& embedId) {
    const QString wanted = embedId.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    qint64 offset = 0;
    for (const auto& op : document.ops()) {
        if (op.isEmbed()) {
            const auto payload = authorTodoPayloadOfEmbed(op.embed());
            const auto id = payload ? format::textMember(*payload, "id") : std::nullopt;
            if (id && id->trimmed() == wanted) return offset;
        }
        // Text counts too: after a text op of length 5, an embed in the next op is at offset 5.
        // The first match wins when ids are duplicated.
        offset += op.length();
    }
    return std::nullopt;
}

}  // namespace content::embeds
