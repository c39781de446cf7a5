#pragma once

#include "content/media/pending_media_upload.h"
#include "platform/richtext/embed_view.h"
#include "platform/ui/themed.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace content::media {
class PendingMediaStatusBadge;
}
namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class ProviderWatcher;
}

// The placeholder embed of a pending upload ({"custom": {embedUuid: …}}) as
// the author sees it until the upload is in the object store: the picture
// from the upload's local bytes, or a tile with the file name, with the
// upload's status badge over it; a tap opens the media actions on the local
// bytes.
namespace content::embeds {

// Called with the upload's id once no copy of its embed is left.
using PendingMediaRemoved = std::function<void(const QString& embedUuid)>;

// The size the picture shows at: both stored values when a width is stored
// (a missing height follows the picture's aspect), the stored height alone
// (the width follows), else the picture's own size; never wider than the
// line, keeping the aspect.
[[nodiscard]] QSizeF pendingImageSize(QSizeF natural, std::optional<double> width, std::optional<double> height,
                                      double lineWidth);

class PendingMediaEmbedWidget : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Embed {
        std::weak_ptr<platform::richtext::RichTextController> controller;
        // The payload under the upload's id, as stored (the embed's data).
        QString data;
        QString style;
        bool readOnly = false;
    };
    PendingMediaEmbedWidget(content::media::PendingMediaUpload upload, Embed embed, PendingMediaRemoved onRemoved,
                            QWidget* parent = nullptr);
    ~PendingMediaEmbedWidget() override;

    // The size for a line of this width.
    [[nodiscard]] QSizeF mediaSize(double lineWidth) const;
    [[nodiscard]] const content::media::PendingMediaUpload& upload() const { return upload_; }
    [[nodiscard]] bool showsImage() const { return !image_.isNull(); }
    [[nodiscard]] QString decodeError() const { return decodeError_; }
    [[nodiscard]] content::media::PendingMediaStatusBadge* badge() const { return badge_; }
    [[nodiscard]] std::optional<double> storedWidth() const { return width_; }
    [[nodiscard]] std::optional<double> storedHeight() const { return height_; }
    // The tap's action: the media menu of an image, the file dialog of a video.
    void openActions();
    void setLayoutRequest(std::function<void()> request) { layoutRequest_ = std::move(request); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow();
    void placeBadge();
    void storeSize(std::optional<double> width, std::optional<double> height);

    content::media::PendingMediaUpload upload_;
    Embed embed_;
    PendingMediaRemoved onRemoved_;
    QImage image_;
    QString decodeError_;
    std::optional<double> width_;
    std::optional<double> height_;
    content::media::PendingMediaStatusBadge* badge_ = nullptr;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    std::function<void()> layoutRequest_;
    bool pressed_ = false;
    // Set while a menu or dialog of this view is open, so that a second tap waits.
    bool busy_ = false;
};

class PendingMediaEmbedBuilder : public platform::richtext::EmbedBuilder {
public:
    PendingMediaEmbedBuilder(content::media::PendingMediaUpload upload, PendingMediaRemoved onRemoved);
    // The upload's id: the placeholder's custom type.
    [[nodiscard]] QString key() const override;
    // "[pending_media:image]" / "[pending_media:video]".
    [[nodiscard]] QString plainText(const platform::json::Json& embed) const override;
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;

private:
    content::media::PendingMediaUpload upload_;
    PendingMediaRemoved onRemoved_;
};

// One builder per upload, in order, all sharing the callback.
[[nodiscard]] platform::richtext::EmbedBuilderList pendingMediaEmbedBuilders(
    const std::vector<content::media::PendingMediaUpload>& uploads, const PendingMediaRemoved& onRemoved);

}  // namespace content::embeds
