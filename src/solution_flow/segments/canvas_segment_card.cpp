/*
 * Lays out, paints and hit-tests one card from inputs fixed at construction. The constructor
 * settles the header, builds the text documents and resolves the claim; measure then places the
 * pieces for one width, and paint and the hit tests read those places back, so measure has to run
 * before them. Places are relative to the card's top-left corner: paint shifts them by its rect,
 * and the hit tests take points already local to the card. A stem card uses two documents of its
 * own, any other card the list of fields.
 */
#include "solution_flow/segments/canvas_segment_card.h"

#include "content/format/plain_text.h"
#include "platform/ui/icons.h"

#include <QPainter>

#include <algorithm>

namespace solution_flow::segments {

namespace {

constexpr double kLabelGap = 4;
constexpr double kFieldGap = 12;
constexpr double kStemPadding = 12;

bool storedFieldEmpty(const std::optional<QString>& stored) { return !storedTextHasVisibleContent(stored); }

QFont fieldFont(const platform::ui::Theme& theme) { return theme.font(theme.text.bodyMedium); }

}  // namespace

// The segment must not be null, for a stem card too. Theme and palette are copied, so a change of
// either needs a new card.
PreparedSegmentCard::PreparedSegmentCard(CanvasCardInputs inputs, const platform::ui::Theme& theme,
                                         const QPalette& palette)
    : inputs_(std::move(inputs)), theme_(theme), palette_(palette) {
    const auto& segment = *inputs_.segment;
    // A read-only card keeps the unselected header even when selected; border() does not look at
    // readOnly and still marks the selection.
    const bool emphasised = inputs_.selected && !inputs_.readOnly;
    header_.emphasis = emphasised ? HeaderEmphasis::selected : HeaderEmphasis::unselected;
    header_.deleteIcon = !inputs_.readOnly && inputs_.canDelete;
    if (inputs_.isStem) {
        header_.title = kStemCardTitle;
        header_.badgeText = kStemCardBadge;
        if (storedTextHasVisibleContent(inputs_.stemQuestion)) stemDocument_ = document(inputs_.stemQuestion);
        if (storedTextHasVisibleContent(segment.narrativeDelta()))
            explanationDocument_ = document(segment.narrativeDelta(), model::PropositionRefFieldKind::narrative);
        // Leaving here keeps fields_, parts_ and claim_ at their defaults, so the later loops over
        // fields_ and the claim checks find nothing on a stem card.
        return;
    }
    header_.title = inputs_.stepLabel;
    header_.badges = inputs_.badges;

    const auto* firstClaim = segment.matchClaims().empty() ? nullptr : segment.matchClaims().front().get();
    std::optional<MatchClaimPreviewInputs> claim;
    if (firstClaim) {
        const QString token = firstClaim->targetNodeToken().value_or(QString()).trimmed();
        const auto kindName = [](std::optional<models::ServerNodeKind> kind) -> std::optional<QString> {
            if (!kind) return std::nullopt;
            return protocol::enumName(*kind);
        };
        // A token that is not blank wins over the subtype lookup, and its title comes from the
        // claim itself, with a fixed label when that is blank. Otherwise the title is the
        // looked-up node's plain text; with no lookup function or no node found, there is no claim
        // to preview.
        if (!token.isEmpty()) {
            QString title = firstClaim->targetNodeTitle().value_or(QString()).trimmed();
            if (title.isEmpty()) title = QStringLiteral("关联节点");
            claim = MatchClaimPreviewInputs{matchClaimKindLabel(kindName(firstClaim->targetNodeKind())), title, true};
        } else if (firstClaim->targetSubtypeNodeId() && inputs_.childLookup) {
            if (const auto node = inputs_.childLookup(*firstClaim->targetSubtypeNodeId()))
                claim = MatchClaimPreviewInputs{matchClaimKindLabel(kindName(node->kind())),
                                                content::format::deltaJsonToPlainText(node->title()), false};
        }
    }
    // The claim is resolved before this call because its presence is one of the inputs; claim_ is
    // then filled only if the resulting parts ask for it.
    parts_ = readonlyBodyParts(segment, inputs_.showMatchClaims, claim.has_value(), storedFieldEmpty);
    if (parts_.claim) claim_ = claim;
    // The order of these pushes is the order from top to bottom on the card, and measure relies on
    // it for the gap after the derivation.
    if (parts_.narrative) fields_.push_back({document(segment.narrativeDelta(), model::PropositionRefFieldKind::narrative), std::nullopt});
    if (parts_.derivation) fields_.push_back({document(segment.derivationDelta(), model::PropositionRefFieldKind::derivation),
                                            SegmentFieldLabelKind::derivation});
    if (parts_.output) fields_.push_back(
            {document(segment.outputDelta(), model::PropositionRefFieldKind::output), SegmentFieldLabelKind::output});
}

PreparedSegmentCard::~PreparedSegmentCard() = default;

std::unique_ptr<CardFieldDocument> PreparedSegmentCard::document(
    const std::optional<QString>& stored, std::optional<model::PropositionRefFieldKind> clueField) const {
    return std::make_unique<CardFieldDocument>(stored.value_or(QString()), inputs_.embedBuilders, palette_,
                                               fieldFont(theme_), clueField);
}

// An editable card has a header whatever its type, and header_.deleteIcon is set only on editable
// cards, so hitAt can test the icon without asking here. When this is false, headerHeight_ becomes
// 0 and paint skips the header.
bool PreparedSegmentCard::showsHeader() const {
    if (inputs_.isStem) return true;
    if (inputs_.segment->type() == models::SolutionSegmentType::logical) return true;
    return inputs_.selected || !inputs_.readOnly;
}

// Layout, painting and hit tests each ask for this value again, so it may depend only on inputs
// that stay fixed; otherwise text would be drawn or hit away from where it was measured.
double PreparedSegmentCard::bodyPadding() const {
    if (inputs_.isStem) return kStemPadding;
    return inputs_.segment->type() == models::SolutionSegmentType::narrative ? 12 : 16;
}

std::pair<QColor, double> PreparedSegmentCard::border() const {
    const auto& c = theme_.colors;
    // Selection is tested first, so a selected narrative card gets the 2-wide border although it
    // has width 0 otherwise.
    if (inputs_.selected) return {c.primary, 2};
    if (!inputs_.isStem && inputs_.segment->type() == models::SolutionSegmentType::narrative) return {c.border, 0};
    return {c.border, 1};
}

bool PreparedSegmentCard::hasShadow() const {
    return inputs_.isStem || inputs_.segment->type() != models::SolutionSegmentType::narrative;
}

double PreparedSegmentCard::measure(double width) {
    // width_ starts at -1, so the first call with a real width does the layout. Later calls at
    // that width return the stored height and leave the places as they are.
    if (width == width_) return height_;
    width_ = width;
    headerHeight_ = showsHeader() ? segmentCardHeaderHeight(header_, theme_, width) : 0;
    const double pad = bodyPadding();
    // Padding counts on both sides: a width of 300 with padding 12 leaves 276. A width of 20 with
    // padding 16 would give -12 and is held at 1.
    const double inner = std::max(width - 2 * pad, 1.0);
    double y = headerHeight_ + pad;
    // Rects from an earlier width are dropped, since paint and hitAt take a set rect as the sign
    // that its piece is shown.
    claimRect_.reset();
    hintRect_.reset();
    stemHintRect_.reset();
    if (inputs_.isStem) {
        if (stemDocument_) {
            y += stemDocument_->layout(inner);
        } else {
            // At least 14 high, so that the 14-pixel icon paint centres on this row fits.
            const double h = std::max(14.0, hintTextHeight(theme_, 13));
            stemHintRect_ = QRectF(pad, y, inner, h);
            y += h;
        }
        if (explanationDocument_) {
            y += 12;
            explanationLabelTop_ = y;
            // The text starts at the label's top plus the label's height plus 4. That sum is
            // worked out again in paint, hitAt and textFieldAt, so a change here has to be made
            // there as well.
            y += hintTextHeight(theme_, 12) + 4;
            y += explanationDocument_->layout(inner);
        }
        height_ = y + pad;
        return height_;
    }
    if (parts_.narrativeHint) {
        const double h = hintTextHeight(theme_, 13);
        hintRect_ = QRectF(pad, y, inner, h);
        y += h;
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto& field = fields_[i];
        // Added before top is stored, so top is where the text begins, not the label; paint steps
        // back up by the same height and gap to place the label.
        if (field.label) y += segmentFieldLabelHeight(theme_) + kLabelGap;
        field.top = y;
        field.left = pad;
        y += field.document->layout(inner);
        // Only a derivation with another field after it gets this gap. A narrative adds none, and
        // the last field is followed by the claim's own spacing or the bottom padding.
        if (field.label == SegmentFieldLabelKind::derivation && i + 1 < fields_.size()) y += kFieldGap;
    }
    if (claim_) {
        // Room for a gap, a 1-wide divider and a gap: 12 + 1 + 12 = 25. paint draws the divider
        // 12.5 above the claim's top, the middle of that 1-wide strip.
        y += kFieldGap + 1 + kFieldGap;
        claimRect_ = QRectF(pad, y, inner, matchClaimPreviewHeight(theme_));
        y += claimRect_->height();
    }
    height_ = y + pad;
    return height_;
}

// Text is not laid out for rect here: its size shapes the frame and the header, while the body
// keeps the places from the last measure. The rect should therefore have the width that was
// measured.
void PreparedSegmentCard::paint(QPainter& painter, const QRectF& rect, const QRectF& clip, bool frameOnly) const {
    const auto [borderColor, borderWidth] = border();
    paintCardFrame(painter, rect, borderColor, borderWidth, hasShadow() && !frameOnly, theme_);
    if (frameOnly) return;
    // No rounded clip: the header draws its own rounded top and the body
    // stays inside its padding, and a path clip would slow every glyph.
    painter.save();
    if (headerHeight_ > 0)
        paintSegmentCardHeader(painter, QRectF(rect.left(), rect.top(), rect.width(), headerHeight_), header_, theme_);
    const QPointF origin = rect.topLeft();
    const QColor ink = theme_.colors.foreground;
    const double pad = bodyPadding();
    if (inputs_.isStem) {
        double y = headerHeight_ + pad;
        if (stemDocument_) {
            stemDocument_->paint(painter, origin + QPointF(pad, y), clip, ink);
        } else if (stemHintRect_) {
            const QRectF hint = stemHintRect_->translated(origin);
            // Half of 14 above the centre line centres the icon; the text then starts 20 in, which
            // is the icon plus a space of 6.
            platform::ui::paintIcon(painter, QRectF(hint.left(), hint.center().y() - 7, 14, 14),
                                    QStringLiteral("info_outline"), theme_.colors.mutedForeground, 14);
            paintHintText(painter, hint.adjusted(20, 0, 0, 0), kNoStemContent, theme_, 13);
        }
        if (explanationDocument_) {
            const double labelHeight = hintTextHeight(theme_, 12);
            paintHintText(painter, QRectF(origin.x() + pad, origin.y() + explanationLabelTop_, rect.width(), labelHeight),
                          kStemExplanationLabel, theme_, 12, 600);
            explanationDocument_->paint(painter, origin + QPointF(pad, explanationLabelTop_ + labelHeight + 4), clip,
                                        ink);
        }
        // This branch returns early, so it needs its own restore to match the save above.
        painter.restore();
        return;
    }
    if (hintRect_) paintHintText(painter, hintRect_->translated(origin), kEmptyNarrativeHint, theme_, 13);
    for (const auto& field : fields_) {
        if (field.label)
            paintSegmentFieldLabel(painter,
                                   origin + QPointF(field.left, field.top - segmentFieldLabelHeight(theme_) - kLabelGap),
                                   *field.label, theme_);
        field.document->paint(painter, origin + QPointF(field.left, field.top), clip, ink);
    }
    if (claim_ && claimRect_) {
        const QRectF chip = claimRect_->translated(origin);
        painter.setPen(QPen(platform::ui::withOpacity(theme_.colors.border, 0.5), 1));
        painter.drawLine(QPointF(chip.left(), chip.top() - kFieldGap - 0.5),
                         QPointF(chip.right(), chip.top() - kFieldGap - 0.5));
        paintMatchClaimPreview(painter, chip, *claim_, theme_);
    }
    painter.restore();
}

CardHit PreparedSegmentCard::hitAt(QPointF local) const {
    // Before the first measure width_ is -1, so no point gets past this test. Points exactly on
    // the outer edges count as inside.
    if (local.x() < 0 || local.y() < 0 || local.x() > width_ || local.y() > height_) return {};
    const auto embedIn = [&](const CardFieldDocument* document, QPointF topLeft) -> CardHit {
        if (!document) return {};
        qint64 offset = 0;
        // An embed that takes no tap is passed over, and the point goes on to the outer pieces,
        // ending as a plain card hit if nothing else claims it.
        if (auto* view = document->embedAt(local - topLeft, &offset); view && view->hasTap())
            return {CardHit::Kind::embed, view, offset};
        return {};
    };
    const double pad = bodyPadding();
    if (inputs_.isStem) {
        if (auto hit = embedIn(stemDocument_.get(), {pad, headerHeight_ + pad}); hit.kind != CardHit::Kind::none)
            return hit;
        if (explanationDocument_) {
            const double top = explanationLabelTop_ + hintTextHeight(theme_, 12) + 4;
            if (auto hit = embedIn(explanationDocument_.get(), {pad, top}); hit.kind != CardHit::Kind::none) return hit;
        }
    }
    for (const auto& field : fields_)
        if (auto hit = embedIn(field.document.get(), {field.left, field.top}); hit.kind != CardHit::Kind::none)
            return hit;
    if (claimRect_ && matchClaimNodeRowRect(*claimRect_, theme_).contains(local)) return {CardHit::Kind::claimRow};
    if (header_.deleteIcon && segmentCardHeaderDeleteRect(header_, theme_, width_).contains(local))
        return {CardHit::Kind::deleteIcon};
    return {CardHit::Kind::card};
}

CardTextField PreparedSegmentCard::textFieldAt(QPointF local) const {
    const auto within = [&](CardFieldDocument* document, QPointF topLeft) {
        // The whole laid-out box counts, blank space beside short lines included. A negative width
        // is held at 0, and a box of no width contains no point.
        return document && !document->isEmpty() &&
               QRectF(topLeft, QSizeF(std::max(document->width(), 0.0), document->height())).contains(local);
    };
    const double pad = bodyPadding();
    if (inputs_.isStem) {
        if (within(stemDocument_.get(), {pad, headerHeight_ + pad})) return {stemDocument_.get(), {pad, headerHeight_ + pad}};
        // Worked out even when there is no explanation; within turns the null document down before
        // the point matters.
        const QPointF explanation(pad, explanationLabelTop_ + hintTextHeight(theme_, 12) + 4);
        if (within(explanationDocument_.get(), explanation)) return {explanationDocument_.get(), explanation};
    }
    for (const auto& field : fields_)
        if (within(field.document.get(), {field.left, field.top})) return {field.document.get(), {field.left, field.top}};
    return {};
}

bool PreparedSegmentCard::holds(const CardFieldDocument* document) const {
    // Null is refused first because a missing stem or explanation document is null too and would
    // compare equal. Only addresses are compared; nothing is read through the pointer.
    if (!document) return false;
    if (document == stemDocument_.get() || document == explanationDocument_.get()) return true;
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& field) { return field.document.get() == document; });
}

}  // namespace solution_flow::segments
