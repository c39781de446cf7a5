/*
 * Puts a kind chip and a node card side by side in one row. The constructor copies the row's
 * inputs into a card once and creates both children with the row as parent, which ties their
 * lifetime to it. The size hints build on the card's natural width, while each resize places the
 * children by hand, asking the card for its height only after its width is settled.
 */
#include "spectrum_editor/views/mindmap/cards/mindmap_node_row.h"

#include "spectrum_editor/views/mindmap/cards/mindmap_node_card_view.h"
#include "content/toolbar/node_kind_chip.h"

#include <algorithm>
#include <cmath>

namespace mindmap::cards {

namespace {

MindmapNodeCard cardOf(const MindmapNodeRowInputs& inputs) {
    MindmapNodeCard card;
    card.node = inputs.node;
    card.onTap = inputs.onTap;
    card.mode = inputs.mode;
    card.syncState = inputs.syncState;
    card.alert = inputs.alert;
    card.fillWidth = inputs.fillWidth;
    return card;
}

}  // namespace

MindmapNodeRow::MindmapNodeRow(MindmapNodeRowInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    // A row without a node still gets a chip, of the problem kind. The member is read here because
    // the parameter has already been moved from.
    const auto kind = inputs_.node ? inputs_.node->kind() : protocol::models::ServerNodeKind::problem;
    chip_ = new content::toolbar::NodeKindChip(kind, std::nullopt, this);
    card_ = new MindmapNodeCardView(cardOf(inputs_), this);
    setSizePolicy(inputs_.fillWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
}

qreal MindmapNodeRow::naturalWidth() const { return content::toolbar::kKindChipSize + kNodeRowSpacing + card_->naturalWidth(); }

QSize MindmapNodeRow::sizeHint() const {
    const QSize card = card_->sizeHint();
    return {int(std::ceil(naturalWidth())), std::max(card.height(), int(content::toolbar::kKindChipSize))};
}

QSize MindmapNodeRow::minimumSizeHint() const { return {int(content::toolbar::kKindChipSize), sizeHint().height()}; }

void MindmapNodeRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal inset = content::toolbar::kKindChipSize + kNodeRowSpacing;
    // The card takes at most what the chip and gap leave, and, unless the
    // row fills its width, no more than its own width rounded up to a whole
    // pixel: a card a fraction short ends its title in "…".
    const qreal room = std::floor(std::max<qreal>(width() - inset, 0));
    // With room for 200 and a natural width of 120.3 the card gets 121 pixels, or all 200 when
    // filling; with room for 90 it gets 90 either way.
    const int cardWidth = int(inputs_.fillWidth ? room : std::min(room, std::ceil(card_->naturalWidth())));
    const int cardHeight = card_->heightForWidth(cardWidth);
    const int y = (height() - cardHeight) / 2;
    chip_->setGeometry(0, (height() - int(content::toolbar::kKindChipSize)) / 2, int(content::toolbar::kKindChipSize), int(content::toolbar::kKindChipSize));
    card_->setGeometry(int(inset), y, cardWidth, cardHeight);
}

}  // namespace mindmap::cards
