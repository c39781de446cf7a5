/*
 * Provides the small widgets around the workspace's headers: the title placeholder, the guarded
 * back button, the errata button, a fact row and the drawer's handle. The errata button has the
 * only lasting state: a watcher derives its look from fixed inputs and the watched product id, and
 * a click starts a detached task that opens the dialog and then refreshes the published mind map.
 * Tasks that may outlive their widget hold it through QPointer and check it before use.
 */
#include "spectrum_editor/views/workspace/workspace_header_views.h"

#include "app/dialogs/report_error.h"
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_lookup.h"
#include "spectrum_editor/session/loading/product_mind_map_provider.h"
#include "spectrum_editor/session/node_actions/node_actions.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/views/workspace/confirm_leave_workspace.h"
#include "spectrum_editor/views/workspace/logic/publish_readiness.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace workspace {
namespace {
namespace ui = platform::ui;
}

SpectrumTitleSkeleton::SpectrumTitleSkeleton(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("spectrum-title-skeleton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* text = new ui::Label(QStringLiteral("题谱 "), ui::TextRole::titleMedium);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text);
    row->addWidget(new app::shared_views::SkeletonLine(120, 12), 0, Qt::AlignVCenter);
    // Takes up the spare width, so the bar stays next to the text instead of drifting to the
    // right.
    row->addStretch(1);
}

QWidget* makeWorkspaceBackButton(platform::state::Container& container) {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("workspace-back-button"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // The callback has to be made before the button that receives it exists, so the holder serves
    // as the widget the confirmation opens over. The guard turns null if the holder is destroyed,
    // and the handler then does nothing. The container is kept as a plain pointer and must outlive
    // the button.
    const QPointer<QWidget> guard(holder);
    platform::state::Container* c = &container;
    row->addWidget(new app::shared_views::AppBackButton([guard, c]() -> QCoro::Task<> {
        if (!guard) co_return;
        co_await confirmLeaveWorkspace(guard, *c);
    }));
    return holder;
}

PublishErrataButton::PublishErrataButton(platform::state::Container& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(inputs) {
    setObjectName(QStringLiteral("publish-errata-button"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    button_ = new ui::Button(QStringLiteral("发布勘误"));
    column->addWidget(button_, 0, Qt::AlignRight);
    caption_ = new ui::Label(QString(), ui::TextRole::small, ui::ColorRole::mutedForeground);
    caption_->setTextFormat(Qt::PlainText);
    caption_->setWordWrap(true);
    caption_->setMaximumWidth(240);
    caption_->setAlignment(Qt::AlignRight);
    // The column's width, its text set to the right: aligned in the column
    // instead, the caption would be given the height its lines take at the
    // column's width and lose the last line that wraps at its own.
    column->addWidget(caption_);
    // The callback uses watcher_ itself, so the first refresh() comes only after this assignment.
    // The inputs are a snapshot from construction; a change in the product id is all that updates
    // this instance, and other changes need a new button.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] {
        // Kept in a member because the click handler needs the same id the current state was
        // computed from.
        productId_ = watcher_->watch(editor::routeSpectrumProductIdProvider);
        const ErrataButtonState state = errataButtonState({.spectrumId = inputs_.spectrumId,
                                                           .spectrumProductId = productId_,
                                                           .syncing = inputs_.syncing,
                                                           .historyLength = inputs_.historyLength,
                                                           .hasUnsavedChanges = inputs_.hasUnsavedChanges,
                                                           .hasPendingNodeDrafts = inputs_.hasPendingNodeDrafts});
        button_->setEnabled(state.enabled);
        button_->setVariant(state.primary ? ui::ButtonVariant::primary : ui::ButtonVariant::outline);
        caption_->setText(state.caption);
    });
    watcher_->refresh();
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // opening_ stays true from the click until the dialog's task ends, so a second click
        // meanwhile cannot open a second dialog. Without a product id there is nothing to publish
        // to.
        if (opening_ || !productId_) return;
        opening_ = true;
        // The lambda captures nothing and takes its values as parameters, because a coroutine
        // copies its parameters into its own frame while captures would die with the temporary
        // lambda at the first suspension.
        platform::async::startDetached(
            [](QPointer<PublishErrataButton> self, platform::state::Container* container,
               std::int64_t productId) -> QCoro::Task<> {
                try {
                    // The mind map is invalidated once this returns without throwing, whatever the
                    // dialog's outcome. The container may have been disposed while the dialog was
                    // open, hence the check before invalidating.
                    co_await editor::openPublishErrataDialog(self, *container, productId);
                    // Every view of the published mind map reloads after an errata.
                    if (!container->isDisposed()) container->invalidate(editor::productMindMapProvider(productId));
                } catch (...) {
                    app::dialogs::reportError(std::current_exception(), QStringLiteral("PublishErrataButton"),
                                              app::dialogs::ErrorDisplayMode::toast, QPointer<QWidget>(self.data()));
                }
                // Runs after success and after a reported error alike, so the button can be used
                // again. The button may have been destroyed during the wait.
                if (self) self->opening_ = false;
            }(this, &watcher_->container(), *productId_),
            QStringLiteral("PublishErrataButton"));
    });
}

ErrataInfoRow::ErrataInfoRow(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    auto* name = new ui::Label(label);
    name->setTextFormat(Qt::PlainText);
    name->setWeight(600);
    // One fixed width for the label makes the values of rows placed under each other start at the
    // same x. The value takes the rest and wraps there.
    name->setFixedWidth(84);
    row->addWidget(name);
    auto* text = new ui::Label(value);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(text, 1);
}

MindmapDrawerHandle::MindmapDrawerHandle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mindmap-drawer-handle"));
    setFixedSize(28, 138);
    setCursor(Qt::PointingHandCursor);
}

void MindmapDrawerHandle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::Theme& theme = *ui::themeForPalette(palette());
    const QRectF area = rect();
    constexpr qreal radius = 8;
    // QRectF edges lie at the full size, so for 28 × 138 the outline runs from (0, 0) to (20, 0),
    // curves through the corner (28, 0) to (28, 8), goes down to (28, 130), curves to (20, 138)
    // and returns along the left edge.
    QPainterPath tab;
    tab.moveTo(area.topLeft());
    tab.lineTo(area.right() - radius, area.top());
    tab.quadTo(area.topRight(), QPointF(area.right(), area.top() + radius));
    tab.lineTo(area.right(), area.bottom() - radius);
    tab.quadTo(area.bottomRight(), QPointF(area.right() - radius, area.bottom()));
    tab.lineTo(area.bottomLeft());
    tab.closeSubpath();
    painter.fillPath(tab, theme.colors.secondary);
    // Only the chevron turns in a right-to-left layout; the outline is the same. The icon's box is
    // 18 px around the centre (14, 69), so it starts at (5, 60).
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    ui::paintIcon(painter, QRectF(area.center().x() - 9, area.center().y() - 9, 18, 18),
                  mirrored ? ui::icons::chevronLeft : ui::icons::chevronRight, theme.colors.secondaryForeground);
}

void MindmapDrawerHandle::mouseReleaseEvent(QMouseEvent* event) {
    // The signal is sent on release, not on press: dragging off the handle before letting go
    // cancels the tap, since the release still arrives here but lies outside rect().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit pressed();
}

}  // namespace workspace
