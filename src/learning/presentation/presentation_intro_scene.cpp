#include "learning/presentation/presentation_intro_scene.h"

#include "learning/blackboard/blackboard_controller.h"
#include "learning/blackboard/blackboard_pointer_rules.h"
#include "learning/blackboard/board_overlays.h"
#include "platform/ui/button.h"
#include "solution_flow/canvas/canvas_zoom_controls.h"
#include "solution_flow/canvas/viewport_rules.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QLineF>
#include <map>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace learning {

namespace fc = solution_flow::canvas;
using platform::geometry::Transform4;

namespace {
constexpr int kContentMargin = 24;
constexpr int kPanThreshold = 6;
}  // namespace

// The inner board over the whole scene: it paints the ink under the
// scene's transformation and, while the mode draws, takes the mouse and
// the stylus (a touch is left to the view beneath) in canvas coordinates,
// also around a zoomed-out canvas.
class PresentationIntroScene::Board final : public QWidget {
public:
    Board(PresentationIntroScene& scene, BlackboardController& controller)
        : QWidget(&scene), scene_(scene), listening_(controller.addListener([this] { update(); })) {
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TabletTracking);
        // In the drawing mode fingers pan and pinch the scene while the pen
        // draws.
        setAttribute(Qt::WA_AcceptTouchEvents);
    }

    void setDrawing(bool drawing) {
        drawing_ = drawing;
        setAttribute(Qt::WA_TransparentForMouseEvents, !drawing);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const auto& t = scene_.viewTransform();
        painter.translate(t.translateX(), t.translateY());
        painter.scale(t.scale(), t.scale());
        const QRectF visible(scene_.toCanvas(QPointF(0, 0)), scene_.toCanvas(QPointF(width(), height())));
        scene_.board_->paint(painter, visible);
    }
    void mousePressEvent(QMouseEvent* event) override { pointer(CanvasBoard::Phase::down, *event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() != Qt::NoButton) pointer(CanvasBoard::Phase::move, *event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override { pointer(CanvasBoard::Phase::up, *event); }
    void tabletEvent(QTabletEvent* event) override {
        const auto phase = event->type() == QEvent::TabletPress     ? CanvasBoard::Phase::down
                           : event->type() == QEvent::TabletRelease ? CanvasBoard::Phase::up
                                                                    : CanvasBoard::Phase::move;
        if (phase == CanvasBoard::Phase::move && event->buttons() == Qt::NoButton) return;
        pointer(phase, *event);
    }
    // In the drawing mode the wheel over the board neither pans nor zooms.
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            scene_.touch(static_cast<QTouchEvent&>(*event));
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    void pointer(CanvasBoard::Phase phase, QPointerEvent& event) {
        if (!drawing_ || event.pointCount() == 0) return;
        const auto kind = pointerKindOf(event);
        if (kind == PointerDeviceKind::touch) {
            event.ignore();
            return;
        }
        scene_.board_->pointer(phase, scene_.toCanvas(event.points().front().position()), kind);
        event.accept();
    }

    PresentationIntroScene& scene_;
    platform::state::Subscription listening_;
    bool drawing_ = false;
};

PresentationIntroScene::PresentationIntroScene(BlackboardController& controller, QWidget* content,
                                               std::function<void()> onGoBack, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      board_(std::make_shared<CanvasBoard>(controller, BlackboardLayerKind::inner)) {
    setObjectName(QStringLiteral("presentation-intro-scene"));
    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("presentation-intro-scene-viewer"));
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setTransformationAnchor(QGraphicsView::NoAnchor);
    view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Outside the drawing mode fingers reach the viewer: they pan and pinch,
    // and a tap reaches the content (a drill chip).
    view_->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    view_->viewport()->installEventFilter(this);

    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("presentation-intro-scene-canvas"));
    canvas_->setAttribute(Qt::WA_TranslucentBackground);
    column_ = new QWidget(canvas_);
    column_->setMaximumWidth(760);
    auto* column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content);
    if (onGoBack) {
        column->addSpacing(kContentMargin);
        auto* back = new platform::ui::Button(QStringLiteral("讲完当前分支，返回上一层"), platform::ui::ButtonVariant::outline);
        back->setObjectName(QStringLiteral("presentation-intro-go-back"));
        back->setLeadingIcon(QStringLiteral("undo"));
        back->setIconPixelSize(16);
        connect(back, &QAbstractButton::clicked, this, [onGoBack = std::move(onGoBack)] { onGoBack(); });
        column->addWidget(back, 0, Qt::AlignHCenter);
    }
    column_->installEventFilter(this);
    // Placed in the scene with the theme already there, so that nothing is
    // laid out in the default one first.
    syncScenePalette();
    proxy_ = scene_->addWidget(canvas_);

    overlay_ = new Board(*this, controller_);
    zoom_ = new fc::CanvasZoomControls({.onZoomIn = [this] { zoomBy(kZoomStep); },
                                        .onZoomOut = [this] { zoomBy(1 / kZoomStep); },
                                        .onResetScale = [this] { resetScale(); },
                                        .onFitContent = [this] { fitContent(); },
                                        .showResetScale = true},
                                       this);
    setMode(mode_);
}

PresentationIntroScene::~PresentationIntroScene() = default;

void PresentationIntroScene::setMode(BlackboardMode mode) {
    mode_ = mode;
    board_->setInput(mode == BlackboardMode::drawing, mode != BlackboardMode::hidden,
                     resolveBlackboardPointerProfile(mode));
    overlay_->setDrawing(mode == BlackboardMode::drawing);
    overlay_->update();
}

QSizeF PresentationIntroScene::canvasSize() const { return canvas_->size(); }

QPointF PresentationIntroScene::toCanvas(QPointF scenePoint) const {
    const double s = transform_.scale();
    return {(scenePoint.x() - transform_.translateX()) / s, (scenePoint.y() - transform_.translateY()) / s};
}

void PresentationIntroScene::zoomBy(double factor) {
    setTransform(fc::zoomAboutPoint(transform_, QPointF(width() / 2.0, height() / 2.0), factor, kMinScale, kMaxScale));
}

void PresentationIntroScene::resetScale() {
    if (std::abs(transform_.scale() - 1) >= 0.0001) zoomBy(1 / transform_.scale());
}

void PresentationIntroScene::fitContent() { setTransform(Transform4::identity()); }

// The view shows the scene at the transformation's scale with the canvas
// item moved by its translation, so the view itself never scrolls.
void PresentationIntroScene::setTransform(const Transform4& transform) {
    if (!fc::isUsableTransform(transform)) return;
    transform_ = transform;
    const double s = transform_.scale();
    view_->setTransform(QTransform::fromScale(s, s));
    view_->setSceneRect(QRectF(0, 0, std::max(1, width()) / s, std::max(1, height()) / s));
    proxy_->setPos(transform_.translateX() / s, transform_.translateY() / s);
    overlay_->update();
}

void PresentationIntroScene::layOutCanvas() {
    const double w = width();
    const double h = height();
    const double canvasWidth = std::max(w, kMinCanvasWidth);
    const int columnWidth = std::min(int(canvasWidth) - 2 * kContentMargin, column_->maximumWidth());
    const int contentHeight =
        column_->hasHeightForWidth() ? column_->heightForWidth(columnWidth) : column_->sizeHint().height();
    const double canvasHeight = std::max(h, double(contentHeight + 2 * kContentMargin));
    canvas_->resize(int(canvasWidth), int(canvasHeight));
    column_->setGeometry(int((canvasWidth - columnWidth) / 2), kContentMargin, columnWidth, contentHeight);
}

// The canvas lives in the graphics scene, outside this widget's parents:
// it takes the theme's palette and font from here, once placed and on
// every change. An inherited palette or font names nothing as set, and the
// scene passes on only what is set, so everything is marked set.
void PresentationIntroScene::syncScenePalette() {
    QPalette themed = palette();
    themed.setResolveMask(~QPalette::ResolveMask(0));
    QFont font = this->font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    scene_->setPalette(themed);
    scene_->setFont(font);
}

void PresentationIntroScene::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) syncScenePalette();
    QWidget::changeEvent(event);
}

void PresentationIntroScene::showEvent(QShowEvent* event) {
    syncScenePalette();
    QWidget::showEvent(event);
}

void PresentationIntroScene::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
    overlay_->setGeometry(rect());
    const auto hint = zoom_->sizeHint();
    zoom_->setGeometry(width() - 16 - hint.width(), height() - 56 - hint.height(), hint.width(), hint.height());
    zoom_->raise();
    layOutCanvas();
    setTransform(transform_);
}

bool PresentationIntroScene::eventFilter(QObject* watched, QEvent* event) {
    if (watched == column_) {
        if (event->type() == QEvent::LayoutRequest) layOutCanvas();
        return false;
    }
    if (watched != view_->viewport()) return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        // Ctrl and the wheel zoom about the pointer; the wheel alone pans.
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            setTransform(fc::zoomAboutPoint(transform_, wheel->position(),
                                            fc::wheelZoomFactor(-wheel->angleDelta().y()), kMinScale, kMaxScale));
        } else {
            const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
            setTransform(fc::withTranslation(transform_, transform_.translateX() + delta.x(),
                                             transform_.translateY() + delta.y()));
        }
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        viewerTouch(static_cast<QTouchEvent&>(*event));
        return true;
    case QEvent::NativeGesture: {
        // The trackpad's pinch zooms about the pointer.
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture) return false;
        setTransform(fc::zoomAboutPoint(transform_, gesture->position(), 1 + gesture->value(), kMinScale, kMaxScale));
        return true;
    }
    // A drag anywhere pans; a press and release without moving reaches the content.
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) panFrom_ = mouse->position();
        panning_ = false;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!panFrom_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        const auto delta = mouse->position() - *panFrom_;
        if (!panning_ && std::hypot(delta.x(), delta.y()) < kPanThreshold) return false;
        panning_ = true;
        panFrom_ = mouse->position();
        setTransform(fc::withTranslation(transform_, transform_.translateX() + delta.x(), transform_.translateY() + delta.y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool wasPanning = panning_;
        panFrom_.reset();
        panning_ = false;
        return wasPanning;
    }
    default:
        return false;
    }
}

// The viewer takes the whole touch sequence, so Qt makes no mouse of it: a
// lone finger lifted near where it went down is handed on as a click.
void PresentationIntroScene::viewerTouch(QTouchEvent& event) {
    const auto* first = event.pointCount() == 1 ? &event.points().front() : nullptr;
    if (event.type() == QEvent::TouchBegin) tapFrom_.reset();
    if (event.type() == QEvent::TouchBegin && first) tapFrom_ = first->position();
    const bool stillATap = tapFrom_ && first && event.type() != QEvent::TouchCancel &&
                           QLineF(*tapFrom_, first->position()).length() < kPanThreshold;
    if (!stillATap) tapFrom_.reset();
    touch(event);
    if (!tapFrom_ || first->state() != QEventPoint::Released) return;
    tapFrom_.reset();
    auto* viewport = view_->viewport();
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, first->position(), first->globalPosition(), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &click);
    }
}

void PresentationIntroScene::touch(QTouchEvent& event) {
    event.accept();
    // Positions in the scene's own coordinates, whichever widget took them,
    // each finger against where it was at the last event.
    std::vector<std::pair<QPointF, QPointF>> moved;  // now, before
    std::map<int, QPointF> now;
    for (const auto& point : event.points()) {
        if (point.state() == QEventPoint::Released || event.type() == QEvent::TouchCancel) continue;
        const auto at = mapFromGlobal(point.globalPosition());
        now[point.id()] = at;
        if (const auto before = fingers_.find(point.id()); before != fingers_.end()) moved.emplace_back(at, before->second);
    }
    const bool sameFingers = now.size() == fingers_.size() && moved.size() == now.size();
    fingers_ = std::move(now);
    // A finger coming or going starts the gesture afresh.
    if (!sameFingers || moved.empty()) return;
    if (moved.size() == 1) {
        // One finger pans.
        const auto delta = moved[0].first - moved[0].second;
        setTransform(fc::withTranslation(transform_, transform_.translateX() + delta.x(), transform_.translateY() + delta.y()));
        return;
    }
    // Two pinch about their middle, which carries the scene along.
    const auto middle = (moved[0].first + moved[1].first) / 2;
    const auto before = (moved[0].second + moved[1].second) / 2;
    const auto spread = QLineF(moved[0].first, moved[1].first).length();
    const auto spreadBefore = QLineF(moved[0].second, moved[1].second).length();
    auto next = fc::withTranslation(transform_, transform_.translateX() + middle.x() - before.x(),
                                    transform_.translateY() + middle.y() - before.y());
    if (spreadBefore > 0 && spread > 0) next = fc::zoomAboutPoint(next, middle, spread / spreadBefore, kMinScale, kMaxScale);
    setTransform(next);
}

}  // namespace learning
