/*
 * Turns each layout into a hash from a text key to what is painted under that key, then compares
 * the two hashes and collects the rectangles that differ. The keys rest on node and parent ids,
 * not on box or place numbers, because a rebuild may number its boxes and places differently. New
 * keys add their bounds, differing ones add both old and new bounds, and keys left over from the
 * old layout add the bounds they had.
 */
#include "spectrum_editor/views/mindmap/layout/changed_regions.h"

#include <QHash>

namespace mindmap::layout {

namespace {

// What one painted item draws; two items that compare equal paint the same.
struct Painted {
    // Part of the comparison, so an item that only moved counts as changed. Fields that a kind
    // does not use keep their defaults and compare equal.
    QRectF bounds;
    PaintItemKind kind = PaintItemKind::card;
    QRectF rect;
    QLineF line;
    BranchLineValues lineValues;
    Argb color;
    bool hasColor = false;
    int number = 0;
    NodeKind nodeKind = NodeKind::problem;
    double width = 0;

    friend bool operator==(const Painted&, const Painted&) = default;
};

// The identity of each place: its node, its parent and how many places of the
// same node under the same parent were drawn before it.
QList<QString> placeIdentities(const MindmapLayout& layout) {
    QList<QString> identities;
    identities.reserve(qsizetype(layout.places().size()));
    QHash<QString, int> seen;
    for (const auto& place : layout.places()) {
        QString base = place.nodeId() + QLatin1Char('<') + place.parentId();
        // A missing key starts at 0, so a node b listed twice under a gets "b<a#0" and then
        // "b<a#1".
        const int occurrence = seen[base]++;
        identities << base + QLatin1Char('#') + QString::number(occurrence);
    }
    return identities;
}

QHash<QString, Painted> paintedItems(const MindmapLayout& layout) {
    QHash<QString, Painted> painted;
    if (layout.isEmpty()) return painted;
    const auto identities = placeIdentities(layout);
    QHash<int, int> placeOfStack;
    for (int i = 0; i < int(layout.places().size()); ++i) {
        // A connector item knows only its box, so this map leads from a stack's box back to the
        // place whose children it holds.
        if (layout.place(i).childStack >= 0) placeOfStack.insert(layout.place(i).childStack, i);
    }
    const auto everything = layout.boundsOf(0).adjusted(-1, -1, 1, 1);
    for (const auto& item : layout.itemsIn(everything)) {
        Painted p;
        p.bounds = item.bounds;
        p.kind = item.kind;
        int place = item.index;
        QString what;
        switch (item.kind) {
        case PaintItemKind::card:
            what = QStringLiteral("card:");
            p.rect = layout.box(item.box).rect();
            break;
        case PaintItemKind::chip: {
            what = QStringLiteral("chip:");
            const auto& owner = layout.place(place);
            p.rect = layout.box(item.box).rect();
            p.nodeKind = owner.kind;
            // Keeps a place without a colour of its own apart from one whose colour equals the
            // default Argb.
            p.hasColor = owner.chipColor.has_value();
            p.color = owner.chipColor.value_or(Argb{});
            break;
        }
        case PaintItemKind::orderNumber:
            what = QStringLiteral("number:");
            p.rect = layout.box(item.box).rect();
            p.number = layout.place(place).position + 1;
            break;
        case PaintItemKind::branchLine: {
            what = QStringLiteral("line:");
            const auto& line = layout.lines()[std::size_t(item.index)];
            // For a line, item.index counts lines and not places, so the key takes the child's
            // place from the line record.
            place = line.place;
            p.rect = layout.box(item.box).rect();
            p.lineValues = line.values;
            break;
        }
        case PaintItemKind::connector:
            // The kind's number keeps the trunk and the stub of one stack apart, which share a
            // place.
            what = QStringLiteral("connector%1:").arg(int(item.connector.kind));
            place = layout.box(item.box).kind == BoxKind::childStack ? placeOfStack.value(item.box, -1)
                                                                      : layout.box(item.box).ref;
            p.line = item.connector.line;
            p.color = item.connector.color;
            p.width = item.connector.width;
            break;
        }
        painted.insert(what + (place >= 0 ? identities[place] : QString()), p);
    }
    return painted;
}

}  // namespace

QList<QRectF> changedRegions(const MindmapLayout& before, const MindmapLayout& after) {
    auto old = paintedItems(before);
    QList<QRectF> regions;
    const auto fresh = paintedItems(after);
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        const auto previous = old.constFind(it.key());
        if (previous == old.cend()) {
            regions << it->bounds;
            continue;
        }
        // After a move both rectangles are needed: the old one to clear, the new one to draw. The
        // old entry is read here, before it is erased.
        if (!(*previous == *it)) regions << previous->bounds << it->bounds;
        old.erase(previous);
    }
    for (const auto& gone : std::as_const(old)) regions << gone.bounds;
    return regions;
}

}  // namespace mindmap::layout
