/*
 * Keeps one process-wide factory for table embed builders and calls it on each request, so a new
 * registration affects only the builders asked for after it.
 */
#include "content/embeds/table_renderer_slot.h"

namespace content::embeds {

namespace {

TableEmbedBuilderFactory& registeredFactory() {
    static TableEmbedBuilderFactory factory;
    return factory;
}

}  // namespace

void registerTableEmbedBuilderFactory(TableEmbedBuilderFactory factory) { registeredFactory() = std::move(factory); }

std::shared_ptr<const platform::richtext::EmbedBuilder> tableEmbedBuilder(const TableEmbedBuilderInputs& inputs) {
    const auto& factory = registeredFactory();
    return factory ? factory(inputs) : nullptr;
}

}  // namespace content::embeds
