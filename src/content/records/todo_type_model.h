#pragma once

#include "content/embeds/todo_type_option.h"
#include "protocol/models/errors_invites.h"

#include <vector>

// To-do types as the server sends them (`UserTodoType`), made options.
namespace content::records {

// TodoTypeOption.fromModel: the record's id (0 when absent) and its name,
// icon and colour trimmed, blanks filled with the defaults; not built in.
[[nodiscard]] embeds::TodoTypeOption todoTypeOptionFromModel(const protocol::models::UserTodoType& type);

// The options a picker offers for the server's list: the default type first,
// then each record as an option in the server's order, without id 0. Null
// entries are skipped.
[[nodiscard]] std::vector<embeds::TodoTypeOption> todoTypeOptionsOfModels(
    const std::vector<protocol::models::Ptr<protocol::models::UserTodoType>>& types);

}  // namespace content::records
