// Both node lists with their frames pumped by hand: the common width of the
// rows, three failed passes, the shrinking second pass, width changes and
// missing nodes.
#include "platform/async/frame_scheduler.h"
#include "platform/ui/item_group.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/views/mindmap/cards/mindmap_node_card_view.h"
#include "spectrum_editor/views/mindmap/lists/node_list_view.h"
#include "spectrum_editor/views/mindmap/lists/paste_board_list_view.h"
#include "support/qt_printers.h"

#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace mindmap::lists {
namespace {

using platform::async::runPostFrameCallbacks;

// Children and problems are given as empty lists, so the nodes of these tests differ in their
// titles alone.
editor::NodePtr makeNode(const QString& title) {
    return protocol::models::ServerNode::create(
        {.childrenIds = std::vector<protocol::Uuid>(), .title = title,
         .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>()});
}

// A probe that answers widths from a script, one list per pass, and counts
// the passes.
struct ScriptedProbe {
    // Must not be empty: once the script runs out, its last entry answers all further passes. An
    // empty entry makes every row of that pass fail to answer.
    std::vector<std::optional<double>> passes;  // the width every row answers, per pass
    int calls = 0;
    int rows = 0;
    // The returned function counts on this object, so the script has to stay alive and in place
    // for as long as frames are pumped.
    RowWidthProbe probe() {
        return [this](const cards::MindmapNodeRow*, int index) -> std::optional<double> {
            // Row 0 marks the start of a pass, so `calls` is the number of passes only while each
            // pass asks row 0 first. The max below keeps the index at 0 should another row be
            // asked before it.
            if (index == 0) ++calls;
            const std::size_t pass = std::size_t(std::max(calls - 1, 0));
            const auto width = pass < passes.size() ? passes[pass] : passes.back();
            // Row i is a little narrower than row 0.
            return width ? std::optional<double>(*width - index) : std::nullopt;
        };
    }
};

class MindmapNodeLists : public ::testing::Test {
protected:
    // Parent of the lists and rows built here; it deletes those that a test does not delete
    // itself.
    QWidget window;
    std::vector<editor::NodePtr> nodes{makeNode(QStringLiteral("短")), makeNode(QStringLiteral("长一些的标题")),
                                       makeNode(QStringLiteral("中等"))};

    void SetUp() override {
        window.resize(800, 600);
        // Shown before any list is added, so that a list's own show() makes it visible and clicks
        // can reach its cards.
        window.show();
        // Frames the tests did not pump belong to nobody.
        runPostFrameCallbacks();
    }

    // A count above the number of nodes repeats them from the start. `nodes` is read when a row is
    // asked for, not here, so a test that replaces it must do so before it hands over the inputs.
    PasteBoardListInputs pasteInputs(int count, qint64 signature = 1) {
        PasteBoardListInputs inputs;
        inputs.count = count;
        inputs.signature = signature;
        inputs.nodeAt = [this](int i) { return nodes[std::size_t(i) % nodes.size()]; };
        inputs.onPressAt = [this](int i) { return [this, i] { pressed.push_back(i); }; };
        return inputs;
    }

    // Row indices in the order of the clicks, written by the closures from pasteInputs().
    std::vector<int> pressed;
};

TEST_F(MindmapNodeLists, APasteBoardListTakesItsWidestRowPlusThePaddingCentred) {
    auto* list = new PasteBoardListView(&window);
    list->setInputs(pasteInputs(3));
    list->setGeometry(0, 0, 600, 300);
    list->show();
    EXPECT_EQ(list->groupWidth(), 600);  // unmeasured: the offered width
    // Measuring waits for a post-frame callback, which is why the group still had the offered 600
    // above.
    runPostFrameCallbacks();
    double widest = 0;
    for (int i = 0; i < 3; ++i) widest = std::max(widest, list->rowAt(i)->naturalWidth());
    ASSERT_TRUE(list->measurement().measuredWidth());
    EXPECT_EQ(*list->measurement().measuredWidth(), widest + 32);
    // The width is rounded up to whole pixels, but an excess of up to a thousandth does not cost a
    // pixel: 132.4 becomes 133, 132.0004 stays 132.
    EXPECT_EQ(list->group()->width(), int(std::ceil(widest + 32 - 0.001)));
    // QRect::center() works with the last pixel inside the rectangle. A width of 200 covers 200 to
    // 399 and reports 299; a width of 201 has to cover 200 to 400 to report 300.
    EXPECT_EQ(list->group()->geometry().center().x(), 300 - (list->group()->width() % 2 == 0 ? 1 : 0));
    // The rows are display cards inside pressable items: a click presses the item.
    QTest::mouseClick(list->rowAt(1)->cardView(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pressed, std::vector<int>{1});
}

// A measured width with a fraction used to be cut down to whole pixels,
// leaving each card a fraction short of its title, which then ended in "…".
TEST_F(MindmapNodeLists, AMeasuredPasteBoardListLeavesEveryCardItsWholeNaturalWidth) {
    nodes = {makeNode(QStringLiteral("斜面模型·变式")), makeNode(QStringLiteral("斜面模型（仅在暂存库）")),
             makeNode(QStringLiteral("受力分析示意（被题目引用）"))};
    for (const double fraction : {0.2, 0.5, 0.8}) {
        auto* list = new PasteBoardListView(&window);
        // Every row answers its own natural width plus a fraction.
        list->setRowWidthProbe([fraction](const cards::MindmapNodeRow* row, int) -> std::optional<double> {
            // With a natural width of 120.7 and a fraction of 0.2 the row answers 120.2, so the
            // card needs 121 pixels whatever the font of the platform gives.
            return std::floor(row->naturalWidth()) + fraction;
        });
        list->setInputs(pasteInputs(3));
        list->setGeometry(0, 0, 600, 300);
        list->show();
        // Two frames, one for each pass that a successful measurement may take; the events after
        // them let the new geometry reach the cards before their widths are read.
        runPostFrameCallbacks();
        runPostFrameCallbacks();
        QCoreApplication::processEvents();
        ASSERT_TRUE(list->measurement().measuredWidth());
        for (int i = 0; i < 3; ++i) {
            const auto* row = list->rowAt(i);
            EXPECT_GE(row->cardView()->width(), std::floor(row->cardView()->naturalWidth()) + fraction)
                << "row " << i << " at a fraction of " << fraction;
        }
        // Rounding up must not push the group past the width it was offered.
        EXPECT_LE(list->group()->width(), 600);
        delete list;
    }
}

// A row given its natural width rounded up (the branch sheet's heading) used
// to cut its card down to whole pixels, a fraction short of its title.
TEST_F(MindmapNodeLists, ARowGivenItsNaturalWidthLeavesItsCardWhole) {
    for (const auto& title : {QStringLiteral("斜面模型·变式"), QStringLiteral("受力分析示意（被题目引用）"), QStringLiteral("短")}) {
        auto* row = new cards::MindmapNodeRow({.node = makeNode(title), .mode = cards::NodeInteractionMode::display},
                                              &window);
        // The row gets the least whole number of pixels that holds it, 121 for 120.2, so any pixel
        // lost on the way to the card shows up below.
        row->setGeometry(0, 0, int(std::ceil(row->naturalWidth())), 40);
        row->show();
        EXPECT_GE(row->cardView()->width(), row->cardView()->naturalWidth()) << title.toStdString();
        delete row;
    }
}

TEST_F(MindmapNodeLists, ThreeFailedPassesLeaveTheOfferedWidth) {
    auto* list = new PasteBoardListView(&window);
    // The single empty entry repeats, so every pass fails.
    ScriptedProbe script{{std::nullopt}};
    list->setRowWidthProbe(script.probe());
    list->setInputs(pasteInputs(2));
    list->setGeometry(0, 0, 500, 200);
    list->show();
    // Six frames are more than the three passes allowed, which shows that the list gives up
    // instead of trying on each frame.
    for (int frame = 0; frame < 6; ++frame) runPostFrameCallbacks();
    EXPECT_EQ(list->measurement().passes(), 3);
    EXPECT_FALSE(list->measurement().isScheduled());
    EXPECT_EQ(list->groupWidth(), 500);
}

TEST_F(MindmapNodeLists, TheSecondPassOnlyShrinks) {
    struct Row {
        double first;
        double second;
        double kept;
    };
    // With the padding of 32 the first pass always gives 332. A second answer of 200 shrinks that
    // to 232, 400 would widen it and is ignored, and 299.8 is only 0.2 less, too little to count.
    for (const Row row : {Row{300, 200, 232}, Row{300, 400, 332}, Row{300, 299.8, 332}}) {
        auto* list = new PasteBoardListView(&window);
        ScriptedProbe script{{row.first, row.second}};
        list->setRowWidthProbe(script.probe());
        list->setInputs(pasteInputs(2));
        list->setGeometry(0, 0, 700, 200);
        list->show();
        runPostFrameCallbacks();
        EXPECT_EQ(list->measurement().measuredWidth(), row.first + 32);
        runPostFrameCallbacks();
        EXPECT_EQ(list->measurement().measuredWidth(), row.kept);
        // A third frame must find nothing left to do: two successful passes are the end.
        runPostFrameCallbacks();
        EXPECT_EQ(list->measurement().passes(), 2);
        delete list;
    }
}

TEST_F(MindmapNodeLists, OnlyANewCountOrSignatureMeasuresAgain) {
    auto* list = new PasteBoardListView(&window);
    // The first inputs use up both 300s, so a width of 150 + 32 = 182 can only come from a third
    // pass.
    ScriptedProbe script{{300, 300, 150}};
    list->setRowWidthProbe(script.probe());
    list->setInputs(pasteInputs(2, 7));
    list->setGeometry(0, 0, 700, 200);
    list->show();
    runPostFrameCallbacks();
    runPostFrameCallbacks();
    list->setInputs(pasteInputs(2, 7));  // other rows, same count and signature
    // The width changes along with the inputs to show that a resize alone does not make a paste
    // board list measure again, unlike a node list.
    list->resize(701, 200);
    runPostFrameCallbacks();
    EXPECT_EQ(list->measurement().measuredWidth(), 332);
    // The count is still 2, so the signature alone has to set off the new pass.
    list->setInputs(pasteInputs(2, 8));
    list->resize(700, 200);
    runPostFrameCallbacks();
    EXPECT_EQ(list->measurement().measuredWidth(), 182);
}

// An entry of `rows` may be null and stands for a missing node. The signature is just the count,
// so two inputs with equally many rows look the same by it. `rows` is copied into the callback,
// but `tapped` is kept as a pointer and must outlive the list's taps.
NodeListInputs nodeInputs(std::vector<editor::NodePtr> rows, QStringList* tapped = nullptr) {
    NodeListInputs inputs;
    inputs.count = int(rows.size());
    inputs.signature = qint64(rows.size());
    inputs.nodeAt = [rows](int i) { return rows[std::size_t(i)]; };
    inputs.onNodeTap = [tapped](QWidget*, const editor::NodePtr& node) {
        if (tapped) *tapped << node->title();
    };
    inputs.suffixAt = [](QWidget*, int i) { return new platform::ui::Label(QStringLiteral("后缀 %1").arg(i)); };
    return inputs;
}

TEST_F(MindmapNodeLists, ANodeListPutsItsRowsInBoxesOfTheWidestRowAndTapsReachTheCaller) {
    QStringList tapped;
    auto* list = new NodeListView(&window);
    list->setInputs(nodeInputs({nodes[0], nullptr, nodes[1]}, &tapped));
    list->setGeometry(0, 0, 600, 400);
    list->show();
    runPostFrameCallbacks();
    // Row 1 has no node and so no part in the width. Unlike the paste board list, a node list adds
    // no padding to its widest row.
    const double widest = std::max(list->rowAt(0)->naturalWidth(), list->rowAt(2)->naturalWidth());
    ASSERT_EQ(list->measurement().measuredWidth(), widest);
    runPostFrameCallbacks();
    QApplication::processEvents();
    // Here the width is rounded to the nearest pixel, 120.4 to 120, not up.
    EXPECT_EQ(list->rowAt(0)->width(), int(std::lround(widest)));
    // A missing node gets the default tile.
    auto* missing = qobject_cast<platform::ui::ListTile*>(list->tileAt(1));
    ASSERT_NE(missing, nullptr);
    auto* label = qobject_cast<platform::ui::Label*>(missing->findChild<platform::ui::Label*>(QString(), Qt::FindChildrenRecursively));
    ASSERT_NE(label, nullptr);
    QStringList texts;
    // The tile may hold several labels, so the text is looked for among all of them and not just
    // in the first one found.
    for (auto* l : missing->findChildren<platform::ui::Label*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("节点缺失（index 1）")));
    // Row 2 shows nodes[1], since the list was given nodes[0], a missing node and nodes[1]; hence
    // the title expected below.
    QTest::mouseClick(list->rowAt(2)->cardView(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(tapped, QStringList{QStringLiteral("长一些的标题")});
}

TEST_F(MindmapNodeLists, ANodeListWithoutNodesNeverMeasuresAndShowsItsMissingTiles) {
    auto* list = new NodeListView(&window);
    auto inputs = nodeInputs({nullptr, nullptr});
    // Answers for row 0 only; the null for row 1 makes the list fall back to its default tile.
    inputs.missingAt = [](QWidget*, int i) -> QWidget* {
        return i == 0 ? new platform::ui::Label(QStringLiteral("自定义缺失")) : nullptr;
    };
    list->setInputs(inputs);
    list->setGeometry(0, 0, 600, 400);
    list->show();
    // With no node there is no row to measure, so not even a first pass is booked, and the frame
    // below changes nothing.
    EXPECT_FALSE(list->measurement().isScheduled());
    runPostFrameCallbacks();
    EXPECT_EQ(list->measurement().passes(), 0);
    EXPECT_EQ(qobject_cast<platform::ui::Label*>(list->tileAt(0))->text(), QStringLiteral("自定义缺失"));
    QStringList texts;
    for (auto* l : list->tileAt(1)->findChildren<platform::ui::Label*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(NodeListView::missingNodeText(1)));
}

TEST_F(MindmapNodeLists, ANodeListMeasuresAgainOnlyWhenItsWidthMovesByMoreThanHalfAPixel) {
    auto* list = new NodeListView(&window);
    // The first two entries serve the passes before the resize, so 220 proves that a pass ran
    // after it.
    ScriptedProbe script{{250, 250, 220, 220}};
    list->setRowWidthProbe(script.probe());
    list->setInputs(nodeInputs({nodes[0], nodes[1]}));
    list->setGeometry(0, 0, 600, 400);
    list->show();
    runPostFrameCallbacks();
    runPostFrameCallbacks();
    EXPECT_EQ(list->measurement().measuredWidth(), 250);
    EXPECT_EQ(list->measurement().passes(), 2);
    // A whole pixel is more than half a pixel: the width is measured again
    // after a frame of its own.
    list->resize(601, 400);
    EXPECT_TRUE(list->isResetScheduled());
    runPostFrameCallbacks();
    // The first frame only drops the old width; the new one is measured in the frame after it, so
    // one pump is not enough here.
    EXPECT_FALSE(list->measurement().measuredWidth());
    runPostFrameCallbacks();
    EXPECT_EQ(list->measurement().measuredWidth(), 220);
    EXPECT_EQ(list->measurement().lastWidth(), 601);
}

// Keyed rows: new inputs keep the tile of every row whose node object and
// key were shown already, build only the others, and keep the measured
// width unless a row was built (a removal of the widest row shrinks it).
struct KeyedRowsCase {
    const char* what;
    std::vector<int> rows;  // the rows shown first, by index; 4 is a node not shown before
    // These are positions, not node indices; the two agree in the one case that uses them, as its
    // rows stand in their first order.
    std::vector<int> newKeys;  // rows (by position in `rows`) whose key changes
    // One entry for each entry of `rows`, in the new order.
    std::vector<bool> kept;
    std::optional<double> widthKept;  // none: the width is measured again
};

TEST_F(MindmapNodeLists, KeyedInputsKeepTheRowsAlreadyShownAndTheirWidth) {
    const std::vector<editor::NodePtr> shown{makeNode(QStringLiteral("甲")), makeNode(QStringLiteral("乙")),
                                             makeNode(QStringLiteral("丙")), makeNode(QStringLiteral("丁")),
                                             makeNode(QStringLiteral("戊"))};
    // Runs parallel to `shown`: the second node is the widest with 260, and without it the third
    // leads with 220. The fifth, at 240, would not change the maximum, yet inserting it still
    // calls for a new measurement because its row has to be built.
    const std::vector<double> widths{200, 260, 220, 210, 240};
    const std::vector<KeyedRowsCase> cases{
        {"a removal", {0, 1, 3}, {}, {true, true, true}, 260},
        {"a removal of the widest row", {0, 2, 3}, {}, {true, true, true}, 220},
        {"a move", {3, 0, 1, 2}, {}, {true, true, true, true}, 260},
        {"a changed key", {0, 1, 2, 3}, {2}, {true, true, false, true}, std::nullopt},
        {"an insertion", {0, 4, 1, 2, 3}, {}, {true, false, true, true, true}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* list = new NodeListView(&window);
        // The width follows the node and not the position, so a moved row answers as before. The
        // lookup has no branch for an unknown node: each row's node must come from `shown`.
        list->setRowWidthProbe([&](const cards::MindmapNodeRow* row, int) -> std::optional<double> {
            const auto at = std::find(shown.begin(), shown.end(), row->inputs().node);
            return widths[std::size_t(at - shown.begin())];
        });
        int built = 0;
        QStringList tapped;
        // The callbacks copy `rows`, `newKeys` and `tapName`, which end with this call, but refer
        // to `shown`, `built` and `tapped` of the test.
        const auto inputsOf = [&](std::vector<int> rows, std::vector<int> newKeys, const QString& tapName) {
            NodeListInputs inputs;
            inputs.count = int(rows.size());
            // A move and a changed key leave the count at 4, so the order of the rows and the list
            // of new keys both go into the signature.
            inputs.signature = qint64(qHashMulti(qHashRange(rows.begin(), rows.end()),
                                                 qHashRange(newKeys.begin(), newKeys.end())));
            inputs.nodeAt = [&shown, rows](int i) { return shown[std::size_t(rows[std::size_t(i)])]; };
            inputs.rowKeyAt = [rows, newKeys](int i) {
                const bool changed = std::find(newKeys.begin(), newKeys.end(), i) != newKeys.end();
                // The key is the node's index, so it travels with the node in a move. Adding 100
                // gives a key that no other row has: row 2 goes from 2 to 102.
                return qint64(rows[std::size_t(i)] + (changed ? 100 : 0));
            };
            // A suffix is made when its row is built, so counting the calls counts the rows built.
            inputs.suffixAt = [&built](QWidget*, int) {
                ++built;
                return new platform::ui::Label(QStringLiteral("后缀"));
            };
            inputs.onNodeTap = [&tapped, tapName](QWidget*, const editor::NodePtr&) { tapped << tapName; };
            return inputs;
        };
        list->setInputs(inputsOf({0, 1, 2, 3}, {}, QStringLiteral("旧")));
        list->setGeometry(0, 0, 600, 400);
        list->show();
        runPostFrameCallbacks();
        runPostFrameCallbacks();
        ASSERT_EQ(list->measurement().measuredWidth(), 260);
        // The first inputs show nodes 0 to 3 in order, so this list is indexed by node as well as
        // by position.
        std::vector<QWidget*> before;
        for (int i = 0; i < 4; ++i) before.push_back(list->tileAt(i));
        const int passes = list->measurement().passes();
        // The four rows of the first inputs were counted too; from here only the new inputs count.
        built = 0;

        list->setInputs(inputsOf(c.rows, c.newKeys, QStringLiteral("新")));
        ASSERT_EQ(list->group()->count(), int(c.rows.size()));
        int expectBuilt = 0;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(list->rowAt(int(i))->inputs().node, shown[std::size_t(c.rows[i])]) << i;
            // Node 4 had no tile before, so the check against 4 also keeps the index inside
            // `before`. A row counts as kept only if its tile is the very same widget.
            const bool same = c.rows[i] < 4 && list->tileAt(int(i)) == before[std::size_t(c.rows[i])];
            EXPECT_EQ(same, c.kept[i]) << "row " << i;
            if (!c.kept[i]) ++expectBuilt;
        }
        EXPECT_EQ(built, expectBuilt) << "only the rows not kept are built";
        // No frame is pumped after the new inputs, so a kept width has to be right at once, even
        // the 220 left when the widest row goes, and a width to be measured again has to be gone
        // already.
        if (c.widthKept) {
            EXPECT_EQ(list->measurement().measuredWidth(), c.widthKept);
            EXPECT_EQ(list->measurement().passes(), passes) << "no new pass";
            QApplication::processEvents();
            EXPECT_EQ(list->rowAt(0)->width(), int(*c.widthKept));
        } else {
            EXPECT_FALSE(list->measurement().measuredWidth());
        }
        // A kept row taps through the new inputs.
        QApplication::processEvents();
        // Row 0 is a kept row in all the cases. It was built while the inputs still wrote the old
        // name, so the new name shows that the tap goes through the current inputs.
        QTest::mouseClick(list->rowAt(0)->cardView(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(tapped, QStringList{QStringLiteral("新")});
        // The callbacks refer to `built` and `tapped` of this round, so the list is deleted before
        // those end.
        delete list;
    }
}

}  // namespace
}  // namespace mindmap::lists
