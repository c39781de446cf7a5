#include "content/embeds/media_embed_builders.h"

#include "app/shared_views/network_image.h"
#include "content/clipboard/embed_builder_texts.h"
#include "content/embeds/media_embed_menu.h"
#include "content/embeds/video_player_view.h"
#include "content/media/media_embed_actions.h"
#include "content/format/media_references.h"
#include "content/format/stored_json.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/theme_scope.h"

#include <QPainter>
#include <QPointer>
#include <QRegularExpression>

namespace content::embeds {

namespace rt = platform::richtext;
using platform::json::Json;

namespace {

constexpr double kPlaceholderSide = 80;

std::optional<double> plainNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> numberAttribute(const Json& attributes, std::string_view key) {
    const Json* value = content::format::member(attributes, key);
    if (!value) return std::nullopt;
    if (value->is_number()) return content::format::numberOf(*value);
    if (const auto text = content::format::textOf(*value)) return plainNumber(*text);
    return std::nullopt;
}

// The picture of one image embed, shared with its load so that a load that
// ends after the view has gone writes nowhere.
struct ImageState {
    enum class Status { waitingForAddress, loading, loaded, failed };
    Status status = Status::loading;
    QImage image;
    std::function<void()> changed;
};

QCoro::Task<> loadInto(std::weak_ptr<ImageState> weak, QUrl url, std::optional<QString> cacheKey) {
    auto image = co_await app::shared_views::loadNetworkImage(std::move(url), std::move(cacheKey));
    auto state = weak.lock();
    if (!state) co_return;
    if (image && !image->isNull()) {
        state->image = std::move(*image);
        state->status = ImageState::Status::loaded;
    } else {
        state->status = ImageState::Status::failed;
    }
    if (state->changed) state->changed();
}

// A coroutine of its own (not a capturing lambda): the loader may be called
// after the view that made it is gone.
QCoro::Task<std::optional<QByteArray>> shownImageBytes(QByteArray bytes, QUrl url) {
    if (!bytes.isEmpty()) co_return bytes;
    if (url.isValid()) co_return co_await content::media::downloadImageBytes(url.toString());
    co_return std::nullopt;
}

class ImageEmbedView : public rt::EmbedView {
public:
    ImageEmbedView(MediaEmbedSize size, const rt::EmbedViewContext& context)
        : size_(size), font_(context.font), editor_(context.editor), theme_(*platform::ui::themeForPalette(context.palette)) {
        state_->changed = [this] { requestLayout(); };
    }

    // The menu's inputs, known to the builder.
    void setTap(ImageTapHandler handler, ImageTap tap) {
        onTap_ = std::move(handler);
        tap_ = std::move(tap);
    }
    void setSourceBytes(QByteArray bytes) { sourceBytes_ = std::move(bytes); }
    void setSourceUrl(QUrl url) { sourceUrl_ = std::move(url); }
    [[nodiscard]] bool hasTap() const override { return bool(onTap_); }
    void tap(qint64 offset) override {
        if (!onTap_) return;
        auto tap = tap_;
        tap.offset = offset;
        tap.width = size_.width;
        tap.height = size_.height;
        // What is shown: the bytes it came from, else a download of its address.
        tap.bytes = [bytes = sourceBytes_, url = sourceUrl_] { return shownImageBytes(bytes, url); };
        onTap_(tap);
    }
    [[nodiscard]] QString tooltip() const override {
        return onTap_ ? QStringLiteral("点击图片查看更多操作") : QString();
    }

    void showWaiting() { state_->status = ImageState::Status::waitingForAddress; }
    void showBytes(const QByteArray& bytes) {
        QImage image;
        if (!bytes.isEmpty() && image.loadFromData(bytes) && !image.isNull()) {
            state_->image = std::move(image);
            state_->status = ImageState::Status::loaded;
        } else {
            state_->status = ImageState::Status::failed;
        }
    }
    void load(const QUrl& url, const std::optional<QString>& cacheKey = std::nullopt) {
        if (const auto cached = app::shared_views::cachedNetworkImage(url, cacheKey)) {
            state_->image = *cached;
            state_->status = ImageState::Status::loaded;
            return;
        }
        state_->status = ImageState::Status::loading;
        platform::async::startDetached(loadInto(state_, url, cacheKey), QStringLiteral("image embed"));
    }
    [[nodiscard]] bool loaded() const { return state_->status == ImageState::Status::loaded; }
    [[nodiscard]] bool waiting() const { return state_->status == ImageState::Status::waitingForAddress; }
    [[nodiscard]] bool failed() const { return state_->status == ImageState::Status::failed; }

    [[nodiscard]] QSizeF size(double lineWidth) const override {
        double width = size_.width.value_or(0);
        double height = size_.height.value_or(0);
        if (loaded() && (width <= 0 || height <= 0)) {
            const QSizeF natural = state_->image.size();
            if (width > 0) height = natural.height() * width / natural.width();
            else if (height > 0) width = natural.width() * height / natural.height();
            else {
                width = natural.width();
                height = natural.height();
            }
        }
        if (width <= 0) width = kPlaceholderSide;
        if (height <= 0) height = kPlaceholderSide;
        if (lineWidth > 0 && width > lineWidth) {
            height *= lineWidth / width;
            width = lineWidth;
        }
        return {width, height};
    }

    void paint(QPainter& painter, const QRectF& rect) const override {
        // The theme of the editor now: the view outlives a switch of light and dark.
        const auto& theme_ = editor_ ? platform::ui::themeOf(editor_) : this->theme_;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (loaded()) {
            QSizeF fitted = QSizeF(state_->image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            const QRectF target(rect.center().x() - fitted.width() / 2, rect.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height());
            painter.drawImage(target, state_->image);
        } else if (failed()) {
            painter.setPen(theme_.colors.border);
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.setPen(theme_.colors.mutedForeground);
            painter.setFont(font_);
            painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("图片加载失败"));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme_.colors.muted);
            painter.drawRoundedRect(rect, 6, 6);
        }
        painter.restore();
    }

private:
    MediaEmbedSize size_;
    QFont font_;
    QPointer<QWidget> editor_;
    platform::ui::Theme theme_;
    std::shared_ptr<ImageState> state_ = std::make_shared<ImageState>();
    ImageTapHandler onTap_;
    ImageTap tap_;
    QByteArray sourceBytes_;
    QUrl sourceUrl_;
};

// The player as a hosted widget across the line, at 16:9.
class VideoEmbedView : public rt::EmbedView {
public:
    explicit VideoEmbedView(const QString& address) : widget_(new VideoPlayerView(address)) {}
    ~VideoEmbedView() override {
        if (widget_) widget_->deleteLater();
    }
    [[nodiscard]] bool takesWholeLine() const override { return true; }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        const double width = std::max(lineWidth, 160.0);
        return {width, width * 9.0 / 16.0};
    }
    void paint(QPainter&, const QRectF&) const override {}
    [[nodiscard]] QWidget* hostedWidget() override { return widget_; }

private:
    QPointer<VideoPlayerView> widget_;
};

QString storedText(const Json& embed, std::string_view key) {
    const Json* value = content::format::member(embed, key);
    return value ? content::format::textOf(*value).value_or(QString()) : QString();
}

}  // namespace

std::map<QString, QString> parseStyleText(const QString& style) {
    std::map<QString, QString> entries;
    for (const QString& piece : style.split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        if (parts.size() == 2) entries[parts[0].trimmed()] = parts[1].trimmed();
    }
    return entries;
}

MediaEmbedSize imageEmbedSizeOf(const Json& attributes) {
    MediaEmbedSize size{numberAttribute(attributes, "width"), numberAttribute(attributes, "height")};
    if (const auto style = content::format::textMember(attributes, "style")) {
        const auto entries = parseStyleText(*style);
        for (const auto& [name, target] : {std::pair{QStringLiteral("width"), &size.width},
                                           std::pair{QStringLiteral("height"), &size.height}}) {
            const auto it = entries.find(name);
            if (it == entries.end()) continue;
            if (const auto number = plainNumber(it->second)) *target = number;
        }
    }
    return size;
}

ImageEmbedBuilder::ImageEmbedBuilder(ImageResolver resolveImage, ImageTapHandler onTap)
    : resolveImage_(std::move(resolveImage)), onTap_(std::move(onTap)) {}

QString ImageEmbedBuilder::key() const { return QStringLiteral("image"); }

QString ImageEmbedBuilder::plainText(const Json& embed) const { return content::clipboard::embedBuilderPlainText(embed); }

std::unique_ptr<rt::EmbedView> ImageEmbedBuilder::build(const rt::EmbedViewContext& context) const {
    QString source = storedText(context.embed, "image");
    if (source.startsWith(QStringLiteral("data:")) && source.contains(QStringLiteral("base64,")))
        source = source.mid(source.lastIndexOf(QLatin1Char(',')) + 1);
    auto view = std::make_unique<ImageEmbedView>(imageEmbedSizeOf(context.attributes), context);
    const auto resolved = resolveImage_ ? resolveImage_(context, source) : std::nullopt;
    if (resolved && !resolved->bytes.isEmpty()) {
        view->showBytes(resolved->bytes);
        view->setSourceBytes(resolved->bytes);
    } else if (resolved && resolved->url.isValid()) {
        view->load(resolved->url, resolved->cacheKey);
        view->setSourceUrl(resolved->url);
    } else if (source.startsWith(QStringLiteral("cos://"))) {
        // The address of that key has not arrived yet.
        view->showWaiting();
    } else if (const auto address = content::format::loadableMediaUrlOf(source, {})) {
        // Only http(s) and the media route: "httpfoo:" is no address.
        view->load(QUrl(*address));
        view->setSourceUrl(QUrl(*address));
    } else {
        const auto bytes = QByteArray::fromBase64(source.toLatin1());
        view->showBytes(bytes);
        view->setSourceBytes(bytes);
    }
    if (onTap_) {
        ImageTap tap;
        tap.editor = context.editor;
        if (auto* editor = qobject_cast<rt::RichTextEditor*>(context.editor)) tap.controller = editor->controller();
        tap.source = storedText(context.embed, "image");
        tap.style = content::format::textMember(context.attributes, "style").value_or(QString());
        tap.readOnly = context.readOnly;
        view->setTap(onTap_, std::move(tap));
    }
    return view;
}

VideoEmbedBuilder::VideoEmbedBuilder(AddressMapper address) : address_(std::move(address)) {}

QString VideoEmbedBuilder::key() const { return QStringLiteral("video"); }

QString VideoEmbedBuilder::plainText(const Json& embed) const { return content::clipboard::embedBuilderPlainText(embed); }

std::unique_ptr<rt::EmbedView> VideoEmbedBuilder::build(const rt::EmbedViewContext& context) const {
    const QString stored = storedText(context.embed, "video");
    return std::make_unique<VideoEmbedView>(address_ ? address_(stored) : stored);
}

}  // namespace content::embeds
