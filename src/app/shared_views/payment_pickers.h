#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QEasingCurve>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace app::shared_views {

enum class RechargePaymentMethod { alipay };

// The ease-in-out curve (cubic Bézier 0.42, 0, 0.58, 1) of the pickers.
[[nodiscard]] const QEasingCurve& pickerEasing();

// A value eased from where it is to a target over a duration, on the
// process-wide clock.
class EasedValue {
public:
    explicit EasedValue(std::function<void()> onStep);
    void animateTo(double target, std::chrono::milliseconds duration);
    void jumpTo(double value);
    [[nodiscard]] double value() const { return value_; }
    [[nodiscard]] double target() const { return to_; }
    [[nodiscard]] bool isRunning() const { return progress_.isRunning(); }

private:
    std::function<void()> onStep_;
    double from_ = 0;
    double to_ = 0;
    double value_ = 0;
    platform::ui::Animation progress_;
};

// A payment method: its logo, its label and, when selected, a check, a
// thicker primary border and a faint primary fill, eased over 160 ms.
class PaymentMethodTile : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PaymentMethodTile(QString label, QString logoAsset, bool selected, std::function<void()> onTap,
                      QWidget* parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool selected() const { return selected_; }
    // 0 for the plain look, 1 for the selected one.
    [[nodiscard]] double selectedShare() const { return look_.value(); }
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] qreal borderWidth() const;
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QWidget* checkIcon() const { return check_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    QImage logo_;
    bool selected_;
    std::function<void()> onTap_;
    EasedValue look_;
    QWidget* check_;
};

class PaymentMethodSelector : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PaymentMethodSelector(RechargePaymentMethod method, std::function<void(RechargePaymentMethod)> onSelect,
                          QWidget* parent = nullptr);
    [[nodiscard]] PaymentMethodTile* alipayTile() const { return alipay_; }

private:
    PaymentMethodTile* alipay_;
};

// The position of the first amount equal to the selection, if any.
[[nodiscard]] std::optional<int> selectedAmountIndex(const std::vector<int>& amounts, std::optional<int> selected);

// A 36 px strip of fixed amounts with a highlight that slides to the
// selected one over 180 ms.
class RechargeAmountPicker : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    RechargeAmountPicker(std::vector<int> amounts, std::optional<int> selected, std::function<void(int)> onSelect,
                         QWidget* parent = nullptr);
    void setSelected(std::optional<int> selected);
    [[nodiscard]] std::optional<int> selectedIndex() const { return index_; }
    // The highlight in this widget's coordinates, or none.
    [[nodiscard]] std::optional<QRectF> highlightRect() const;
    [[nodiscard]] QColor labelColor(int index) const;
    [[nodiscard]] static QString amountLabel(int amount) { return QString::number(amount) + QStringLiteral(" 元"); }
    [[nodiscard]] QSize sizeHint() const override { return {300, 36}; }
    [[nodiscard]] bool isSliding() const { return slide_.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] qreal segmentWidth() const;

    std::vector<int> amounts_;
    std::optional<int> index_;
    std::function<void(int)> onSelect_;
    EasedValue slide_;
    // Per segment, 1 when its label is in the foreground colour.
    std::vector<std::unique_ptr<EasedValue>> emphasis_;
};

}  // namespace app::shared_views
