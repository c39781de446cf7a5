/*
 * Turns a clue's flat list of references into titled sections of rows, each row with a place, a
 * field and a count. References are split into four buckets by source, and equal ones within a
 * bucket are folded into a group that becomes one row. Conditions are handled before premises,
 * because a condition row that absorbs a premise group records its evidence key and the premise
 * pass then skips that group. One RowBuilder supplies place labels and ordering to all the
 * sections. Groups point into the caller's list, while finished rows hold copies.
 */
#include "solution_flow/model/proposition_reference_groups.h"

#include "solution_flow/model/presentation_order.h"
#include "solution_flow/model/solution_steps.h"

#include <QStringList>

#include <algorithm>
#include <unordered_map>

namespace solution_flow::model {

using Field = PropositionRefFieldKind;
using Source = PropositionRefSourceType;

namespace {

// Sort position for a reference whose segment or step is not found; it comes last as long as real
// positions stay below 999.
constexpr int kUnplaced = 999;

// The source is tested first, so a condition reference gets its label whatever its field says. An
// empty result makes propositionReferenceRowLabel leave out the separator as well.
QString fieldLabelOf(const PropositionRef& ref) {
    if (ref.source == Source::conditionRef) return QStringLiteral("命中条件");
    switch (ref.field) {
    case Field::derivation: return QStringLiteral("推导");
    case Field::output: return QStringLiteral("最终得出");
    case Field::narrative: return QStringLiteral("叙述内容");
    case Field::currentConditions: return QStringLiteral("环节条件");
    case Field::matchClaim: return QStringLiteral("命中条件");
    case Field::premiseDelta: return QStringLiteral("依据前提");
    case Field::ledgerContent: return QStringLiteral("线索正文");
    case Field::linkMeta: return QStringLiteral("关联");
    }
    return {};
}

// Orders rows that share a position. Spelling the ranks out keeps the row order independent of the
// order in which the enum declares its values.
int fieldRank(Field field) {
    switch (field) {
    case Field::derivation: return 0;
    case Field::output: return 1;
    case Field::narrative: return 2;
    case Field::currentConditions: return 3;
    case Field::matchClaim: return 4;
    case Field::premiseDelta: return 5;
    case Field::ledgerContent: return 6;
    case Field::linkMeta: return 7;
    }
    return 8;
}

// A reference inside a clue's content is keyed by the host clue, not by the step, so two hosts
// owned by the same step keep separate rows. The prefix keeps these keys apart from segment ids.
QString groupKeyOf(const PropositionRef& ref) {
    if (ref.field == Field::ledgerContent)
        return QStringLiteral("ledger:") + (ref.hostPropId ? ref.hostPropId->toString() : ref.stepKey);
    return ref.segId ? ref.segId->toString() : ref.stepKey;
}

// The pointers are borrowed from the list passed to buildPropositionReferenceGroups. A group is
// created together with its first reference, so front() always has an element.
struct ReferenceGroup {
    QString key;
    Field field;
    Source source;
    std::vector<const PropositionRef*> refs;
};

// References with equal (group key, field, source) in one group, groups in
// the order of their first reference.
std::vector<ReferenceGroup> groupReferences(const std::vector<const PropositionRef*>& refs) {
    std::vector<ReferenceGroup> groups;
    for (const auto* ref : refs) {
        const QString key = groupKeyOf(*ref);
        // Stage path and evidence index are not compared: conditions on evidence 0 and 1 of one
        // segment form a single group with count 2.
        const auto at = std::find_if(groups.begin(), groups.end(), [&](const ReferenceGroup& group) {
            return group.key == key && group.field == ref->field && group.source == ref->source;
        });
        if (at == groups.end())
            groups.push_back({key, ref->field, ref->source, {ref}});
        else
            at->refs.push_back(ref);
    }
    return groups;
}

// Keeps a reference to the flow, so the flow must be non-null and outlive the builder.
// buildPropositionReferenceGroups creates it only after the check for an empty list.
class RowBuilder {
public:
    RowBuilder(const FlowPtr& flow) : flow_(*flow), labels_(solutionStepLabels(flow)) {
        int position = 0;
        std::vector<QString> stepKeys;
        // Segments and steps are numbered separately. Segments with step keys A, A, B get
        // positions 0, 1, 2, while the steps get A 0 and B 1. A blank step key gets no ordinal.
        for (const auto& segment : orderSegmentsForPresentation(flow)) {
            positions_.try_emplace(segment->id(), position++);
            const QString key = segment->stepKey() ? segment->stepKey()->trimmed() : QString();
            if (!key.isEmpty() && std::find(stepKeys.begin(), stepKeys.end(), key) == stepKeys.end())
                stepKeys.push_back(key);
        }
        for (std::size_t i = 0; i < stepKeys.size(); ++i) stepOrdinals_.try_emplace(stepKeys[i], static_cast<int>(i));
    }

    // The first reference names the place and, unless a label is passed, the field; the target
    // decides where a tap leads and how the row sorts. They differ only in a merged condition row.
    PropositionReferenceRow row(const PropositionRef& labelled, int count, const PropositionRef& target,
                                const std::optional<QString>& fieldLabel = {}) const {
        return {placeLabelOf(labelled), fieldLabel.value_or(fieldLabelOf(labelled)), count, target};
    }

    // Stability keeps rows with equal position and field in the order of their first reference.
    void sort(std::vector<PropositionReferenceRow>& rows) const {
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const int pa = positionOf(a.target);
            const int pb = positionOf(b.target);
            return pa != pb ? pa < pb : fieldRank(a.target.field) < fieldRank(b.target.field);
        });
    }

private:
    // For ledger content the place is the host clue, shown by its trimmed text. With no host id, a
    // host missing from the ledger or a blank text, the bare section name is used.
    QString placeLabelOf(const PropositionRef& ref) const {
        if (ref.field == Field::ledgerContent) {
            if (ref.hostPropId)
                for (const auto& clue : ledgerOf(flow_))
                    if (clue->id() == *ref.hostPropId) {
                        const QString text = clue->text().trimmed();
                        if (!text.isEmpty()) return QStringLiteral("线索总览 · ") + text;
                        break;
                    }
            return QStringLiteral("线索总览");
        }
        if (!ref.segId) return QStringLiteral("未命名位置");
        return segmentLabelOrUnnamed(labels_, *ref.segId);
    }

    // Ledger references are collected without a segment id, so they sort by the ordinal of their
    // owner step. The two scales are not comparable, but ledger references have a bucket of their
    // own and are compared only with each other.
    int positionOf(const PropositionRef& ref) const {
        if (ref.segId) {
            const auto at = positions_.find(*ref.segId);
            return at == positions_.end() ? kUnplaced : at->second;
        }
        const auto at = stepOrdinals_.find(ref.stepKey);
        return at == stepOrdinals_.end() ? kUnplaced : at->second;
    }

    const models::SolutionFlow& flow_;
    StepLabels labels_;
    std::unordered_map<Uuid, int> positions_;
    std::unordered_map<QString, int> stepOrdinals_;
};

}  // namespace

// Segment S with stage path 0, 2 and evidence index 1 gives "S:0.2:1". A condition and a premise
// on the same evidence item give the same key, which is what the merge relies on.
std::optional<QString> evidenceReferenceKey(const PropositionRef& ref) {
    if (!ref.segId || !ref.stagePath || !ref.evidenceIndex) return std::nullopt;
    QStringList path;
    for (const int index : *ref.stagePath) path.append(QString::number(index));
    return ref.segId->toString() + QLatin1Char(':') + path.join(QLatin1Char('.')) + QLatin1Char(':') +
           QString::number(*ref.evidenceIndex);
}

std::vector<PropositionReferenceGroup> buildPropositionReferenceGroups(const FlowPtr& flow,
                                                                       const std::vector<PropositionRef>& refs) {
    std::vector<PropositionReferenceGroup> out;
    if (refs.empty()) return out;
    std::vector<const PropositionRef*> conditions, premises, ledgerTexts, cards;
    for (const auto& ref : refs) {
        switch (ref.source) {
        case Source::conditionRef: conditions.push_back(&ref); break;
        case Source::premiseEmbedRef: premises.push_back(&ref); break;
        case Source::ledgerEmbedRef: ledgerTexts.push_back(&ref); break;
        // Takes segment embeds; an introduction would land here too, so callers must leave those
        // out.
        default: cards.push_back(&ref); break;
        }
    }
    const RowBuilder rows(flow);
    const auto premiseGroups = groupReferences(premises);
    // Indexed by the first reference of each premise group, which is also the one the skip below
    // tests.
    std::unordered_map<QString, const PropositionRef*> premiseByEvidence;
    for (const auto& group : premiseGroups)
        if (const auto key = evidenceReferenceKey(*group.refs.front())) premiseByEvidence[*key] = group.refs.front();

    std::vector<QString> merged;
    std::vector<PropositionReferenceRow> conditionRows;
    for (const auto& group : groupReferences(conditions)) {
        const PropositionRef& first = *group.refs.front();
        const auto key = evidenceReferenceKey(first);
        const auto premise = key ? premiseByEvidence.find(*key) : premiseByEvidence.end();
        const int count = static_cast<int>(group.refs.size());
        // The count is that of the condition references alone; premise embeds are not added to it.
        // Recording the key keeps the premise group from being listed a second time.
        if (premise != premiseByEvidence.end()) {
            merged.push_back(*key);
            // The merged row jumps to the premise text.
            conditionRows.push_back(rows.row(first, count, *premise->second, QStringLiteral("条件引用 + 正文嵌入")));
        } else {
            conditionRows.push_back(rows.row(first, count, first));
        }
    }
    rows.sort(conditionRows);

    std::vector<PropositionReferenceRow> premiseRows;
    for (const auto& group : premiseGroups) {
        const PropositionRef& first = *group.refs.front();
        const auto key = evidenceReferenceKey(first);
        // Already covered by a merged condition row.
        if (first.field == Field::premiseDelta && key && std::find(merged.begin(), merged.end(), *key) != merged.end())
            continue;
        premiseRows.push_back(rows.row(first, static_cast<int>(group.refs.size()), first));
    }
    rows.sort(premiseRows);

    // For buckets without merging: the first reference of a group both names the row and serves as
    // its target.
    const auto plainRows = [&](const std::vector<const PropositionRef*>& bucket) {
        std::vector<PropositionReferenceRow> list;
        for (const auto& group : groupReferences(bucket))
            list.push_back(rows.row(*group.refs.front(), static_cast<int>(group.refs.size()), *group.refs.front()));
        rows.sort(list);
        return list;
    };
    // An empty section is dropped together with its note. The order of the calls below is the
    // order of the sections.
    const auto add = [&](const QString& title, std::vector<PropositionReferenceRow> list, std::optional<QString> note) {
        if (!list.empty()) out.push_back({title, std::move(list), std::move(note)});
    };
    add(QStringLiteral("卡片引用"), plainRows(cards), std::nullopt);
    add(QStringLiteral("命中条件引用"), std::move(conditionRows),
        QStringLiteral("全部删除后，命中条件中的线索引用将被清空，条件结构仍保留。"));
    add(QStringLiteral("依据前提引用"), std::move(premiseRows),
        QStringLiteral("全部删除后，依据前提正文中的线索嵌入将被清空，条件结构仍保留。"));
    add(QStringLiteral("线索正文引用"), plainRows(ledgerTexts),
        QStringLiteral("全部删除后，线索正文中的嵌入引用将被清空，宿主线索条目仍保留。"));
    return out;
}

QString propositionReferenceRowLabel(const PropositionReferenceRow& row) {
    QString label = row.placeLabel;
    if (!row.fieldLabel.isEmpty()) label += QStringLiteral(" · ") + row.fieldLabel;
    // A single reference shows no count; two show "（×2）".
    if (row.count > 1) label += QStringLiteral("（×%1）").arg(row.count);
    return label;
}

}  // namespace solution_flow::model
