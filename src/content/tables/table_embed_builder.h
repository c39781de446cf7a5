#pragma once

#include "content/embeds/table_renderer_slot.h"
#include "platform/richtext/embed_view.h"

namespace content::tables {

// The builder of table embeds in the editors (forms 1 and 2 share the key
// "table"): the caption, the structure message of an invalid grid, the table
// at its natural width, and in an editable editor the hint and a tap that
// opens the editor matching the table's shape. An unreadable table shows
// "表格渲染错误：无法解析表格数据".
class TableEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    explicit TableEmbedBuilder(content::embeds::TableEmbedBuilderInputs inputs = {});
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::richtext::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    content::embeds::TableEmbedBuilderInputs inputs_;
};

// Fills the editors' table builder slot with TableEmbedBuilder.
void registerTableRenderer();

}  // namespace content::tables
