#pragma once

#include <QObject>

#include <optional>

namespace app::shared_views {

// Keeps the screen on while held, through the desktop's screen-saver
// inhibit interface on the session bus; where there is none, nothing.
class ScreenAwake : public QObject {
    Q_OBJECT

public:
    explicit ScreenAwake(QObject* parent = nullptr) : QObject(parent) {}
    ~ScreenAwake() override { release(); }

    void hold();
    void release();
    [[nodiscard]] bool held() const { return wanted_; }

private:
    bool wanted_ = false;
    bool pending_ = false;
    std::optional<uint> cookie_;
};

}  // namespace app::shared_views
