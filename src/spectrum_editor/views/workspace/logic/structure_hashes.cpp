/*
 * Turns the records of a mind map into hashes, from the leaves up: texts and ids are folded into
 * contents, contents into problems, problems into nodes, and nodes into lists. Optional values
 * carry a mark of presence, and inner lists are folded on their own before they join their owner.
 * Nodes, problems and flows go through static memos keyed by record, so an edit must bring a new
 * record to bring a new hash.
 */
#include "spectrum_editor/views/workspace/logic/structure_hashes.h"

#include "spectrum_editor/views/workspace/logic/record_identity_memo.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace workspace {

using editor::NodePtr;
using editor::Uuid;

namespace {

std::size_t textHash(const QString& text) { return qHash(text, 0); }

// None and the empty text hash apart.
std::size_t optionalTextHash(const std::optional<QString>& text) {
    // The leading 1 marks a present value. Without it, a text whose own hash happens to be 0 would
    // look the same as none.
    return text ? qHashMulti(0, 1, textHash(*text)) : 0;
}

std::size_t optionalIdHash(const std::optional<Uuid>& id) { return id ? qHashMulti(0, 1, idHash(*id)) : 0; }

// Reads the bytes as they are, so two JSON texts that differ only in key order or spacing hash
// differently; the writer has to be consistent.
std::size_t jsonTextHash(const std::string& text) { return qHashBits(text.data(), text.size(), 0); }

// Each media index by its whole JSON; a missing list counts as empty.
std::size_t cosIndexesHash(const std::vector<editor::CosIndexPtr>& indexes) {
    OrderedHash hash;
    for (const auto& index : indexes) hash.add(jsonTextHash(index->toJsonText()));
    return hash.value();
}

// A problem without content adds 0. The content's id and its temporary id are both folded in, so a
// content that gains an id gets a new hash even if its texts stay the same.
std::size_t contentHash(const editor::ContentPtr& content) {
    if (!content) return 0;
    return OrderedHash()
        .add(optionalIdHash(content->id()))
        .add(optionalTextHash(content->tempId()))
        .add(textHash(content->content()))
        .add(textHash(content->answer()))
        .add(cosIndexesHash(content->cosIndexes()))
        .value();
}

// Both variants are computed and remembered together, so asking for a node with tags and later
// without them costs one computation.
struct NodeHashes {
    std::size_t withTags = 0;
    std::size_t withoutTags = 0;
};

NodeHashes computeNodeHashes(const editor::models::ServerNode& node) {
    static const std::vector<editor::CosIndexPtr> noIndexes;
    // The fields before the tags. Both results continue from a copy of this state, so these fields
    // are hashed once.
    OrderedHash head;
    head.add(idHash(node.id()))
        .add(static_cast<std::size_t>(node.kind()))
        .add(textHash(node.title()))
        .add(optionalTextHash(node.ps()))
        .add(optionalTextHash(node.introBody()))
        .add(cosIndexesHash(node.introBodyCosIndexes().value_or(noIndexes)))
        .add(optionalNumberHash(node.todoCount()));
    OrderedHash tail;
    tail.add(orderedIdsHash(node.childrenIds()));
    // Children and problems are each folded into one value before joining the tail. Added item by
    // item in a single run, the end of one list and the start of the next could not be told apart.
    OrderedHash problems;
    // Goes through the problem memo: after a title edit, problem records the new node still shares
    // are looked up and not hashed again.
    for (const auto& problem : node.problems()) problems.add(problemHash(problem));
    tail.add(problems.value());

    OrderedHash tags;
    if (node.tags())
        for (const auto& tag : *node.tags()) tags.add(textHash(tag));
    // The tags go between head and tail in one result and are left out of the other, so a change
    // of tags alone alters withTags and leaves withoutTags as it was.
    return {.withTags = OrderedHash(head).add(tags.value()).add(tail.value()).value(),
            .withoutTags = OrderedHash(head).add(tail.value()).value()};
}

// One memo serves both nodeStructureHash and nodeListHash, so a node hashed through one is already
// known to the other.
RecordIdentityMemo<editor::models::ServerNode, NodeHashes>& nodeMemo() {
    static RecordIdentityMemo<editor::models::ServerNode, NodeHashes> memo;
    return memo;
}

}  // namespace

OrderedHash& OrderedHash::add(std::size_t value) {
    // The running value goes in before the new one: adding a and then b gives H(H(0, a), b), which
    // differs from b and then a. With nothing added the value stays 0, which is what an empty list
    // yields.
    value_ = qHashMulti(0, value_, value);
    return *this;
}

std::size_t optionalNumberHash(const std::optional<std::int64_t>& value) {
    return value ? qHashMulti(0, 1, *value) : 0;
}

std::size_t idHash(const Uuid& id) { return qHashBits(id.bytes().data(), id.bytes().size(), 0); }

std::size_t orderedIdsHash(const std::vector<Uuid>& ids) {
    OrderedHash hash;
    for (const auto& id : ids) hash.add(idHash(id));
    return hash.value();
}

std::size_t sortedIdsHash(const editor::IdSet& ids) {
    // Byte order is the order of the lower-case texts.
    return orderedIdsHash(ids.sortedIds());
}

std::size_t formerParentsHash(const editor::IdMap& parents) {
    // The map keeps its entries sorted by key.
    OrderedHash hash;
    // Key and value become one hash per entry first, so each child stays tied to its own parent.
    for (const auto& [key, value] : parents) hash.add(qHashMulti(0, idHash(key), idHash(value)));
    return hash.value();
}

std::size_t nodeStructureHash(const NodePtr& node, NodeTags tags) {
    const NodeHashes& hashes = nodeMemo().get(node, computeNodeHashes);
    return tags == NodeTags::included ? hashes.withTags : hashes.withoutTags;
}

std::size_t nodeListHash(const editor::NodeList& nodes, NodeTags tags) {
    static PlaceSumListMemo<editor::models::ServerNode, 2> lastList;
    const auto& sums = lastList.get(nodes.items().owner(), [](const NodePtr& node) {
        const NodeHashes& hashes = nodeMemo().get(node, computeNodeHashes);
        // The order matters: the return below reads place 0 as the sum with tags and place 1 as
        // the one without.
        return std::array<std::size_t, 2>{hashes.withTags, hashes.withoutTags};
    });
    return tags == NodeTags::included ? sums[0] : sums[1];
}

std::size_t problemHash(const editor::ProblemPtr& problem) {
    // The problem's content is hashed as part of it, so the remembered value covers the texts and
    // media too, and a changed content needs a new problem record.
    static RecordIdentityMemo<editor::models::Problem, std::size_t> memo;
    return memo.get(problem, [](const editor::models::Problem& p) {
        return OrderedHash()
            .add(optionalTextHash(p.name()))
            .add(optionalIdHash(p.contentId()))
            .add(optionalIdHash(p.previousContentId()))
            .add(p.needUpdate() ? 1 : 0)
            .add(contentHash(p.content()))
            .value();
    });
}

// No memo here: each call walks the whole list. The dirty flag is part of each entry, so setting
// or clearing it changes the hash even when the three ids stay.
std::size_t contentRefsHash(const editor::SharedList<editor::ContentRefPtr>& refs) {
    OrderedHash hash;
    for (const auto& ref : refs)
        hash.add(qHashMulti(0, idHash(ref->id()), idHash(ref->refParentId()), idHash(ref->refedNodeId()),
                            ref->dirty() ? 1 : 0));
    return hash.value();
}

std::size_t violationMarkersHash(const editor::SharedList<editor::MarkerPtr>& markers) {
    OrderedHash hash;
    for (const auto& marker : markers) {
        // Folded apart from the marker's other fields. An absent list later enters as 0 and a
        // present one with the mark 1, so none and an empty list are told apart.
        OrderedHash keywords;
        if (marker->keywords())
            for (const auto& keyword : *marker->keywords()) keywords.add(textHash(keyword));
        hash.add(OrderedHash()
                     .add(optionalIdHash(marker->nodeId()))
                     .add(optionalIdHash(marker->problemContentId()))
                     .add(textHash(marker->field()))
                     .add(optionalTextHash(marker->label()))
                     .add(optionalTextHash(marker->subLabel()))
                     .add(optionalTextHash(marker->mediaType()))
                     .add(optionalTextHash(marker->contentKind()))
                     .add(optionalTextHash(marker->fieldPath()))
                     .add(optionalTextHash(marker->fieldLabel()))
                     .add(optionalTextHash(marker->snippet()))
                     .add(marker->keywords() ? qHashMulti(0, 1, keywords.value()) : 0)
                     .add(optionalTextHash(marker->quote()))
                     .add(optionalTextHash(marker->assetKey()))
                     .add(optionalTextHash(marker->decision()))
                     .add(optionalTextHash(marker->confidence()))
                     .add(optionalTextHash(marker->status()))
                     .value());
    }
    return hash.value();
}

std::size_t flowsHash(const editor::FlowList& flows) {
    // The canonical text of a map with ordered keys is its deep hash's input:
    // equal maps write equal texts.
    static RecordIdentityMemo<editor::models::SolutionFlow, std::size_t> memo;
    // Two levels: this one works on the list, the memo above on single flows, so a flow's JSON is
    // written only when its record is not yet remembered.
    static PlaceSumListMemo<editor::models::SolutionFlow, 1> lastList;
    return lastList.get(flows.items().owner(), [](const editor::FlowPtr& flow) {
        return std::array<std::size_t, 1>{
            memo.get(flow, [](const editor::models::SolutionFlow& f) { return jsonTextHash(f.toJsonText()); })};
    })[0];
}

}  // namespace workspace
