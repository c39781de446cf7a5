#pragma once

#include <QOpenGLWidget>
#include <QPointer>

struct mpv_render_context;

namespace platform::media {

class MpvPlayer;
class MpvVideoView;

// Draws a player's picture through libmpv's render interface. The engine
// allows one render context per player, so the controller hands out one view
// at a time; it frees that view's context before the player may go, since
// the engine cannot be torn down while a context lives.
class MpvVideoController {
public:
    explicit MpvVideoController(MpvPlayer& player) : player_(&player) {}
    ~MpvVideoController();
    MpvVideoController(const MpvVideoController&) = delete;
    MpvVideoController& operator=(const MpvVideoController&) = delete;

    // A new view; an earlier one stops drawing and shows nothing.
    [[nodiscard]] MpvVideoView* createView(QWidget* parent = nullptr);

private:
    MpvPlayer* player_;
    QPointer<MpvVideoView> view_;
};

class MpvVideoView final : public QOpenGLWidget {
    Q_OBJECT

public:
    MpvVideoView(MpvPlayer& player, QWidget* parent);
    ~MpvVideoView() override;

    // Frees the render context; the view stays blank afterwards.
    void release();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    MpvPlayer* player_;
    mpv_render_context* render_ = nullptr;
    bool released_ = false;
};

}  // namespace platform::media
