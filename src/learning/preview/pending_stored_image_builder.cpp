/*
 * Draws pictures whose upload is still pending from bytes held in memory. The factory function
 * indexes the image uploads by embedUuid and wraps the text's own builder; at build time the
 * wrapper looks up the key in the picture's reference and falls back to that builder when it finds
 * nothing.
 */
#include "learning/preview/pending_stored_image_builder.h"

#include "content/embeds/media_embed_builders.h"
#include "content/format/media_references.h"
#include "content/format/stored_json.h"

#include <QHash>

namespace learning::preview {

namespace {

namespace rt = platform::richtext;

class PendingStoredImageBuilder : public rt::EmbedBuilder {
public:
    // `stored` must not be null, as key() and plainText() pass straight to it. Sharing its key
    // makes this builder answer for the same kind of embed.
    PendingStoredImageBuilder(std::shared_ptr<const rt::EmbedBuilder> stored, QHash<QString, QByteArray> bytes)
        : stored_(std::move(stored)), bytes_(std::move(bytes)) {}
    [[nodiscard]] QString key() const override { return stored_->key(); }
    [[nodiscard]] QString plainText(const rt::Json& embed) const override { return stored_->plainText(embed); }
    [[nodiscard]] std::unique_ptr<rt::EmbedView> build(const rt::EmbedViewContext& context) const override {
        const auto source = content::format::textMember(context.embed, "image");
        const auto reference = source ? content::format::splitCosUrl(*source) : std::nullopt;
        const auto found = reference ? bytes_.constFind(reference->key) : bytes_.constEnd();
        // Covers a missing image member, a reference that does not split, and an unknown key. With
        // uploads a and b, picture b is drawn from its bytes while picture c goes to `stored`.
        if (found == bytes_.constEnd()) return stored_->build(context);
        // The copy shares its data with the hash and keeps the bytes alive for the lambda,
        // whatever happens to this builder.
        const QByteArray bytes = *found;
        // A preview: the picture has no menu.
        return content::embeds::ImageEmbedBuilder([bytes](const rt::EmbedViewContext&, const QString&) {
                   return std::optional<content::embeds::ImageSource>(content::embeds::ImageSource{.bytes = bytes});
               }).build(context);
    }

private:
    std::shared_ptr<const rt::EmbedBuilder> stored_;
    QHash<QString, QByteArray> bytes_;
};

}  // namespace

std::shared_ptr<const rt::EmbedBuilder> pendingStoredImageBuilder(
    std::shared_ptr<const rt::EmbedBuilder> stored, const std::vector<content::media::PendingMediaUpload>& uploads) {
    QHash<QString, QByteArray> bytes;
    // Uploads of other kinds or without bytes are left out, so their embeds go to `stored`. For a
    // repeated embedUuid the last upload wins.
    for (const auto& upload : uploads)
        if (upload.kind == content::media::PendingMediaKind::image && upload.hasBytes())
            bytes.insert(upload.embedUuid, upload.bytes);
    // With nothing to look up, the wrapper is spared and the original builder is returned.
    if (bytes.isEmpty()) return stored;
    return std::make_shared<PendingStoredImageBuilder>(std::move(stored), std::move(bytes));
}

}  // namespace learning::preview
