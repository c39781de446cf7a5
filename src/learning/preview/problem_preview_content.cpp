#include "learning/preview/problem_preview_content.h"

#include "content/editor/app_quill_controller.h"
#include "learning/preview/preview_blocks.h"
#include "learning/preview/preview_embed_builders.h"
#include "learning/preview/preview_flow_block.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/rich_text_editor.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"

#include <QVBoxLayout>

namespace learning::preview {

namespace rt = platform::richtext;

namespace {

std::shared_ptr<rt::RichTextController> stemControllerOf(const ProblemPtr& problem) {
    const auto content = problem ? problem->content() : nullptr;
    if (content)
        if (auto controller = views::readonlyControllerFromStoredText(content->content())) return controller;
    return content::editor::createAppQuillController(rt::Delta::fromJson(platform::json::Json::array(
                                                         {platform::json::Json{{"insert", "\n"}}})),
                                                     rt::Selection::collapsed(0));
}

}  // namespace

ProblemPreviewContent::ProblemPreviewContent(platform::state::Container& container, PreviewArgsPtr args,
                                             ProblemPtr problem, QWidget* parent)
    : Themed<QWidget>(parent), controller_(stemControllerOf(problem)) {
    setObjectName(QStringLiteral("problem-preview-content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto content = problem ? problem->content() : nullptr;
    auto look = previewTextLook(container, *args,
                                content ? content->cosIndexes() : std::vector<editor::CosIndexPtr>{});
    auto* stem = new views::ReadonlyDocumentView(controller_, std::move(look.builders));
    stem->setObjectName(QStringLiteral("problem-preview-stem"));
    views::installReadonlyEditorShortcuts(*stem->editor(), controller_, look.copyOptions);
    column->addWidget(labelledBlock(QStringLiteral("题目内容"), outlinedBox(stem, QMargins(4, 4, 4, 4))));

    // A problem of a server view carries the content id only when it was
    // paired with one of the opener's; its temporary id names no flow.
    auto contentId = problem ? editor::ProblemSlotIdentity::contentIdOf(*problem) : std::nullopt;
    if (args->previewOnly && problem && !problem->contentId()) contentId.reset();
    QWidget* flow = nullptr;
    if (!contentId) {
        flow = outlinedBox(mutedNotice(QStringLiteral("解析数据缺失或标识不完整"), QStringLiteral("preview-flow-missing-id")),
                           QMargins(12, 12, 12, 12));
    } else {
        flow_ = new PreviewFlowBlock(std::move(args), *contentId,
                                     content ? std::optional(content->content()) : std::nullopt);
        flow = flow_;
    }
    column->addWidget(labelledBlock(QStringLiteral("途衡"), flow));
}

ProblemPreviewContent::~ProblemPreviewContent() = default;

}  // namespace learning::preview
