#pragma once

#include "commerce/balance/qr_matrix.h"

#include <QImage>
#include <QWidget>

#include <optional>

namespace commerce::balance {

// A QR code 200 × 200 on white with a quiet zone of 10: square modules at
// a whole-pixel module size, centred, and a logo 40 × 40 on a white square
// in the middle (level H keeps the code readable under it).
class QrCodeView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSide = 200;
    static constexpr int kQuietZone = 10;
    static constexpr int kLogoSide = 40;

    QrCodeView(const QString& text, const QString& logoAsset, QWidget* parent = nullptr);
    [[nodiscard]] bool hasCode() const { return matrix_.has_value(); }
    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QrMatrix> matrix_;
    QImage logo_;
};

}  // namespace commerce::balance
