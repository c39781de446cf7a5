/*
 * Shows a draft payload as a read-only mind map on a card, or a placeholder while there is none.
 * setPayload() takes a new payload and has rebuild() wrap it in a spectrum, build the map from it
 * and configure the view. A tap on a node returns through the card's callback to tapNode(), which
 * opens a notice for section nodes and a preview page for other kinds. `map_` links these steps:
 * the view's config and the opened page share its ownership, so it can be replaced while they
 * still use the old one.
 */
#include "admin/ai_debug/admin_ai_debug_preview.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/format/plain_text.h"
#include "learning/preview/node_preview_page.h"
#include "learning/preview/preview_content_args.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "spectrum_editor/session/index/product_mind_map.h"
#include "spectrum_editor/views/mindmap/canvas/mindmap_view.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace admin {

namespace {

using protocol::models::Ptr;
using protocol::models::ServerNode;

// The flows a tapped node's preview gets: the product's spectrum's, else
// the map's own problem paths, else its solution flows.
std::vector<editor::FlowPtr> previewFlows(const editor::ProductMindMap& map) {
    // Both kinds are joined here, problem paths first: 2 paths and 1 solution flow give 3 entries.
    // If both are missing or empty, the map's own spectrum decides.
    if (map.product && map.product->spectrum()) {
        const auto& spectrum = *map.product->spectrum();
        std::vector<editor::FlowPtr> flows = spectrum.problemPaths().value_or(std::vector<editor::FlowPtr>{});
        const auto solution = spectrum.solutionFlows().value_or(std::vector<editor::FlowPtr>{});
        flows.insert(flows.end(), solution.begin(), solution.end());
        if (!flows.empty()) return flows;
    }
    // Here it is one or the other: solution flows count only when the problem paths are missing or
    // empty, and the result may be empty.
    if (map.spectrum->problemPaths() && !map.spectrum->problemPaths()->empty()) return *map.spectrum->problemPaths();
    return map.spectrum->solutionFlows().value_or(std::vector<editor::FlowPtr>{});
}

}  // namespace

AdminAiDebugPreview::AdminAiDebugPreview(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("ai-debug-preview"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    placeholder_ = new platform::ui::Label(QStringLiteral("校验通过后，这里会展示只读真实 UI 预览。"),
                                           platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::mutedForeground);
    static_cast<QLabel*>(placeholder_)->setAlignment(Qt::AlignCenter);
    stack->addWidget(placeholder_, 1);
    ready_ = new QWidget;
    ready_->setObjectName(QStringLiteral("ai-debug-preview-ready"));
    auto* column = new QVBoxLayout(ready_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    title_ = new platform::ui::Label(QString(), platform::ui::TextRole::titleMedium);
    title_->setObjectName(QStringLiteral("ai-debug-preview-title"));
    title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    count_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall, platform::ui::ColorRole::mutedForeground);
    header->addWidget(title_, 1);
    header->addWidget(count_);
    column->addLayout(header);
    error_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium, platform::ui::ColorRole::destructive);
    error_->setObjectName(QStringLiteral("ai-debug-preview-error"));
    error_->setWordWrap(true);
    error_->setAlignment(Qt::AlignCenter);
    column->addWidget(error_, 1);
    view_ = new mindmap::canvas::MindmapView(&container_);
    view_->setObjectName(QStringLiteral("ai-debug-preview-map"));
    column->addWidget(view_, 1);
    stack->addWidget(ready_, 1);
    // The starting look is set by hand because a null payload equals the initial `payload_`, so
    // setPayload() would return before rebuild() could set it.
    ready_->hide();
}

AdminAiDebugPreview::~AdminAiDebugPreview() = default;

void AdminAiDebugPreview::setPayload(Ptr<protocol::models::AiGenerationDraftPayload> payload,
                                     std::optional<QString> debugPreviewId) {
    // Updated before the early return, so a changed id shows even when the payload stays the same.
    // The id "abc" gives "只读预览 · abc"; a missing or empty one gives the bare title.
    title_->setText(QStringLiteral("只读预览") +
                    (debugPreviewId && !debugPreviewId->isEmpty() ? QStringLiteral(" · ") + *debugPreviewId : QString()));
    if (payload == payload_) return;
    payload_ = std::move(payload);
    rebuild();
}

void AdminAiDebugPreview::rebuild() {
    // The old map goes first, so a failed build leaves `map_` null, and tapNode() then ignores
    // taps.
    map_.reset();
    buildError_.clear();
    placeholder_->setVisible(!payload_);
    ready_->setVisible(payload_ != nullptr);
    if (!payload_) {
        // Replaces the config that held the previous map's index and card callbacks.
        view_->setConfig({});
        return;
    }
    count_->setText(QStringLiteral("节点 ") + QString::number(payload_->nodes().size()));
    // This spectrum exists just for the preview. It is given solution flows but no problem paths,
    // so previewFlows() falls through to the solution flows.
    const auto spectrum = protocol::models::Spectrum::create({.spectrumName = QStringLiteral("AI 调试预览"),
                                                              .description = QString(),
                                                              .nodes = payload_->nodes(),
                                                              .rootNodeOrder = payload_->rootNodeOrder(),
                                                              .solutionFlows = payload_->solutionFlows()});
    try {
        map_ = std::make_shared<const editor::ProductMindMap>(nullptr, spectrum);
    } catch (...) {
        // A draft that cannot be turned into a map is an expected outcome here: the reason takes
        // the map's place, while the title and node count stay visible.
        buildError_ = platform::describeException(std::current_exception());
    }
    error_->setText(buildError_);
    error_->setVisible(!map_);
    view_->setVisible(map_ != nullptr);
    if (!map_) {
        view_->setConfig({});
        return;
    }
    mindmap::canvas::MindmapViewConfig config;
    // This shared pointer points at the `index` member but owns the whole map, so the index stays
    // valid for as long as the config is held, even after `map_` is reset.
    config.index = std::shared_ptr<const editor::MindMapIndex>(map_, &map_->index);
    config.type = mindmap::canvas::MindmapType::preview;
    // The callbacks are stored outside this object, so they hold a guarded pointer and do nothing
    // once the preview is destroyed.
    const QPointer<AdminAiDebugPreview> self(this);
    config.nodeBuilder = [self](QWidget*, const editor::NodePtr& shown, const editor::NodePtr&) {
        mindmap::cards::MindmapNodeCard card;
        card.node = shown;
        // The title is stored as delta JSON, so it is flattened to plain text for the tooltip.
        card.tooltip = content::format::deltaJsonToPlainText(shown->title());
        card.onTap = [self](const editor::NodePtr& tapped) {
            if (self) self->tapNode(tapped);
        };
        return card;
    };
    view_->setConfig(std::move(config));
}

void AdminAiDebugPreview::tapNode(const Ptr<ServerNode>& node) {
    if (!node || !map_) return;
    if (node->kind() == protocol::models::ServerNodeKind::section) {
        // The guarded pointer is passed as a parameter and not captured: parameters are copied
        // into the coroutine's frame, while captures live in the temporary lambda, which is gone
        // once this statement ends and the dialog is still open.
        platform::async::startDetached(
            [](QPointer<AdminAiDebugPreview> self) -> QCoro::Task<> {
                if (!self) co_return;
                (void)co_await app::dialogs::showAppDialog(
                    [] {
                        auto* dialog = new platform::ui::Dialog(
                            QStringLiteral("AI 调试预览暂不支持 section 节点"),
                            QStringLiteral("当前节点是“章节/精讲”节点，需要真实题谱上下文才能预览。请先在主 App 内导入题谱后再查看。"));
                        dialog->setObjectName(QStringLiteral("ai-debug-section-dialog"));
                        dialog->addDismissAction();
                        return dialog;
                    },
                    self);
            }(this),
            QStringLiteral("AdminAiDebugPreview.section"));
        return;
    }
    auto args = std::make_shared<learning::preview::PreviewContentArgs>();
    args->spectrumId = -1;
    args->node = node;
    // Shares ownership of the map as the view's config does, so a page that is already open keeps
    // its index when a new payload replaces `map_`.
    args->index = std::shared_ptr<const editor::MindMapIndex>(map_, &map_->index);
    args->initialProblemIndex = 0;
    args->previewOnly = false;
    args->contentSource = editor::ProblemContentSource{.kind = editor::ProblemContentSourceKind::disabled};
    args->flowSource = learning::preview::NodePreviewFlowSource{.flows = previewFlows(*map_)};
    platform::async::startDetached(learning::preview::pushNodePreviewPage(this, std::move(args)),
                                   QStringLiteral("AdminAiDebugPreview.node"));
}

void AdminAiDebugPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme().colors.border, 1));
    painter.setBrush(theme().colors.card);
    // The half-pixel inset keeps the 1-wide border inside the widget, and the layout margin of 12
    // keeps the children clear of the rounded corners.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace admin
