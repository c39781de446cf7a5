#pragma once

#include "platform/json/json.h"
#include "spectrum_editor/session/common/records.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The open author to-dos of a node: the unresolved to-do embeds of its rich
// texts and of its solution flows, which the node's card counts.
namespace editor {

struct AuthorTodoEmbed {
    QString id;
    qint64 typeId = 0;
    QString content;
    bool isResolved = false;
    std::optional<QDateTime> createdAt;
};

struct EmbedAtOffset {
    AuthorTodoEmbed todo;
    // Positions before it in the delta (an embed counts 1).
    qint64 offset = 0;
};

// The to-do of an insert value: a map holding "author_todo", or one holding
// "custom" (a map or the JSON text of one) that holds it; the payload a map
// or the JSON text of one. None without a non-blank "id".
[[nodiscard]] std::optional<AuthorTodoEmbed> parseAuthorTodoEmbed(const platform::json::Json& insertValue);

// The to-dos of an op list, each at its offset. Anything but a list gives none.
[[nodiscard]] std::vector<EmbedAtOffset> collectEmbedsWithOffsets(const platform::json::Json& ops);
[[nodiscard]] int countOpenAuthorTodos(const platform::json::Json& ops);
// The same over a stored text (either stored form; anything else is empty).
[[nodiscard]] int countOpenAuthorTodosInStored(const std::optional<QString>& text);

// The open to-dos of every segment's derivation, output and narrative (the
// current conditions are not counted).
[[nodiscard]] int countFlowSegmentTodos(const models::SolutionFlow& flow);

}  // namespace editor
