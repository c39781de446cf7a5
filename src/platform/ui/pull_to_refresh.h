#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QAbstractScrollArea;

namespace platform::ui {

class ProgressSpinner;

// Pull-to-refresh around a scroll area: scrolling on past the top (by
// wheel, touchpad or a drag of the mouse) beyond a short distance, or F5 or
// Ctrl+R while focus is inside, runs the refresh. An indicator shows at the
// top until the refresh's task ends; a refresh asked for meanwhile is
// dropped.
class PullToRefresh : public Themed<QWidget> {
    Q_OBJECT

public:
    using Refresh = std::function<QCoro::Task<>()>;
    static constexpr int kPullDistance = 64;

    // Takes the scroll area.
    PullToRefresh(QAbstractScrollArea* area, Refresh refresh, QWidget* parent = nullptr);

    void setRefresh(Refresh refresh) { refresh_ = std::move(refresh); }
    [[nodiscard]] QAbstractScrollArea* area() const { return area_; }
    [[nodiscard]] bool isRefreshing() const { return refreshing_; }
    // Runs the refresh as a pull would.
    void triggerRefresh();

signals:
    void refreshFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool atTop() const;
    void pulled(double distance);

    QAbstractScrollArea* area_;
    Refresh refresh_;
    ProgressSpinner* indicator_;
    bool refreshing_ = false;
    double pull_ = 0;
    bool dragging_ = false;
    double dragStartY_ = 0;
};

}  // namespace platform::ui
