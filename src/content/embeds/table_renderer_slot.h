#pragma once

#include "content/embeds/table_embed_routing.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

namespace platform::richtext {
class EmbedBuilder;
}

namespace content::embeds {

// What an editor hands the table embed's builder: the media previews by
// object key, the image resolver, the author's uploads still waiting (none
// for readers), and whether a tap opens the table editor.
struct TableEmbedBuilderInputs {
    QMap<QString, QString> previewUrls;
    TableImageResolver resolveImage;
    PendingTableImageLookup pendingImage;
    bool editable = true;
};

// The table renderer fills this at start-up; editors ask it for their
// builder of "table" embeds. Until it does, tables show the fallback chip.
using TableEmbedBuilderFactory =
    std::function<std::shared_ptr<const platform::richtext::EmbedBuilder>(const TableEmbedBuilderInputs&)>;
void registerTableEmbedBuilderFactory(TableEmbedBuilderFactory factory);
// The builder, or null while no renderer is registered.
[[nodiscard]] std::shared_ptr<const platform::richtext::EmbedBuilder> tableEmbedBuilder(
    const TableEmbedBuilderInputs& inputs = {});

}  // namespace content::embeds
