/*
 * Encodes the text once on construction and paints the modules from that matrix, with the logo
 * last so that it lies on top. Without a matrix only the white square is painted.
 */
#include "commerce/balance/views/qr_code_view.h"

#include <QPainter>

namespace commerce::balance {

QrCodeView::QrCodeView(const QString& text, const QString& logoAsset, QWidget* parent)
    : QWidget(parent), matrix_(encodeQrMatrix(text)), logo_(logoAsset) {
    setFixedSize(kSide, kSide);
    setObjectName(QStringLiteral("qr_recharge_code"));
}

void QrCodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!matrix_ || matrix_->size == 0) return;
    const int area = kSide - 2 * kQuietZone;
    // Whole pixels per module, so no module blurs into its neighbour.
    const int module = std::max(1, area / matrix_->size);
    // The rounding leftover is shared between the sides: 29 modules in 180 px give 6 px each, 174
    // drawn, starting at 13.
    const int drawn = module * matrix_->size;
    const int origin = (kSide - drawn) / 2;
    for (int y = 0; y < matrix_->size; ++y)
        for (int x = 0; x < matrix_->size; ++x)
            if (matrix_->at(x, y)) painter.fillRect(origin + x * module, origin + y * module, module, module, Qt::black);
    if (logo_.isNull()) return;
    const QRect logo((kSide - kLogoSide) / 2, (kSide - kLogoSide) / 2, kLogoSide, kLogoSide);
    // The white square reaches 3 px past the logo on each side, 46 × 46 in all.
    painter.fillRect(logo.adjusted(-3, -3, 3, 3), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(logo, logo_);
}

}  // namespace commerce::balance
