#pragma once

#include "content/embeds/clue_card_painter.h"
#include "platform/richtext/embed_view.h"
#include "platform/ui/themed.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// The clue card (线索卡) drawn wherever a clue is shown: the clue icon and
// the clue's text (rich when the clue has rich content), framed and coloured
// by where it sits and how it relates to the segment shown.
namespace solution_flow::clues {

using content::embeds::ClueCardInputs;
using content::embeds::PropositionCardSurface;

enum class PropositionCardShellLayout { compactLeftAligned, compact, row, plain };

struct ShellMetrics {
    double outerMargin[4];  // left, top, right, bottom
    double padX = 0, padY = 0;
    double iconGap = 0;
    double iconTopInset = 0;
    bool framed = false;
    bool fillsRow = false;
};

[[nodiscard]] PropositionCardShellLayout propositionCardShellLayoutFor(PropositionCardSurface surface);
[[nodiscard]] ShellMetrics shellMetricsOf(PropositionCardShellLayout layout);

// The text part: rich inline text for Delta JSON, plain text otherwise, the
// empty label in italics when the clue has no text.
class PropositionCardContent {
public:
    explicit PropositionCardContent(const ClueCardInputs& inputs);
    [[nodiscard]] QSizeF measure(double maxWidth) const;
    void paint(QPainter& painter, const QRectF& rect) const;
    [[nodiscard]] bool isRich() const { return rich_; }
    [[nodiscard]] bool showsEmptyLabel() const { return empty_; }
    [[nodiscard]] QString shownText(double maxWidth) const;

private:
    ClueCardInputs inputs_;
    QFont font_;
    bool rich_ = false;
    bool empty_ = false;
};

// The card painter the program registers for every clue embed.
class PropositionEmbedCardPainter final : public content::embeds::ClueCardPainter {
public:
    [[nodiscard]] QSizeF measure(const ClueCardInputs& inputs, double maxWidth) const override;
    void paint(QPainter& painter, const QRectF& rect, const ClueCardInputs& inputs) const override;
};

// A tap counts only when released on the card itself.
class PropositionCardTapTarget {
public:
    explicit PropositionCardTapTarget(std::function<void()> onTap) : onTap_(std::move(onTap)) {}
    void tapDown(QPointF global) { last_ = global; }
    void tapUp(QPointF global) { last_ = global; }
    void tapCancel() { last_.reset(); }
    // `cardRect` is the card in global coordinates (empty: not laid out).
    void tap(const QRectF& cardRect);

private:
    std::function<void()> onTap_;
    std::optional<QPointF> last_;
};

// The widget form, for rows and lists built of widgets (the overlay).
class PropositionEmbedCardView : public platform::ui::Themed<QWidget> {
public:
    explicit PropositionEmbedCardView(ClueCardInputs inputs, std::function<void()> onTap = {},
                                      QWidget* parent = nullptr);
    void setInputs(ClueCardInputs inputs);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClueCardInputs inputs_;
    PropositionCardTapTarget target_;
    bool hasTap_ = false;
};

inline const QString kRetiredFlowEmbedText = QStringLiteral("途衡引用已废弃，请打开途衡面板查看");

// Embeds of the retired solution-flow reference type ("solution_flow"):
// the notice, 14 px in the muted colour, 8 above and below; the embed stays.
class RetiredFlowEmbedNoticeBuilder final : public platform::richtext::EmbedBuilder {
public:
    [[nodiscard]] QString key() const override { return QStringLiteral("solution_flow"); }
    [[nodiscard]] QString plainText(const platform::json::Json&) const override { return kRetiredFlowEmbedText; }
    [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
        const platform::richtext::EmbedViewContext& context) const override;
};

// Registers the clue card as the painter of every clue embed.
void installClueCards();

}  // namespace solution_flow::clues
