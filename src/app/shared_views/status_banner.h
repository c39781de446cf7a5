#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <optional>

namespace app::shared_views {

enum class AppVideoPlaceholderMode { loading, neutral, error };

// What stands in a video's place while it loads, when it failed or when
// there is nothing to play.
class StatusBanner : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    StatusBanner(AppVideoPlaceholderMode mode, std::optional<QString> message, bool fillWidth,
                 QWidget* parent = nullptr);
    [[nodiscard]] AppVideoPlaceholderMode mode() const { return mode_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppVideoPlaceholderMode mode_;
    bool fillWidth_;
};

// Keeps its one child at 16:9 of the width it is given, centred in the
// height it has.
class AspectRatioBox : public QWidget {
    Q_OBJECT

public:
    explicit AspectRatioBox(QWidget* child = nullptr, qreal radius = 0, QWidget* parent = nullptr);
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return qRound(width * 9.0 / 16.0); }
    [[nodiscard]] QSize sizeHint() const override { return {320, 180}; }
    [[nodiscard]] QRect childRect() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_ = nullptr;
    qreal radius_;
};

}  // namespace app::shared_views
