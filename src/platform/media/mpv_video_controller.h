#pragma once

#include <QImage>
#include <QOpenGLWidget>
#include <QPointer>
#include <QWidget>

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
    // Until its first view comes, the controller holds a software context
    // of its own, so that an address opened before any view keeps its video
    // (the engine gives up a file whose picture has nowhere to go).
    explicit MpvVideoController(MpvPlayer& player);
    ~MpvVideoController();
    MpvVideoController(const MpvVideoController&) = delete;
    MpvVideoController& operator=(const MpvVideoController&) = delete;

    // A new view; an earlier one stops drawing and shows nothing.
    [[nodiscard]] MpvVideoView* createView(QWidget* parent = nullptr);

private:
    void freeStandby();

    MpvPlayer* player_;
    QPointer<MpvVideoView> view_;
    mpv_render_context* standby_ = nullptr;
};

// Whether this process can make an OpenGL context (false on the offscreen
// and minimal platforms, and where no driver answers); asked once.
[[nodiscard]] bool openGlAvailable();

// The picture on the black of the view, fitted and centred. With OpenGL it
// is drawn by libmpv's OpenGL renderer into a child surface; without it, by
// libmpv's software renderer into an image the view paints. When neither
// can be set up the view cannot show a picture (canShowPicture() false) and
// its owner shows its failure instead.
class MpvVideoView final : public QWidget {
    Q_OBJECT

public:
    MpvVideoView(MpvPlayer& player, QWidget* parent);
    ~MpvVideoView() override;

    // Frees the render context; the view stays black afterwards.
    void release();
    [[nodiscard]] bool canShowPicture() const { return drawable_; }
    [[nodiscard]] bool drawsInSoftware() const { return software_ != nullptr; }
    // The last picture the software renderer drew (null before one, and on
    // the OpenGL path).
    [[nodiscard]] const QImage& lastFrame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class GlSurface;
    bool startSoftware();
    void renderSoftware();

    MpvPlayer* player_;
    GlSurface* surface_ = nullptr;
    mpv_render_context* software_ = nullptr;
    QImage frame_;
    bool drawable_ = false;
    bool released_ = false;
};

}  // namespace platform::media
