#pragma once

#include "content/embeds/todo_type_option.h"
#include "platform/state/future_provider.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace app::server {
class ServerClient;
}

namespace content::embeds {

// The type options of every open to-do view: the default type, then the
// author's types in the server's order. A failed load gives the default
// type alone, and the failure is not shown.
[[nodiscard]] QCoro::Task<std::vector<TodoTypeOption>> loadTodoTypeOptions(app::server::ServerClient& client);

// Creating or deleting a type invalidates it, so every open view reloads.
extern const platform::state::FutureProvider<std::vector<TodoTypeOption>> todoTypeOptionsProvider;

}  // namespace content::embeds
