#pragma once

#include "platform/richtext/embed_view.h"
#include "platform/ui/theme.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "solution_flow/segments/card_field_document.h"
#include "solution_flow/segments/readonly_segment_body.h"
#include "solution_flow/segments/segment_card_blocks.h"

#include <QPalette>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

// One segment's card on the canvas: a header over the read-only body, or,
// for the stem-analysis segment, the problem stem and the explanation of
// its clues. Prepared once per record, width and theme; painted as often as
// the canvas needs.
namespace solution_flow::segments {

using ChildNodeLookup = std::function<models::Ptr<models::ServerNode>(const protocol::Uuid&)>;

struct CanvasCardInputs {
    models::Ptr<models::SolutionSegment> segment;
    QString stepLabel;
    QStringList badges;
    bool selected = false;
    bool readOnly = true;
    bool canDelete = false;
    bool showMatchClaims = true;
    bool isStem = false;
    std::optional<QString> stemQuestion;
    platform::richtext::EmbedBuilderList embedBuilders;
    ChildNodeLookup childLookup;
};

// What a point of a card hits, innermost first.
struct CardHit {
    enum class Kind { none, embed, claimRow, deleteIcon, card };
    Kind kind = Kind::none;
    platform::richtext::EmbedView* embed = nullptr;
    qint64 embedOffset = 0;
};

// A rich field of a card under a point, with its top-left in the card.
struct CardTextField {
    CardFieldDocument* document = nullptr;
    QPointF topLeft;
};

inline const QString kStemCardTitle = QStringLiteral("题干线索整理");
inline const QString kStemCardBadge = QStringLiteral("起点配置");
inline const QString kStemExplanationLabel = QStringLiteral("线索说明");
inline const QString kNoStemContent = QStringLiteral("当前题目暂无可用题干内容。");

class PreparedSegmentCard {
public:
    PreparedSegmentCard(CanvasCardInputs inputs, const platform::ui::Theme& theme, const QPalette& palette);
    ~PreparedSegmentCard();

    // The height at `width`; laid out again only when the width changed.
    double measure(double width);
    [[nodiscard]] double width() const { return width_; }
    [[nodiscard]] double height() const { return height_; }
    // Far zoomed out a card is drawn as its frame only.
    void paint(QPainter& painter, const QRectF& rect, const QRectF& clip, bool frameOnly) const;
    [[nodiscard]] CardHit hitAt(QPointF local) const;
    // The field whose text lies under a point of the card; none elsewhere.
    [[nodiscard]] CardTextField textFieldAt(QPointF local) const;
    [[nodiscard]] bool holds(const CardFieldDocument* document) const;

    [[nodiscard]] const CanvasCardInputs& inputs() const { return inputs_; }
    [[nodiscard]] bool showsHeader() const;
    [[nodiscard]] const SegmentCardHeaderInputs& header() const { return header_; }
    [[nodiscard]] const ReadonlyBodyParts& parts() const { return parts_; }
    [[nodiscard]] const std::optional<MatchClaimPreviewInputs>& claim() const { return claim_; }
    // The frame's border colour and width by the card's kind and selection.
    [[nodiscard]] std::pair<QColor, double> border() const;
    [[nodiscard]] bool hasShadow() const;

private:
    struct Field {
        std::unique_ptr<CardFieldDocument> document;
        std::optional<SegmentFieldLabelKind> label;
        double top = 0;  // in the card
        double left = 0;
    };
    [[nodiscard]] double bodyPadding() const;
    // `clueField`: the flow field the text is, for its clue cards' tones.
    std::unique_ptr<CardFieldDocument> document(const std::optional<QString>& stored,
                                                std::optional<model::PropositionRefFieldKind> clueField = std::nullopt) const;

    CanvasCardInputs inputs_;
    platform::ui::Theme theme_;
    QPalette palette_;
    SegmentCardHeaderInputs header_;
    ReadonlyBodyParts parts_;
    std::optional<MatchClaimPreviewInputs> claim_;
    std::vector<Field> fields_;
    std::unique_ptr<CardFieldDocument> stemDocument_;
    std::unique_ptr<CardFieldDocument> explanationDocument_;
    double width_ = -1;
    double height_ = 0;
    double headerHeight_ = 0;
    // Places in the card, set by measure().
    std::optional<QRectF> claimRect_;
    std::optional<QRectF> hintRect_;
    std::optional<QRectF> stemHintRect_;
    double explanationLabelTop_ = 0;
};

}  // namespace solution_flow::segments
