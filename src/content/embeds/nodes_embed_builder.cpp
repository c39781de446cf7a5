/*
 * Turns a node reference in the text into a view. Build reads the payload, lets the host supply a
 * view for the node, and otherwise draws a chip itself, so a reference shows something even
 * without a host.
 */
#include "content/embeds/nodes_embed_builder.h"

#include "content/clipboard/embed_builder_texts.h"
#include "content/format/embed_types.h"
#include "content/format/node_reference_embed.h"

namespace content::embeds {

NodesEmbedBuilder::NodesEmbedBuilder(std::shared_ptr<NodeReferenceHost> host) : host_(std::move(host)) {}

QString NodesEmbedBuilder::key() const { return content::format::embed_types::nodes; }

QString NodesEmbedBuilder::plainText(const platform::json::Json& embed) const {
    return content::clipboard::embedBuilderPlainText(embed);
}

std::unique_ptr<platform::richtext::EmbedView> NodesEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    const auto payload = content::format::nodeReferencePayloadMap(context.embed);
    // Without a payload this is an empty iterator that must not be compared; the test below checks
    // the payload first for that reason.
    const auto id = payload ? payload->find("id") : platform::json::Json::const_iterator();
    if (!payload || id == payload->end() || !id->is_string())
        return std::make_unique<platform::richtext::EmbedChipView>(QStringLiteral("[节点]"), context.font, context.palette);
    const QString nodeId = QString::fromStdString(id->get<std::string>()).toLower();
    // A host may decline by returning null, which leads to the chip just as having no host does.
    if (host_)
        if (auto view = host_->viewFor(nodeId, context)) return view;
    QString title;
    // A title that is missing, not text or only spaces ends up empty and gets the general label.
    if (const auto it = payload->find("title"); it != payload->end() && it->is_string())
        title = QString::fromStdString(it->get<std::string>()).trimmed();
    return std::make_unique<platform::richtext::EmbedChipView>(title.isEmpty() ? QStringLiteral("节点") : title,
                                                               context.font, context.palette);
}

}  // namespace content::embeds
