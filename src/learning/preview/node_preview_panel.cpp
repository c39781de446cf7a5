/*
 * Shows the preview state of one node and follows it as it changes. The watcher runs update(),
 * which picks the loading, error or data view; each builds a complete body and swaps it in through
 * replaceBody. The chosen problem is not stored here: a tab press goes to the provider's notifier,
 * and the resulting state comes back through update(). A section already on screen is the
 * exception to the rebuild, as it takes the new state in place.
 */
#include "learning/preview/node_preview_panel.h"

#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "learning/preview/preview_blocks.h"
#include "learning/preview/problem_preview_content.h"
#include "learning/preview/section_preview_content.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/tab_bar.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/views/staging/rich_title_line.h"

#include <QPointer>
#include <QVBoxLayout>

namespace learning::preview {

namespace ui = platform::ui;
namespace models = protocol::models;

namespace {

// Has the same margins and gap as labelledBlock, so the title lines up with the lecture block
// below it.
QWidget* titleBlock(QWidget* shown) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(previewLabel(QStringLiteral("标题")));
    column->addWidget(shown);
    return block;
}

// A missing and an empty name are treated alike; the fallback counts from one, so the problem at
// index 0 becomes "题目 1".
QString tabLabel(const ProblemPtr& problem, std::size_t at) {
    const auto name = problem->name().value_or(QString());
    return name.isEmpty() ? QStringLiteral("题目 %1").arg(at + 1) : name;
}

}  // namespace

// Both pointers to the outside, the container reference and the shared args, are kept because the
// preview key is built afresh from args_ wherever it is needed.
NodePreviewPanel::NodePreviewPanel(platform::state::Container& container, PreviewArgsPtr args, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), args_(std::move(args)),
      watcher_(new platform::state::ProviderWatcher(this, container, [this] { update(); })) {
    setObjectName(QStringLiteral("node-preview-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Comes last because the views that update() shows are added to layout(), which must exist by
    // then.
    watcher_->refresh();
}

NodePreviewPanel::~NodePreviewPanel() = default;

// Data is tested before the error, so a value that carries both, such as a failed reload with
// earlier content, still shows the content. The error view appears when there is nothing to show
// instead.
void NodePreviewPanel::update() {
    const auto value = watcher_->watch(previewContentProvider(PreviewContentKey{args_}));
    if (const auto* data = value.valueOrNull())
        showData(*data);
    else if (value.hasError())
        showError(value.error(), value.stackTrace());
    else
        showLoading();
}

// Takes ownership of `body` and deletes the one before it. The three view pointers refer into the
// old body, so they are cleared first; a caller that wants them set must do so after this call.
void NodePreviewPanel::replaceBody(QWidget* body) {
    tabs_ = nullptr;
    problem_ = nullptr;
    section_ = nullptr;
    // Focus inside the old body moves to the panel; otherwise Qt would pass it to some other
    // widget when the focused one is deleted. On the first call body_ is null and the helper does
    // nothing.
    passFocusBeforeDeleting(body_, this);
    delete body_;
    body_ = body;
    layout()->addWidget(body_);
}

// The inset of 8 and the gap of 6 repeat those of titleBlock, so the "标题" label stays in place
// when the content arrives.
void NodePreviewPanel::showLoading() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("node-preview-loading"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    column->addWidget(previewLabel(QStringLiteral("标题")));
    column->addSpacing(6);
    column->addWidget(new app::shared_views::SkeletonLine(160, 14));
    column->addSpacing(20);
    column->addWidget(new app::shared_views::RichTextBodySkeleton(QStringLiteral("preview-content-skeleton")));
    column->addStretch();
    replaceBody(body);
}

void NodePreviewPanel::showError(const std::exception_ptr& error, const platform::StackTrace& stack) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("node-preview-error"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new app::shared_views::AsyncErrorView(error, stack));
    auto* retry = new ui::Button(QStringLiteral("重试"), ui::ButtonVariant::outline);
    retry->setObjectName(QStringLiteral("node-preview-retry"));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
    // The press does not touch the body itself; the invalidated provider reports its next value
    // through the watcher.
    connect(retry, &QAbstractButton::clicked, this,
            [this] { container_.invalidate(previewContentProvider(PreviewContentKey{args_})); });
    replaceBody(body);
}

// Builds one of three bodies under the title: lecture text for a section, a notice when there is
// no problem content, or tabs with the selected problem.
void NodePreviewPanel::showData(const PreviewContentState& state) {
    // A new selection of the same section keeps its document.
    if (section_ && state.node && state.node->kind() == models::ServerNodeKind::section) {
        section_->setState(state);
        return;
    }
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("node-preview-data"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new workspace::RichTitleLine(state.title, {.pixelSize = 15, .weight = 500, .maxLines = 1000});
    title->setObjectName(QStringLiteral("node-preview-title"));
    column->addWidget(titleBlock(outlinedBox(title, QMargins(12, 8, 12, 8))));
    column->addSpacing(20);

    // Collected in locals because replaceBody clears the members; they are copied over at the end,
    // and those the chosen branch did not create stay null.
    SectionPreviewContent* section = nullptr;
    ui::TabBar* tabs = nullptr;
    ProblemPreviewContent* problem = nullptr;
    if (state.node->kind() == models::ServerNodeKind::section) {
        section = new SectionPreviewContent(container_, args_, state);
        column->addWidget(labelledBlock(QStringLiteral("精讲内容"), outlinedBox(section, QMargins(8, 8, 8, 8))));
    } else if (state.noProblemContent) {
        auto* notice = mutedNotice(QStringLiteral("暂无可预览题目"), QStringLiteral("node-preview-nothing"));
        notice->setContentsMargins(0, 48, 0, 48);
        column->addWidget(notice);
    } else {
        std::vector<ui::TabBarItem> items;
        for (std::size_t i = 0; i < state.problems.size(); ++i) items.push_back({.label = tabLabel(state.problems[i], i)});
        // With no problems the bar still gets one tab, "题目 1", above the "暂无题目" notice.
        if (items.empty()) items.push_back({.label = QStringLiteral("题目 1")});
        tabs = new ui::TabBar(std::move(items), ui::TabBarForm::top);
        tabs->setObjectName(QStringLiteral("node-preview-tabs"));
        tabs->setCurrentIndex(state.currentIndex);
        column->addWidget(tabs);
        if (state.problems.empty()) {
            auto* empty = mutedNotice(QStringLiteral("暂无题目"), QStringLiteral("node-preview-no-problems"));
            empty->setContentsMargins(0, 48, 0, 48);
            column->addWidget(empty);
        } else {
            // currentIndex must lie within problems: with three problems, 2 shows the last and 3
            // would read past the end.
            problem = new ProblemPreviewContent(container_, args_,
                                                state.problems[std::size_t(state.currentIndex)]);
            column->addWidget(problem);
        }
        const QPointer<NodePreviewPanel> self(this);
        // Neither the bar nor the body is changed here; showData reads the selection from
        // currentIndex when the new state arrives.
        connect(tabs, &ui::TabBar::tabActivated, this, [self](int index) {
            if (!self) return;
            // The selection lives in the preview's state, so a rebuild keeps it.
            self->container_.read(previewContentProvider(PreviewContentKey{self->args_}).notifier())
                ->selectProblem(index);
        });
    }
    column->addStretch();
    replaceBody(body);
    section_ = section;
    tabs_ = tabs;
    problem_ = problem;
}

}  // namespace learning::preview
