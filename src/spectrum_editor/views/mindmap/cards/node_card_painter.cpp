#include "spectrum_editor/views/mindmap/cards/node_card_painter.h"

#include "platform/ui/icons.h"
#include "platform/ui/surface.h"

#include <QPainter>

#include <cmath>

namespace mindmap::cards {

using platform::ui::ButtonState;
using platform::ui::Theme;

namespace {

// Icons of the Material Icons font by ligature name.
const QString kFlagIcon = QStringLiteral("flag");
const QString kWarningIcon = QStringLiteral("warning_amber");
const QString kLastTaughtIcon = QStringLiteral("bookmark");
const QString kDraftIcon = QStringLiteral("edit_note");
const QString kTodoIcon = QStringLiteral("checklist");
constexpr qreal kTodoIconSize = 12;
// A card drawn lower than this (in device pixels) shows only its shape.
constexpr qreal kLegibleCardHeight = 6;

}  // namespace

CardFonts cardFonts(const Theme& theme) {
    return {theme.font(theme.text.label), theme.font(theme.text.label.withSize(12)),
            theme.font(platform::ui::TextStyle{10, 700, 1.2})};
}

PreparedCard prepareCard(const MindmapNodeCard& card, const Theme& theme, std::optional<qreal> maxWidth) {
    const CardFonts fonts = cardFonts(theme);
    PreparedCard prepared;
    prepared.title = richTitleRenderer().prepare(card.node ? card.node->title() : QString(), fonts.title);
    CardTextSizes texts;
    texts.title = prepared.title->size(std::nullopt, 1);
    if (card.subtitle && !card.subtitle->isEmpty()) {
        prepared.subtitle = plainTitle(*card.subtitle, fonts.subtitle);
        texts.subtitle = [subtitle = prepared.subtitle](std::optional<qreal> width) {
            return subtitle->size(width, kSubtitleMaxLines);
        };
    }
    const auto indicators = cardIndicators(card);
    if (indicators.todoCount) {
        prepared.todoText = QString::number(*indicators.todoCount);
        const QFontMetricsF fm(fonts.todoCount);
        texts.todoCount = QSizeF(fm.horizontalAdvance(prepared.todoText), fm.height());
    }
    prepared.geometry = cardGeometry(card, theme, texts, maxWidth);
    return prepared;
}

namespace {

// The draft icon, the texts and the indicators, in the card's own coordinates.
void paintCardContent(QPainter& painter, const MindmapNodeCard& card, const PreparedCard& prepared, const Theme& theme,
                      const platform::ui::ButtonColors& colors) {
    const auto& g = prepared.geometry;
    if (g.draftIcon) platform::ui::paintIcon(painter, *g.draftIcon, kDraftIcon, colors.text, kDraftIconSize);
    if (prepared.title && g.title.width() > 0) {
        painter.save();
        painter.setClipRect(g.title.adjusted(0, -2, 1, 2), Qt::IntersectClip);
        prepared.title->paint(painter, g.title, 1, colors.text);
        painter.restore();
    }
    if (prepared.subtitle && g.subtitle) {
        prepared.subtitle->paint(painter, *g.subtitle, kSubtitleMaxLines, theme.colors.mutedForeground);
    }
    if (g.indicators.empty()) return;
    // The strip is clipped at its budget; a painted card has nothing to
    // scroll it with.
    painter.save();
    painter.setClipRect(g.indicatorBox, Qt::IntersectClip);
    const CardFonts fonts = cardFonts(theme);
    for (const auto& slot : g.indicators) {
        switch (slot.kind) {
        case IndicatorKind::localFlag:
            platform::ui::paintIcon(painter, slot.rect, kFlagIcon, theme.colors.destructive, slot.rect.height());
            break;
        case IndicatorKind::warnings:
            platform::ui::paintIcon(painter, slot.rect, kWarningIcon, theme.colors.destructive, slot.rect.height());
            break;
        case IndicatorKind::lastTaught:
            platform::ui::paintIcon(painter, slot.rect, kLastTaughtIcon, colors.text, slot.rect.height());
            break;
        case IndicatorKind::todo: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(platform::ui::withOpacity(theme.colors.primary, 0.1));
            painter.drawRoundedRect(slot.rect, 4, 4);
            const QRectF icon(slot.rect.left() + 4, slot.rect.center().y() - kTodoIconSize / 2, kTodoIconSize,
                              kTodoIconSize);
            platform::ui::paintIcon(painter, icon, kTodoIcon, theme.colors.primary, kTodoIconSize);
            painter.setFont(fonts.todoCount);
            painter.setPen(theme.colors.primary);
            const QRectF text(icon.right() + 2, slot.rect.top(), slot.rect.right() - icon.right() - 2, slot.rect.height());
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, prepared.todoText);
            break;
        }
        }
    }
    painter.restore();
}

}  // namespace

void paintCard(QPainter& painter, QPointF topLeft, const MindmapNodeCard& card, const PreparedCard& prepared,
               const Theme& theme, ButtonState state) {
    const CardLook look = cardLook(card, theme);
    if (look.drawnDisabled) state = ButtonState::disabled;
    const auto& colors = look.colorsIn(state);
    const QRectF box(topLeft, prepared.geometry.size);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    double opacity = look.opacity;
    if (state == ButtonState::disabled) opacity *= look.disabledOpacity;
    painter.setOpacity(painter.opacity() * opacity);
    platform::ui::paintSurface(painter, box, colors.fill, colors.border, look.borderWidth, look.radius);
    // Zoomed out until a card is a few pixels high, it is only its shape:
    // glyphs that small cannot be read and would cost most of the frame.
    const qreal scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    if (scale * prepared.geometry.size.height() >= kLegibleCardHeight) {
        painter.translate(topLeft);
        paintCardContent(painter, card, prepared, theme, colors);
    }
    painter.restore();

    if (look.outline) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal reach = look.outlineGap + look.outlineWidth / 2;
        painter.setPen(QPen(*look.outline, look.outlineWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal radius = look.outlineRadius + reach;
        painter.drawRoundedRect(box.adjusted(-reach, -reach, reach, reach), radius, radius);
        painter.restore();
    }
}

NodeCardCache::SizeKey NodeCardCache::keyOf(const MindmapNodeCard& card) {
    SizeKey key;
    if (card.subtitle && !card.subtitle->isEmpty()) key.subtitle = *card.subtitle;
    key.draft = card.syncState == NodeSyncVisualState::unsavedDraft;
    key.indicators = cardIndicators(card);
    key.fillWidth = card.fillWidth;
    return key;
}

bool NodeCardCache::SizeKey::matches(const MindmapNodeCard& card) const {
    const bool hasSubtitle = card.subtitle && !card.subtitle->isEmpty();
    if (hasSubtitle ? *card.subtitle != subtitle : !subtitle.isEmpty()) return false;
    return draft == (card.syncState == NodeSyncVisualState::unsavedDraft) && fillWidth == card.fillWidth &&
           indicators == cardIndicators(card);
}

namespace {

// How many requests ahead a rebuild fetches what it will touch.
constexpr std::size_t kPrefetchAhead = 32;

// The object and, just before it, the counts of a shared pointer made by
// make_shared, which copying it writes.
void prefetchShared(const void* object) {
    if (!object) return;
    __builtin_prefetch(static_cast<const char*>(object) - 16, 1);
    __builtin_prefetch(object);
}

}  // namespace

NodeCardCache::Entry* NodeCardCache::kept(const void* address) {
    if (cursor_ < entries_.size() && entries_[cursor_].address == address) {
        // A rebuild in the last build's order touches each record and its
        // measured card once, scattered over the heap: fetching them a few
        // requests ahead hides most of the wait.
        if (cursor_ + kPrefetchAhead < entries_.size()) {
            const auto& ahead = entries_[cursor_ + kPrefetchAhead];
            prefetchShared(ahead.address);
            prefetchShared(ahead.card.get());
        }
        return &entries_[cursor_++];
    }
    if (!indexed_) {
        index_.clear();
        index_.reserve(qsizetype(entries_.size()));
        for (int i = 0; i < int(entries_.size()); ++i) index_.insert(entries_[std::size_t(i)].address, i);
        indexed_ = true;
    }
    const auto it = index_.constFind(address);
    if (it == index_.cend()) return nullptr;
    // The order resumes after the card found: a node added or removed shifts
    // the rest of the map by one, not out of order.
    cursor_ = std::size_t(*it) + 1;
    return &entries_[std::size_t(*it)];
}

int NodeCardCache::taken(const void* address) const {
    const auto it = fresh_.constFind(address);
    return it == fresh_.cend() ? -1 : *it;
}

std::shared_ptr<const PreparedCard> NodeCardCache::prepared(const MindmapNodeCard& card, const Theme& theme) {
    const void* address = card.node.get();
    int at = -1;
    if (Entry* entry = kept(address)) {
        if (entry->taken >= 0) {
            at = entry->taken;  // asked again in this build (a node under several parents)
        } else {
            at = int(next_.size());
            entry->taken = at;
            next_.push_back(std::move(*entry));
        }
    } else {
        at = taken(address);
    }
    // The hot path of every rebuild: a record already measured with the same
    // size inputs, compared in place.
    if (at >= 0 && next_[std::size_t(at)].key.matches(card)) return next_[std::size_t(at)].card;

    ++measurements_;
    Entry entry{address, card.node, keyOf(card), std::make_shared<const PreparedCard>(prepareCard(card, theme))};
    if (at >= 0) {
        next_[std::size_t(at)] = std::move(entry);
    } else {
        fresh_.insert(address, int(next_.size()));
        next_.push_back(std::move(entry));
    }
    return next_[std::size_t(at >= 0 ? at : int(next_.size()) - 1)].card;
}

void NodeCardCache::beginBuild(const Theme& theme) {
    if (!(theme.text == styles_) || !(theme.metrics == metrics_) || theme.fontFamilies != families_) {
        entries_.clear();
        styles_ = theme.text;
        metrics_ = theme.metrics;
        families_ = theme.fontFamilies;
    }
    next_.clear();
    next_.reserve(entries_.size());
    cursor_ = 0;
    indexed_ = false;
    fresh_.clear();
}

void NodeCardCache::endBuild() {
    // What this build did not ask for goes with the last build's entries;
    // their array is kept for the next build to fill.
    std::swap(entries_, next_);
    next_.clear();
    for (auto& entry : entries_) entry.taken = -1;
    cursor_ = 0;
    indexed_ = false;
    index_.clear();
    fresh_.clear();
}

}  // namespace mindmap::cards
