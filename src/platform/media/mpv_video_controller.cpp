/*
 * Puts a player's picture on screen through a libmpv render context that passes from owner to
 * owner: first the controller's software standby, then either the view's OpenGL child surface or
 * the view's own software context. The old context is freed before the new one is made, and a
 * view's new context makes the player load its address again. Repaint requests arrive on libmpv's
 * thread and are queued to the UI thread, where paintGL() or paintEvent() draws. The player is
 * held by plain pointer and must outlive the controller and its views.
 */
#include "platform/media/mpv_video_controller.h"

#include "platform/media/mpv_library.h"
#include "platform/media/mpv_player.h"

#include <mpv/render.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSysInfo>

namespace platform::media {

namespace {

// Finds OpenGL functions through whichever context is current, so it gives null unless the
// surface's context is current, as it is during initializeGL().
void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// Posts a repaint of `target` from libmpv's thread.
void requestUpdate(void* target) {
    // Queued because widgets may be touched only on the UI thread and libmpv must not be called
    // from its own update callback.
    QMetaObject::invokeMethod(static_cast<QWidget*>(target), qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

}  // namespace

bool openGlAvailable() {
    // The first call fixes the answer for the whole process, so it must come after the
    // QGuiApplication exists.
    static const bool available = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
        QOpenGLContext context;
        return context.create();
    }();
    return available;
}

// libmpv's OpenGL renderer in a Qt OpenGL widget.
class MpvVideoView::GlSurface final : public QOpenGLWidget {
public:
    GlSurface(MpvPlayer& player, QWidget* parent) : QOpenGLWidget(parent), player_(&player) {}
    ~GlSurface() override { release(); }

    void release() {
        // Set before the early return, so that a surface released before Qt first initialised it
        // does not make a render context later.
        released_ = true;
        if (render_ == nullptr) return;
        // libmpv deletes its OpenGL objects while freeing the context, which needs the same OpenGL
        // context to be current.
        makeCurrent();
        // The engine holds its lock while calling back, so no update is
        // posted to this view once the callback is cleared.
        mpvLibrary().render_context_set_update_callback(render_, nullptr, nullptr);
        mpvLibrary().render_context_free(std::exchange(render_, nullptr));
        doneCurrent();
    }

protected:
    void initializeGL() override {
        if (released_ || render_ != nullptr) return;
        mpv_opengl_init_params gl{procAddress, nullptr};
        // With advanced control off, libmpv does not expect an update call after each callback, so
        // requesting a repaint is enough.
        int advanced = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpvLibrary().render_context_create(&render_, player_->handle(), params) < 0) {
            // A null render_ makes paintGL() clear to black and leaves release() nothing to free.
            render_ = nullptr;
            return;
        }
        mpvLibrary().render_context_set_update_callback(render_, requestUpdate, this);
        player_->restoreVideo();
    }

    void paintGL() override {
        if (render_ == nullptr) {
            context()->functions()->glClearColor(0, 0, 0, 1);
            context()->functions()->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // Widget sizes are in logical pixels and the framebuffer's in physical ones: a width of
        // 800 at ratio 1.5 gives 1200.
        const qreal ratio = devicePixelRatioF();
        mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                           static_cast<int>(height() * ratio), 0};
        // OpenGL's default framebuffer has its origin at the bottom left, so without the flip the
        // picture would be upside down.
        int flipY = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpvLibrary().render_context_render(render_, params);
    }

private:
    MpvPlayer* player_;
    mpv_render_context* render_ = nullptr;
    bool released_ = false;
};

MpvVideoController::MpvVideoController(MpvPlayer& player) : player_(&player) {
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpvLibrary().render_context_create(&standby_, player_->handle(), params) < 0) standby_ = nullptr;
}

// The view's context goes first; if the view was already deleted, its destructor released it and
// view_ is null.
MpvVideoController::~MpvVideoController() {
    if (view_) view_->release();
    freeStandby();
}

void MpvVideoController::freeStandby() {
    if (standby_ != nullptr) mpvLibrary().render_context_free(std::exchange(standby_, nullptr));
}

MpvVideoView* MpvVideoController::createView(QWidget* parent) {
    // One context per player: the view's replaces the standby one.
    freeStandby();
    // The earlier view is released but not deleted; it remains with its parent or owner.
    if (view_) view_->release();
    view_ = new MpvVideoView(*player_, parent);
    return view_;
}

MpvVideoView::MpvVideoView(MpvPlayer& player, QWidget* parent) : QWidget(parent), player_(&player) {
    // Qt no longer erases the background, so paintEvent() must cover the whole widget whenever
    // there is no surface to do it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (openGlAvailable()) {
        surface_ = new GlSurface(player, this);
        drawable_ = true;
    } else {
        drawable_ = startSoftware();
    }
}

// Runs before the QWidget base deletes the child surface, whose own release() then finds nothing
// left to free.
MpvVideoView::~MpvVideoView() { release(); }

bool MpvVideoView::startSoftware() {
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // Succeeds only if the player has no other render context, which is why createView() frees the
    // earlier ones first.
    if (mpvLibrary().render_context_create(&software_, player_->handle(), params) < 0) {
        software_ = nullptr;
        return false;
    }
    mpvLibrary().render_context_set_update_callback(software_, requestUpdate, this);
    player_->restoreVideo();
    return true;
}

// May run repeatedly, from createView(), the controller and the destructor. released_ keeps
// paintEvent() on black although frame_ still holds the last picture.
void MpvVideoView::release() {
    released_ = true;
    if (surface_) surface_->release();
    if (software_ == nullptr) return;
    mpvLibrary().render_context_set_update_callback(software_, nullptr, nullptr);
    mpvLibrary().render_context_free(std::exchange(software_, nullptr));
}

void MpvVideoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (surface_) surface_->setGeometry(rect());
}

void MpvVideoView::renderSoftware() {
    const qreal ratio = devicePixelRatioF();
    // Rounded to physical pixels: 333 by 201 at ratio 1.5 gives 500 by 302. The minimum of 1 keeps
    // the image from being null when the widget has no area.
    const QSize size(std::max(1, qRound(width() * ratio)), std::max(1, qRound(height() * ratio)));
    if (frame_.size() != size) {
        // "bgr0" is the byte order of QImage::Format_RGB32 on little-endian machines.
        frame_ = QImage(size, QImage::Format_RGB32);
        frame_.fill(Qt::black);
        frame_.setDevicePixelRatio(ratio);
    }
    int extent[2] = {size.width(), size.height()};
    std::size_t stride = static_cast<std::size_t>(frame_.bytesPerLine());
    // bits() detaches the image, so a copy taken earlier from lastFrame() keeps its own picture.
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, extent},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "bgr0" : "0rgb")},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, frame_.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpvLibrary().render_context_render(software_, params);
}

void MpvVideoView::paintEvent(QPaintEvent*) {
    if (surface_) return;
    QPainter painter(this);
    if (software_ != nullptr && !released_) {
        renderSoftware();
        painter.drawImage(QPointF(0, 0), frame_);
        return;
    }
    painter.fillRect(rect(), Qt::black);
}

}  // namespace platform::media
