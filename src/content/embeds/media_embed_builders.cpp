/*
 * Builds the views that draw image and video embeds inside a rich text line. For an image, build
 * picks one source for the picture, hands it to an ImageEmbedView as bytes or as an address to
 * load, and fills in a tap record for the menu when there is a handler. A network load runs
 * detached and holds the view's shared ImageState only weakly; when it ends it sets the picture or
 * the failure and asks the view for a new layout. A video view only sizes and hosts a player
 * widget, which does its own drawing.
 */
#include "content/embeds/media_embed_builders.h"

#include "app/shared_views/network_image.h"
#include "content/clipboard/embed_builder_texts.h"
#include "content/embeds/media_embed_menu.h"
#include "content/embeds/video_player_view.h"
#include "content/media/media_embed_actions.h"
#include "content/format/media_references.h"
#include "content/format/stored_json.h"
#include "content/toolbar/sized_image_embed_view.h"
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

// Spaces around the number are allowed: " 320 " gives 320. "200px" fails to parse, "0" and "-5"
// are not positive, and "inf" parses but is not finite, so all of these give none.
std::optional<double> plainNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Only text passes the positive and finite test of plainNumber; a JSON number goes straight
// through numberOf. Other JSON types count as absent.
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
    explicit ImageState(const MediaEmbedSize& size) : picture(size.width, size.height) {}
    // A pending upload without an address yet shows as loading.
    bool waitingForAddress = false;
    content::toolbar::SizedImageEmbedView picture;
    // Called at the end of a network load, whether it succeeded or failed; the view sets it to
    // request a layout, since the box may have changed.
    std::function<void()> changed;
};

// The parameters are taken by value because the coroutine outlives the call that started it. The
// state is locked only after the wait, so a pending download does not keep it alive.
QCoro::Task<> loadInto(std::weak_ptr<ImageState> weak, QUrl url, std::optional<QString> cacheKey) {
    auto image = co_await app::shared_views::loadNetworkImage(std::move(url), std::move(cacheKey));
    auto state = weak.lock();
    if (!state) co_return;
    // No result and a null image both end as the failed state, so the picture does not stay
    // loading.
    if (image && !image->isNull()) state->picture.setImage(std::move(*image));
    else state->picture.setFailed();
    if (state->changed) state->changed();
}

// A coroutine of its own (not a capturing lambda): the loader may be called
// after the view that made it is gone.
QCoro::Task<std::optional<QByteArray>> shownImageBytes(QByteArray bytes, QUrl url) {
    // Bytes in hand win and cost no download; with neither bytes nor a valid address the result is
    // none.
    if (!bytes.isEmpty()) co_return bytes;
    if (url.isValid()) co_return co_await content::media::downloadImageBytes(url.toString());
    co_return std::nullopt;
}

class ImageEmbedView : public rt::EmbedView {
public:
    // The theme is copied, so that paint still has one when the editor is gone.
    ImageEmbedView(MediaEmbedSize size, const rt::EmbedViewContext& context)
        : size_(size), editor_(context.editor), theme_(*platform::ui::themeForPalette(context.palette)),
          state_(std::make_shared<ImageState>(size)) {
        // Capturing the bare view works because the view is the state's lasting owner: loadInto
        // locks the state only after its wait, so once the view is destroyed the lock fails and
        // this is not called.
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
    // Works on a copy of the record prepared by build and adds what is known only at the tap.
    // Width and height come from the embed's attributes, not from the loaded picture, so they are
    // none when the embed names no size.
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

    void showWaiting() { state_->waitingForAddress = true; }
    // Empty bytes, bytes that do not decode and a null image all show as failed.
    void showBytes(const QByteArray& bytes) {
        QImage image;
        if (!bytes.isEmpty() && image.loadFromData(bytes) && !image.isNull()) state_->picture.setImage(std::move(image));
        else state_->picture.setFailed();
    }
    // A cached picture is set at once, without a layout request. Otherwise the state is passed on
    // as a weak pointer and the result arrives through loadInto.
    void load(const QUrl& url, const std::optional<QString>& cacheKey = std::nullopt) {
        state_->waitingForAddress = false;
        if (const auto cached = app::shared_views::cachedNetworkImage(url, cacheKey)) {
            state_->picture.setImage(*cached);
            return;
        }
        platform::async::startDetached(loadInto(state_, url, cacheKey), QStringLiteral("image embed"));
    }
    [[nodiscard]] bool loaded() const { return state_->picture.state() == Picture::State::loaded; }
    // The flag is not reset when bytes arrive through showBytes, so a loaded picture has to
    // overrule it.
    [[nodiscard]] bool waiting() const { return state_->waitingForAddress && !loaded(); }
    [[nodiscard]] bool failed() const { return state_->picture.state() == Picture::State::failed; }

    // The picture's own box, narrowed to the line in its proportions.
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        QSizeF box = state_->picture.size();
        // A side that is zero or less gets the fallback extent, so the embed keeps a visible box
        // and the division below has a positive width.
        if (box.width() <= 0) box.setWidth(Picture::kFallbackExtent);
        if (box.height() <= 0) box.setHeight(Picture::kFallbackExtent);
        if (lineWidth > 0 && box.width() > lineWidth) box = {lineWidth, box.height() * lineWidth / box.width()};
        return box;
    }

    void paint(QPainter& painter, const QRectF& rect) const override {
        // The theme of the editor now: the view outlives a switch of light and dark.
        const auto& theme = editor_ ? platform::ui::themeOf(editor_) : theme_;
        // The picture's own box, without the fallback of size(): a side of zero skips the scaling,
        // which would divide by it. A box of 800 x 600 painted into 400 x 300 is scaled by 0.5
        // both ways.
        const QSizeF box = state_->picture.size();
        painter.save();
        painter.translate(rect.topLeft());
        // A picture narrowed to its line is drawn scaled into the rectangle.
        if (box.width() > 0 && box.height() > 0 && rect.size() != box)
            painter.scale(rect.width() / box.width(), rect.height() / box.height());
        state_->picture.paint(painter, QPointF(0, 0), theme);
        painter.restore();
    }

private:
    using Picture = content::toolbar::SizedImageEmbedView;

    // The size the attributes ask for; it is also what the menu receives.
    MediaEmbedSize size_;
    // Turns null when the editor is destroyed; paint then falls back to the copied theme.
    QPointer<QWidget> editor_;
    platform::ui::Theme theme_;
    std::shared_ptr<ImageState> state_;
    ImageTapHandler onTap_;
    // Lacks the offset, size and bytes until tap() fills them in on its copy.
    ImageTap tap_;
    // Build sets either these bytes or the address below, not both; an image still waiting for its
    // address has neither.
    QByteArray sourceBytes_;
    QUrl sourceUrl_;
};

// The player as a hosted widget across the line, at 16:9.
class VideoEmbedView : public rt::EmbedView {
public:
    explicit VideoEmbedView(const QString& address) : widget_(new VideoPlayerView(address)) {}
    // The pointer is already null if the widget was destroyed elsewhere, for instance by a parent.
    // Deletion is deferred to the event loop, so events the player is still handling can finish.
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

// A missing key and a value that is not text both read as an empty string.
QString storedText(const Json& embed, std::string_view key) {
    const Json* value = content::format::member(embed, key);
    return value ? content::format::textOf(*value).value_or(QString()) : QString();
}

}  // namespace

// A piece counts only with exactly one colon. "width: 320; height: 180;" gives two entries, and
// the empty piece after the last semicolon is dropped, as is a value that itself holds a colon.
// Names keep their case.
std::map<QString, QString> parseStyleText(const QString& style) {
    std::map<QString, QString> entries;
    for (const QString& piece : style.split(QLatin1Char(';'))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        if (parts.size() == 2) entries[parts[0].trimmed()] = parts[1].trimmed();
    }
    return entries;
}

// The style overrides each side on its own: attributes 100 x 200 with the style "width: 320;
// height: 50%" give 320 x 200.
MediaEmbedSize imageEmbedSizeOf(const Json& attributes) {
    MediaEmbedSize size{numberAttribute(attributes, "width"), numberAttribute(attributes, "height")};
    if (const auto style = content::format::textMember(attributes, "style")) {
        const auto entries = parseStyleText(*style);
        for (const auto& [name, target] : {std::pair{QStringLiteral("width"), &size.width},
                                           std::pair{QStringLiteral("height"), &size.height}}) {
            const auto it = entries.find(name);
            if (it == entries.end()) continue;
            // A value that is not a plain number leaves the attribute's size in place.
            if (const auto number = plainNumber(it->second)) *target = number;
        }
    }
    return size;
}

ImageEmbedBuilder::ImageEmbedBuilder(ImageResolver resolveImage, ImageTapHandler onTap)
    : resolveImage_(std::move(resolveImage)), onTap_(std::move(onTap)) {}

QString ImageEmbedBuilder::key() const { return QStringLiteral("image"); }

QString ImageEmbedBuilder::plainText(const Json& embed) const { return content::clipboard::embedBuilderPlainText(embed); }

// The order of the branches decides the source: the resolver's bytes, its address, the wait for a
// stored key, a loadable address, and last Base64. Base64 has to come last because it takes
// whatever text is left.
std::unique_ptr<rt::EmbedView> ImageEmbedBuilder::build(const rt::EmbedViewContext& context) const {
    QString source = storedText(context.embed, "image");
    // Only the part after the last comma is kept: "data:image/png;base64,AAAA" becomes "AAAA".
    // This happens before the resolver is asked, so the resolver sees the shortened text too.
    if (source.startsWith(QStringLiteral("data:")) && source.contains(QStringLiteral("base64,")))
        source = source.mid(source.lastIndexOf(QLatin1Char(',')) + 1);
    auto view = std::make_unique<ImageEmbedView>(imageEmbedSizeOf(context.attributes), context);
    // A result with neither bytes nor a valid address counts as no answer, and the later branches
    // read the source itself.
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
        // By default the decoder skips characters outside the Base64 alphabet, so text that is no
        // picture is not caught here but shows as failed in showBytes.
        const auto bytes = QByteArray::fromBase64(source.toLatin1());
        view->showBytes(bytes);
        view->setSourceBytes(bytes);
    }
    if (onTap_) {
        ImageTap tap;
        tap.editor = context.editor;
        // With any other kind of widget the controller stays an empty weak pointer.
        if (auto* editor = qobject_cast<rt::RichTextEditor*>(context.editor)) tap.controller = editor->controller();
        // Read again from the embed, because source may have lost its data prefix above; the menu
        // gets the stored text unchanged.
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
    // The mapper is also asked when the stored value is missing, and then receives an empty
    // string.
    return std::make_unique<VideoEmbedView>(address_ ? address_(stored) : stored);
}

}  // namespace content::embeds
