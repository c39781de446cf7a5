#pragma once

#include "protocol/models/solution_flow.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace platform::richtext {
class RichTextController;
}

namespace content::toolbar {

using ClueRecord = protocol::models::Ptr<protocol::models::SolutionProposition>;

// What a rich-text field of the flow editor needs to work with clues: the
// flow, the clues it offers, the field's segment, the step labels by segment
// id text, and the page's clue actions. The flow editor page fills it; the
// clue picker and the clue toolbar read it.
struct PropositionEditingContext {
    protocol::models::Ptr<protocol::models::SolutionFlow> flow;
    std::vector<ClueRecord> propositions;
    protocol::models::Ptr<protocol::models::SolutionSegment> segment;
    QHash<QString, QString> stepLabelsBySegmentId;
    std::function<void(const ClueRecord&)> onInsertExisting;
    std::function<void()> onInsertEmpty;
    bool allowEmpty = false;
    std::function<void(const ClueRecord&)> onEdit;
    std::function<bool(const ClueRecord&)> canDelete;
    std::function<void(const ClueRecord&)> onDelete;
    // Remembers the field's caret for the next insertion; with onlyIfAbsent,
    // only when none is remembered yet.
    std::function<void(bool onlyIfAbsent)> onRememberCaret;
};

// What the clue row under the toolbar is built from.
struct ClueRowInputs {
    bool expanded = false;
    std::function<void()> toggle;
    std::shared_ptr<const PropositionEditingContext> context;  // none: the simple list of `existing`
    std::vector<ClueRecord> existing;
    QString editorKey;
    QString helpText;
    std::shared_ptr<platform::richtext::RichTextController> controller;
};

// The row with its panel (shown only while expanded); null for none.
using ClueRowFactory = std::function<QWidget*(const ClueRowInputs& inputs)>;

// The one clue-row point: filled by the flow editor's clue tools. Without a
// factory the toolbars show no clue row.
void registerClueRowFactory(ClueRowFactory factory);
[[nodiscard]] const ClueRowFactory& clueRowFactory();

// The help text of the clue row, with and without an editing context.
[[nodiscard]] QString clueRowHelpText(bool withContext);

}  // namespace content::toolbar
