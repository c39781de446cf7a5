/*
 * Wraps the to-do type endpoint for the dialogs and turns the models it returns into options; a
 * failed call passes its error on to the awaiting caller.
 */
#include "content/embeds/todo_type_calls.h"

#include "app/server/server_client.h"
#include "content/records/todo_type_model.h"

namespace content::embeds {

QCoro::Task<std::vector<TodoTypeOption>> getTodoTypes(app::server::ServerClient& client) {
    const auto types = co_await client.todoType().getTodoTypes();
    co_return content::records::todoTypeOptionsOfModels(types);
}

QCoro::Task<TodoTypeOption> createTodoType(app::server::ServerClient& client, QString name, QString icon,
                                           QString color) {
    const auto created = co_await client.todoType().createTodoType(name, icon, color);
    // A reply without a model still gives an option, made from the values sent and with no id
    // supplied.
    if (!created) co_return todoTypeOptionOf(std::nullopt, name, icon, color);
    co_return content::records::todoTypeOptionFromModel(*created);
}

QCoro::Task<bool> deleteTodoType(app::server::ServerClient& client, qint64 id) {
    co_return co_await client.todoType().deleteTodoType(id);
}

}  // namespace content::embeds
