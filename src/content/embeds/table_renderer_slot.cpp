#include "content/embeds/table_renderer_slot.h"

namespace content::embeds {

namespace {

TableEmbedBuilderFactory& registeredFactory() {
    static TableEmbedBuilderFactory factory;
    return factory;
}

}  // namespace

void registerTableEmbedBuilderFactory(TableEmbedBuilderFactory factory) { registeredFactory() = std::move(factory); }

std::shared_ptr<const platform::richtext::EmbedBuilder> tableEmbedBuilder(const TableEmbedBuilderSpec& spec) {
    const auto& factory = registeredFactory();
    return factory ? factory(spec) : nullptr;
}

}  // namespace content::embeds
