/*
 * Keeps a tab with the current number of children and opens a modal side sheet for managing them.
 * A tap leads to open, which has the sheet built and shown and then hides the tab; closing from
 * the sheet's handle, from a press around the panel or from the owner's callback leads to close,
 * while a sheet that goes by itself is noticed through its closed signal. Both ways end in
 * sheetGone, which resets the shared sheet state and brings the tab back.
 */
#include "solution_flow/segments/child_reference_rail.h"

#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/theme.h"
#include "platform/ui/tooltip.h"
#include "solution_flow/segments/child_reference_handle.h"
#include "spectrum_editor/session/children/child_lookups.h"
#include "spectrum_editor/session/helpers/sheet_constraints.h"
#include "spectrum_editor/session/node_sessions/node_edit_session_stack.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/scope/editor_scope.h"
#include "spectrum_editor/session/state/edit_mindmap_state.h"
#include "spectrum_editor/views/flow_panels/child_node_sheet_panel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace solution_flow::segments {

namespace ui = platform::ui;

namespace {

const QString kRailTooltip = QStringLiteral("管理当前节点的子节点结构（即时记入题谱）");

// An index supplied through the arguments wins; otherwise the one in the container's current
// mindmap state is used, and null means neither exists. This reads without subscribing, so callers
// that need updates must watch the provider themselves.
std::shared_ptr<const editor::MindMapIndex> indexOf(const ChildReferenceRailInputs& inputs) {
    if (inputs.args) {
        if (auto index = inputs.args().index) return index;
    }
    if (!inputs.container || inputs.container->isDisposed()) return nullptr;
    const auto state = inputs.container->read(editor::editMindmapProvider.notifier())->currentState();
    return state ? state->mindMapIndexPtr() : nullptr;
}

// The sheet's whole height: the panel, centred, and the barrier's share
// above and below it, where a press closes the sheet as on the barrier.
class SheetHolder : public QWidget {
public:
    explicit SheetHolder(std::function<void()> onOutside) : onOutside_(std::move(onOutside)) {
        setObjectName(QStringLiteral("solution-flow-child-reference-sheet"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Accepted so that the press is not passed on to the parent widget as well.
        event->accept();
        if (onOutside_) onOutside_();
    }

private:
    std::function<void()> onOutside_;
};

}  // namespace

// Zero also stands for "cannot tell": no container, a disposed one, no lookup, an unknown node or
// no index.
int childReferenceCount(const ChildReferenceRailInputs& inputs) {
    if (!inputs.container || inputs.container->isDisposed() || !inputs.lookup) return 0;
    // The lookup answers with the open session's draft when there is one.
    const auto resolved = inputs.lookup->nodeById(inputs.nodeId);
    const auto index = indexOf(inputs);
    if (!resolved || !index) return 0;
    // The resolved node is passed twice, as the node and as its draft, because the lookup already
    // answers with the draft.
    return int(editor::childNodesInDraft(resolved, *index, *resolved, *inputs.container).size());
}

// A count of 3 appends " · 3 个子节点" to the base text; 0 or less appends the wording for no
// children.
QString childReferenceRailTooltip(int count) {
    if (count < 1) return kRailTooltip + QStringLiteral(" · 暂无子节点");
    return kRailTooltip + QStringLiteral(" · ") + QString::number(count) + QStringLiteral(" 个子节点");
}

// Handle and tooltip start with a count of 0 and must exist before the watcher refreshes, since
// the rebuild writes the real count into both.
ChildReferenceRail::ChildReferenceRail(ChildReferenceRailInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("solution-flow-child-reference-rail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    handle_ = new ChildReferenceHandle(ChildReferenceHandleMode::open, 0, [this] {
        platform::async::startDetached(open(), QStringLiteral("ChildReferenceRail.open"));
    });
    handle_->setObjectName(QStringLiteral("solution-flow-child-reference-visible"));
    column->addWidget(handle_);
    tooltip_ = new ui::Tooltip(handle_, childReferenceRailTooltip(0));
    if (inputs_.closeSideSheet) {
        // The callback is stored outside the rail and may be called after it is gone, hence the
        // guarded pointer instead of this.
        QPointer<ChildReferenceRail> self(this);
        *inputs_.closeSideSheet = [self]() -> QCoro::Task<> {
            if (self) co_await self->close();
        };
    }
    // Counted again with the structure and the open sessions: a child added
    // in the sheet counts at once.
    watcher_ = new platform::state::ProviderWatcher(this, *inputs_.container, [this] { rebuild(); });
    watcher_->refresh();
}

// A close still waiting for the animation shares alive_ with the rail. Clearing it makes that task
// return on resuming instead of touching members that no longer exist.
ChildReferenceRail::~ChildReferenceRail() {
    *alive_ = false;
    // A sheet still open goes at once, without its animation.
    if (sheet_) {
        sheet_->hide();
        sheet_->deleteLater();
    }
}

QSize ChildReferenceRail::sizeHint() const { return {ChildReferenceHandle::kWidth, ChildReferenceHandle::kHeight}; }

QString ChildReferenceRail::tooltipText() const { return childReferenceRailTooltip(count_); }

void ChildReferenceRail::rebuild() {
    (void)watcher_->watch(editor::editMindmapProvider);
    (void)watcher_->watch(editor::nodeEditSessionStackProvider);
    count_ = childReferenceCount(inputs_);
    handle_->setCount(count_);
    tooltip_->setText(childReferenceRailTooltip(count_));
    // While the sheet is open only its own handle shows.
    handle_->setVisible(!sheetOpen_);
}

QCoro::Task<> ChildReferenceRail::open() {
    // Refuses while a sheet is shown, closing or still referenced, so quick repeated taps cannot
    // stack two sheets.
    if (sheetOpen_ || sheetClosing_ || sheet_) co_return;
    sheet_ = showChildReferenceSheet(this, [this] { return buildSheetContent(); });
    // With no overlay host there is no route; the state stays closed and the tab stays visible.
    if (!sheet_) co_return;
    sheetOpen_ = true;
    // The sheet may also go by itself: Escape, or a press beside it.
    connect(sheet_, &ui::ModalRoute::closed, this, [this] {
        // During close() the signal is ignored, because that task calls sheetGone itself once the
        // animation is over.
        if (!sheetClosing_) sheetGone();
    });
    rebuild();
}

QCoro::Task<> ChildReferenceRail::close() {
    // A second call during a running close returns at once and does not wait for the first to
    // finish.
    if (sheetClosing_ || (!sheetOpen_ && !sheet_)) co_return;
    sheetClosing_ = true;
    const auto alive = alive_;
    if (sheet_) {
        // Fetched before closing and held by this task, so the wait does not go through sheet_,
        // which may be gone by the time it ends.
        const auto outcome = sheet_->outcome();
        sheet_->close();
        // Complete once the closing animation has run to its end.
        co_await outcome->done.wait();
        if (!*alive) co_return;
    }
    // Also reached when the open flag is set but the route is already null: there is nothing to
    // wait for and only the state is reset.
    sheetGone();
}

void ChildReferenceRail::sheetGone() {
    sheet_ = nullptr;
    sheetOpen_ = false;
    sheetClosing_ = false;
    // Must follow the resets: the rebuild shows the tab only when sheetOpen_ is false.
    rebuild();
}

QWidget* ChildReferenceRail::buildSheetContent() {
    QPointer<ChildReferenceRail> self(this);
    const auto closeSheet = [self] {
        if (self) platform::async::startDetached(self->close(), QStringLiteral("ChildReferenceRail.close"));
    };
    auto* holder = new SheetHolder(closeSheet);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    const auto args = inputs_.args ? inputs_.args() : editor::PreviewContentArgs{};
    // Copied so the panel's index callback does not refer to the rail. The index is looked up on
    // each call, whereas args is a snapshot from the moment of opening.
    const auto inputs = inputs_;
    auto* content = new workspace::ChildNodeSheetPanel(
        *inputs_.container, inputs_.lookup, args, [inputs] { return indexOf(inputs); },
        args.node ? args.node : inputs_.node);
    // The count is not updated while the sheet is open, which does not show, as a handle in close
    // mode draws no badge.
    auto* panel = new ChildReferenceSheetPanel(content, count_, closeSheet);
    const int windowHeight = window() ? window()->height() : 0;
    // At most four fifths of the window: in one 1000 high the panel stops at 800, and the equal
    // stretches above and below leave 100 each. A height of 0 sets no limit.
    if (windowHeight > 0) panel->setMaximumHeight(int(windowHeight * 0.8));
    column->addStretch(1);
    column->addWidget(panel);
    column->addStretch(1);
    return holder;
}

ui::ModalRoute* showChildReferenceSheet(QWidget* context, std::function<QWidget*()> content) {
    auto* host = ui::OverlayHost::of(context);
    if (!host) return nullptr;
    const auto limits = editor::sheetBoxConstraints(QSizeF(host->size()), editor::SheetSide::leftToRight);
    // The builder below writes to this local through a reference, so it has to run before this
    // function returns. It also serves to find the route, and stays null if no content was made.
    QPointer<QWidget> built;
    ui::ModalOptions options;
    options.placement = ui::ModalPlacement::left;
    options.transition = ui::milliseconds(250);
    options.sheetExtent = int(limits.maxWidth);
    // The route is made before the task first waits, so it is there on return.
    platform::async::startDetached(ui::showModal(
                                       context,
                                       [&built, content] {
                                           built = content();
                                           return built.data();
                                       },
                                       options),
                                   QStringLiteral("showChildReferenceSheet"));
    return built ? ui::ModalRoute::of(built) : nullptr;
}

ChildReferenceSheetPanel::ChildReferenceSheetPanel(QWidget* content, int count, std::function<void()> onClose,
                                                   QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("solution-flow-child-reference-sheet-panel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    content->setParent(this);
    // The content takes the stretch; the handle keeps its fixed width at the right edge, centred
    // vertically.
    row->addWidget(content, 1);
    handle_ = new ChildReferenceHandle(ChildReferenceHandleMode::close, count, std::move(onClose), this);
    handle_->setObjectName(QStringLiteral("solution-flow-child-reference-sheet-handle"));
    row->addWidget(handle_, 0, Qt::AlignVCenter);
}

// Fills the full area, handle column included, with the right corners rounded by 16 and the left
// ones square, as the sheet is placed at the left.
void ChildReferenceSheetPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box(rect());
    const qreal r = 16;
    path.moveTo(box.topLeft());
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom() - r);
    path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(box.bottomLeft());
    path.closeSubpath();
    painter.fillPath(path, theme().colors.background);
}

}  // namespace solution_flow::segments
