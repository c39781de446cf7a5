// The node editor's header: the toggle and trailing widths, the compact
// switch as the pane narrows, the remark rule and the scope note under it.
#include "content/toolbar/node_editor_header_bar.h"
#include "content/toolbar/node_editor_header_metrics.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

#include "program_window.h"

#include <QFontMetricsF>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace content::toolbar {
namespace {

QFont labelFont() { return marksToggleLabelFont(QFont()); }
// Measured at run time, so the expected widths follow whichever font the machine supplies.
double labelWidth() { return QFontMetricsF(labelFont()).horizontalAdvance(QStringLiteral("本机标注")); }

TEST(NodeEditorHeaderMetrics, WidthsOfTheToggleAndTheTrailingPart) {
    // The compact toggle takes 38, or 48 with a remark; the wide one takes the label plus 38 or
    // 50. The trailing part adds 50, and with actions another 52 when compact or 68 when wide, so
    // actions and a remark in compact form give 48 + 50 + 52 = 150.
    const double label = labelWidth();
    const struct {
        bool actions, remark, compact;
        double toggle, trailing;
    } cases[] = {
        {false, false, true, 38, 38 + 50},
        {false, true, true, 48, 48 + 50},
        {true, false, true, 38, 38 + 50 + 52},
        {true, true, true, 48, 48 + 50 + 52},
        {false, false, false, label + 38, label + 38 + 50},
        {true, true, false, label + 50, label + 50 + 50 + 68},
    };
    for (const auto& c : cases) {
        // The trace spells the flags as digits: 110 means actions and a remark, not compact.
        SCOPED_TRACE(int(c.actions) * 100 + int(c.remark) * 10 + int(c.compact));
        EXPECT_DOUBLE_EQ(marksToggleWidth(c.remark, c.compact, labelFont()), c.toggle);
        EXPECT_DOUBLE_EQ(trailingWidth(c.actions, c.remark, c.compact, labelFont()), c.trailing);
    }
    // The switch is exact: half a pixel under the trailing width plus 44 is compact, the edge
    // itself is not. An unknown width (NaN) counts as too narrow, an unbounded one as wide enough.
    const double edge = trailingWidth(true, true, false, labelFont()) + 44;
    EXPECT_TRUE(needsCompactMarks(true, true, edge - 0.5, labelFont()));
    EXPECT_FALSE(needsCompactMarks(true, true, edge, labelFont()));
    EXPECT_TRUE(needsCompactMarks(false, false, std::numeric_limits<double>::quiet_NaN(), labelFont()));
    EXPECT_FALSE(needsCompactMarks(false, false, std::numeric_limits<double>::infinity(), labelFont()));
    // A remark of spaces alone counts as none, so it must not widen the toggle.
    EXPECT_FALSE(hasLocalRemark(QStringLiteral("   ")));
    EXPECT_FALSE(hasLocalRemark(std::nullopt));
    EXPECT_TRUE(hasLocalRemark(QStringLiteral(" 易错 ")));
}

class NodeEditorHeaderBarTest : public ::testing::Test {
protected:
    // Each call makes a new header and sets it as the host's child. Afterwards a test should use
    // the returned pointer, not an earlier one.
    NodeEditorHeaderBar* build(bool marks, std::optional<QString> remark) {
        NodeEditorHeaderInputs inputs;
        inputs.localMarksEnabled = marks;
        inputs.remark = std::move(remark);
        inputs.title = new platform::ui::Label(QStringLiteral("牛顿第二定律"), platform::ui::TextRole::titleMedium);
        inputs.trailing = platform::ui::Button::iconButton(QStringLiteral("more_horiz"));
        inputs.trailing->setFixedSize(44, 44);
        inputs.onReturnToPreview = [this] { ++returns; };
        // The header calls this factory when it needs a toggle, and the count shows how often that
        // happens.
        inputs.marksToggle = [this](bool compact, bool expanded, std::function<void()> toggle) {
            ++toggleBuilds;
            auto* button = new platform::ui::Button(compact ? QString() : QStringLiteral("本机标注"),
                                                    expanded ? platform::ui::ButtonVariant::secondary
                                                             : platform::ui::ButtonVariant::ghost);
            button->setLeadingIcon(QStringLiteral("bookmark_border"));
            // The callback is captured by value, so it lives as long as the button's connection.
            QObject::connect(button, &QAbstractButton::clicked, button, [toggle] { toggle(); });
            return button;
        };
        inputs.scopeNote = [] { return new platform::ui::Label(QStringLiteral("本机标注只保存在这台设备上")); };
        auto* header = new NodeEditorHeaderBar(std::move(inputs));
        window.host->setChild(header);
        return header;
    }
    // Processing events delivers the resize, so the header has chosen its form before the test
    // looks.
    void resizeTo(int width) {
        window.scope->resize(width, 200);
        QApplication::processEvents();
    }

    testing_support::ProgramWindow window{{800, 200}};
    int returns = 0;
    int toggleBuilds = 0;
};

TEST_F(NodeEditorHeaderBarTest, TheToggleGoesCompactWhenThePaneNarrows) {
    auto* header = build(true, QStringLiteral("易错"));
    // Uses the header's own font, so the edge matches the one the header computes for itself.
    const double edge = trailingWidth(true, true, false, marksToggleLabelFont(header->font())) + 44;
    resizeTo(800);
    EXPECT_FALSE(header->isCompact());
    EXPECT_EQ(header->actionsGap(), 24);
    window.render(QStringLiteral("node-header-wide"));
    // The cast drops the fraction, and two pixels less puts the width clearly under the edge.
    resizeTo(int(edge) - 2);
    EXPECT_TRUE(header->isCompact());
    EXPECT_EQ(header->actionsGap(), 8);
    window.render(QStringLiteral("node-header-compact"));
    const int builds = toggleBuilds;
    resizeTo(int(edge) - 10);
    EXPECT_EQ(toggleBuilds, builds);  // same form: not built again
    QTest::mouseClick(header->returnButton(), Qt::LeftButton);
    EXPECT_EQ(returns, 1);
}

TEST_F(NodeEditorHeaderBarTest, ExpandingTheMarksShowsTheScopeNoteAndDisabledMarksShowNothing) {
    auto* header = build(true, std::nullopt);
    resizeTo(800);
    EXPECT_EQ(header->scopeNote(), nullptr);
    // The cast holds because the factory in build() returns a button.
    QTest::mouseClick(static_cast<QAbstractButton*>(header->marksToggle()), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(header->marksExpanded());
    ASSERT_NE(header->scopeNote(), nullptr);
    // Calling the toggle directly has the same effect as a click, and collapsing removes the note
    // instead of merely hiding it.
    header->toggleMarks();
    QApplication::processEvents();
    EXPECT_EQ(header->scopeNote(), nullptr);

    header = build(false, QStringLiteral("易错"));
    // 300 is narrow, but with marks disabled there is no toggle to shrink: the header does not
    // report compact and leaves no gap, even though a remark is set.
    resizeTo(300);
    EXPECT_EQ(header->marksToggle(), nullptr);
    EXPECT_FALSE(header->isCompact());
    EXPECT_EQ(header->actionsGap(), 0);
}

}  // namespace
}  // namespace content::toolbar
