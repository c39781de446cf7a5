#pragma once

#include "platform/ui/button_style.h"
#include "spectrum_editor/views/mindmap/cards/node_card_layout.h"
#include "spectrum_editor/views/mindmap/cards/rich_title.h"

#include <QFont>
#include <QHash>
#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace mindmap::cards {

// A card measured for one width: its texts prepared and its parts placed.
struct PreparedCard {
    std::shared_ptr<const RichTitle> title;
    std::shared_ptr<const RichTitle> subtitle;
    QString todoText;
    CardGeometry geometry;
};

// The fonts of a card's texts in a theme.
struct CardFonts {
    QFont title;
    QFont subtitle;
    QFont todoCount;
};
[[nodiscard]] CardFonts cardFonts(const platform::ui::Theme& theme);

// Measures a card: the title through the registered rich-title renderer, the
// subtitle and the to-do count as plain text.
[[nodiscard]] PreparedCard prepareCard(const MindmapNodeCard& card, const platform::ui::Theme& theme,
                                       std::optional<qreal> maxWidth = std::nullopt);

// Paints a prepared card with its top-left at `topLeft`, in a button state
// (hover, press; the disabled look comes from the card's rules). The outline
// ring is drawn outside the card's rectangle.
void paintCard(QPainter& painter, QPointF topLeft, const MindmapNodeCard& card, const PreparedCard& prepared,
               const platform::ui::Theme& theme, platform::ui::ButtonState state = platform::ui::ButtonState::normal);

// The cards the map measured, one per node record and the inputs that set a
// card's size. Records never change, so a record's address (kept alive by the
// entry) stands for its content. Each build keeps only the nodes it measured.
//
// A rebuild asks for the records in the order the last build did, unless the
// tree changed: the entries are kept in that order and the next one asked is
// looked for first, so a rebuild of an unchanged map finds every card without
// a lookup; after a change the lookup resumes the order where it finds a card.
class NodeCardCache {
public:
    // The card measured without a width limit, measuring it only when the
    // record or its size-setting inputs are new.
    [[nodiscard]] std::shared_ptr<const PreparedCard> prepared(const MindmapNodeCard& card,
                                                              const platform::ui::Theme& theme);

    // A build measures its cards between these two, in one theme; what it
    // did not ask for is dropped at the end, and a theme with other fonts or
    // sizes measures everything anew.
    void beginBuild(const platform::ui::Theme& theme);
    void endBuild();

    [[nodiscard]] int measurements() const { return measurements_; }
    // Whether two cards of one record measure alike: what differs between
    // them (a selection, a colour) is only painted.
    [[nodiscard]] static bool measuresAlike(const MindmapNodeCard& a, const MindmapNodeCard& b) {
        return a.node == b.node && keyOf(a) == keyOf(b);
    }
    // The cards kept from the last build.
    [[nodiscard]] int size() const { return int(entries_.size()); }

private:
    struct SizeKey {
        QString subtitle;
        bool draft = false;
        CardIndicators indicators;
        bool fillWidth = false;

        friend bool operator==(const SizeKey&, const SizeKey&) = default;
        // The same as keyOf(card) == *this, without building a key.
        [[nodiscard]] bool matches(const MindmapNodeCard& card) const;
    };
    struct Entry {
        const void* address = nullptr;
        NodePtr node;
        SizeKey key;
        std::shared_ptr<const PreparedCard> card;
        // Once this build has taken the entry: where it stands in `next_`.
        int taken = -1;
    };
    [[nodiscard]] static SizeKey keyOf(const MindmapNodeCard& card);
    [[nodiscard]] Entry* kept(const void* address);
    [[nodiscard]] int taken(const void* address) const;

    // The last build's entries in the order it asked for them, and this
    // build's as it asks.
    std::vector<Entry> entries_;
    std::vector<Entry> next_;
    std::size_t cursor_ = 0;
    // Built only when a build asks out of the last build's order.
    QHash<const void*, int> index_;
    bool indexed_ = false;
    // This build's cards that were not kept from the last one.
    QHash<const void*, int> fresh_;
    int measurements_ = 0;
    platform::ui::ThemeTextStyles styles_;
    platform::ui::ThemeMetrics metrics_;
    QStringList families_;
};

}  // namespace mindmap::cards
