/*
 * Turns an indexed node tree into a laid-out map with its cards. buildMap fills a LayoutInputs
 * with callbacks, and the layout build asks them for card sizes, number sizes and line styles. The
 * card callback makes, shares or reuses a card as a side effect of answering its size. When the
 * layout is done, the cards and line styles gathered on the way move into the result. The
 * callbacks hold references to locals of buildMap, so they must not outlive the call.
 */
#include "spectrum_editor/views/mindmap/canvas/map_builder.h"

#include "spectrum_editor/views/mindmap/canvas/mind_map_index_source.h"
#include "spectrum_editor/views/mindmap/paint/mindmap_colors.h"

#include <QFontMetricsF>

namespace mindmap::canvas {

// Needs a source and a node builder. With `spec.reuse` set, its source, layout, cards and
// changedIds must all be set too, since they are read without a test; only lineSpecs may be null.
BuiltMap buildMap(const MapSpec& spec, cards::NodeCardCache& cache, const platform::ui::Theme& theme,
                  layout::MindmapLayout&& spare) {
    const auto& source = *spec.source;
    const QFont numberFont = orderNumberFont(theme);
    MapCards drawn;
    drawn.reserve(source.nodeCountHint());

    layout::LayoutInputs inputs;
    inputs.tree = &source;
    inputs.showOrderNumbers = spec.showOrderNumbers;
    // Numbers repeat across sibling groups: each is measured once a build.
    const QFontMetricsF numberMetrics(numberFont);
    std::vector<QSizeF> numberSizes;
    inputs.orderNumberSize = [&](int number) {
        // A negative number cannot index the table, so it is measured on its own.
        if (number < 0) return orderNumberSize(numberFont, number);
        // A width of -1 marks a number not measured yet: asking for 7 first grows the table to 8
        // entries and leaves 0 to 6 unmeasured.
        if (std::size_t(number) >= numberSizes.size()) numberSizes.resize(std::size_t(number) + 1, QSizeF(-1, -1));
        auto& size = numberSizes[std::size_t(number)];
        if (size.width() < 0) size = QSizeF(numberMetrics.horizontalAdvance(QString::number(number)), numberMetrics.height());
        return size;
    };
    inputs.connectorColor = paint::toArgb(paint::mindmapConnectorColor(theme));
    if (spec.diffStatuses && !spec.diffStatuses->empty()) {
        inputs.diffStatusColor = [&](const QString& id) -> std::optional<layout::Argb> {
            // The layout knows nodes by id text, the statuses by record id; the record links the
            // two.
            const auto& record = source.recordOfGraphId(id);
            if (!record) return std::nullopt;
            const auto it = spec.diffStatuses->find(record->id());
            if (it == spec.diffStatuses->end()) return std::nullopt;
            const auto color = paint::nodeDiffStatusColor(it->second);
            return color ? std::optional<layout::Argb>(paint::toArgb(*color)) : std::nullopt;
        };
    }
    const MapReuse* reuse = spec.reuse ? &*spec.reuse : nullptr;
    // Reads `reuse` without a test, so callers check that first.
    const auto unchanged = [reuse](const editor::NodePtr& node) {
        return node && !reuse->changedIds->contains(node->id());
    };
    // The last build's places by their records.
    std::unordered_map<RecordPair, int, RecordPairHash> lastPlaces;
    if (reuse) {
        const auto places = reuse->layout->places();
        lastPlaces.reserve(places.size());
        for (int i = 0; i < int(places.size()); ++i) {
            const auto& place = places[std::size_t(i)];
            // A pair drawn at several places keeps its first place; the others show the same card.
            lastPlaces.emplace(RecordPair(reuse->source->recordAt(place.node).get(),
                                          reuse->source->recordAt(place.parentNode).get()),
                               i);
        }
    }
    const auto lastPlaceOf = [&](const editor::NodePtr& node, const editor::NodePtr& parent) {
        const auto it = lastPlaces.find(RecordPair(node.get(), parent.get()));
        return it == lastPlaces.end() ? -1 : it->second;
    };
    // In the order the layout asks, which is the order of its lines.
    std::vector<std::optional<layout::StructureEdgeStyle>> resolved;
    if (spec.lineSpecResolver) {
        inputs.lineSpec = [&](const QString& parentId, const QString& childId) {
            const auto& parent = source.recordOfGraphId(parentId);
            const auto& child = source.recordOfGraphId(childId);
            // Both ends must be unchanged for a line. A card tests only its node against
            // changedIds, though the pair lookup still demands the same parent record. Either way
            // one entry is appended per call, which keeps `resolved` in step with the lines.
            if (reuse && reuse->lineSpecs && unchanged(parent) && unchanged(child)) {
                const int last = lastPlaceOf(child, parent);
                // An empty table, from a build without a resolver, fails this bound and the line
                // is resolved afresh.
                if (last >= 0 && std::size_t(last) < reuse->lineSpecs->size())
                    return resolved.emplace_back((*reuse->lineSpecs)[std::size_t(last)]);
            }
            return resolved.emplace_back(spec.lineSpecResolver(spec.context, parent, child));
        };
    }
    int reused = 0;
    // Every place of a node under one parent shows one card. Most nodes have
    // one parent, so a node's first place answers; only a node drawn under
    // several parents looks its other parents up.
    std::vector<int> firstPlaceOfNode;
    if (const auto graph = source.graph()) firstPlaceOfNode.assign(std::size_t(graph->size()), -1);
    std::vector<int> parentOfPlace;
    parentOfPlace.reserve(std::size_t(source.nodeCountHint()));
    QHash<quint64, int> placeOfPair;
    inputs.cardSize = [&](const layout::NodePlace& place, int placeIndex) -> QSizeF {
        if (std::size_t(placeIndex) >= parentOfPlace.size()) parentOfPlace.resize(std::size_t(placeIndex) + 1, -1);
        parentOfPlace[std::size_t(placeIndex)] = place.parentNode;
        // With a node at place 4 under A and at 9 and 12 under B, 4 is kept as the first place, 9
        // goes into placeOfPair, and 12 shares the card of 9.
        int& first = firstPlaceOfNode[std::size_t(place.node)];
        int shownAt = -1;
        if (first < 0) {
            first = placeIndex;
        } else if (parentOfPlace[std::size_t(first)] == place.parentNode) {
            shownAt = first;
        } else {
            // The node fills the upper 32 bits and the parent the lower; the quint32 cast keeps a
            // negative parent from spreading into the node's half.
            const quint64 pair = (quint64(quint32(place.node)) << 32) | quint32(place.parentNode);
            const auto it = placeOfPair.constFind(pair);
            if (it == placeOfPair.cend()) {
                placeOfPair.insert(pair, placeIndex);
            } else {
                shownAt = *it;
            }
        }
        // The earlier place has its card by now, because each call adds or shares one before it
        // returns.
        if (shownAt >= 0) {
            drawn.share(placeIndex, shownAt);
            return drawn.forPlace(placeIndex)->prepared->geometry.size;
        }
        const auto& node = source.recordAt(place.node);
        const auto& parent = source.recordAt(place.parentNode);
        if (reuse && unchanged(node)) {
            if (const CanvasCard* last = reuse->cards->forPlace(lastPlaceOf(node, parent))) {
                // Kept alive in the cache as if measured again.
                auto prepared = cache.prepared(last->card, theme);
                const QSizeF size = prepared->geometry.size;
                // The last build is only lent, so its card is copied while the measurement is
                // shared.
                drawn.add(placeIndex, cards::MindmapNodeCard(last->card), std::move(prepared));
                ++reused;
                return size;
            }
        }
        auto card = spec.nodeBuilder(spec.context, node, parent);
        if (!card.node) card.node = node;
        auto prepared = cache.prepared(card, theme);
        // Read before the move below, which leaves `prepared` empty.
        const QSizeF size = prepared->geometry.size;
        drawn.add(placeIndex, std::move(card), std::move(prepared));
        return size;
    };

    cache.beginBuild(theme);
    BuiltMap built;
    built.layout = layout::MindmapLayout::build(inputs, std::move(spare));
    cache.endBuild();
    // Moved only now, as the card callback writes into `drawn` while the layout is built.
    built.cards = std::move(drawn);
    if (spec.lineSpecResolver) {
        built.lineSpecs.resize(built.layout.places().size());
        const auto lines = built.layout.lines();
        // The k-th answer belongs to the k-th line. Places without a line, such as roots, keep an
        // empty style.
        for (std::size_t k = 0; k < lines.size() && k < resolved.size(); ++k)
            built.lineSpecs[std::size_t(lines[k].place)] = resolved[k];
    }
    built.reusedCards = reused;
    return built;
}

}  // namespace mindmap::canvas
