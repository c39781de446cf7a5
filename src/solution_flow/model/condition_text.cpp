/*
 * Turns the evidence stages of a claim into readable condition text and keeps evidence items in
 * step with the clue ledger they point to. Reading goes from claim to stage to item, and an item's
 * wording comes from its linked clue when the ledger has it, otherwise from the item's own
 * premise. Writing goes the other way: an evidence item is built from a clue, and a refresh over
 * the claims rebuilds linked items through that same builder. No state is kept between calls.
 */
#include "solution_flow/model/condition_text.h"

#include "solution_flow/model/evidence_items.h"
#include "solution_flow/model/stored_delta.h"

#include "content/format/plain_text.h"

#include <QStringList>

#include <unordered_map>

namespace solution_flow::model {

using content::format::plainTextToDeltaJson;

namespace {

// Rich content wins whenever it is not blank; the plain fallback is used only when the delta is
// missing or blank.
QString plainTextOrFallback(const std::optional<QString>& delta, const QString& fallback) {
    if (const auto content = nonBlankCanonicalDeltaJson(delta)) return trimmedPlainText(content);
    return fallback.trimmed();
}

const models::SolutionProposition* firstClueWithId(const Ledger& clues, const Uuid& id) {
    for (const auto& clue : clues)
        if (clue->id() == id) return clue.get();
    return nullptr;
}

// Depth-first walk: a stage's own items come before its child stages. The second child of stage 1
// gets path "1.2" at depth 1, so its heading is indented by two spaces and its items by four.
void appendStageLines(const models::SolutionEvidenceStage& stage, const QString& path, int depth,
                      const Ledger& clues, QStringList& lines) {
    const QString indent(depth * 2, QLatin1Char(' '));
    lines.append(indent + QStringLiteral("复合条件 ") + path +
                 (stage.relation() == models::SolutionEvidenceRelation::any ? QStringLiteral("（满足任意）")
                                                                             : QStringLiteral("（满足所有）")));
    bool any = false;
    for (const auto& item : stage.evidences()) {
        const QString text = evidenceClueText(*item, clues);
        if (text.isEmpty()) continue;
        lines.append(indent + QStringLiteral("  - ") + text);
        any = true;
    }
    // Also reached when the stage has items but all of their texts are empty, so a heading never
    // stands without a line below it.
    if (!any) lines.append(indent + QStringLiteral("  - （空命中条件）"));
    int child = 1;
    for (const auto& childStage : childStagesOf(stage))
        appendStageLines(*childStage, path + QLatin1Char('.') + QString::number(child++), depth + 1, clues, lines);
}

using ClueMap = std::unordered_map<Uuid, const models::SolutionProposition*>;

}  // namespace

QString propositionPlainText(const models::SolutionProposition& clue) {
    return plainTextOrFallback(clue.contentDelta(), clue.text());
}

QString evidencePremisePlainText(const models::SolutionEvidenceItem& item) {
    return plainTextOrFallback(item.premiseDelta(), item.premiseText());
}

QString evidenceClueText(const models::SolutionEvidenceItem& item, const Ledger& clues) {
    if (item.propositionId())
        if (const auto* clue = firstClueWithId(clues, *item.propositionId())) {
            QString text = propositionPlainText(*clue);
            const QString qualifier = item.qualifierText() ? item.qualifierText()->trimmed() : QString();
            if (!qualifier.isEmpty()) text += QStringLiteral(" (") + qualifier + QLatin1Char(')');
            return text;
        }
    // Reached both for an item without a link and for one whose clue is not in the ledger.
    return evidencePremisePlainText(item);
}

QString conditionLinesOfClaim(const models::SolutionMatchClaim* claim, const Ledger& clues) {
    if (!claim || claim->stages().empty()) return {};
    QStringList lines;
    int index = 1;
    for (const auto& stage : claim->stages()) appendStageLines(*stage, QString::number(index++), 0, clues, lines);
    return lines.join(QLatin1Char('\n'));
}

// Yields nullopt when there are no claims or the first has no stages, even if later claims have
// some. Trimming cannot disturb the indentation, since the first line is at depth 0.
std::optional<QString> conditionTextOfClaims(const Claims& claims, const Ledger& clues) {
    // Only the first claim makes the condition text.
    const QString lines = conditionLinesOfClaim(claims.empty() ? nullptr : claims.front().get(), clues).trimmed();
    if (lines.isEmpty()) return std::nullopt;
    return plainTextToDeltaJson(lines);
}

// The qualifier is stored separately as well as appended to the text: "x > 0" with " n even "
// gives "x > 0 (n even)" and a stored "n even". A later rebuild starts from the clue's text again,
// so the suffix does not pile up.
EvidencePtr evidenceFromProposition(const models::SolutionProposition& clue, const std::optional<QString>& qualifier) {
    QString text = propositionPlainText(clue);
    const QString trimmedQualifier = qualifier ? qualifier->trimmed() : QString();
    if (!trimmedQualifier.isEmpty()) text += QStringLiteral(" (") + trimmedQualifier + QLatin1Char(')');
    const QString premise = text.trimmed();
    return models::SolutionEvidenceItem::create(
        {.premiseSource = models::SolutionEvidencePremiseSource::currentConditions,
         .premiseText = text,
         .ruleOrActionText = QString(),
         .intermediateConclusionText = QString(),
         .premiseDelta = premise.isEmpty() ? std::nullopt : std::optional<QString>(plainTextToDeltaJson(premise)),
         .propositionId = clue.id(),
         .qualifierText = qualifier ? std::optional<QString>(trimmedQualifier) : std::nullopt});
}

// Nullopt means that no item was linked to a clue and the caller's claims stand as they are. A
// result does not prove that any text changed.
std::optional<Claims> refreshEvidenceClueTexts(const Claims& claims, const Ledger& clues) {
    if (claims.empty()) return std::nullopt;
    ClueMap byId;
    for (const auto& clue : clues) byId[clue->id()] = clue.get();
    bool named = false;
    auto out = mapClaimsItems(claims, [&](const EvidencePtr& item) -> EvidencePtr {
        if (!item->propositionId()) return item;
        named = true;
        const auto at = byId.find(*item->propositionId());
        // The clue is gone, so link, qualifier and premise are cleared together; the item itself
        // stays in its stage.
        if (at == byId.end())
            return item->copyWith({.premiseText = QString(),
                                   .premiseDelta = std::nullopt,
                                   .propositionId = std::nullopt,
                                   .qualifierText = std::nullopt});
        // Only the link and the qualifier carry over from the old item; the rest is built anew.
        return evidenceFromProposition(*at->second, item->qualifierText());
    });
    if (!named) return std::nullopt;
    return out;
}

}  // namespace solution_flow::model
