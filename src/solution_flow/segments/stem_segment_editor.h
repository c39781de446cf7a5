#pragma once

#include "content/toolbar/clue_row_factory.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/selection.h"
#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "protocol/models/solution_flow.h"
#include "solution_flow/segments/segment_editor_host.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext
namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui
namespace node_editor::body {
class BodyRichField;
}

// The editor of the stem-analysis segment (题干线索整理): a read-only
// projection of the problem's stem whose selection "提取为线索" turns into a
// pending draft, the draft card that creates the clue only once confirmed,
// the clues of this segment, and the 线索说明 explanation of the segment.
// The page holds the draft and the flow; this view only reports.
namespace solution_flow::segments {

// "确认草稿后…": the draft's wording, confirmed or dropped.
class PendingPropositionDraftCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    PendingPropositionDraftCard(QString draftText, int draftSeq, std::function<void(QString)> onConfirm,
                                std::function<void()> onCancel, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] platform::ui::Button* cancelButton() const { return cancel_; }

private:
    platform::ui::TextField* field_;
    platform::ui::Button* confirm_;
    platform::ui::Button* cancel_;
};

class StemSegmentEditor : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        protocol::models::Ptr<protocol::models::SolutionSegment> segment;
        QString label;
        // The problem's stem as stored rich text.
        QString stemDeltaJson;
        // The clues of this segment, each with the tone of where it starts.
        std::vector<ClueRecord> clues;
        std::function<bool(const ClueRecord&)> startsHere;
        platform::richtext::EmbedBuilderList builders;
        std::optional<QString> pendingDraftText;
        int draftSeq = 0;
        std::function<void(const platform::richtext::Delta& stem, platform::richtext::Selection selection)> onExtract;
        std::function<void(QString text)> onConfirmDraft;
        std::function<void()> onCancelDraft;
        // Where the edited explanation goes, and the page's field registry.
        SegmentEditorHostPtr host;
        // The clue row of the explanation's toolbar.
        std::shared_ptr<const content::toolbar::PropositionEditingContext> explanationClues;
        // The explanation's "插入图片" / "插入视频" and "导入 docx"; none: the
        // toolbar offers neither.
        std::function<void(bool isVideo)> onInsertMedia;
        std::function<void()> onImportDocx;
    };

    explicit StemSegmentEditor(Inputs inputs, QWidget* parent = nullptr);
    ~StemSegmentEditor() override;

    [[nodiscard]] protocol::Uuid segmentId() const { return inputs_.segment->id(); }
    [[nodiscard]] platform::richtext::RichTextEditor* projection() const { return projection_; }
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& stemController() const {
        return stem_;
    }
    [[nodiscard]] platform::ui::Button* extractButton() const { return extract_; }
    [[nodiscard]] PendingPropositionDraftCard* draftCard() const { return draft_; }
    [[nodiscard]] node_editor::body::BodyRichField* explanation() const { return explanation_; }
    // "stem:" + id + ":explanation".
    [[nodiscard]] QString explanationKey() const;

private:
    void updateExtractButton();

    Inputs inputs_;
    std::shared_ptr<platform::richtext::RichTextController> stem_;
    std::shared_ptr<platform::richtext::RichTextController> explanationController_;
    platform::richtext::RichTextEditor* projection_ = nullptr;
    platform::ui::Button* extract_ = nullptr;
    PendingPropositionDraftCard* draft_ = nullptr;
    node_editor::body::BodyRichField* explanation_ = nullptr;
    std::optional<QString> loadedExplanation_;
    platform::state::Subscription stemListener_;
};

}  // namespace solution_flow::segments
