#pragma once

#include "content/media/pending_media_upload.h"
#include "platform/ui/themed.h"

#include <QTimer>
#include <QWidget>

#include <optional>

namespace content::media {

// The 22 × 22 badge over a pending media embed: a turning spinner while
// uploading, an error icon on the error colours when failed, a waiting icon
// otherwise; the error text, when there is one, as its tooltip.
class PendingMediaStatusBadge : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PendingMediaStatusBadge(PendingMediaStatus status, std::optional<QString> error = std::nullopt,
                                     QWidget* parent = nullptr);
    void setStatus(PendingMediaStatus status, std::optional<QString> error);
    [[nodiscard]] PendingMediaStatus status() const { return status_; }
    [[nodiscard]] QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PendingMediaStatus status_;
    QTimer spin_;
    int angle_ = 0;
};

}  // namespace content::media
