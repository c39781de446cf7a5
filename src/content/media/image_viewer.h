#pragma once

#include "platform/ui/themed.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace content::media {

// The full-window image viewer: the image fitted and zoomed by the wheel or
// a pinch; an 80 × 80 placeholder while it loads; "图片加载失败: " and the
// error (or the source, when there is no image at all) when it fails.
class ImageViewerContent : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ImageViewerContent(QWidget* parent = nullptr);
    void showLoading();
    void showImage(QImage image);
    void showFailure(const QString& reason);
    [[nodiscard]] double zoom() const { return zoom_; }
    [[nodiscard]] QString failureText() const { return failure_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void zoomBy(double factor);

    QImage image_;
    QString failure_;
    bool loading_ = true;
    double zoom_ = 1;
};

// Opens the viewer over the overlay host around `view` with the bytes the
// loader gives (none: the failure with `source`); ends when it closes.
QCoro::Task<> openImageViewer(QWidget* view, std::function<QCoro::Task<std::optional<QByteArray>>()> loader,
                              QString source);

}  // namespace content::media
