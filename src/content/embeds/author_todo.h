#pragma once

#include "content/embeds/todo_type_option.h"
#include "platform/json/json.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Author to-dos: private working notes inside content, a custom embed
// "author_todo" whose payload is the JSON text of {"id", "type_id",
// "content", "is_resolved", "author_id", "created_at"}, in that order.
namespace content::embeds {

using platform::json::Json;

// "请输入待办内容": refused empty content.
[[nodiscard]] QString emptyTodoContentMessage();

// A payload as the embed view reads it. Absent or mistyped "content" reads
// empty and "is_resolved" false; "type_id" and "author_id" are integers or
// texts of integers ("type_id" 0 otherwise, "author_id" none).
struct AuthorTodoView {
    QString id;
    qint64 typeId = 0;
    QString content;
    bool isResolved = false;
    std::optional<qint64> authorId;
};
// nullopt when the payload is not an object: such a to-do is not shown.
[[nodiscard]] std::optional<AuthorTodoView> readAuthorTodoPayload(const Json& payload);
// The payload map of an embed value, custom payload given as JSON text or
// object and the payload itself as JSON text or object.
[[nodiscard]] std::optional<Json> authorTodoPayloadOfEmbed(const Json& embedValue);

// The author's number: 64-bit FNV-1a over the UTF-8 bytes of the author id,
// cut to its low 53 bits so that every JSON reader holds it exactly. Fixed
// across runs and machines; to-dos written with another hash stay hidden
// from their authors.
[[nodiscard]] qint64 authorNumberOf(const QString& authorId);

// What the to-do dialog saves.
struct AuthorTodoSave {
    std::optional<Json> existing;  // the payload being edited
    qint64 typeId = 0;
    QString content;
    bool isResolved = false;
    std::optional<QString> signedInAuthorId;
    QDateTime now = QDateTime::currentDateTime();
    std::function<QString()> newId;  // default: a random version-4 UUID
};
// The payload to write, keys in their order; nullopt when the trimmed
// content is empty. An edit carries "id", "author_id" and "created_at"
// through as the JSON values they held; a new "created_at" is local time
// without a zone.
[[nodiscard]] std::optional<Json> buildAuthorTodoPayload(const AuthorTodoSave& save);

// {"custom": JSON text of {"author_todo": JSON text of the payload}}, the
// payload's keys written in their order.
[[nodiscard]] Json authorTodoEmbedValue(const Json& payload);

// A change for the editor to apply and where the caret goes after it.
struct EmbedEdit {
    platform::richtext::Delta change;
    qint64 caret = 0;
};
// Inserts at the selection's start (clamped to 0 .. length - 1), replacing
// the selected text; without a selection at the last position. The caret
// goes right after the to-do.
[[nodiscard]] EmbedEdit insertTodoEmbedAtSelection(const platform::richtext::Delta& document,
                                                   const platform::richtext::Selection& selection,
                                                   const Json& payload);
// Replaces the one position at `offset` (an edited to-do); none outside the
// document.
[[nodiscard]] std::optional<EmbedEdit> replaceAuthorTodoEmbed(const platform::richtext::Delta& document,
                                                              qint64 offset, const Json& payload);

// Shown only to a signed-in author, and only when the to-do has no author
// number or that author's.
[[nodiscard]] bool isAuthorTodoVisible(const Json& payload, const std::optional<QString>& signedInAuthorId);

// What the embed view draws, when it draws anything.
struct AuthorTodoChip {
    TodoTypeOption type;
    quint32 color;
    QString content;
    bool resolved;

    friend bool operator==(const AuthorTodoChip&, const AuthorTodoChip&) = default;
};
[[nodiscard]] std::optional<AuthorTodoChip> authorTodoChipOf(const Json& payload,
                                                             const std::vector<TodoTypeOption>& options,
                                                             const std::optional<QString>& signedInAuthorId,
                                                             quint32 primaryColor);

// The offset of the to-do whose "id" equals `embedId` (both trimmed; an
// empty id matches nothing).
[[nodiscard]] std::optional<qint64> offsetOfAuthorTodo(const platform::richtext::Delta& document,
                                                       const QString& embedId);

// A request to move an editor's caret to a to-do.
struct ContentFocusTarget {
    QString nodeId;
    QString embedId;
    std::optional<QString> problemContentId;  // none for a section or directory body

    friend bool operator==(const ContentFocusTarget&, const ContentFocusTarget&) = default;
};

}  // namespace content::embeds
