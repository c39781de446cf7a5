/*
 * Freezes a page into a pixmap and animates a blur over that copy. The constructor runs the
 * progress from 0 to 1, and dismiss() replaces that animation with one back to 0 that ends in
 * deletion. Both write through setEntrance(), and the effect's radius is the only record of how
 * far the blur has come.
 */
#include "library/pages/blurred_page_barrier.h"

#include "platform/ui/animation.h"

#include <QEvent>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QVBoxLayout>

namespace library::pages {

namespace {

// The modal route's own transition, so both move together.
constexpr platform::ui::milliseconds kTransition{150};
// QGraphicsBlurEffect takes a radius; a Gaussian's reach is about twice
// its sigma.
constexpr double kRadiusPerSigma = 2;

}  // namespace

BlurredPageBarrier::BlurredPageBarrier(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("blurred-page-barrier"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* picture = new QLabel(this);
    // The barrier is already a child of the page here but still hidden, so it does not appear in
    // its own picture.
    picture->setPixmap(page->grab());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    blur_ = new QGraphicsBlurEffect(this);
    blur_->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    blur_->setBlurRadius(0);
    picture->setGraphicsEffect(blur_);
    setGeometry(page->rect());
    page->installEventFilter(this);
    raise();
    show();
    entrance_ = std::make_unique<platform::ui::Animation>([this](double value) { setEntrance(value); });
    entrance_->animateTo(1, kTransition, platform::ui::Curve::easeOut);
}

BlurredPageBarrier::~BlurredPageBarrier() = default;

void BlurredPageBarrier::dismiss() {
    entrance_ = std::make_unique<platform::ui::Animation>([this](double value) { setEntrance(value); },
                                                          [this] { deleteLater(); });
    // The radius is turned back into progress, so a dismissal during the entrance starts where the
    // blur stands: a radius of 6 gives 6 / (5 × 2) = 0.6.
    entrance_->reset(blur_->blurRadius() / (kSigmaPerEntrance * kRadiusPerSigma));
    entrance_->animateTo(0, kTransition, platform::ui::Curve::easeOut);
}

double BlurredPageBarrier::blurRadius() const { return blur_->blurRadius(); }

void BlurredPageBarrier::setEntrance(double value) { blur_->setBlurRadius(kSigmaPerEntrance * kRadiusPerSigma * value); }

bool BlurredPageBarrier::eventFilter(QObject* watched, QEvent* event) {
    // Only the geometry follows the page; the picture is not grabbed again.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace library::pages
