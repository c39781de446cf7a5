#pragma once

#include "platform/json/json.h"

#include <QString>

// The plain texts an editor copies embeds as (their builders' texts).
namespace content::clipboard {

// A to-do's data (its JSON text or object): "[TODO: " + its "content" (text
// or absent) + "]"; "[TODO]" when the data does not read so.
[[nodiscard]] QString authorTodoEmbedPlainText(const platform::json::Json& data);
// A node reference's data: "[" + its trimmed "title" + "]", or "[节点]".
[[nodiscard]] QString nodeReferenceEmbedPlainText(const platform::json::Json& data);

// One embed value as the builder sets copy it: to-dos and node references by
// the two functions above, every other embed by its stored-format text
// (formula placeholder, "[表格: caption]", "[图片]" ... or U+FFFC).
[[nodiscard]] QString embedBuilderPlainText(const platform::json::Json& embedValue);

}  // namespace content::clipboard
