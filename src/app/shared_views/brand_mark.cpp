/*
 * Paints the product's icon and name side by side, and lays out the about text as a column of
 * rich-text labels. Icon frame and name are drawn by hand with colours and fonts read from the
 * theme at paint time. The about text comes from one static table that is walked twice: once to
 * build a label per entry, and again on each theme change to restyle those labels by position.
 */
#include "app/shared_views/brand_mark.h"

#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace app::shared_views {

namespace ui = platform::ui;

namespace {

// The icon on the background colour, clipped to radius 16, with a 1 px
// border drawn over it.
class BrandLogo : public ui::Themed<QWidget> {
public:
    BrandLogo() : image_(QStringLiteral(":/assets/icon.png")) {
        setObjectName(QStringLiteral("brand_logo_stroke"));
        setFixedSize(56, 56);
    }

protected:
    // The order matters: the clip is set before the fill and the image so that both get round
    // corners, and lifted before the border, whose outer edge it would otherwise trim. The fill
    // goes under the image and shows wherever the icon is transparent.
    void paintEvent(QPaintEvent*) override {
        const auto& colors = theme().colors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 16, 16);
        painter.setClipPath(clip);
        painter.fillRect(rect(), colors.background);
        painter.drawImage(QRectF(rect()), image_);
        painter.setClipping(false);
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the path is moved in by half a pixel: on the 56 px
        // box it runs from 0.5 to 55.5 and the whole stroke stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }

private:
    QImage image_;
};

// "途衡" in the large title style at weight 700 and "®" at three quarters
// of that size, raised to the top of the line.
class BrandName : public ui::Themed<QWidget> {
public:
    BrandName() { setObjectName(QStringLiteral("brand_name")); }

    // The width is the name, a 1 px gap, the mark and 2 px to spare. paintEvent places the mark
    // after the same 1 px gap, so the two must change together.
    [[nodiscard]] QSize sizeHint() const override {
        const QFontMetrics name(nameFont());
        const QFontMetrics mark(markFont());
        return {name.horizontalAdvance(QStringLiteral("途衡")) + 1 + mark.horizontalAdvance(QStringLiteral("®")) + 2,
                name.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(theme().colors.foreground);
        const QFont name = nameFont();
        const QFontMetrics nameMetrics(name);
        // drawText wants the baseline, not the top edge. In a widget 40 high, a line of 30 with an
        // ascent of 24 is centred at 5 and has its baseline at 29.
        const int baseline = (height() - nameMetrics.height()) / 2 + nameMetrics.ascent();
        painter.setFont(name);
        painter.drawText(QPointF(0, baseline), QStringLiteral("途衡"));
        const QFont mark = markFont();
        const QFontMetrics markMetrics(mark);
        painter.setFont(mark);
        // Top of the centred name line. Adding the mark's own ascent would align the two tops; the
        // 2 px taken off below lift the mark a little higher.
        const qreal top = (height() - nameMetrics.height()) / 2.0;
        painter.drawText(QPointF(nameMetrics.horizontalAdvance(QStringLiteral("途衡")) + 1,
                                 top + markMetrics.ascent() - 2),
                         QStringLiteral("®"));
    }

private:
    [[nodiscard]] QFont nameFont() const { return theme().font(theme().text.titleLarge.withWeight(700)); }
    // A theme style without a positive size counts as 22, which makes the mark 16.5; a style of 28
    // makes it 21.
    [[nodiscard]] QFont markFont() const {
        const qreal size = theme().text.titleLarge.size > 0 ? theme().text.titleLarge.size : 22;
        return theme().font(theme().text.titleLarge.withSize(size * 0.75).withWeight(400));
    }
};

}  // namespace

BrandMark::BrandMark(QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("brand_mark"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Equal stretches on both sides keep the pair centred.
    row->addStretch(1);
    row->addWidget(new BrandLogo(), 0, Qt::AlignVCenter);
    row->addWidget(new BrandName(), 0, Qt::AlignVCenter);
    row->addStretch(1);
}

namespace {

// One paragraph of the about text. lineHeight is a factor, spaceAfter the gap in pixels before the
// next paragraph, with 0 for no gap.
struct AboutItem {
    QString html;
    qreal size;
    int weight;
    qreal lineHeight;
    bool muted;
    int spaceAfter;
};

// Built on the first call and unchanged afterwards. An entry's position is its only tie to its
// label.
const std::vector<AboutItem>& aboutItems() {
    static const std::vector<AboutItem> items = {
        {QStringLiteral("让严谨理科逻辑，拥有自己的专用载体"), 18, 700, 1.4, false, 6},
        {QStringLiteral("这是对理科信息传递效率的一次重构，也是途衡的起点。"), 13, 400, 1.6, true, 20},
        {QStringLiteral("传统载体的局限"), 14, 700, 1.6, false, 8},
        {QStringLiteral("线性的文档与幻灯片擅长按页铺陈，却难以承载严谨的理科推理：一道题的解题流程、"
                        "一类题的解题树，本是有分支、有依据、有层次的结构，被压平成一页页文字后，"
                        "前提与结论之间的关系便随之模糊。"),
         14, 400, 1.6, false, 16},
        {QStringLiteral("AI 时代的逻辑骨架"), 14, 700, 1.6, false, 8},
        {QStringLiteral("生成式 AI 能流畅地给出答案，却缺少严谨推理所需要的<b>“逻辑骨架”</b>：每一步从何而来、"
                        "依据什么、通向哪里，需要一个能被检验、被追溯的结构来承载。"),
         14, 400, 1.6, false, 16},
        {QStringLiteral("途衡的定位"), 14, 700, 1.6, false, 8},
        {QStringLiteral("<b>途衡®</b>把<b>“算力”与“严谨逻辑结构”</b>结合在一起，是面向教育者与创作者的精密生产工具，"
                        "而不只是一块可视化的画布：它让推理的每一个环节都有位置、有依据、可复用。"),
         14, 400, 1.6, false, 16},
        {QStringLiteral("我们的信念"), 14, 700, 1.6, false, 8},
        {QStringLiteral("途衡不套用千篇一律的模板，也不替作者思考。知识结构如何搭建、推理如何展开，"
                        "始终由作者自己掌控；工具只负责让这份严谨被清楚地表达与传递。"),
         14, 400, 1.6, false, 24},
        {QStringLiteral("我们希望，途衡能成为你手中重塑理科知识传递的杠杆。"), 14, 700, 1.6, false, 28},
        {QStringLiteral("最后更新：2026年2月"), 12, 400, 1.6, true, 0},
    };
    return items;
}

}  // namespace

AboutMissionText::AboutMissionText(QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("about_mission_text"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto& item : aboutItems()) {
        // The line height is given in the markup as a whole percentage, so 1.4 becomes 140%. The
        // html is filled in last, so nothing in it can be taken for a placeholder.
        auto* label = new QLabel(QStringLiteral("<div style=\"line-height:%1%;\">%2</div>")
                                     .arg(qRound(item.lineHeight * 100))
                                     .arg(item.html));
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setContentsMargins(0, 0, 0, 0);
        column->addWidget(label);
        if (item.spaceAfter > 0) {
            column->addSpacing(item.spaceAfter);
        }
        labels_.push_back(label);
    }
    column->addStretch(1);
    // Runs once the labels exist, as it gives them their first fonts and colours.
    applyTheme();
}

void AboutMissionText::themeChanged() {
    Themed<QWidget>::themeChanged();
    applyTheme();
}

void AboutMissionText::applyTheme() {
    const auto& current = theme();
    const auto& items = aboutItems();
    // The constructor adds exactly one label per entry, so the same index is valid in both lists.
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const auto& item = items[i];
        labels_[i]->setFont(current.font(ui::TextStyle{item.size, item.weight, item.lineHeight}));
        // Works on a copy of the label's palette, so that its other colours are kept.
        QPalette palette = labels_[i]->palette();
        palette.setColor(QPalette::WindowText, item.muted ? current.colors.mutedForeground : current.colors.foreground);
        labels_[i]->setPalette(palette);
    }
}

}  // namespace app::shared_views
