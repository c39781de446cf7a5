#pragma once

#include "content/embeds/media_embed_builders.h"
#include "content/format/table_embed_data.h"
#include "content/tables/table_image_run_factory.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// The images among a table cell's runs: where each comes from and what
// stands in when there is nothing to draw.
namespace learning::views {

// The bytes after the first comma of a "data:image/" text, Base64-decoded;
// none for a missing or final comma or text that does not decode.
[[nodiscard]] std::optional<QByteArray> bytesOfDataImageUri(const QString& text);

enum class ImageRunSourceState { waitingForCos, ready, unavailable, loadFailed };

// A pending upload's entry for the run's embed id, when there is one.
using PendingImageEntry = content::embeds::PendingTableImage;

struct ImageRunSource {
    std::optional<QString> fileName;
    std::optional<content::embeds::ImageSource> image;
    ImageRunSourceState state = ImageRunSourceState::unavailable;
};

// An address for a source, or none.
using ImageRunResolver = std::function<std::optional<QString>(const QString& source)>;

[[nodiscard]] ImageRunSource resolveImageRunSource(const ImageRunResolver& resolver,
                                                   const std::optional<PendingImageEntry>& pending,
                                                   const content::format::TableImageRun& run,
                                                   const QMap<QString, QString>& previewUrls);

// "图片加载失败", "[图片: name]", "[图片无法显示]", "[图片待同步]" or "[图片]".
[[nodiscard]] QString imageRunPlaceholderText(const content::format::TableImageRun& run,
                                              const std::optional<QString>& fileName, ImageRunSourceState state);

// The factory the tables draw their image runs through: the resolved
// picture at most W × 120 (W = 240 unless given), a skeleton while a
// storage key has no address, else the placeholder text, muted.
[[nodiscard]] std::shared_ptr<content::tables::TableImageRunFactory> readerTableImageRunFactory();

}  // namespace learning::views
