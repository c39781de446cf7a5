/*
 * Loads the to-do type options through the client that clientProvider supplies and shares them as
 * a provider value; an exception during the load becomes a list of just the default type.
 */
#include "content/embeds/todo_type_options_provider.h"

#include "app/state/client_provider.h"
#include "content/embeds/todo_type_calls.h"

namespace content::embeds {

QCoro::Task<std::vector<TodoTypeOption>> loadTodoTypeOptions(app::server::ServerClient& client) {
    try {
        // Awaited inside the try, so exceptions thrown while the request runs reach the catch
        // below.
        co_return co_await getTodoTypes(client);
    } catch (const std::exception&) {
        co_return std::vector<TodoTypeOption>{defaultTodoType()};
    }
}

const platform::state::FutureProvider<std::vector<TodoTypeOption>> todoTypeOptionsProvider(
    QStringLiteral("todoTypeOptionsProvider"), [](platform::state::Ref& ref) -> QCoro::Task<std::vector<TodoTypeOption>> {
        auto* client = ref.watch(app::state::clientProvider);
        co_return co_await loadTodoTypeOptions(*client);
    });

}  // namespace content::embeds
