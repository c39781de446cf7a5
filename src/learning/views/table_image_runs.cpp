#include "learning/views/table_image_runs.h"

#include "app/shared_views/network_image.h"
#include "content/format/media_references.h"
#include "learning/views/media_image_provider.h"
#include "learning/views/media_url_resolver.h"
#include "platform/async/unawaited.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace learning::views {

using content::format::TableImageRun;

namespace {

bool nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

// Bytes of a base64 data URI. In data:image/png;base64,AAAA the comma is at index 21 and the four
// characters after it decode to three bytes. No comma, or nothing after it, gives none.
std::optional<QByteArray> bytesOfDataImageUri(const QString& text) {
    if (!text.startsWith(QStringLiteral("data:image/"))) return std::nullopt;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0 || comma == text.size() - 1) return std::nullopt;
    // Aborting on errors makes one bad character fail the whole text instead of being skipped and
    // leaving damaged bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

// Tries the sources in a fixed order, and the first that applies wins: pending bytes, the preview
// for the run's embedUuid, then the run's own text, where dataUri goes before source. That text is
// taken as a data URI, then offered to the resolver, then read as a cos or http address.
ImageRunSource resolveImageRunSource(const ImageRunResolver& resolver, const std::optional<PendingImageEntry>& pending,
                                     const TableImageRun& run, const QMap<QString, QString>& previewUrls) {
    using State = ImageRunSourceState;
    const auto network = [](const QString& address) {
        return ImageRunSource{std::nullopt, mediaImageProvider(address), State::ready};
    };
    if (pending && pending->isImage && !pending->bytes.isEmpty())
        return {std::nullopt, content::embeds::ImageSource{.url = {}, .bytes = pending->bytes}, State::ready};
    if (nonEmpty(run.embedUuid)) {
        const QString preview = previewUrls.value(*run.embedUuid);
        if (!preview.isEmpty()) return network(preview);
    }
    const QString source = nonEmpty(run.dataUri) ? *run.dataUri : run.source.value_or(QString());
    if (source.isEmpty()) return {pending ? pending->fileName : std::nullopt, std::nullopt, State::unavailable};
    if (source.startsWith(QStringLiteral("data:image/"))) {
        const auto bytes = bytesOfDataImageUri(source);
        if (!bytes || bytes->isEmpty()) return {std::nullopt, std::nullopt, State::unavailable};
        return {std::nullopt, content::embeds::ImageSource{.url = {}, .bytes = *bytes}, State::ready};
    }
    if (resolver)
        if (const auto address = resolver(source)) return network(*address);
    if (source.startsWith(QStringLiteral("cos://"))) {
        content::format::MediaPreviewMap map;
        for (auto it = previewUrls.begin(); it != previewUrls.end(); ++it) map.insert(it.key(), it.value());
        const auto preview = content::format::resolveCosUrl(source, map);
        // No preview is known for the address, so the view paints a skeleton instead of text.
        if (!preview || preview->isEmpty()) return {std::nullopt, std::nullopt, State::waitingForCos};
        return network(*preview);
    }
    if (source.startsWith(QStringLiteral("http://")) || source.startsWith(QStringLiteral("https://")))
        return network(source);
    return {std::nullopt, std::nullopt, State::unavailable};
}

// The first match wins. A failed load hides the name; otherwise the file name goes before the alt
// text, so a file a.png with the alt text "chart" reads [图片: a.png]. Without a name, an address
// that gave no picture is told from an embedUuid alone.
QString imageRunPlaceholderText(const TableImageRun& run, const std::optional<QString>& fileName,
                                ImageRunSourceState state) {
    if (state == ImageRunSourceState::loadFailed) return QStringLiteral("图片加载失败");
    const QString name = nonEmpty(fileName) ? *fileName : run.alt.value_or(QString());
    if (!name.isEmpty()) return QStringLiteral("[图片: %1]").arg(name);
    if (nonEmpty(run.dataUri) || nonEmpty(run.source)) return QStringLiteral("[图片无法显示]");
    if (nonEmpty(run.embedUuid)) return QStringLiteral("[图片待同步]");
    return QStringLiteral("[图片]");
}

namespace {

constexpr double kSkeletonMin = 40;

// One run's picture or stand-in, painted by the table layout; a network
// picture asks the layout again when it arrives.
class TableImageRunView : public content::tables::TableImageRunPaintable,
                          public std::enable_shared_from_this<TableImageRunView> {
public:
    // Bytes are decoded here, so the size is known from the first layout. Bytes that cannot be
    // decoded set loadFailed, which placeholder turns into the failure text.
    TableImageRunView(const content::tables::TableImageRunRequest& request, ImageRunSource source)
        : request_(request), source_(std::move(source)) {
        if (source_.image && !source_.image->bytes.isEmpty()) {
            if (!image_.loadFromData(source_.image->bytes)) source_.state = ImageRunSourceState::loadFailed;
        }
    }

    // Must run after a shared_ptr owns the view: weak_from_this is empty inside the constructor,
    // and load would then drop its result.
    void startLoading() {
        if (!source_.image || !source_.image->url.isValid() || !image_.isNull()) return;
        if (const auto cached = app::shared_views::cachedNetworkImage(source_.image->url, source_.image->cacheKey)) {
            image_ = *cached;
            return;
        }
        // Set before the task starts, because load clears it and may finish at once.
        loading_ = true;
        platform::async::startDetached(load(weak_from_this(), source_.image->url, source_.image->cacheKey),
                                       QStringLiteral("table image run"));
    }

    [[nodiscard]] QSizeF size() const override {
        const double maxWidth = request_.maxWidth > 0 ? request_.maxWidth : 240;
        const double maxHeight = request_.maxHeight > 0 ? request_.maxHeight : 120;
        // Each side is held to 40 … 80: a maximum of 240 gives 80, 60 gives 60 and 30 gives 40.
        if (source_.state == ImageRunSourceState::waitingForCos) return {std::max(kSkeletonMin, std::min(maxWidth, 80.0)), std::max(kSkeletonMin, std::min(maxHeight, 80.0))};
        // Shrinks to fit but never enlarges: within 240 × 120, a 480 × 480 picture takes 120 ×
        // 120, while one of 100 × 50 is scaled to 240 × 120 and then brought back to its own size.
        if (!image_.isNull()) return QSizeF(image_.size()).scaled(QSizeF(maxWidth, maxHeight), Qt::KeepAspectRatio).boundedTo(image_.size());
        if (loading_) return {maxWidth, maxHeight};
        const QFontMetricsF metrics(request_.font);
        return {metrics.horizontalAdvance(placeholder()), metrics.height()};
    }

    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image_.isNull()) {
            const QSizeF fitted = QSizeF(image_.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(rect.center().x() - fitted.width() / 2, rect.center().y() - fitted.height() / 2,
                                     fitted.width(), fitted.height()),
                              image_);
        } else if (loading_ || source_.state == ImageRunSourceState::waitingForCos) {
            // The skeleton ("app-media-placeholder-skeleton").
            QColor fill = request_.mutedColor;
            fill.setAlphaF(0.18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect, 6, 6);
        } else {
            painter.setFont(request_.font);
            painter.setPen(request_.mutedColor);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, placeholder());
        }
        painter.restore();
    }

    // size and paint share this text, so the measured width matches what is drawn. failed_ marks a
    // failed network load, source_.state bytes that could not be decoded; both read the same.
    [[nodiscard]] QString placeholder() const {
        const auto state = failed_ ? ImageRunSourceState::loadFailed
                                   : (source_.state == ImageRunSourceState::loadFailed ? source_.state
                                                                                       : ImageRunSourceState::unavailable);
        return imageRunPlaceholderText(request_.run, source_.fileName, state);
    }

private:
    // Static and given a weak_ptr, so that a running load does not keep a discarded view alive;
    // its result is then dropped.
    static QCoro::Task<> load(std::weak_ptr<TableImageRunView> weak, QUrl url, std::optional<QString> cacheKey) {
        auto image = co_await app::shared_views::loadNetworkImage(std::move(url), std::move(cacheKey));
        auto self = weak.lock();
        if (!self) co_return;
        self->loading_ = false;
        if (image && !image->isNull()) self->image_ = std::move(*image);
        else self->failed_ = true;
        // Called after a failure too, as the text takes another size than the box kept while
        // loading. self holds the view through the call, even if the new layout lets go of it.
        if (self->request_.relayout) self->request_.relayout();
    }

    content::tables::TableImageRunRequest request_;
    ImageRunSource source_;
    QImage image_;
    bool loading_ = false;
    bool failed_ = false;
};

class ReaderTableImageRunFactory : public content::tables::TableImageRunFactory {
public:
    std::shared_ptr<content::tables::TableImageRunPaintable> create(
        const content::tables::TableImageRunRequest& request) override {
        const auto resolver = createMediaUrlResolver({});
        std::optional<PendingImageEntry> pending;
        // The pending entry is found by embedUuid, so a run without one goes on with its own
        // sources.
        if (request.pendingImage && request.run.embedUuid) pending = request.pendingImage(*request.run.embedUuid);
        auto view = std::make_shared<TableImageRunView>(
            request, resolveImageRunSource(resolver.imageAddress, pending, request.run, request.previewUrls));
        view->startLoading();
        return view;
    }
};

}  // namespace

std::shared_ptr<content::tables::TableImageRunFactory> readerTableImageRunFactory() {
    return std::make_shared<ReaderTableImageRunFactory>();
}

}  // namespace learning::views
