#pragma once

#include "content/embeds/todo_type_option.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace app::server {
class ServerClient;
}

namespace content::embeds {

// The `todoType` endpoint, typed: the author's types as options (the
// default type first), a new type, and a deletion (false for another
// author's type or a missing one). Failures reach the caller.
[[nodiscard]] QCoro::Task<std::vector<TodoTypeOption>> getTodoTypes(app::server::ServerClient& client);
[[nodiscard]] QCoro::Task<TodoTypeOption> createTodoType(app::server::ServerClient& client, QString name, QString icon,
                                                         QString color);
[[nodiscard]] QCoro::Task<bool> deleteTodoType(app::server::ServerClient& client, qint64 id);

}  // namespace content::embeds
