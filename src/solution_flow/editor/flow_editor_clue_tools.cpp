/*
 * Shows clue cards in the flow's text fields and inserts clues at a remembered caret. An insertion
 * starts in a callback of a field's editing context and comes back through the page to this
 * object. If it changes the flow, the write into the field's rich text controller waits for a
 * later frame, when the field has been rebuilt. Queued steps test the shared alive flag before
 * they touch members, and the insertion token to see whether a newer request has replaced theirs.
 * The page is held weakly throughout, so callbacks left over after it has gone do nothing.
 */
#include "solution_flow/editor/flow_editor_clue_tools.h"
#include "solution_flow/editor/page_segment_host.h"

#include "app/dialogs/report_error.h"
#include "app/dialogs/page_context.h"
#include "content/embeds/proposition_embed_builder.h"
#include "content/format/stored_documents.h"
#include "node_editor/body/body_rich_field.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "solution_flow/canvas/canvas_clue_embeds.h"
#include "solution_flow/clues/proposition_toolbar.h"
#include "solution_flow/editor/solution_flow_editor_page.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_edits.h"
#include "solution_flow/segments/stem_segment_editor.h"

namespace solution_flow::flow_editor {

namespace {

using segments::SegmentField;

// The clue cards of the page's fields: tone and text from the flow as the
// canvas resolves them; a tap opens the clue's title editor.
class FieldClueContext final : public content::embeds::ClueEmbedContext {
public:
    // Most lookups go on to the canvas context unchanged; the highlight pair is what differs. The
    // inner context is shared, so it lives as long as this one does.
    FieldClueContext(std::shared_ptr<canvas::CanvasClueEmbedContext> inner, std::function<void(const QString&)> onOpen)
        : inner_(std::move(inner)), onOpen_(std::move(onOpen)) {}
    [[nodiscard]] std::optional<content::embeds::LedgerClueView> ledgerClue(const QString& id) const override {
        return inner_->ledgerClue(id);
    }
    [[nodiscard]] std::optional<QString> originSegmentId(const QString& id) const override {
        return inner_->originSegmentId(id);
    }
    [[nodiscard]] std::optional<QString> currentSegmentId() const override { return inner_->currentSegmentId(); }
    // Nothing is ever marked in a field, because highlight() below is used as the command to open
    // a clue.
    [[nodiscard]] bool isHighlighted(const QString&) const override { return false; }
    [[nodiscard]] std::optional<content::embeds::PropositionCardTone> occurrenceTone(
        const QString& id, const platform::richtext::EmbedView& view, const QWidget* editor) const override {
        return inner_->occurrenceTone(id, view, editor);
    }
    void highlight(const QString& id) override {
        if (onOpen_) onOpen_(id);
    }

private:
    std::shared_ptr<canvas::CanvasClueEmbedContext> inner_;
    std::function<void(const QString&)> onOpen_;
};

// Lets clue actions that are still running outlive the page: they share this host, which holds the
// page weakly. Once the page is gone, reads give null or false and changes are dropped.
class PageClueHost final : public clues::FlowClueHost {
public:
    explicit PageClueHost(QPointer<SolutionFlowEditorPage> page) : page_(std::move(page)) {}
    [[nodiscard]] FlowPtr currentFlow() const override { return page_ ? page_->controller().flow() : nullptr; }
    // Turns false as soon as the controller is closing, which can be before the page is destroyed.
    [[nodiscard]] bool isMounted() const override { return page_ && !page_->controller().isClosing(); }
    [[nodiscard]] QWidget* dialogContext() const override { return page_; }
    void setFlow(FlowPtr flow) override {
        if (page_) page_->controller().setFlow(std::move(flow));
    }
    void recordHistoryEntry(model::FlowHistoryEntry entry) override {
        if (page_) page_->controller().recordHistoryEntry(std::move(entry));
    }
    void updatePropositionContent(const Uuid& clueId, const platform::richtext::Delta& content) override {
        if (page_) page_->controller().updatePropositionContent(clueId, content);
    }
    void locatePropositionRef(const model::PropositionRef& ref) override {
        if (page_) page_->locatePropositionRef(ref);
    }
    // Passed on even when the page is gone, then with a null widget pointer.
    void reportError(std::exception_ptr error) override {
        app::dialogs::reportError(error, QStringLiteral("SolutionFlowEditorPage"), app::dialogs::ErrorDisplayMode::toast,
                                  QPointer<QWidget>(page_.data()));
    }

private:
    QPointer<SolutionFlowEditorPage> page_;
};

// Linear search by id, null when the ledger has no such clue. The flow is dereferenced at once and
// must not be null.
model::PropositionPtr ledgerClue(const FlowPtr& flow, const Uuid& id) {
    for (const auto& clue : model::ledgerOf(*flow))
        if (clue->id() == id) return clue;
    return nullptr;
}

}  // namespace

FlowEditorClueTools::FlowEditorClueTools(SolutionFlowEditorPage* page)
    : page_(page), host_(std::make_shared<PageClueHost>(QPointer(page))) {}

// Frame callbacks capture a raw `this` together with a copy of this shared flag. The flag outlives
// the object, so they can read it first and leave before using a dangling pointer.
FlowEditorClueTools::~FlowEditorClueTools() { *alive_ = false; }

// Builds the list from the flow as it is now. The cards keep that flow, so a change to the ledger
// shows in them after the builders are made again.
platform::richtext::EmbedBuilderList FlowEditorClueTools::fieldBuilders(const platform::richtext::EmbedBuilderList& host,
                                                                        const Uuid& segmentId) const {
    if (!page_) return host;
    const auto flow = page_->controller().flow();
    auto builders = canvas::canvasCardEmbedBuilders(host, flow, std::make_shared<canvas::CanvasClueOrigins>(flow),
                                                    nullptr, segmentId, std::nullopt);
    // The canvas's read-only clue card comes last: the fields get their own.
    if (!builders.empty()) builders.pop_back();
    // The weak pointer to the highlight controller is left empty, as the fields do not take part
    // in the canvas's highlighting.
    auto inner = std::make_shared<canvas::CanvasClueEmbedContext>(flow, std::make_shared<canvas::CanvasClueOrigins>(flow),
                                                                  std::weak_ptr<model::PropositionHighlightController>{},
                                                                  segmentId, std::nullopt);
    const auto cluesHost = host_;
    QPointer<SolutionFlowEditorPage> page = page_;
    // Captures the host and the page but not `this`, so a tap on a card does not depend on this
    // object being alive. The title editor is looked up at the tap, not when the builders are
    // made.
    const auto open = [cluesHost, page](const QString& clueId) {
        const auto& openTitle = clues::flowClueTools().openPropositionTitleEditor;
        if (!page || !openTitle) return;
        platform::async::startDetached(openTitle(cluesHost, clueId, page),
                                       QStringLiteral("SolutionFlowEditorPage.openPropositionTitleEditor"));
    };
    content::embeds::PropositionEmbedSettings settings;
    settings.context = std::make_shared<FieldClueContext>(std::move(inner), open);
    settings.readOnly = false;
    settings.showOriginTone = true;
    settings.onEditEmptyProposition = open;
    builders.push_back(std::make_shared<content::embeds::PropositionEmbedBuilder>(std::move(settings)));
    return builders;
}

// Takes a snapshot of the flow, its ledger and the segment for display, while the callbacks go to
// the live page when they run. Null once the page is gone. An id that is not in the flow leaves
// the context's segment unset.
std::shared_ptr<const content::toolbar::PropositionEditingContext> FlowEditorClueTools::contextFor(
    const Uuid& segmentId, SegmentField field) const {
    if (!page_) return nullptr;
    const auto& flow = page_->controller().flow();
    auto context = std::make_shared<content::toolbar::PropositionEditingContext>();
    context->flow = flow;
    context->propositions = model::ledgerOf(*flow);
    for (const auto& segment : flow->segments())
        if (segment->id() == segmentId) context->segment = segment;
    for (const auto& [id, label] : page_->controller().stepLabels()) context->stepLabelsBySegmentId.insert(id.toString(), label);
    // Indexed by the enum's value, so a reordered or longer SegmentField needs this table changed
    // with it. The narrative field of segment X gets the key "segment:X:narrative", under which
    // its caret and its controller are looked up.
    static const char* const names[] = {"derivation", "output", "narrative"};
    const QString key = QStringLiteral("segment:") + segmentId.toString() + u':' + QLatin1String(names[int(field)]);
    // The callbacks reach the tools through the page: the context may
    // outlive both in a toolbar being torn down.
    QPointer<SolutionFlowEditorPage> page = page_;
    context->onInsertExisting = [page, segmentId, key](const content::toolbar::ClueRecord& clue) {
        if (page) page->clueTools().insertExisting(segmentId, key, clue);
    };
    context->onInsertEmpty = [page, segmentId, key] {
        if (page) page->clueTools().insertCreatedAtCaret(segmentId, key);
    };
    context->allowEmpty = true;
    // Asks the live flow and not the snapshot above, so a clue removed since the context was made
    // answers false.
    context->canDelete = [page](const content::toolbar::ClueRecord& clue) {
        return page && clue && ledgerClue(page->controller().flow(), clue->id());
    };
    context->onRememberCaret = [page, key](bool onlyIfAbsent) {
        if (page) page->clueTools().rememberCaret(key, onlyIfAbsent);
    };
    return context;
}

// Starts from a copy of the narrative context. Both the insert and the caret callback must be
// replaced, since the copied ones are bound to the narrative field's key and would act on that
// field instead of `fieldKey`.
std::shared_ptr<const content::toolbar::PropositionEditingContext> FlowEditorClueTools::stemExplanationContext(
    const Uuid& segmentId, const QString& fieldKey, std::vector<model::PropositionPtr> clues) const {
    auto base = contextFor(segmentId, SegmentField::narrative);
    if (!base) return nullptr;
    auto context = std::make_shared<content::toolbar::PropositionEditingContext>(*base);
    context->propositions = std::move(clues);
    context->onInsertEmpty = {};
    context->allowEmpty = false;
    QPointer<SolutionFlowEditorPage> page = page_;
    context->onInsertExisting = [page, segmentId, fieldKey](const content::toolbar::ClueRecord& clue) {
        if (page) page->clueTools().insertExisting(segmentId, fieldKey, clue);
    };
    context->onRememberCaret = [page, fieldKey](bool onlyIfAbsent) {
        if (page) page->clueTools().rememberCaret(fieldKey, onlyIfAbsent);
    };
    return context;
}

// Looked up anew for each use and not stored, because a field's editor can be built again between
// two steps of one insertion.
std::shared_ptr<platform::richtext::RichTextController> FlowEditorClueTools::controllerOf(const QString& fieldKey) const {
    return page_ ? page_->segmentHost().controllerOf(fieldKey) : nullptr;
}

// With `onlyIfAbsent` a caret already stored for the field wins. A field without a live controller
// leaves the memory as it was.
void FlowEditorClueTools::rememberCaret(const QString& fieldKey, bool onlyIfAbsent) {
    if (onlyIfAbsent && carets_.contains(fieldKey)) return;
    const auto controller = controllerOf(fieldKey);
    if (!controller || controller->isDisposed()) return;
    // The stored controller is weak, so remembering a caret does not keep an editor alive.
    carets_.insert(fieldKey, Caret{controller, controller->selection()});
}

// Gives back the stored selection without asking whether its editor still exists; insertAtCaret()
// makes that check.
std::optional<platform::richtext::Selection> FlowEditorClueTools::rememberedCaret(const QString& fieldKey) const {
    const auto it = carets_.find(fieldKey);
    if (it == carets_.end()) return std::nullopt;
    return it->selection;
}

void FlowEditorClueTools::refuseInsertion() const {
    if (page_)
        app::dialogs::WidgetPageContext(page_.data())
            .toast(QStringLiteral("无法插入线索"), QStringLiteral("正文编辑位置已变化，请先在正文中点选插入位置。"));
}

// Inserts at once and returns true only if the card went in. A clash with another field needs an
// active field: when none is active, the insertion goes on.
bool FlowEditorClueTools::insertAtCaret(const QString& fieldKey, const model::PropositionPtr& clue, int token) {
    if (!page_ || !clue) return false;
    // The author has moved on to another field since the caret was taken.
    if (const auto& active = page_->segmentHost().activeField(); active && *active != fieldKey) {
        // With token 5 current, refusing request 5 moves the counter to 6, so its queued steps
        // find a mismatch and stop. If request 6 has already begun, the counter is left alone and
        // request 6 is not disturbed.
        if (token == insertionToken_) ++insertionToken_;
        refuseInsertion();
        return false;
    }
    const auto controller = controllerOf(fieldKey);
    if (!controller || controller->isDisposed()) {
        refuseInsertion();
        return false;
    }
    if (const auto it = carets_.find(fieldKey); it != carets_.end()) {
        // A caret of an editor built again since points into another document.
        if (it->controller.lock() != controller) {
            // An expired caret ends up here too: lock() then gives null, while `controller` is
            // known to be set.
            refuseInsertion();
            return false;
        }
        // Puts the remembered selection back, as the controller's own may have moved since.
        // Without a remembered caret the controller's present selection is used.
        controller->updateSelection(it->selection);
    }
    clues::insertPropositionIntoController(*controller, clue);
    // The memory now points after the inserted card.
    rememberCaret(fieldKey, false);
    return true;
}

// Spread over three steps: the clue enters the flow now, its card enters the field a frame later,
// and the card's placement is captured one frame after that.
void FlowEditorClueTools::insertCreatedAtCaret(const Uuid& segmentId, const QString& fieldKey) {
    if (!page_) return;
    auto& controller = page_->controller();
    auto created = model::createPropositionFromField(controller.flow(), content::format::emptyDocument(), segmentId, true);
    // Nothing has been touched yet, so a failed creation leaves history, flow, token and pending
    // clue unchanged.
    if (!created) return;
    const Uuid clueId = created->proposition->id();
    controller.recordHistoryEntry(std::move(created->entry));
    controller.setFlow(created->flow);
    pendingClue_ = clueId;
    // Taking a new token also cancels any earlier insertion still waiting for its frame.
    const int token = ++insertionToken_;
    // The field is rebuilt with the new ledger first; the card goes in a
    // frame later, unless another insertion came in between.
    const auto alive = alive_;
    platform::async::addPostFrameCallback([this, alive, clueId, token, fieldKey] {
        if (!*alive) return;
        // Read again from the current flow, since the clue may have been removed while the frame
        // was pending.
        const auto clue = page_ ? ledgerClue(page_->controller().flow(), clueId) : nullptr;
        // insertAtCaret() stands last because it changes the document or shows a toast; the tests
        // before it must all pass first.
        if (!clue || pendingClue_ != clueId || insertionToken_ != token || !insertAtCaret(fieldKey, clue, token)) {
            // A newer request may have put its own id here, so the id is cleared only while the
            // token is still this request's.
            if (insertionToken_ == token) pendingClue_.reset();
            return;
        }
        // The placement is captured only if no other insertion began in the frame after the card
        // went in.
        platform::async::addPostFrameCallback([this, alive, clueId, token] {
            if (!*alive || insertionToken_ != token) return;
            pendingClue_.reset();
            if (page_) page_->controller().captureCreatedEmbedPlacements(clueId);
        });
    });
}

// Unlike a created clue, an existing one never sets pendingClue_; the token alone tells whether
// the request still counts.
void FlowEditorClueTools::insertExisting(const Uuid& segmentId, const QString& fieldKey, const model::PropositionPtr& clue) {
    if (!page_ || !clue) return;
    auto& controller = page_->controller();
    const auto insert = model::insertExistingProposition(controller.flow(), clue, segmentId);
    if (!insert) return;
    const int token = ++insertionToken_;
    // No new link means the flow is not replaced, so there is no rebuild to wait for and the card
    // can go in right away.
    if (!insert->linked) {
        insertAtCaret(fieldKey, insert->target, token);
        return;
    }
    // Linking replaces the flow, so the card waits a frame and then goes into whichever controller
    // the field has by that time.
    controller.setFlow(insert->flow);
    const auto alive = alive_;
    const auto target = insert->target;
    platform::async::addPostFrameCallback([this, alive, token, fieldKey, target] {
        if (*alive && insertionToken_ == token) insertAtCaret(fieldKey, target, token);
    });
}

}  // namespace solution_flow::flow_editor
