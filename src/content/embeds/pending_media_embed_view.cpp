/*
 * Shows a media upload that is still pending inside the rich text editor, as a picture decoded
 * from its local bytes or as a tile with its file name, and runs the menu a tap opens. A builder
 * made per upload turns a document embed into a widget wrapped in an embed view; the view reports
 * the widget's size for a line, while the widget paints itself. Once shown inside a provider
 * scope, the widget follows the pending media state, which drives its badge. A tap starts a
 * detached coroutine on copies of the widget's data, since the widget may be deleted while a
 * dialog is open.
 */
#include "content/embeds/pending_media_embed_view.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "content/embeds/media_embed_menu.h"
#include "content/format/stored_json.h"
#include "content/media/image_viewer.h"
#include "content/media/media_embed_actions.h"
#include "content/media/media_embed_transfer.h"
#include "content/media/media_size_dialogs.h"
#include "content/media/pending_media_notifier.h"
#include "content/media/pending_media_status_badge.h"
#include "platform/async/unawaited.h"
#include "platform/json/json_text.h"
#include "platform/richtext/clipboard_bridge.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace content::embeds {

namespace rt = platform::richtext;
namespace ui = platform::ui;
using content::media::PendingMediaKind;
using content::media::PendingMediaUpload;
using platform::json::Json;

namespace {

// The tile sizes serve every upload except an image that has bytes; the failed sizes serve image
// bytes that did not decode.
constexpr double kTileHeight = 48;
constexpr double kTileMaxWidth = 320;
constexpr double kFailedHeight = 80;
constexpr double kFailedWidth = 240;
constexpr int kBadgeInset = 6;
constexpr int kDialogWidth = 320;

// The payload stored under the upload's id: the embed's data text.
QString payloadOf(const Json& embed, const QString& embedUuid) {
    // The "custom" member is itself JSON text, an object keyed by embed id, so it needs a second
    // parse.
    const auto custom = content::format::textMember(embed, "custom");
    if (!custom) return {};
    try {
        const Json payload = platform::json::parse(custom->toUtf8());
        const auto found = payload.find(embedUuid.toStdString());
        if (found == payload.end()) return {};
        // A string payload is returned without quotes, just as stored; another value, such as a
        // map, is encoded back to JSON text.
        if (found->is_string()) return platform::json::toQString(found->get_ref<const std::string&>());
        return QString::fromUtf8(platform::json::encodeBytes(*found));
    } catch (...) {
        return {};
    }
}

// A null image marks a failed decode, and error then holds the reader's message.
struct Decoded {
    QImage image;
    QString error;
};

// The bytes never change for one upload, so a picture is decoded once while
// any view of it (or a recent one) needs it; views are rebuilt whenever the
// editor's builders change.
Decoded decodeOnce(const PendingMediaUpload& upload) {
    struct Entry {
        QString embedUuid;
        Decoded decoded;
    };
    // Shared by all widgets and keyed by id alone, which relies on an id's bytes never changing.
    // There is no lock, so calls must stay on one thread.
    static std::vector<Entry> recent;
    for (const auto& entry : recent)
        if (entry.embedUuid == upload.embedUuid) return entry.decoded;
    QBuffer buffer;
    buffer.setData(upload.bytes);
    QImageReader reader(&buffer);
    Decoded decoded;
    decoded.image = reader.read();
    if (decoded.image.isNull()) decoded.error = reader.errorString();
    // Failures are kept too, so broken bytes are not read again on each rebuild. A hit does not
    // move its entry, so the oldest decode leaves first: the 13th picture pushes out the first.
    recent.insert(recent.begin(), {upload.embedUuid, decoded});
    if (recent.size() > 12) recent.pop_back();
    return decoded;
}

content::media::ImageLoader bytesLoader(QByteArray bytes) {
    // The loader holds its own QByteArray, so it does not depend on the widget. Empty bytes give
    // no value instead of an empty picture.
    return [bytes]() -> QCoro::Task<std::optional<QByteArray>> {
        std::optional<QByteArray> shown;
        if (!bytes.isEmpty()) shown = bytes;
        co_return shown;
    };
}

// The file dialog of a video (or of a file that is no picture): copy its
// name and, when editable, remove it. 0 copy, 1 remove, none dismissed.
QCoro::Task<std::optional<int>> showFileEmbedDialog(QWidget* view, bool readOnly) {
    const QVariant chosen = co_await app::dialogs::showAppDialog(
        [readOnly] {
            auto* dialog = new ui::Dialog(QStringLiteral("媒体"), QString());
            dialog->setObjectName(QStringLiteral("pending-media-file-menu"));
            dialog->setMaxWidth(kDialogWidth);
            dialog->setActionsAxis(Qt::Vertical);
            auto* copy = dialog->addCloseAction(QStringLiteral("复制"), ui::ButtonVariant::ghost, QVariant(0));
            copy->setLeadingIcon(QStringLiteral("content_copy"));
            if (!readOnly) {
                auto* remove = dialog->addCloseAction(QStringLiteral("删除"), ui::ButtonVariant::ghost, QVariant(1));
                remove->setLeadingIcon(QStringLiteral("delete_outline"));
                remove->setDestructiveText(true);
            }
            return dialog;
        },
        view);
    // An invalid QVariant converts to 0, which is the copy choice, so a dismissal must be told
    // apart before toInt().
    if (!chosen.isValid()) co_return std::nullopt;
    co_return chosen.toInt();
}

// Where the editor shows this widget's embed now, so that one of several
// copies of a placeholder is the one acted on; -1 when it is not shown.
qint64 shownOffsetOf(const QWidget* widget, const PendingMediaEmbedWidget::Embed& embed) {
    const auto controller = embed.controller.lock();
    // Expects the widget to sit in a viewport whose parent is the editor; any other nesting gives
    // -1.
    const QWidget* viewport = widget->parentWidget();
    auto* editor = viewport ? qobject_cast<rt::RichTextEditor*>(viewport->parentWidget()) : nullptr;
    if (!controller || !editor) return -1;
    // Compares widgets, not ids, because copies of a placeholder share the same id. The scan may
    // walk the whole document, so it runs on a tap and not while painting.
    for (qint64 offset = 0; offset < controller->length(); ++offset)
        if (auto* view = editor->embedViewAt(offset); view && view->hostedWidget() == widget) return offset;
    return -1;
}

// Arguments are taken by value because the coroutine outlives the call that starts it. Each return
// path calls done while the widget is alive; a path that left it out would keep busy_ set and the
// widget would ignore later taps.
QCoro::Task<> runActions(QPointer<PendingMediaEmbedWidget> self, PendingMediaUpload upload,
                         PendingMediaEmbedWidget::Embed embed, qint64 offset, PendingMediaRemoved onRemoved, QImage image,
                         std::optional<double> width, std::optional<double> height,
                         std::function<void(std::optional<double>, std::optional<double>)> storeSize,
                         std::function<void()> done) {
    const auto report = [self](const QString& message) {
        if (self) app::dialogs::WidgetPageContext(self).toast(message);
    };
    const QString embedUuid = upload.embedUuid;
    // Shared because the size dialog's callbacks hold it as well. The embed's type is the upload's
    // id, and the offset tells which copy was tapped, or is -1 when the editor did not show it.
    auto actions = std::make_shared<content::media::MediaEmbedActions>(
        embed.controller,
        content::media::MediaEmbedRef{.type = embedUuid, .data = embed.data, .lastOffset = offset, .readOnly = embed.readOnly},
        report, QStringLiteral("已移除待同步媒体"), [onRemoved, embedUuid] {
            if (onRemoved) onRemoved(embedUuid);
        });
    const auto loader = bytesLoader(upload.bytes);
    if (upload.kind != PendingMediaKind::image) {
        const auto chosen = co_await showFileEmbedDialog(self, embed.readOnly);
        // A dismissed dialog gives an empty optional, which equals neither 0 nor 1 and so falls
        // through to done.
        if (chosen == 0) {
            co_await rt::clipboardBridge().writeText(upload.fileName);
            report(QStringLiteral("已复制文件名"));
        } else if (chosen == 1 && self) {
            // The widget is checked again after the confirmation, since it can go away while that
            // dialog is open; nothing is removed then.
            if (co_await content::media::confirmEmbedDeletion(self, QStringLiteral("视频")) && self) actions->remove();
        }
        if (self) done();
        co_return;
    }
    const auto entry = co_await showMediaEmbedMenu(self, embed.readOnly);
    if (!entry || !self) {
        if (self) done();
        co_return;
    }
    switch (*entry) {
        case MediaMenuEntry::copy:
            co_await content::media::copyImageToClipboard(embed.controller, embed.style, loader, std::nullopt,
                                                          upload.fileName, report);
            break;
        case MediaMenuEntry::remove:
            actions->remove();
            break;
        case MediaMenuEntry::resize:
            // The stored height goes in before the width, while the callback below receives width
            // first. The widget's own size changes only when the action reports success, so it
            // stays in step with the document.
            co_await content::media::showMediaSizeDialog(
                self, height, width,
                [actions, storeSize] {
                    if (actions->resetSize()) storeSize(std::nullopt, std::nullopt);
                },
                [actions, storeSize](double w, double h) {
                    if (actions->resize(w, h)) storeSize(w, h);
                });
            break;
        case MediaMenuEntry::save: {
            const auto suggested =
                content::media::suggestedImageName(upload.fileName, QDateTime::currentMSecsSinceEpoch());
            co_await content::media::saveImageToFile(self, loader, suggested.baseName + u'.' + suggested.extension,
                                                     report);
            break;
        }
        case MediaMenuEntry::view:
            // A picture that did not decode has nothing to view, so the entry then does nothing.
            if (!image.isNull()) co_await content::media::openImageViewer(self, loader, upload.fileName);
            break;
    }
    if (self) done();
}

// The widget across the embed's rectangle; the editor places it.
class PendingMediaEmbedView : public rt::EmbedView {
public:
    explicit PendingMediaEmbedView(PendingMediaEmbedWidget* widget) : widget_(widget) {
        // The callback holds a bare pointer to this view, so the destructor has to take it back.
        widget_->setLayoutRequest([this] { requestLayout(); });
    }
    // deleteLater leaves the widget alive until the event loop runs, so the layout callback is
    // cleared first; otherwise a resize in between would call into a destroyed view. The widget
    // may also have been deleted already, which the QPointer shows as null.
    ~PendingMediaEmbedView() override {
        if (!widget_) return;
        widget_->setLayoutRequest({});
        widget_->deleteLater();
    }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        return widget_ ? widget_->mediaSize(lineWidth) : QSizeF(kFailedWidth, kTileHeight);
    }
    // Empty because the hosted widget draws itself.
    void paint(QPainter&, const QRectF&) const override {}
    [[nodiscard]] QWidget* hostedWidget() override { return widget_; }

private:
    QPointer<PendingMediaEmbedWidget> widget_;
};

}  // namespace

QSizeF pendingImageSize(QSizeF natural, std::optional<double> width, std::optional<double> height, double lineWidth) {
    const bool known = natural.width() > 0 && natural.height() > 0;
    double w = natural.width();
    double h = natural.height();
    // A stored value of zero or less counts as absent. For an 800x600 picture with a stored width
    // of 400, the height becomes 600 * 400 / 800 = 300. When the natural size is unknown, the
    // missing side copies the stored one, giving a square.
    if (width && *width > 0) {
        w = *width;
        h = height && *height > 0 ? *height : (known ? natural.height() * w / natural.width() : w);
    } else if (height && *height > 0) {
        h = *height;
        w = known ? natural.width() * h / natural.height() : h;
    }
    // The height is scaled first because the ratio needs the old width: 400x300 on a line of 200
    // becomes 200x150. A line width of zero or less sets no limit.
    if (lineWidth > 0 && w > lineWidth) {
        h *= lineWidth / w;
        w = lineWidth;
    }
    // At least one pixel each way, so an unknown natural size with nothing stored still gives a
    // usable 1x1.
    return {std::max(w, 1.0), std::max(h, 1.0)};
}

PendingMediaEmbedWidget::PendingMediaEmbedWidget(PendingMediaUpload upload, Embed embed, PendingMediaRemoved onRemoved,
                                                 QWidget* parent)
    : Themed<QWidget>(parent), upload_(std::move(upload)), embed_(std::move(embed)), onRemoved_(std::move(onRemoved)) {
    setObjectName(QStringLiteral("pending-media-embed"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(upload_.fileName);
    width_ = content::media::mediaSizeFromStyle(embed_.style, QStringLiteral("width"));
    height_ = content::media::mediaSizeFromStyle(embed_.style, QStringLiteral("height"));
    // An image without bytes is not decoded and leaves no error, so it is shown as the file tile.
    if (upload_.kind == PendingMediaKind::image && upload_.hasBytes()) {
        auto decoded = decodeOnce(upload_);
        image_ = std::move(decoded.image);
        decodeError_ = std::move(decoded.error);
    }
    badge_ = new content::media::PendingMediaStatusBadge(upload_.status, upload_.error, this);
    // Hidden until follow() finds the upload among the pending media.
    badge_->hide();
}

PendingMediaEmbedWidget::~PendingMediaEmbedWidget() = default;

QSizeF PendingMediaEmbedWidget::mediaSize(double lineWidth) const {
    if (!image_.isNull()) return pendingImageSize(image_.size(), width_, height_, lineWidth);
    const bool failedPicture = upload_.kind == PendingMediaKind::image && upload_.hasBytes();
    const double limit = lineWidth > 0 ? lineWidth : kTileMaxWidth;
    // The default width is capped to the line before the call, so that the height is not shrunk
    // with it: a line of 160 gives 160x80, where an uncapped 240 would be scaled to about 160x53.
    if (failedPicture)
        return pendingImageSize({}, width_.value_or(std::min(kFailedWidth, limit)),
                                height_.value_or(kFailedHeight), lineWidth);
    return {std::min(kTileMaxWidth, limit), kTileHeight};
}

// The scope is looked up here and not in the constructor because the builder makes the widget
// without a parent. If none is found, watcher_ stays null and the next show tries again.
void PendingMediaEmbedWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (watcher_ != nullptr) return;
    auto* container = app::dialogs::ProviderScope::containerOf(this);
    if (container == nullptr) return;
    watcher_ = new platform::state::ProviderWatcher(this, *container, [this] { follow(); });
    watcher_->refresh();
}

// The upload as the pending media hold it now; once it has left them (sent
// or dropped) the view keeps the one it was made with and loses its badge.
void PendingMediaEmbedWidget::follow() {
    const auto state = watcher_->watch(content::media::pendingMediaProvider);
    const auto* live = state.find(upload_.embedUuid);
    if (live == nullptr) {
        badge_->hide();
        return;
    }
    // The bytes stay those decoded; only status and error move on.
    upload_.status = live->status;
    upload_.error = live->error;
    badge_->setStatus(live->status, live->error);
    badge_->show();
    // A new status or error can change the badge's size hint, so its place is worked out again.
    placeBadge();
}

void PendingMediaEmbedWidget::placeBadge() {
    const QSize hint = badge_->sizeHint();
    // Anchored to the bottom right corner: in a 320x48 widget a 60x20 badge lands at x = 320 - 6 -
    // 60 = 254 and y = 48 - 6 - 20 = 22.
    badge_->setGeometry(width() - kBadgeInset - hint.width(), height() - kBadgeInset - hint.height(), hint.width(),
                        hint.height());
    badge_->raise();
}

void PendingMediaEmbedWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBadge();
}

// The three cases are tested as in mediaSize(), so what is drawn matches the size reserved for it;
// change both together.
void PendingMediaEmbedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& colors = theme().colors;
    const QRectF bounds = rect();
    // The stack clips to its bounds.
    painter.setClipRect(bounds);
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A stored width and height may not match the picture's aspect, so it is fitted and
        // centred: 800x600 in a 400x400 widget is drawn 400x300 with 50 free above and below.
        const QSizeF fitted = QSizeF(image_.size()).scaled(bounds.size(), Qt::KeepAspectRatio);
        const QRectF target(bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, image_);
        return;
    }
    if (upload_.kind == PendingMediaKind::image && upload_.hasBytes()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.muted);
        painter.drawRoundedRect(bounds, 6, 6);
        painter.setPen(colors.mutedForeground);
        painter.drawText(bounds.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("图片加载失败: ") + decodeError_);
        return;
    }
    // The file tile: the outlined panel with the kind's icon and the name.
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.card);
    // The pen is centred on the path, so half a pixel of inset keeps the whole outline inside the
    // clip.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QRectF inner = bounds.adjusted(12, 12, -12, -12);
    const QRectF icon(inner.left(), inner.center().y() - 12, 24, 24);
    ui::paintIcon(painter, icon,
                  upload_.kind == PendingMediaKind::video ? QStringLiteral("videocam")
                                                          : QStringLiteral("insert_drive_file"),
                  colors.primary, 22);
    // The badge sits at the end of the row: the name stops before it.
    const double badgeRoom = badge_->isVisible() ? badge_->width() + kBadgeInset - 12 + 8 : 0;
    const QRectF text(icon.right() + 8, inner.top(), inner.right() - icon.right() - 8 - badgeRoom, inner.height());
    painter.setPen(colors.foreground);
    painter.setFont(font());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(upload_.fileName, Qt::ElideRight, int(text.width())));
}

void PendingMediaEmbedWidget::mousePressEvent(QMouseEvent* event) {
    // Pressing another button clears the flag, so only a left press followed by a left release
    // inside the widget counts as a tap.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PendingMediaEmbedWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (tapped) openActions();
}

// The new values are set before the layout request, because the layout reads them back through
// mediaSize().
void PendingMediaEmbedWidget::storeSize(std::optional<double> width, std::optional<double> height) {
    width_ = width;
    height_ = height;
    if (layoutRequest_) layoutRequest_();
    update();
}

void PendingMediaEmbedWidget::openActions() {
    // Cleared by the done callback of runActions(), so one menu is open per widget at a time.
    if (busy_) return;
    busy_ = true;
    QPointer<PendingMediaEmbedWidget> self(this);
    platform::async::startDetached(
        runActions(
            self, upload_, embed_, shownOffsetOf(this, embed_), onRemoved_, image_, width_, height_,
            [self](std::optional<double> w, std::optional<double> h) {
                if (self) self->storeSize(w, h);
            },
            [self] {
                if (self) self->busy_ = false;
            }),
        QStringLiteral("the pending media menu"));
}

PendingMediaEmbedBuilder::PendingMediaEmbedBuilder(PendingMediaUpload upload, PendingMediaRemoved onRemoved)
    : upload_(std::move(upload)), onRemoved_(std::move(onRemoved)) {}

QString PendingMediaEmbedBuilder::key() const { return upload_.embedUuid; }

QString PendingMediaEmbedBuilder::plainText(const Json&) const {
    return QStringLiteral("[pending_media:") + content::media::pendingMediaKindName(upload_.kind) + u']';
}

std::unique_ptr<rt::EmbedView> PendingMediaEmbedBuilder::build(const rt::EmbedViewContext& context) const {
    PendingMediaEmbedWidget::Embed embed;
    // With another kind of editor the controller stays empty, and shownOffsetOf() then gives -1.
    if (auto* editor = qobject_cast<rt::RichTextEditor*>(context.editor)) embed.controller = editor->controller();
    embed.data = payloadOf(context.embed, upload_.embedUuid);
    embed.style = content::format::textMember(context.attributes, "style").value_or(QString());
    embed.readOnly = context.readOnly;
    // The widget starts without a parent; the view's destructor schedules its deletion.
    return std::make_unique<PendingMediaEmbedView>(new PendingMediaEmbedWidget(upload_, std::move(embed), onRemoved_));
}

rt::EmbedBuilderList pendingMediaEmbedBuilders(const std::vector<PendingMediaUpload>& uploads,
                                               const PendingMediaRemoved& onRemoved) {
    rt::EmbedBuilderList builders;
    builders.reserve(uploads.size());
    for (const auto& upload : uploads) builders.push_back(std::make_shared<PendingMediaEmbedBuilder>(upload, onRemoved));
    return builders;
}

}  // namespace content::embeds
