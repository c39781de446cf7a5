/*
 * Turns the server's to-do type records into picker options, singly or as a whole list.
 */
#include "content/records/todo_type_model.h"

namespace content::records {

embeds::TodoTypeOption todoTypeOptionFromModel(const protocol::models::UserTodoType& type) {
    return embeds::todoTypeOptionOf(type.id(), type.name(), type.icon(), type.color());
}

std::vector<embeds::TodoTypeOption> todoTypeOptionsOfModels(
    const std::vector<protocol::models::Ptr<protocol::models::UserTodoType>>& types) {
    std::vector<embeds::TodoTypeOption> options;
    options.reserve(types.size());
    for (const auto& type : types)
        if (type) options.push_back(todoTypeOptionFromModel(*type));
    // The order and the default entry concern the list as a whole, so they are settled here, once
    // the null entries are gone.
    return embeds::todoTypeOptionList(options);
}

}  // namespace content::records
