#pragma once

#include "platform/richtext/embed_view.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The image and video embeds of every editor and read-only view.
namespace content::embeds {

// Where an image's picture comes from: a fetchable address, or bytes. With
// a cache key the loaded picture is kept under it, not under the address.
struct ImageSource {
    QUrl url;
    QByteArray bytes;
    std::optional<QString> cacheKey = std::nullopt;
};
using ImageResolver =
    std::function<std::optional<ImageSource>(const platform::richtext::EmbedViewContext& context, const QString& source)>;

// A media embed's size from its attributes: "width" and "height" as number
// texts; a "style" text ("width: 320; height: 180;") replaces them where
// its values are plain numbers ("200px" is not).
struct MediaEmbedSize {
    std::optional<double> width;
    std::optional<double> height;
};
[[nodiscard]] MediaEmbedSize imageEmbedSizeOf(const platform::json::Json& attributes);
// Name to value of a style text; later names replace earlier ones.
[[nodiscard]] std::map<QString, QString> parseStyleText(const QString& style);

// "image" embeds: the resolver's picture; a "cos://" source without one is a
// skeleton until its address arrives; else an http(s) address or a media
// route loads from the network, other text is read as Base64; failures read
// "图片加载失败".
//
// With a tap handler, a tap on the image (tooltip "点击图片查看更多操作")
// hands it what the image's menu needs (openImageEmbedMenu).
struct ImageTap;
using ImageTapHandler = std::function<void(const ImageTap& tap)>;

class ImageEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    explicit ImageEmbedBuilder(ImageResolver resolveImage = {}, ImageTapHandler onTap = {});
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    ImageResolver resolveImage_;
    ImageTapHandler onTap_;
};

// "video" embeds: the 16:9 player of the address the mapper gives for the
// stored value (the value itself without a mapper).
class VideoEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    using AddressMapper = std::function<QString(const QString& stored)>;
    explicit VideoEmbedBuilder(AddressMapper address = {});
    [[nodiscard]] QString key() const override;
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    AddressMapper address_;
};

}  // namespace content::embeds
