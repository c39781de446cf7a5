/*
 * Assembles the embed builder lists that rich-text editors draw their embedded objects with: a
 * wide one for the stem and intro, a formula-only one for the answer. The wide list first strips
 * expired addresses from the media index, then gives pictures, videos and tables one shared lookup
 * from a stored source to a loadable address. That lookup is a snapshot of the index taken at the
 * call, so a changed index shows only after a new list has been built and set on the editor.
 */
#include "node_editor/body/body_embed_builders.h"

#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/media_embed_builders.h"
#include "content/embeds/media_embed_menu.h"
#include "content/embeds/nodes_embed_builder.h"
#include "content/embeds/table_renderer_slot.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/formulas/math_embed_builder.h"
#include "content/media/pending_media_notifier.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"

#include <QDateTime>
#include <QUrl>

namespace node_editor::body {

namespace rt = platform::richtext;

rt::EmbedBuilderList richBodyEmbedBuilders(platform::state::Container& container,
                                           const content::records::CosIndexList& media) {
    // An address that has expired is refused by the store: its picture waits
    // (a skeleton) for the address signed again instead.
    const QDateTime now = platform::async::clock().currentDateTime().toUTC();
    content::records::CosIndexList live;
    for (const auto& entry : media) {
        // An entry with no address, or whose address carries no expiry, passes through unchanged.
        // The bound is inclusive: an address that expires at 12:00:00 is already dropped when now
        // is 12:00:00.
        const auto expiry = entry->stringUrl() ? content::format::signedUrlExpiry(*entry->stringUrl()) : std::nullopt;
        live.push_back(expiry && *expiry <= now ? entry->copyWith({.stringUrl = protocol::models::Replace<QString>(std::nullopt)}) : entry);
    }
    const auto previews = content::records::previewMapOf(live);
    rt::EmbedBuilderList builders;
    // Only http(s) and the media route load; "cos://" keys go through the index.
    const auto addressOf = [previews](const QString& source) {
        return content::format::loadableMediaUrlOf(source, previews);
    };
    builders.push_back(std::make_shared<content::embeds::ImageEmbedBuilder>(
        [addressOf](const rt::EmbedViewContext&, const QString& source) -> std::optional<content::embeds::ImageSource> {
            // Resolved each time the builder asks. Without a loadable address the result is empty,
            // not a source with an empty URL.
            const auto address = addressOf(source);
            if (!address) return std::nullopt;
            return content::embeds::ImageSource{.url = QUrl(*address), .bytes = {}};
        },
        [](const content::embeds::ImageTap& tap) {
            platform::async::startDetached(content::embeds::openImageEmbedMenu(tap), QStringLiteral("the image menu"));
        }));
    // Here a missing address becomes an empty string, because this callback returns a plain string
    // and has no other way to say "none".
    builders.push_back(std::make_shared<content::embeds::VideoEmbedBuilder>(
        [addressOf](const QString& stored) { return addressOf(stored).value_or(QString()); }));
    builders.push_back(std::make_shared<content::formulas::MathEmbedBuilder>());
    content::embeds::TableEmbedBuilderInputs table;
    for (auto it = previews.begin(); it != previews.end(); ++it) table.previewUrls.insert(it.key(), it.value());
    table.resolveImage = addressOf;
    // A picture of a cell saved before the sync names its upload only by
    // its embed id: it is drawn from the bytes this run still holds.
    table.pendingImage = [&container](const QString& embedUuid) -> std::optional<content::embeds::PendingTableImage> {
        // Read at call time rather than captured, so an upload added after the list was built is
        // found too. The lambda holds the container by reference, so the container must outlive
        // the builders.
        const auto pending = container.read(content::media::pendingMediaProvider);
        const auto* upload = pending.find(embedUuid);
        if (upload == nullptr) return std::nullopt;
        return content::embeds::PendingTableImage{.isImage = upload->kind == content::media::PendingMediaKind::image,
                                                  .bytes = upload->bytes,
                                                  .fileName = upload->fileName};
    };
    // The result is tested first, so that an empty pointer never enters the list.
    if (auto builder = content::embeds::tableEmbedBuilder(table)) builders.push_back(std::move(builder));
    builders.push_back(content::embeds::editableAuthorTodoEmbedBuilder(container));
    builders.push_back(std::make_shared<content::embeds::NodesEmbedBuilder>());
    return builders;
}

rt::EmbedBuilderList answerEmbedBuilders() { return {std::make_shared<content::formulas::MathEmbedBuilder>()}; }

}  // namespace node_editor::body
