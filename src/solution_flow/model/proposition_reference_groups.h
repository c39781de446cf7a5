#pragma once

#include "solution_flow/model/flow_records.h"
#include "solution_flow/model/proposition_refs.h"

#include <QString>

#include <optional>
#include <vector>

// A clue's references as the delete dialog lists them: titled groups of
// rows such as "第2步 · 推导（×2）", a condition and the premise embed of the
// same evidence item merged into one row, rows ordered by where their
// segment comes in the flow.
namespace solution_flow::model {

struct PropositionReferenceRow {
    QString placeLabel;
    QString fieldLabel;
    int count = 1;
    PropositionRef target;  // where a tap on the row goes
};

struct PropositionReferenceGroup {
    QString title;
    std::vector<PropositionReferenceRow> rows;
    std::optional<QString> note;
};

// The groups "卡片引用", "命中条件引用", "依据前提引用", "线索正文引用", each
// only with rows. The references come without introductions.
[[nodiscard]] std::vector<PropositionReferenceGroup> buildPropositionReferenceGroups(
    const FlowPtr& flow, const std::vector<PropositionRef>& refs);

// placeLabel, " · " + fieldLabel when it is not empty, "（×n）" when n > 1.
[[nodiscard]] QString propositionReferenceRowLabel(const PropositionReferenceRow& row);

// segment id + ":" + the stage path joined by "." + ":" + evidence index,
// when the reference has all three.
[[nodiscard]] std::optional<QString> evidenceReferenceKey(const PropositionRef& ref);

}  // namespace solution_flow::model
