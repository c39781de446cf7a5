/*
 * Builds the small flows used by the model's tests, turning specs with plain int ids into model
 * records through their create functions. The pieces nest: embeds go into stored texts, texts into
 * evidence and segments, evidence into stages and claims, and segments, edges and clues into a
 * flow. Reading goes the other way, with helpers that find a record by its number or print edges
 * as short text. Nothing is cached, so two calls with the same spec build separate objects with
 * equal ids.
 */
#include "flow_fixtures.h"

#include "content/format/stored_json.h"
#include "platform/json/json_text.h"

#include <QFile>

#include <stdexcept>

namespace solution_flow::model::testing {

namespace format = content::format;

// The number is written in decimal, padded with zeros to the 12 digits of the last group, so
// id(50) ends in 000000000050 and numberOf can read it back.
Uuid id(int n) { return Uuid::parse(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

QString idText(int n) { return id(n).toString(); }

std::vector<Uuid> ids(std::initializer_list<int> numbers) {
    std::vector<Uuid> out;
    for (const int n : numbers) out.push_back(id(n));
    return out;
}

// Fits ids made by id(). A last group with hex letters does not parse as decimal and gives 0.
int numberOf(const Uuid& uuid) { return uuid.toString().right(12).toInt(); }

Json directEmbed(int clueId) {
    Json data = Json::object();
    data["id"] = idText(clueId);
    data["plainText"] = "c";
    data["text"] = "c";
    data["contentDelta"] = nullptr;
    // The clue's map is stored as JSON text inside the op, so its quotes are escaped once more
    // when the whole op list is encoded.
    return Json{{"proposition", format::encodeJsonText(data)}};
}

Json customEmbed(int clueId, const std::optional<std::pair<std::string, Json>>& extra) {
    Json payload = Json::object();
    payload["proposition"] = directEmbed(clueId)["proposition"];
    // Set after the proposition, so an extra entry with that same key would replace it.
    if (extra) payload[extra->first] = extra->second;
    return Json{{"custom", payload}};
}

QString opsText(const Json& ops) { return format::encodeJsonText(ops); }

QString delta(std::initializer_list<DeltaPart> parts) {
    Json ops = Json::array();
    for (const auto& part : parts) {
        // A null piece means the part holds the int, so the std::get below cannot throw.
        if (const auto* piece = std::get_if<QString>(&part))
            ops.push_back(Json{{"insert", *piece}});
        else
            ops.push_back(Json{{"insert", directEmbed(std::get<int>(part))}});
    }
    // The line break is an op of its own: delta({"ab", 50}) gives three ops, "ab", the embed and
    // "\n". text() instead puts the break into its single insert.
    ops.push_back(Json{{"insert", "\n"}});
    return opsText(ops);
}

QString text(const QString& plain) { return opsText(Json::array({Json{{"insert", plain + QLatin1Char('\n')}}})); }

SegmentPtr segment(const SegmentSpec& spec) {
    std::optional<std::vector<Uuid>> intros;
    // Unset intros stay unset, while an empty list becomes an empty list of ids; the two remain
    // distinct in the segment.
    if (spec.intros) {
        intros.emplace();
        for (const int n : *spec.intros) intros->push_back(id(n));
    }
    return models::SolutionSegment::create({.id = id(spec.id),
                                            .role = spec.role,
                                            .type = spec.type,
                                            .currentConditionsDelta = spec.conditions,
                                            .matchClaims = spec.claims,
                                            .derivationDelta = spec.derivation,
                                            .outputDelta = spec.output,
                                            .narrativeDelta = spec.narrative,
                                            .propositionIds = intros,
                                            .stepKey = spec.stepKey});
}

// The numbers are not checked against any segment, which lets a test build an edge to a segment
// its flow lacks.
EdgePtr edge(int from, int to, EdgeType type) {
    return models::SolutionSegmentEdge::create({.fromSegmentId = id(from), .toSegmentId = id(to), .edgeType = type});
}

std::vector<EdgePtr> chain(std::initializer_list<int> segments) {
    std::vector<EdgePtr> edges;
    const int* previous = nullptr;
    // Taken by reference because previous keeps the address of the element; a copy would be gone
    // by the next round. chain({1, 2, 3}) gives 1->2 and 2->3, and fewer than two numbers give no
    // edge.
    for (const int& n : segments) {
        if (previous) edges.push_back(edge(*previous, n));
        previous = &n;
    }
    return edges;
}

// Links, origin and draft flag are passed on independently: an origin does not add itself to the
// links, and an unset draft flag stays unset rather than false.
PropositionPtr clue(const ClueSpec& spec) {
    std::vector<Uuid> linked;
    for (const int n : spec.linked) linked.push_back(id(n));
    return models::SolutionProposition::create(
        {.id = id(spec.id),
         .text = spec.text,
         .linkedSegmentIds = linked,
         .originSegmentId = spec.origin ? std::optional<Uuid>(id(*spec.origin)) : std::nullopt,
         .isUnplacedDraft = spec.draft,
         .contentDelta = spec.content});
}

// Without a clue id the item stands on its premise text alone. Rule and conclusion are fixed
// filler so that they are not blank.
EvidencePtr evidence(std::optional<int> clueId, const QString& premiseText, const std::optional<QString>& premiseDelta,
                     const std::optional<QString>& qualifier) {
    return models::SolutionEvidenceItem::create(
        {.premiseSource = models::SolutionEvidencePremiseSource::manualInput,
         .premiseText = premiseText,
         .ruleOrActionText = QStringLiteral("rule"),
         .intermediateConclusionText = QStringLiteral("conclusion"),
         .premiseDelta = premiseDelta,
         .propositionId = clueId ? std::optional<Uuid>(id(*clueId)) : std::nullopt,
         .qualifierText = qualifier});
}

StagePtr stage(std::vector<EvidencePtr> items, std::optional<std::vector<StagePtr>> children,
               models::SolutionEvidenceRelation relation) {
    return models::SolutionEvidenceStage::create(
        {.relation = relation, .evidences = std::move(items), .childStages = std::move(children)});
}

ClaimPtr claim(std::vector<StagePtr> stages, std::optional<int> target) {
    return models::SolutionMatchClaim::create(
        {.targetSubtypeNodeId = target ? std::optional<Uuid>(id(*target)) : std::nullopt, .stages = std::move(stages)});
}

SegmentPtr completeSegment(int n, const std::optional<QString>& stepKey) {
    // The target is 900 + n, so segment 3 points at id(903), clear of the small numbers used for
    // segments and clues.
    return segment({.id = n, .stepKey = stepKey, .claims = {claim({}, 900 + n)}, .derivation = text("推导")});
}

FlowPtr flow(FlowSpec spec) {
    // Flows share this one id, so it cannot tell two of them apart. Refs are an empty list,
    // whereas the ledger stays unset unless the spec gives one.
    return models::SolutionFlow::create({.id = id(9999),
                                         .scopeKind = spec.kind,
                                         .scopeRefId = spec.scopeRefId,
                                         .segments = std::move(spec.segments),
                                         .edges = std::move(spec.edges),
                                         .refs = std::vector<models::Ptr<models::SolutionFlowNodeRef>>{},
                                         .propositionLedger = std::move(spec.ledger)});
}

QString stemKey() { return QStringLiteral("stem-analysis:") + idText(8888); }

FlowPtr loadFlow(const QString& name) {
    // The directory macro has to be a string literal, as it is joined with "/" at compile time.
    QFile file(QStringLiteral(SOLUTION_FLOW_FIXTURES "/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture " + name.toStdString());
    return models::SolutionFlow::fromJson(platform::json::parse(file.readAll()));
}

// The reference points into a segment the flow holds, so keep the flow alive while using it. A
// missing segment throws, which fails the test at once.
const models::SolutionSegment& segmentOf(const FlowPtr& flow, int n) {
    for (const auto& segment : flow->segments())
        if (segment->id() == id(n)) return *segment;
    throw std::runtime_error("no segment " + std::to_string(n));
}

// Returns null for a missing clue, so tests can also check for absence. The pointer is borrowed
// from the flow's ledger, and with duplicate ids the first entry wins.
const models::SolutionProposition* clueOf(const FlowPtr& flow, int n) {
    for (const auto& clue : ledgerOf(*flow))
        if (clue->id() == id(n)) return clue.get();
    return nullptr;
}

// Keeps the edge order, so comparing the result also checks the sequence.
std::vector<QString> edgeTexts(const std::vector<EdgePtr>& edges) {
    std::vector<QString> out;
    for (const auto& e : edges)
        out.push_back(QStringLiteral("%1->%2:%3")
                          .arg(numberOf(e->fromSegmentId()))
                          .arg(numberOf(e->toSegmentId()))
                          .arg(protocol::enumName(e->edgeType())));
    return out;
}

std::vector<QString> edgeTexts(const FlowPtr& flow) { return edgeTexts(flow->edges()); }

}  // namespace solution_flow::model::testing
