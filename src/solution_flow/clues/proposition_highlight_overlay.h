#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"
#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_highlight.h"

#include <qcoro/qcorotask.h>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace platform::ui {
class Animation;
}

// The small floating panel in the lower right corner of every flow view: it
// lists the flow's clues, lights one, walks its occurrences with the trace
// bar, and in the editor lets the author add, edit and delete clues (the
// author panel's body comes from its registration point).
namespace solution_flow::clues {

LORVAN_ENUM(PropositionHighlightOverlayMode, author, readonly)

class PropositionHighlightOverlay;
class PropositionTraceBar;

// The mounted overlay, for hosts that open it on a clue.
class PropositionOverlayHandle {
public:
    // Expands the overlay on the clue; false with no overlay mounted.
    QCoro::Task<bool> reveal(std::optional<protocol::Uuid> clueId);
    [[nodiscard]] PropositionHighlightOverlay* overlay() const { return overlay_; }

private:
    friend class PropositionHighlightOverlay;
    QPointer<PropositionHighlightOverlay> overlay_;
};

struct PropositionHighlightOverlayInputs {
    std::shared_ptr<model::PropositionHighlightController> controller;
    model::Ledger ledger;
    model::FlowPtr flow;
    PropositionHighlightOverlayMode mode = PropositionHighlightOverlayMode::readonly;
    bool compact = false;
    QPointF panelOffset;
    std::optional<double> panelHeight;
    std::optional<std::unordered_set<protocol::Uuid>> visibleSegmentIds;
    std::function<void(const QString& title)> onCreateClue;
    // The author's clue actions (the flow editor's content dialog and delete).
    std::function<void(const model::PropositionPtr&)> onEditClue;
    std::function<void(const model::PropositionPtr&)> onDeleteClue;
    std::shared_ptr<PropositionOverlayHandle> handle;
    std::optional<protocol::Uuid> selectedClueId;
};

// What the author panel's body is built from.
struct OverlayAuthorPanelContext {
    const PropositionHighlightOverlayInputs* inputs = nullptr;
    std::optional<protocol::Uuid> focusedClueId;
    std::function<void(const protocol::Uuid&)> onTrace;
};
using OverlayAuthorPanelBodyFactory = std::function<QWidget*(const OverlayAuthorPanelContext&)>;
void registerOverlayAuthorPanelBody(OverlayAuthorPanelBodyFactory factory);
// The registered body, empty until the clue tools are installed.
[[nodiscard]] const OverlayAuthorPanelBodyFactory& overlayAuthorPanelBody();

// "9+" above 9, the count otherwise; none for an empty ledger.
[[nodiscard]] std::optional<QString> overlayBadgeText(std::size_t clues);

inline constexpr double kDefaultPanelHeight = 420;
inline constexpr double kMinimumTraceHeight = 84;

class PropositionHighlightOverlay : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PropositionHighlightOverlay(PropositionHighlightOverlayInputs inputs, QWidget* parent = nullptr);
    ~PropositionHighlightOverlay() override;

    void setInputs(PropositionHighlightOverlayInputs inputs);
    [[nodiscard]] const PropositionHighlightOverlayInputs& inputs() const { return inputs_; }
    void expand(std::optional<protocol::Uuid> selectClue = std::nullopt);
    void collapse();
    [[nodiscard]] bool isExpanded() const { return expanded_; }
    [[nodiscard]] std::optional<protocol::Uuid> effectiveSelectedClueId() const;
    [[nodiscard]] PropositionTraceBar* traceBar() const { return traceBar_; }
    [[nodiscard]] QWidget* collapsedButton() const { return collapsedButton_; }
    [[nodiscard]] std::optional<QString> badgeText() const;
    // The read-only rows, in ledger order.
    [[nodiscard]] const std::vector<QWidget*>& rows() const { return rows_; }
    [[nodiscard]] QSize sizeHint() const override;
    // Marks the clue's row (of the author panel too) as where a jump landed,
    // until set to another clue or none; rebuilt rows keep the mark.
    void setFlashedClue(std::optional<protocol::Uuid> clueId);
    [[nodiscard]] const std::optional<protocol::Uuid>& flashedClue() const { return flashed_; }

signals:
    void expandedChanged(bool expanded);

private:
    void rebuild();
    void buildCollapsed();
    void buildExpanded();
    void highlightClue(const protocol::Uuid& clueId);
    void onControllerChanged();
    void keepHighlightedRowInView();
    void attachHandle();
    void applyFlash();

    PropositionHighlightOverlayInputs inputs_;
    bool expanded_ = false;
    std::optional<protocol::Uuid> ownSelectedClueId_;
    std::optional<protocol::Uuid> flashed_;
    std::optional<QString> rememberedHighlight_;
    platform::state::Subscription listener_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* collapsedButton_ = nullptr;
    PropositionTraceBar* traceBar_ = nullptr;
    QScrollArea* rowsArea_ = nullptr;
    std::vector<QWidget*> rows_;
    std::vector<QString> rowIds_;
    std::unique_ptr<platform::ui::Animation> scroll_;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;
};

}  // namespace solution_flow::clues
