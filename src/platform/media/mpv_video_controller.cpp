#include "platform/media/mpv_video_controller.h"

#include "platform/media/mpv_player.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "platform/media/mpv_library.h"

namespace platform::media {

namespace {

void* procAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

MpvVideoController::~MpvVideoController() {
    if (view_) view_->release();
}

MpvVideoView* MpvVideoController::createView(QWidget* parent) {
    if (view_) view_->release();
    view_ = new MpvVideoView(*player_, parent);
    return view_;
}

MpvVideoView::MpvVideoView(MpvPlayer& player, QWidget* parent) : QOpenGLWidget(parent), player_(&player) {}

MpvVideoView::~MpvVideoView() { release(); }

void MpvVideoView::release() {
    released_ = true;
    if (render_ == nullptr) return;
    makeCurrent();
    // The engine holds its lock while calling back, so no update is posted
    // to this view once the callback is cleared.
    mpvLibrary().render_context_set_update_callback(render_, nullptr, nullptr);
    mpvLibrary().render_context_free(std::exchange(render_, nullptr));
    doneCurrent();
}

void MpvVideoView::initializeGL() {
    if (released_ || render_ != nullptr) return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    int advanced = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpvLibrary().render_context_create(&render_, player_->handle(), params) < 0) {
        render_ = nullptr;
        return;
    }
    mpvLibrary().render_context_set_update_callback(
        render_,
        [](void* self) {
            QMetaObject::invokeMethod(static_cast<MpvVideoView*>(self), qOverload<>(&QWidget::update),
                                      Qt::QueuedConnection);
        },
        this);
}

void MpvVideoView::paintGL() {
    if (render_ == nullptr) {
        context()->functions()->glClearColor(0, 0, 0, 1);
        context()->functions()->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                       static_cast<int>(height() * ratio), 0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpvLibrary().render_context_render(render_, params);
}

}  // namespace platform::media
