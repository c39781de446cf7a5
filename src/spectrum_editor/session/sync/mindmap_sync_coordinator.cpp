/*
 * Sends the edited spectrum to the server and turns the reply into a MindmapSyncOutcome.
 * syncWithUploads checks the version, deep-copies the snapshot's nodes, validates and sends them,
 * then passes the copies through the sync_steps functions: first the update flags, then temporary
 * ids, then replaced content ids. Those functions hold no state and return new node lists, so
 * their order is kept only in syncWithUploads. Shared state is reached through ref_, and the id
 * mapping, the pending uploads and the paste board are written only once the reply has passed its
 * checks. A failed check throws before those writes.
 */
#include "spectrum_editor/session/sync/mindmap_sync_coordinator.h"

#include "app/dialogs/report_error.h"
#include "app/errors/to_app_error.h"
#include "app/state/client_provider.h"
#include "app/state/problem_id_mapping.h"
#include "content/records/media_embed_keys.h"
#include "platform/state/ref.h"
#include "spectrum_editor/session/cloning/problem_slot_identity.h"
#include "spectrum_editor/session/common/problem_id_mapping.h"
#include "spectrum_editor/session/helpers/content_id_candidates.h"
#include "spectrum_editor/session/history/ordered_root_ids.h"
#include "spectrum_editor/session/loading/edit_mindmap_init_notifier.h"
#include "spectrum_editor/session/route/editor_session_providers.h"
#include "spectrum_editor/session/route/route_inputs.h"
#include "spectrum_editor/session/server/session_calls.h"
#include "spectrum_editor/session/services/session_interfaces.h"
#include "spectrum_editor/session/sync/sync_failures.h"
#include "spectrum_editor/session/validation/spectrum_structure_validation.h"

#include <QDebug>
#include <QStringList>

#include <unordered_map>
#include <unordered_set>

namespace editor {

namespace sync_steps {

namespace {

// Rebuilds the list with the same length and order, copying only nodes in which change returned a
// different pointer for some slot. Of three slots with one changed, the node is copied with all
// three in place; with none changed, the original node pointer goes through. A callback must
// therefore return its own argument for an untouched slot, because syncWithUploads compares node
// pointers to learn which nodes were altered.
template <class Change>
std::vector<NodePtr> mapProblemSlots(const std::vector<NodePtr>& nodes, Change change) {
    std::vector<NodePtr> result;
    result.reserve(nodes.size());
    for (const auto& node : nodes) {
        if (node->kind() != models::ServerNodeKind::problem) {
            result.push_back(node);
            continue;
        }
        bool changed = false;
        std::vector<ProblemPtr> problems;
        for (const auto& problem : node->problems()) {
            auto next = change(problem);
            // The comparison has to come before the push, since next is moved from there and no
            // longer holds the new slot.
            changed = changed || next != problem;
            problems.push_back(std::move(next));
        }
        result.push_back(changed ? node->copyWith({.problems = std::move(problems)}) : node);
    }
    return result;
}

}  // namespace

// The keys, the new contents and the released uploads all pick their slots by this one test, so
// changing it moves all three together.
bool slotIsUnsent(const models::Problem& problem) { return !problem.contentId() || problem.needUpdate(); }

// Call this before the id mappings are applied: a mapped slot has a content id and no update flag,
// so it would no longer be collected. Slots without a key are left out, and a repeated key stays
// repeated.
std::vector<QString> collectUnsentProblemKeys(const std::vector<NodePtr>& nodes) {
    std::vector<QString> keys;
    for (const auto& node : nodes) {
        if (node->kind() != models::ServerNodeKind::problem) continue;
        for (const auto& problem : node->problems())
            if (slotIsUnsent(*problem))
                if (auto key = ProblemSlotIdentity::of(*problem).key) keys.push_back(*key);
    }
    return keys;
}

// Includes edited problems that already have a content id as well as brand new ones, because
// slotIsUnsent accepts both. Slots with keys a, a, b give two contents, the first a and b.
std::vector<ContentPtr> collectNewProblemContents(const std::vector<NodePtr>& nodes) {
    std::vector<ContentPtr> contents;
    std::unordered_set<QString> seen;
    for (const auto& node : nodes) {
        if (node->kind() != models::ServerNodeKind::problem) continue;
        for (const auto& problem : node->problems()) {
            // A slot without content is skipped before its key is marked as seen, so a later slot
            // with the same key can still supply the content.
            if (!slotIsUnsent(*problem) || !problem->content()) continue;
            const auto key = ProblemSlotIdentity::of(*problem).key;
            if (key && seen.insert(*key).second) contents.push_back(problem->content());
        }
    }
    return contents;
}

std::vector<std::pair<QString, Uuid>> problemMappingsByTempId(const std::vector<models::Ptr<models::ProblemIdLink>>& links) {
    std::vector<std::pair<QString, Uuid>> entries;
    for (const auto& link : links) {
        const QString key = link->tempId().trimmed();
        if (!key.isEmpty()) entries.emplace_back(key, link->problemId());
    }
    // The loop lets repeated keys through; passing the pairs through ProblemIdMapping settles them
    // before anyone uses the list.
    return ProblemIdMapping(entries).entries();
}

// Lowers the flag only on slots whose key was collected for sending; other flagged slots stay
// marked. Keys are recomputed here, so the slots must still have the identity they had at
// collection, which is why this runs ahead of the id mappings. A slot with no content id still
// counts as unsent afterwards.
std::vector<NodePtr> clearSentUpdateFlags(const std::vector<NodePtr>& nodes, const std::vector<QString>& unsentKeys) {
    const std::unordered_set<QString> keys(unsentKeys.begin(), unsentKeys.end());
    return mapProblemSlots(nodes, [&](const ProblemPtr& problem) -> ProblemPtr {
        if (!problem->needUpdate()) return problem;
        const auto key = ProblemSlotIdentity::of(*problem).key;
        if (!key || !keys.contains(*key)) return problem;
        return problem->copyWith({.content = problem->content() ? problem->content()->deepCopy() : nullptr,
                                  .needUpdate = false});
    });
}

// Gives a slot its saved id through the temporary id of its content. For temporary id t1 mapped to
// S, both the content's id and the slot's contentId become S and the flag drops, so slotIsUnsent
// turns false. Slots without content or a temporary id pass through unchanged.
std::vector<NodePtr> applyProblemIdMappings(const std::vector<NodePtr>& nodes,
                                            const std::vector<std::pair<QString, Uuid>>& entries) {
    const ProblemIdMapping mapping(entries);
    return mapProblemSlots(nodes, [&](const ProblemPtr& problem) -> ProblemPtr {
        const auto& content = problem->content();
        if (!content || !content->tempId()) return problem;
        // The mapping's keys were trimmed when built, so the lookup trims as well; otherwise an id
        // with stray spaces would not be found.
        const auto saved = lookupByTrimmedKey(mapping, *content->tempId());
        if (!saved) return problem;
        return problem->copyWith({.content = content->copyWith({.id = *saved, .tempId = std::nullopt}),
                                  .contentId = *saved,
                                  .needUpdate = false});
    });
}

// Replaces content ids the server has superseded, in a single lookup per slot with no chaining:
// with A to B and B to C, a slot at A ends at B.
std::vector<NodePtr> remapContentIdsByVersion(const std::vector<NodePtr>& nodes,
                                              const std::vector<std::pair<Uuid, Uuid>>& versions) {
    std::unordered_map<Uuid, Uuid> byOld(versions.begin(), versions.end());
    return mapProblemSlots(nodes, [&](const ProblemPtr& problem) -> ProblemPtr {
        if (!problem->contentId()) return problem;
        const auto found = byOld.find(*problem->contentId());
        if (found == byOld.end()) return problem;
        const auto& content = problem->content();
        // The replaced id is kept as previousContentId, so for A to B the slot holds B and
        // remembers A. Content and slot must get the same new id.
        return problem->copyWith(
            {.content = content ? content->copyWith({.id = found->second, .tempId = std::nullopt}) : nullptr,
             .contentId = found->second,
             .previousContentId = found->first,
             .needUpdate = false});
    });
}

// Being a set, the result is unaffected by contents that appear both in a node and in the separate
// list. Null contents and null flows are skipped.
QSet<QString> sentMediaKeys(const std::vector<NodePtr>& nodes, const std::vector<ContentPtr>& contents,
                            const std::vector<models::Ptr<models::SolutionFlow>>& flows) {
    QSet<QString> keys;
    const auto addContent = [&keys](const ContentPtr& content) {
        if (!content) return;
        keys.unite(content::records::mediaKeysOf(content->content()));
        keys.unite(content::records::mediaKeysOf(content->answer()));
    };
    // Nodes are not filtered by kind here, so an intro body counts on whichever node carries it.
    for (const auto& node : nodes) {
        if (node->introBody()) keys.unite(content::records::mediaKeysOf(*node->introBody()));
        for (const auto& problem : node->problems()) addContent(problem->content());
    }
    for (const auto& content : contents) addContent(content);
    for (const auto& flow : flows)
        if (flow) keys.unite(content::records::mediaKeysOfFlow(*flow));
    return keys;
}

}  // namespace sync_steps

// Any difference counts as stale, not only a newer server: client 7 against server 8 throws with
// 8. Without a client version there is nothing to compare and the server is not asked. The version
// can still move after this check, so syncWithUploads also handles a staleSnapshot code in the
// reply.
QCoro::Task<> MindmapSyncCoordinator::ensureSnapshotNotStale(std::optional<std::int64_t> clientVersion,
                                                             std::int64_t spectrumId) {
    if (!clientVersion) co_return;
    auto& client = *ref_.read(app::state::clientProvider);
    const auto serverVersion = co_await calls::getEditSpectrumVersion(client, spectrumId);
    if (serverVersion != *clientVersion) throw StaleEditSnapshotException(serverVersion);
}

// The state is taken by value because the references to its spectrum and snapshot are used across
// co_await; the coroutine's own copy keeps them valid. The coordinator and the Ref it refers to
// must outlive the task, since ref_ is read again after the reply.
QCoro::Task<MindmapSyncOutcome> MindmapSyncCoordinator::syncWithUploads(EditMindmapState state) {
    using namespace sync_steps;
    // 1 and 2: the loaded record, the session, the ids.
    const auto initValue = ref_.read(editMindmapInitProvider);
    const auto* loaded = initValue.valueOrNull();
    if (!loaded || !loaded->record) throw platform::StateError(QStringLiteral("editMindmapInitProvider has no value"));
    const EditSpectrumPtr record = loaded->record;
    const QString editorSessionId = ref_.read(editorSessionIdProvider);
    const auto& stateSpectrum = state.spectrum();
    // The state's id wins, then the id of the record's spectrum, then the record's own spectrumId.
    // If all are empty, the stale check is skipped.
    const auto spectrumId = stateSpectrum && stateSpectrum->id()            ? stateSpectrum->id()
                            : record->spectrum() && record->spectrum()->id() ? record->spectrum()->id()
                                                                            : record->spectrumId();
    // Chosen separately from the id, so the id may come from the state and the version from the
    // record.
    const auto clientVersion = stateSpectrum && stateSpectrum->spectrumVersion() ? stateSpectrum->spectrumVersion()
                               : record->spectrum()                            ? record->spectrum()->spectrumVersion()
                                                                               : std::nullopt;
    // 3.
    if (spectrumId) co_await ensureSnapshotNotStale(clientVersion, *spectrumId);
    // 4 and 5.
    const auto& snapshot = state.snapshot();
    // Deep copies keep the later steps away from the nodes held by the state.
    std::vector<NodePtr> working;
    working.reserve(snapshot.nodes().size());
    for (const auto& node : snapshot.nodes()) working.push_back(node->deepCopy());
    // Pasted and removed ids are read once, before the request, so that validation, the sent
    // snapshot, the root order and the outcome work from the same lists.
    const std::vector<Uuid> pasted = ref_.read(pasteBoardProvider).nodeIds;
    const std::vector<Uuid> removed = snapshot.removedNodes().vector();
    // 6: the nodes whose pending uploads this synchronisation releases.
    std::vector<QString> released;
    // A changed node that also has an unsent problem is listed twice, once here and once by the
    // loop below.
    for (const auto& id : snapshot.changedNodeIds()) released.push_back(id.toString());
    for (const auto& node : working)
        if (node->kind() == models::ServerNodeKind::problem)
            for (const auto& problem : node->problems())
                if (slotIsUnsent(*problem)) {
                    released.push_back(node->id().toString());
                    // One unsent slot is enough to release the node, so its id is added once
                    // however many slots qualify.
                    break;
                }
    // 7 to 9.
    const auto unsentKeys = collectUnsentProblemKeys(working);
    const auto newContents = collectNewProblemContents(working);
    // This is the mapping held before the request; the reply's mapping replaces it further down.
    const ProblemIdMapping currentMapping(ref_.read(app::state::problemIdMappingProvider));
    // 10.
    auto issues = validateSpectrumStructure(working, IdSet::of(pasted), snapshot.problemContentNodeRefs().vector(),
                                            currentMapping, IdSet::of(removed), snapshot.rootNodeOrder().vector(),
                                            snapshot.solutionFlows().vector());
    // Structural problems stop the synchronisation before node.sync is called. The server's
    // invalidSpectrumData uses the same exception type, so callers can handle both alike.
    if (!issues.empty()) throw SpectrumIntegrityException(std::move(issues));
    // 11.
    if (!record->id()) throw platform::StateError(QStringLiteral("EditSpectrum.id is null"));
    // Kept after the call, because the media keys are later collected from what was sent and not
    // from the remapped nodes.
    const auto sent = models::EditSpectrumSnapshot::create({.editSpectrumId = *record->id(),
                                                            .clientSpectrumVersion = clientVersion,
                                                            .editorSessionId = editorSessionId,
                                                            .nodes = working,
                                                            .rootNodeOrder = snapshot.rootNodeOrder().vector(),
                                                            .pastedNodes = pasted,
                                                            .removedNodes = removed,
                                                            .solutionFlows = snapshot.solutionFlows().vector(),
                                                            .removedProblemContentIds =
                                                                snapshot.removedProblemContentIds().vector(),
                                                            .newProblemContents = newContents,
                                                            .incRefProblemIds = std::vector<std::int64_t>{},
                                                            .problemContentNodeRef =
                                                                snapshot.problemContentNodeRefs().vector()});
    auto& client = *ref_.read(app::state::clientProvider);
    // If this call throws, the id mapping, the pending uploads and the paste board are still as
    // they were.
    const auto result = co_await calls::syncNodes(client, sent);
    // 12.
    if (const auto code = result->errorCode()) {
        // An error code comes inside an ordinary reply. Each branch throws, so everything below
        // runs only for an accepted synchronisation.
        switch (*code) {
        case models::SyncErrorCode::insufficientBalance:
            throw SyncInsufficientBalanceError(static_cast<int>(result->requiredPoints().value_or(0)));
        case models::SyncErrorCode::staleSnapshot: throw StaleEditSnapshotException(result->spectrumVersion());
        case models::SyncErrorCode::invalidTagFormat: throw SpectrumDataValidationException();
        case models::SyncErrorCode::invalidSpectrumData:
            // A reply without an issue list still throws, with an empty list.
            throw SpectrumIntegrityException(result->dirtyDataIssues().value_or(std::vector<IssuePtr>{}));
        default:
            throw platform::StateError(QStringLiteral("同步失败：") + protocol::enumText(*code));
        }
    }
    // 13.
    if (!result->solutionFlows() || !result->violationMarkers())
        throw platform::StateError(QStringLiteral(
            "同步协议版本不匹配：服务端未返回 solutionFlows/violationMarkers，请升级服务端后重试"));
    // 14.
    std::vector<std::pair<QString, QString>> embedMap;
    // Only the log uses this sample: with eight uploads the count says 8 and the sample shows the
    // first five, while embedMap holds all eight.
    QStringList sample;
    for (const auto& upload : result->pendingUploads()) {
        embedMap.emplace_back(upload->embedUuid(), upload->problemId().toString());
        if (sample.size() < 5) sample << upload->embedUuid();
    }
    qDebug().noquote() << QStringLiteral("[sync] pendingUploads count=%1").arg(result->pendingUploads().size());
    if (!sample.isEmpty()) qDebug().noquote() << QStringLiteral("[sync] pendingUploads sample=") + sample.join(u',');
    // 15 and 16.
    const auto problemMapping = problemMappingsByTempId(result->problemMappings());
    std::vector<std::pair<Uuid, Uuid>> versionMapping;
    for (const auto& link : result->versionMappings()) {
        // In these links tempId carries the old content id as UUID text. The server has already
        // accepted the data, so one unreadable id is reported silently and skipped, and the other
        // mappings still apply.
        try {
            versionMapping.emplace_back(Uuid::parse(link->tempId().toLower()), link->problemId());
        } catch (...) {
            app::dialogs::presentAppError(*app::errors::toAppError(std::current_exception()),
                                          QStringLiteral("MindmapSyncCoordinator.versionMappings"),
                                          app::dialogs::ErrorDisplayMode::silent);
        }
    }
    // 17 to 20.
    working = clearSentUpdateFlags(working, unsentKeys);
    std::vector<Uuid> givenIds;
    if (!problemMapping.empty()) {
        auto mapped = applyProblemIdMappings(working, problemMapping);
        // Both lists have the same order, so index i is the same node in each, and a differing
        // pointer means a slot received a saved id. This must run before mapped is moved into
        // working. Nodes altered only by the version mappings are not counted.
        for (std::size_t i = 0; i < mapped.size(); ++i)
            if (mapped[i] != working[i]) givenIds.push_back(mapped[i]->id());
        working = std::move(mapped);
    }
    // Called even when the reply mapped nothing, so the provider is given this synchronisation's
    // mapping in every case.
    ref_.read(app::state::problemIdMappingProvider.notifier())->set(problemMapping);
    auto* media = pendingMediaService();
    // The service gets the mapping before markReadyAfterSync is called on it below.
    if (media) media->setProblemIdMapping(ref_, problemMapping);
    if (!versionMapping.empty()) working = remapContentIdsByVersion(working, versionMapping);
    // 21 and 22.
    // Only media that what was sent still refers to go up: an upload whose
    // placeholder no saved content keeps would be stored and charged for
    // nothing.
    const int ready =
        media ? media->markReadyAfterSync(ref_, embedMap, released,
                                          sentMediaKeys(sent->nodes(), sent->newProblemContents(),
                                                        sent->solutionFlows().value_or(std::vector<FlowPtr>{})))
              : 0;
    qDebug().noquote() << QStringLiteral("[sync] readyForUpload=%1").arg(ready);
    // 23.
    ref_.read(pasteBoardProvider.notifier())->replaceFromEditSpectrum(pasted);
    // 24.
    const IdSet excluded = IdSet::of(removed).withAll(pasted);
    // This computed list goes into the outcome whether or not the snapshot had a root order;
    // hasRootOrder tells the two cases apart.
    const auto roots = orderedRootIds(NodeList(working), snapshot.rootNodeOrder(), !snapshot.hasRootOrder(), excluded,
                                      IdSet::of(removed));
    // 25.
    const ProblemIdMapping mappedProblems(problemMapping);
    std::unordered_map<Uuid, Uuid> versionsByOld(versionMapping.begin(), versionMapping.end());
    std::vector<ContentRefPtr> refs;
    const auto withParent = [](const ContentRefPtr& ref, const Uuid& parent) {
        return models::ProblemContentNodeRef::create(
            {.id = ref->id(), .refParentId = parent, .refedNodeId = ref->refedNodeId(), .dirty = ref->dirty()});
    };
    // References name their parent by content id, so they must follow the ids the slots were
    // given. A parent T saved as S becomes S, while the reference's own id, target node and dirty
    // mark stay. The temporary id mapping is tried first, then the version mapping, and a parent
    // found in neither keeps its reference as it is.
    for (const auto& ref : snapshot.problemContentNodeRefs()) {
        if (const auto saved = mappedProblems.value(ref->refParentId().toString())) {
            refs.push_back(withParent(ref, *saved));
        } else if (const auto found = versionsByOld.find(ref->refParentId()); found != versionsByOld.end()) {
            refs.push_back(withParent(ref, found->second));
        } else {
            refs.push_back(ref);
        }
    }
    // 26.
    std::vector<FlowPtr> flows;
    // Dereferencing is valid here because a reply lacking flows or markers was refused earlier.
    for (const auto& flow : *result->solutionFlows()) flows.push_back(flow->deepCopy());
    std::vector<MarkerPtr> markers;
    for (const auto& marker : *result->violationMarkers()) markers.push_back(marker->deepCopy());
    // The removed ids and the root order flag return as the snapshot had them; flows, markers and
    // the version are the server's.
    co_return MindmapSyncOutcome{.nodes = std::move(working),
                                 .rootNodeOrder = roots.vector(),
                                 .removedNodes = removed,
                                 .hasRootOrder = snapshot.hasRootOrder(),
                                 .problemContentNodeRefs = std::move(refs),
                                 .solutionFlows = std::move(flows),
                                 .violationMarkers = std::move(markers),
                                 .spectrumVersion = result->spectrumVersion(),
                                 .nodesGivenContentIds = std::move(givenIds)};
}

}  // namespace editor
