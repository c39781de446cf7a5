/*
 * Sizes and paints a cover frame, and builds the cover section of a form around it. frameSizeFor()
 * is the one source of the frame's size: the height for a width, the size hint and the frame's
 * rectangle all derive from it. Each resize then places the children by hand, since the preview
 * has no layout of its own. The form decides between a picture and a status text, hands the result
 * and the buttons to the preview, and reports clicks through queued callbacks.
 */
#include "spectrum_editor/views/library/spectrum_cover_preview.h"

#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace spectrum_editor::views::library {

namespace ui = platform::ui;

CoverImageView::CoverImageView(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
    setObjectName(QStringLiteral("spectrum-cover-image"));
}

void CoverImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), SpectrumCoverPreview::kRadius, SpectrumCoverPreview::kRadius);
    painter.setClipPath(clip);
    // Scaled to cover the box, the overflow cropped, centred.
    const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // The side that overflows gets a negative offset. A 400 by 400 picture in a box of 320 by 180
    // is scaled to 320 by 320 and drawn from y = -70, which crops 70 at the top and 70 at the
    // bottom.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                        scaled.height());
    painter.drawImage(target, image_);
}

// The image and the empty box exclude each other: with an image, empty_ stays null and neither
// emptyContent nor emptyKey is used. Widgets that are used become children of the preview, which
// then owns them.
SpectrumCoverPreview::SpectrumCoverPreview(QWidget* image, QWidget* overlay, QWidget* emptyContent,
                                           const QString& emptyKey, QWidget* parent)
    : Themed<QWidget>(parent), image_(image), overlay_(overlay) {
    setObjectName(QStringLiteral("spectrum-cover-preview"));
    // Fixed vertically, so the height follows from the width and a layout does not stretch the
    // box.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (image_) {
        image_->setParent(this);
    } else {
        empty_ = new QWidget(this);
        empty_->setObjectName(emptyKey);
        auto* centre = new QVBoxLayout(empty_);
        centre->setContentsMargins(8, 8, 8, 8);
        if (!emptyContent) {
            auto* icon = new ui::IconView(QStringLiteral("image"), 28);
            icon->setColor(QColor(0, 0, 0, int(0.54 * 255)));
            emptyContent = icon;
        }
        centre->addWidget(emptyContent, 0, Qt::AlignCenter);
    }
    if (overlay_) {
        overlay_->setParent(this);
        overlay_->raise();
    }
}

QSizeF SpectrumCoverPreview::frameSizeFor(double availableWidth) {
    // A width that is not finite, NaN included, counts as unbounded. An available 400 gives 360 by
    // 202.5; 600 would give 540 and is clamped to 520 by 292.5; a negative width gives an empty
    // frame.
    double width = (!std::isfinite(availableWidth)) ? kMaxWidth : kWidthShare * availableWidth;
    width = std::clamp(width, 0.0, double(kMaxWidth));
    return {width, width / kAspect};
}

// Rounded up so that the frame's last partial pixel row fits: a width of 400 needs 202.5 and gets
// 203.
int SpectrumCoverPreview::heightForWidth(int width) const { return int(std::ceil(frameSizeFor(width).height())); }

QSize SpectrumCoverPreview::sizeHint() const {
    // Works back from the widest frame: 520 / 0.9 is the available width that yields it, so the
    // hint comes to 578 by 293.
    const auto frame = frameSizeFor(double(kMaxWidth) / kWidthShare);
    return {int(std::ceil(frame.width() / kWidthShare)), int(std::ceil(frame.height()))};
}

QRect SpectrumCoverPreview::frameRect() const {
    const auto frame = frameSizeFor(width());
    return QRectF((width() - frame.width()) / 2, 0, frame.width(), frame.height()).toRect();
}

void SpectrumCoverPreview::place() {
    const QRect frame = frameRect();
    if (image_) image_->setGeometry(frame);
    if (empty_) empty_->setGeometry(frame);
    if (overlay_) {
        overlay_->adjustSize();
        // Leaves at least 8 free on each side of the overlay, which shrinks below its size hint
        // when the frame is too small for it.
        const QSize wanted = overlay_->sizeHint().boundedTo(frame.size() - QSize(16, 16));
        // QRect::right() and bottom() name the last pixel inside, hence the + 1 to reach the edge.
        // For a frame at x = 20 and 360 wide, right() is 379 and the edge 380, so an overlay 150
        // wide starts at 222.
        overlay_->setGeometry(frame.right() + 1 - 8 - wanted.width(), frame.bottom() + 1 - 8 - wanted.height(),
                              wanted.width(), wanted.height());
        overlay_->raise();
    }
}

void SpectrumCoverPreview::resizeEvent(QResizeEvent* event) {
    Themed<QWidget>::resizeEvent(event);
    place();
}

void SpectrumCoverPreview::paintEvent(QPaintEvent*) {
    // An image covers the frame itself; the muted box is painted only in its absence.
    if (image_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::themeOf(this).colors.muted);
    painter.drawRoundedRect(QRectF(frameRect()), kRadius, kRadius);
}

PublishedMetadataErrataForm::PublishedMetadataErrataForm(Inputs inputs, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("published-metadata-cover-section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ui::Label(QStringLiteral("题谱封面"), ui::TextRole::label));

    // A cleared cover shows nothing, even a picture picked before.
    QWidget* image = inputs.cleared ? nullptr : inputs.image;
    // The form takes over the picture it is handed, so one that will not be shown has to be
    // disposed of here, as no parent widget receives it.
    if (inputs.cleared && inputs.image) inputs.image->deleteLater();

    auto* overlay = new QWidget;
    auto* buttons = new QHBoxLayout(overlay);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    pick_ = new ui::Button(QStringLiteral("选择封面"), ui::ButtonVariant::primary);
    pick_->setObjectName(QStringLiteral("published_metadata_errata_pick_cover_button"));
    pick_->setSize(ui::ButtonSize::small);
    // Queued, so the callback runs from the event loop after the button has finished its click. A
    // callback that rebuilds the form then does not destroy the button in the middle of its own
    // signal.
    connect(pick_, &QAbstractButton::clicked, this, [run = inputs.onPick] {
        if (run) run();
    }, Qt::QueuedConnection);
    buttons->addWidget(pick_);
    // Tests the local image, which is already null for a cleared cover. After clearing, the button
    // therefore stays only if a stored cover exists.
    if (image || inputs.hasExistingCover) {
        clear_ = new ui::Button(QStringLiteral("清空封面"), ui::ButtonVariant::outline);
        clear_->setObjectName(QStringLiteral("published_metadata_errata_clear_cover_button"));
        clear_->setSize(ui::ButtonSize::small);
        connect(clear_, &QAbstractButton::clicked, this, [run = inputs.onClear] {
            if (run) run();
        }, Qt::QueuedConnection);
        buttons->addWidget(clear_);
    }

    QWidget* empty = nullptr;
    if (!image) {
        // The cleared state is tested first and wins: with a stored cover that was cleared, the
        // text is "已清空封面", not "封面已设置".
        const QString text = inputs.cleared            ? QStringLiteral("已清空封面")
                             : inputs.hasExistingCover ? QStringLiteral("封面已设置")
                                                       : QStringLiteral("暂无封面");
        status_ = new ui::Label(text, ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
        status_->setObjectName(QStringLiteral("published-metadata-cover-status"));
        empty = status_;
    }
    preview_ = new SpectrumCoverPreview(image, overlay, empty, QStringLiteral("published_metadata_errata_cover_empty"));
    column->addWidget(preview_);
}

}  // namespace spectrum_editor::views::library
