/*
 * Keeps one child widget in step with the providers its builder reads. Each watcher refresh runs
 * the builder and swaps the result into the column.
 */
#include "commerce/analytics/views/swapping_body.h"

#include "app/shared_views/skeletons.h"
#include "platform/state/provider_watcher.h"

#include <QVBoxLayout>

namespace commerce::analytics::views {

SwappingBody::SwappingBody(platform::state::Container& container, Build build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    // Last, because the first build adds its widget to column_.
    watcher_->refresh();
}

void SwappingBody::rebuild() { watcher_->refresh(); }

void SwappingBody::update() {
    QWidget* next = build_(*watcher_);
    if (current_ != nullptr) {
        column_->removeWidget(current_);
        current_->hide();
        // Deletion waits for the event loop, so the widget is hidden first and does not linger
        // beside its successor.
        current_->deleteLater();
    }
    current_ = next;
    column_->addWidget(current_, 1);
}

QWidget* skeletonOf(const QString& key, int rows) {
    return new app::shared_views::SkeletonRows(key, key + u'-', rows, 12);
}

}  // namespace commerce::analytics::views
