#pragma once

#include "platform/ui/themed.h"

#include <QPixmap>
#include <QWidget>

namespace platform::ui {

// A round picture of a person: the image when one is set, else the
// placeholder icon on the muted fill.
class Avatar : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Avatar(qreal size = 40, QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    void clearImage();
    [[nodiscard]] bool hasImage() const { return !image_.isNull(); }
    void setPlaceholderIcon(const QString& icon);
    // The placeholder icon's size as a share of the avatar's (0.55 unless set).
    void setPlaceholderScale(qreal scale);
    void setAvatarSize(qreal size);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    QPixmap image_;
    QString placeholder_;
    qreal placeholderScale_ = 0.55;
};

}  // namespace platform::ui
