#pragma once

#include "platform/json/json.h"
#include "platform/richtext/op.h"

#include <QString>

// How the system's own embeds leave the program: as readable placeholders in
// plain text and HTML, tables as real HTML tables, formulas as the math
// placeholder that a paste turns back into a formula.
namespace content::clipboard {

// Readers of a custom payload's data, each taking an object or the JSON text
// of one: its "type" text (or none), its "content" and "title" texts (or
// the empty text), and a formula's LaTeX (a text read as a formula payload,
// an object's "latex").
[[nodiscard]] std::optional<QString> embedDataType(const platform::json::Json& data);
[[nodiscard]] QString authorTodoContentOf(const platform::json::Json& data);
[[nodiscard]] QString nodesTitleOf(const platform::json::Json& data);
[[nodiscard]] QString mathLatexOfEmbedData(const platform::json::Json& data);

// The plain text of one custom payload (an object or JSON text) by its first
// entry: a formula's math placeholder, "[表格]", "[title]" or "[节点]",
// "[TODO: content]" (nothing with omitAuthorTodos), "[图片]" or "[视频]" for
// a pending upload, else "[嵌入]".
[[nodiscard]] QString embedPlaceholderText(const platform::json::Json& payload, bool omitAuthorTodos);

// The HTML of one custom embed operation, escaped wherever text enters it;
// "<span>[嵌入]</span>" for anything that is not a readable custom embed.
[[nodiscard]] QString customEmbedHtml(const platform::richtext::Op& op, bool omitAuthorTodos);

// A table (its JSON text, or an object) as an HTML table: the grid's cells
// with their spans when the grid is valid, the stored rows as they are when
// not, "<span data-embed=\"table\">[表格]</span>" when unreadable or empty.
[[nodiscard]] QString tableEmbedHtml(const platform::json::Json& data);

}  // namespace content::clipboard
