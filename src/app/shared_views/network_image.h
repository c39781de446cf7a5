#pragma once

#include "platform/ui/themed.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::shared_views {

// What a picture from the network may be: an address the server handed
// over is outside input, so only http(s) with a host is fetched, a body past
// 20 MB is cut off and a picture over 8,000 pixels on a side is refused.
inline constexpr qint64 kNetworkImageByteCap = 20LL * 1024 * 1024;
inline constexpr int kNetworkImageMaxSide = 8000;
// Decoded pictures kept in memory by address, least recently used first out.
inline constexpr qint64 kNetworkImageCacheBytes = 64LL * 1024 * 1024;

// http or https with a host.
[[nodiscard]] bool isFetchableImageUrl(const QUrl& url);

// The picture at `url`, from the cache or the network; none for any refusal
// or failure (never throws). The address is never logged: a signed one
// carries its signature. With a cache key the picture is kept under it
// instead of the address, so that addresses which differ only in their
// signature share one picture.
[[nodiscard]] QCoro::Task<std::optional<QImage>> loadNetworkImage(QUrl url,
                                                                   std::optional<QString> cacheKey = std::nullopt);
// The cached picture of `url` (or of its cache key), if any.
[[nodiscard]] std::optional<QImage> cachedNetworkImage(const QUrl& url,
                                                       const std::optional<QString>& cacheKey = std::nullopt);
// Empties the cache (tests).
void clearNetworkImageCache();

enum class NetworkImageState { loading, loaded, failed };

// How the picture meets its box: whole and never enlarged (`contain`), or
// filling it, cropped to the box (`cover`).
enum class NetworkImageFit { contain, cover };

// A transfer that stalls this long is given up, so that a cover whose host
// stops answering shows its error instead of a skeleton for good.
inline constexpr int kNetworkImageTransferTimeoutMs = 30'000;

// A picture from the network, centred in its box as its fit says. A picture already in memory shows at once; otherwise the view is
// loading until it is loaded or failed. It paints nothing until loaded: its
// owner shows what stands in meanwhile.
class NetworkImage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NetworkImage(QUrl url, QWidget* parent = nullptr);

    [[nodiscard]] NetworkImageState state() const { return state_; }
    [[nodiscard]] const QImage& image() const { return image_; }
    // Rounds the picture's corners, anti-aliased.
    void setCornerRadius(qreal radius) { cornerRadius_ = radius; }
    void setFit(NetworkImageFit fit) { fit_ = fit; }

signals:
    void stateChanged(app::shared_views::NetworkImageState state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> load(QUrl url);

    NetworkImageState state_ = NetworkImageState::loading;
    QImage image_;
    qreal cornerRadius_ = 0;
    NetworkImageFit fit_ = NetworkImageFit::contain;
};

}  // namespace app::shared_views
