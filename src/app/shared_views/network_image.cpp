/*
 * Fetches pictures over http(s), decodes them within fixed limits and paints them in a widget. A
 * request looks in the memory cache first, then joins a transfer already running under the same
 * key, and only then starts one of its own. The finished transfer fills the cache and wakes its
 * waiters. The cache and the table of transfers are shared statics without locks, so they must
 * stay on one thread.
 */
#include "app/shared_views/network_image.h"

#include "platform/async/completion.h"
#include "platform/async/unawaited.h"
#include "platform/rpc/bounded_reply_body.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <list>
#include <map>
#include <memory>

namespace app::shared_views {

namespace {

// Least recently used first out, by the decoded pictures' bytes.
class ImageCache {
public:
    std::optional<QImage> find(const QString& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return std::nullopt;
        // Splicing relinks the node at the front without copying it, so the iterator held in the
        // index stays valid.
        order_.splice(order_.begin(), order_, found->second);
        return found->second->second;
    }
    void insert(const QString& key, const QImage& image) {
        const qint64 size = image.sizeInBytes();
        // A picture larger than the whole budget would push out everything else and then itself.
        // At 4 bytes a pixel, 4,000 x 4,000 takes 64,000,000 bytes and fits in 67,108,864; 5,000 x
        // 5,000 takes 100,000,000 and is not kept.
        if (size > kNetworkImageCacheBytes) return;
        if (const auto found = index_.find(key); found != index_.end()) {
            // The old picture's size is taken off before its node goes, so that `bytes_` stays the
            // sum over the list.
            bytes_ -= found->second->second.sizeInBytes();
            order_.erase(found->second);
            index_.erase(found);
        }
        order_.emplace_front(key, image);
        index_[key] = order_.begin();
        bytes_ += size;
        while (bytes_ > kNetworkImageCacheBytes && !order_.empty()) {
            bytes_ -= order_.back().second.sizeInBytes();
            // The key is read from the node, so the index entry has to go before the node does.
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }
    void clear() {
        order_.clear();
        index_.clear();
        bytes_ = 0;
    }

private:
    // Most recently used at the front. Each node has exactly one entry in `index_`, so the two are
    // always changed together.
    std::list<std::pair<QString, QImage>> order_;
    std::map<QString, std::list<std::pair<QString, QImage>>::iterator> index_;
    qint64 bytes_ = 0;
};

ImageCache& cache() {
    static ImageCache images;
    return images;
}

QString keyOf(const QUrl& url, const std::optional<QString>& cacheKey = std::nullopt) {
    // A key cannot meet an address: every address holds a ':' after its scheme.
    return cacheKey ? QStringLiteral("key ") + *cacheKey : url.toString(QUrl::FullyEncoded);
}

// Decodes within the limits: the size is read from the header before any
// pixel, and Qt's own allocation limit stops a header that lies.
std::optional<QImage> decode(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is in megabytes: 4 x 8,000 x 8,000 bytes make 244 after the division, and the
    // added 1 gives 245, so a picture of the greatest allowed size still fits.
    reader.setAllocationLimit(int(4LL * kNetworkImageMaxSide * kNetworkImageMaxSide / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // A picture whose size can't be read from its header is refused as well.
    if (!size.isValid() || size.width() > kNetworkImageMaxSide || size.height() > kNetworkImageMaxSide)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

bool isFetchableImageUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !url.host().isEmpty();
}

std::optional<QImage> cachedNetworkImage(const QUrl& url, const std::optional<QString>& cacheKey) {
    return cache().find(keyOf(url, cacheKey));
}

void clearNetworkImageCache() { cache().clear(); }

namespace {

QCoro::Task<std::optional<QImage>> fetchImage(QUrl url) {
    // Declared before the reply, so it is destroyed after it. In the other order the manager would
    // delete its child reply and the unique_ptr would delete it again.
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // A redirect may not leave https for http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kNetworkImageTransferTimeoutMs);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    platform::rpc::BoundedReplyBody body(*reply, kNetworkImageByteCap);
    co_await qCoro(reply.get()).waitForFinished();
    body.finish();
    if (reply->error() != QNetworkReply::NoError || body.passedCap()) co_return std::nullopt;
    co_return decode(body.takeBody());
}

// One transfer per picture: every view that asks for a picture while it is
// on its way waits for that transfer instead of fetching it again.
struct ImageFetch {
    platform::async::Completion done;
    std::optional<QImage> image;
};

std::map<QString, std::shared_ptr<ImageFetch>>& fetchesInFlight() {
    static std::map<QString, std::shared_ptr<ImageFetch>> fetches;
    return fetches;
}

QCoro::Task<> runFetch(QUrl url, QString key, std::shared_ptr<ImageFetch> fetch) {
    try {
        fetch->image = co_await fetchImage(std::move(url));
    } catch (...) {
        // Swallowed so that the steps below still run; otherwise the key would stay in the table
        // and its waiters would never be woken.
        fetch->image.reset();
    }
    // Cached before the table entry goes, so a later request finds the picture in one place or the
    // other. The entry goes before the waiters wake, so one that asks again after a failure does
    // not join this finished fetch.
    if (fetch->image) cache().insert(key, *fetch->image);
    // A failure is not remembered: the next view asks the network again.
    fetchesInFlight().erase(key);
    fetch->done.complete();
}

}  // namespace

QCoro::Task<std::optional<QImage>> loadNetworkImage(QUrl url, std::optional<QString> cacheKey) {
    if (!isFetchableImageUrl(url)) co_return std::nullopt;
    if (auto cached = cachedNetworkImage(url, cacheKey)) co_return cached;
    const QString key = keyOf(url, cacheKey);
    auto& fetches = fetchesInFlight();
    auto found = fetches.find(key);
    std::shared_ptr<ImageFetch> fetch;
    if (found != fetches.end()) {
        // Only the key is compared: two addresses with the same cache key share the first one's
        // transfer, and its failure too.
        fetch = found->second;
    } else {
        fetch = std::make_shared<ImageFetch>();
        // Entered before the start, because a QCoro task runs at once up to its first suspension
        // and `runFetch` removes the entry when it ends.
        fetches.emplace(key, fetch);
        platform::async::startDetached(runFetch(std::move(url), key, fetch), QStringLiteral("network image"));
    }
    co_await fetch->done.wait();
    // A copy: QCoro moves from what it is given to return, and every waiter
    // needs the picture.
    std::optional<QImage> image = fetch->image;
    co_return image;
}

NetworkImage::NetworkImage(QUrl url, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("network-image"));
    // No signal is sent for a cached picture, as nobody can be connected during construction; the
    // owner reads `state()` instead.
    if (auto cached = cachedNetworkImage(url)) {
        image_ = *cached;
        state_ = NetworkImageState::loaded;
        return;
    }
    platform::async::startDetached(load(std::move(url)), QStringLiteral("network image"));
}

QCoro::Task<> NetworkImage::load(QUrl url) {
    // The widget may be destroyed while the picture is on its way, so no member is touched before
    // this pointer is checked.
    QPointer<NetworkImage> self(this);
    auto image = co_await loadNetworkImage(std::move(url));
    if (!self) co_return;
    if (image) image_ = *image;
    state_ = image ? NetworkImageState::loaded : NetworkImageState::failed;
    update();
    emit stateChanged(state_);
}

void NetworkImage::paintEvent(QPaintEvent*) {
    if (state_ != NetworkImageState::loaded || image_.isNull()) return;
    const QSizeF source = image_.size();
    // For a 400 x 200 picture in a 100 x 100 box, cover takes the larger ratio, 0.5, and shows 200
    // x 100 from x = -50; contain takes 0.25 and shows 100 x 50 from y = 25. Only cover may
    // enlarge.
    const qreal scale = fit_ == NetworkImageFit::cover
                            ? std::max(width() / source.width(), height() / source.height())
                            : std::min({1.0, width() / source.width(), height() / source.height()});
    const QSizeF shown = source * scale;
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    // A covering picture is cut to the box; a contained one rounds its own edge.
    const QRectF clip = fit_ == NetworkImageFit::cover ? QRectF(rect()) : target;
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(clip, cornerRadius_, cornerRadius_);
    painter.setClipPath(corners);
    painter.drawImage(target, image_);
}

}  // namespace app::shared_views
