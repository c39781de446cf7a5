#pragma once

#include "platform/richtext/embed_view.h"

#include <memory>

namespace content::embeds {

// What a node reference asks of the editor's host: a view of the
// referenced node (its title from the session) and its tap. The node body
// editors implement it over the session's node resolver.
class NodeReferenceHost {
public:
    virtual ~NodeReferenceHost() = default;
    // Null to draw the builder's own chip.
    [[nodiscard]] virtual std::unique_ptr<platform::richtext::EmbedView> viewFor(
        const QString& nodeId, const platform::richtext::EmbedViewContext& context) = 0;
};

// The builder of "nodes" embeds: the payload read with its id lower-cased;
// the host's view when the editor has a host, else a muted chip of the
// payload's title ("节点" when it has none), "[节点]" for a payload that
// cannot be read.
class NodesEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    explicit NodesEmbedBuilder(std::shared_ptr<NodeReferenceHost> host = {});
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    std::shared_ptr<NodeReferenceHost> host_;
};

}  // namespace content::embeds
