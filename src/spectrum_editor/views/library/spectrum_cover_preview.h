#pragma once

#include "platform/ui/themed.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform::ui {
class Button;
class Label;
}

// The 16:9 cover box of a spectrum and the cover section of the published
// spectrum's "修改基本信息".
namespace spectrum_editor::views::library {

// A picture in memory that fills its box, cropped to it, with rounded corners.
class CoverImageView : public QWidget {
    Q_OBJECT

public:
    explicit CoverImageView(QImage image, QWidget* parent = nullptr);
    [[nodiscard]] const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

// A cover frame 0.9 of the width it is given, at most 520, 16:9, radius 8,
// centred: the image (none: a muted box keyed `emptyKey` holding the empty
// content, else an image icon), and the overlay 8 from the right and bottom.
class SpectrumCoverPreview : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 520;
    static constexpr double kWidthShare = 0.9;
    static constexpr double kAspect = 16.0 / 9.0;
    static constexpr int kRadius = 8;

    SpectrumCoverPreview(QWidget* image, QWidget* overlay, QWidget* emptyContent, const QString& emptyKey,
                         QWidget* parent = nullptr);

    // The frame's size for an available width (unbounded: 520).
    [[nodiscard]] static QSizeF frameSizeFor(double availableWidth);
    [[nodiscard]] QRect frameRect() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QWidget* image_;
    QWidget* overlay_;
    QWidget* empty_ = nullptr;
};

// "题谱封面" over the cover box: the image unless the cover was cleared; with
// none, "已清空封面", "封面已设置" (a stored cover not shown) or "暂无封面";
// over it "选择封面" and, with an image or a stored cover, "清空封面".
class PublishedMetadataErrataForm : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        // The shown cover (the stored one or the picked one); none: null.
        QWidget* image = nullptr;
        bool hasExistingCover = false;
        bool cleared = false;
        std::function<void()> onPick;
        std::function<void()> onClear;
    };

    explicit PublishedMetadataErrataForm(Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* pickButton() const { return pick_; }
    // Null when not offered.
    [[nodiscard]] platform::ui::Button* clearButton() const { return clear_; }
    // Null while an image is shown.
    [[nodiscard]] platform::ui::Label* statusLine() const { return status_; }
    [[nodiscard]] SpectrumCoverPreview* preview() const { return preview_; }

private:
    platform::ui::Button* pick_;
    platform::ui::Button* clear_ = nullptr;
    platform::ui::Label* status_ = nullptr;
    SpectrumCoverPreview* preview_;
};

}  // namespace spectrum_editor::views::library
