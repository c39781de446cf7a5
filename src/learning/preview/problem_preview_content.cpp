/*
 * Lays out one previewed problem as a column whose top place holds the stem, its placeholder or
 * the error view, with the flow area below. All changes go through update(), which reads the
 * provider's present value and touches only the widgets that no longer fit it. The stem follows
 * the state's controller, while the flow area is made once, with the first data, and then stays
 * through reloads and errors.
 */
#include "learning/preview/problem_preview_content.h"

#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "learning/preview/preview_blocks.h"
#include "learning/preview/preview_embed_builders.h"
#include "learning/preview/preview_flow_block.h"
#include "learning/preview/preview_problem_state.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/provider_watcher.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include <QVBoxLayout>

namespace learning::preview {

ProblemPreviewContent::ProblemPreviewContent(platform::state::Container& container, PreviewArgsPtr args,
                                             ProblemPtr problem, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), args_(std::move(args)), problem_(std::move(problem)),
      watcher_(new platform::state::ProviderWatcher(this, container, [this] { update(); })) {
    setObjectName(QStringLiteral("problem-preview-content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Comes after the layout is set, since update() inserts its widgets into it.
    watcher_->refresh();
}

ProblemPreviewContent::~ProblemPreviewContent() = default;

// Takes ownership through the layout and deletes the block shown before, including the view inside
// it. Null only clears the place. Inserting at index 0 keeps the stem above a flow area that is
// already there.
void ProblemPreviewContent::replaceStem(QWidget* stem) {
    delete stem_;
    stem_ = stem;
    if (stem_) static_cast<QVBoxLayout*>(layout())->insertWidget(0, stem_);
}

void ProblemPreviewContent::update() {
    // args_ and problem_ stay as the constructor got them, so every run asks for the same key,
    // even when the content now holds a newer copy of the problem.
    const auto value = watcher_->watch(previewProblemProvider(PreviewProblemKey::of(args_, problem_)));
    // A value is looked for before an error, so a state that carries both keeps the stem on
    // screen.
    if (const auto* state = value.valueOrNull()) {
        delete error_;
        error_ = nullptr;
        // The same controller means the same stem, and its view is left in place. A rebuilt state
        // brings another controller and so a new view.
        if (controller_ != state->contentController || !flowArea_) {
            controller_ = state->contentController;
            controller_->setReadOnly(true);
            const auto& content = state->problem->content();
            auto look = previewTextLook(container_, *args_, content->cosIndexes(), problemUploads(*state->problem));
            auto* stem = new views::ReadonlyDocumentView(controller_, std::move(look.builders));
            stem->setObjectName(QStringLiteral("problem-preview-stem"));
            views::installReadonlyEditorShortcuts(*stem->editor(), controller_, look.copyOptions);
            replaceStem(labelledBlock(QStringLiteral("题目内容"), outlinedBox(stem, QMargins(4, 4, 4, 4))));
        }
        // Runs for the first data only. The stem text and embed builders handed to the flow block
        // are therefore those of that first state.
        if (!flowArea_) {
            // A problem of a server view carries the content id only when it
            // was paired with one of the opener's; its temporary id names no flow.
            auto contentId = editor::ProblemSlotIdentity::contentIdOf(*problem_);
            if (args_->previewOnly && !problem_->contentId()) contentId.reset();
            // Without an id flow_ stays null, which is what flowBlock() then returns; flowArea_ is
            // set in both cases and so marks the area as made.
            if (!contentId) {
                flowArea_ = outlinedBox(
                    mutedNotice(QStringLiteral("解析数据缺失或标识不完整"), QStringLiteral("preview-flow-missing-id")),
                    QMargins(12, 12, 12, 12));
            } else {
                const auto& content = state->problem->content();
                auto look = previewTextLook(container_, *args_, content->cosIndexes(), problemUploads(*state->problem));
                flow_ = new PreviewFlowBlock(container_, args_, *contentId, std::optional(content->content()),
                                             std::move(look.builders));
                flowArea_ = flow_;
            }
            layout()->addWidget(labelledBlock(QStringLiteral("途衡"), flowArea_));
        }
        return;
    }
    if (value.hasError()) {
        // An error view already on show stays until data arrives and deletes it.
        if (error_) return;
        replaceStem(nullptr);
        // With the stem gone, the controller must be forgotten too: otherwise data that returns
        // with the same controller would pass the comparison above and leave the stem's place
        // empty.
        controller_ = nullptr;
        error_ = new app::shared_views::AsyncErrorView(value.error(), value.stackTrace());
        error_->setObjectName(QStringLiteral("problem-preview-error"));
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, error_);
        return;
    }
    // Still loading: a stem or placeholder already there is kept, so repeated notices do not
    // rebuild it. The placeholder sits in stem_, where the first data replaces it.
    if (stem_) return;
    auto* placeholder = new app::shared_views::RichTextBodySkeleton(QStringLiteral("question-quill-skeleton"));
    replaceStem(labelledBlock(QStringLiteral("题目内容"), placeholder));
}

}  // namespace learning::preview
