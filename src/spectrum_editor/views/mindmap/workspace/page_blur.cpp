#include "spectrum_editor/views/mindmap/workspace/page_blur.h"

#include "platform/router/page_host.h"

#include <QGraphicsBlurEffect>
#include <QWidget>

namespace workspace {

PageBlur::PageBlur(QWidget* context) : page_(platform::router::PageHost::pageWidgetOf(context)) {
    // A page that already carries an effect keeps it.
    if (!page_ || page_->graphicsEffect()) {
        page_ = nullptr;
        return;
    }
    auto* blur = new QGraphicsBlurEffect;
    // Qt's radius reaches about two sigmas out.
    blur->setBlurRadius(10);
    blur->setBlurHints(QGraphicsBlurEffect::PerformanceHint);
    page_->setGraphicsEffect(blur);
}

PageBlur::~PageBlur() {
    if (page_) page_->setGraphicsEffect(nullptr);
}

}  // namespace workspace
