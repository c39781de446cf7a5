#pragma once

#include "content/toolbar/clue_row_factory.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/selection.h"
#include "solution_flow/clues/flow_clue_tools.h"
#include "solution_flow/segments/segment_editor_card.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}

namespace solution_flow::flow_editor {

class SolutionFlowEditorPage;

// The flow editor page's share of the clue tools: the host the clue actions
// act through, the clue cards of its fields (a tap opens the title editor),
// each field's editing context for the clue row, and the caret memory that
// puts an inserted clue where the author left the caret.
class FlowEditorClueTools {
public:
    explicit FlowEditorClueTools(SolutionFlowEditorPage* page);
    ~FlowEditorClueTools();

    [[nodiscard]] const clues::FlowClueHostPtr& host() const { return host_; }
    // The host builders with the field clue card over the current flow.
    [[nodiscard]] platform::richtext::EmbedBuilderList fieldBuilders(const platform::richtext::EmbedBuilderList& host,
                                                                     const protocol::Uuid& segmentId) const;
    // The clue row's context of one field of the selected segment's card.
    [[nodiscard]] std::shared_ptr<const content::toolbar::PropositionEditingContext> contextFor(
        const protocol::Uuid& segmentId, segments::SegmentField field) const;
    // The stem explanation's context: the segment's clues only, and no
    // empty clue created there.
    [[nodiscard]] std::shared_ptr<const content::toolbar::PropositionEditingContext> stemExplanationContext(
        const protocol::Uuid& segmentId, const QString& fieldKey, std::vector<model::PropositionPtr> clues) const;

    // Puts the clue's embed at the field's remembered caret (its current
    // selection when none is remembered). Refused with a toast when another
    // field has become active or the field's editor is no longer the one the
    // caret was taken from; a refusal under the current token moves the token
    // on, so a later step of the same request does not insert either.
    bool insertAtCaret(const QString& fieldKey, const model::PropositionPtr& clue, int token);
    [[nodiscard]] int insertionToken() const { return insertionToken_; }
    // "在光标处插入空线索": a new empty clue of the segment, recorded for undo,
    // its card at the caret after the next frame.
    void insertCreatedAtCaret(const protocol::Uuid& segmentId, const QString& fieldKey);
    // Links the clue to the segment when needed, then inserts it.
    void insertExisting(const protocol::Uuid& segmentId, const QString& fieldKey, const model::PropositionPtr& clue);
    void rememberCaret(const QString& fieldKey, bool onlyIfAbsent);
    [[nodiscard]] std::optional<platform::richtext::Selection> rememberedCaret(const QString& fieldKey) const;
    [[nodiscard]] const std::optional<protocol::Uuid>& pendingClueInsertion() const { return pendingClue_; }

private:
    [[nodiscard]] std::shared_ptr<platform::richtext::RichTextController> controllerOf(const QString& fieldKey) const;

    QPointer<SolutionFlowEditorPage> page_;
    clues::FlowClueHostPtr host_;
    struct Caret {
        std::weak_ptr<platform::richtext::RichTextController> controller;
        platform::richtext::Selection selection;
    };
    void refuseInsertion() const;

    QHash<QString, Caret> carets_;
    std::optional<protocol::Uuid> pendingClue_;
    int insertionToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace solution_flow::flow_editor
