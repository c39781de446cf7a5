/*
 * Checks which node of a hand-built tree takes a pointer, with no window or real events. Shared
 * pointer state supplies the current kind, id and inner board region, and the gates write their
 * admission decisions back into it, so it has to be set before a hit test and cleared between
 * cases. A result path runs from the deepest node outwards, so its front names the taker and an
 * empty path means the pointer went through. The tables cover the two stage types, and the later
 * tests cover the smaller gates and slots.
 */
#include "app/pointer/overflow_stage.h"
#include "app/pointer/pointer_gate_nodes.h"

#include <gtest/gtest.h>

namespace app::pointer {
namespace {

using Kind = PointerDeviceKind;
using Profile = BlackboardPointerProfile;

// The settings the presentation derives from its effective profile, with the
// board shown and drawing.
StageSettings settingsFor(Profile profile, bool outer, QSizeF margin) {
    // In order: active, gate on, unlisted kinds admitted, outer, margin. Only finger drawing turns
    // the gate off, and only desktop drawing admits unlisted kinds. That is why a trackpad passes
    // under desktop drawing but not under stylus drawing, while a finger is refused by both.
    return {true, profile != Profile::fingerDrawExclusive, profile == Profile::desktopDrawing, outer, margin};
}

// An outer stage over a pan transform over an inner stage around a content
// box of 200 x 100; the outer stage fills 1000 x 800.
template <typename Stage>
struct StagePair {
    // Owns the whole tree. The pointers below only borrow nodes inside it and are valid as long as
    // this pair lives.
    Stage outer;
    Stage* inner = nullptr;
    HitTestBox* content = nullptr;
    RenderTransformBox* transform = nullptr;

    // Built from the inside out. Each raw pointer is taken before its unique_ptr is moved into the
    // parent, because afterwards the local one is null.
    StagePair(const StageSettings& outerSettings, const StageSettings& innerSettings, QPointF pan = {}) {
        auto contentBox = std::make_unique<HitTestBox>(QSizeF(200, 100));
        content = contentBox.get();
        auto innerStage = std::make_unique<Stage>();
        inner = innerStage.get();
        inner->setSettings(innerSettings);
        inner->setChild(std::move(contentBox));
        auto panBox = std::make_unique<RenderTransformBox>();
        transform = panBox.get();
        panBox->setTransform(QTransform::fromTranslate(pan.x(), pan.y()));
        panBox->setChild(std::move(innerStage));
        outer.setSettings(outerSettings);
        // Only the outer stage gets an explicit size; the inner one takes its hit area from its
        // child and margin.
        outer.setSize(QSizeF(1000, 800));
        outer.setChild(std::move(panBox));
    }
};

class PointerHitTestTest : public ::testing::Test {
protected:
    void TearDown() override { clearPointer(); }
    static void clearPointer() {
        // The state is shared by all tests, so a leftover admission or board region would change
        // the next case. The tables therefore call this in each round as well as at teardown.
        auto& state = pointerState();
        state.currentPointerKind.reset();
        state.currentPointerId.reset();
        state.pointerAdmissions.clear();
        state.innerBoardRegion.reset();
    }
    // As during the dispatch of a batch whose current pointer is this one.
    static void pointerIs(std::optional<Kind> kind, std::optional<std::int64_t> id = 1) {
        pointerState().currentPointerKind = kind;
        pointerState().currentPointerId = id;
    }
    // Also checks that the returned bool agrees with the path: a hit must record at least one
    // node, a miss none. The path is returned by value, since the result dies here.
    static std::vector<const HitTestNode*> hit(const HitTestNode& node, QPointF point) {
        HitTestResult result;
        const bool taken = node.hitTest(result, {point, {}});
        EXPECT_EQ(taken, !result.path().empty());
        return result.path();
    }
};

TEST_F(PointerHitTestTest, PresentationStagePairTable) {
    const QSizeF viewport(100, 100);
    struct Case {
        const char* name;
        Profile profile;
        std::optional<Kind> kind;
        QPointF point;
        // 0 nothing, 1 content, 2 inner stage, 3 outer stage.
        int taker;
    };
    // With content of 200 x 100 and a margin of 100, the inner stage reaches from -100 to 300
    // across and from -100 to 200 down. So x = 250 lies in its margin, (500, 500) falls to the
    // outer stage, and x = 1200 misses even the outer width of 1000.
    const std::vector<Case> cases = {
        {"mouse on content, desktop drawing", Profile::desktopDrawing, Kind::mouse, {50, 50}, 1},
        {"mouse in the margin band", Profile::desktopDrawing, Kind::mouse, {250, 50}, 2},
        {"mouse beyond the margin", Profile::desktopDrawing, Kind::mouse, {500, 500}, 3},
        {"finger refused by every stage", Profile::desktopDrawing, Kind::touch, {50, 50}, 0},
        {"finger under stylus drawing", Profile::stylusDrawTouchPassthrough, Kind::touch, {50, 50}, 0},
        {"trackpad under desktop drawing", Profile::desktopDrawing, Kind::trackpad, {50, 50}, 1},
        {"trackpad under stylus drawing", Profile::stylusDrawTouchPassthrough, Kind::trackpad, {50, 50}, 0},
        {"trackpad under finger drawing: gate off", Profile::fingerDrawExclusive, Kind::trackpad, {50, 50}, 1},
        {"finger under finger drawing: gate off", Profile::fingerDrawExclusive, Kind::touch, {250, 50}, 2},
        {"hover only: no kind, desktop drawing", Profile::desktopDrawing, std::nullopt, {50, 50}, 1},
        {"stylus outside the outer box", Profile::stylusDrawTouchPassthrough, Kind::stylus, {1200, 50}, 0},
    };
    for (const auto& c : cases) {
        clearPointer();
        StagePair<RenderPresentationOverflowStage> pair(settingsFor(c.profile, true, {}),
                                                        settingsFor(c.profile, false, viewport));
        // A hover has neither kind nor id, so both are left empty together.
        pointerIs(c.kind, c.kind ? std::optional<std::int64_t>(1) : std::nullopt);
        const auto path = hit(pair.outer, c.point);
        // Indexed by the taker number. Rebuilt each round, because the addresses belong to this
        // round's pair.
        const std::vector<const HitTestNode*> takers = {nullptr, pair.content, pair.inner, &pair.outer};
        if (c.taker == 0) {
            EXPECT_TRUE(path.empty()) << c.name;
        } else {
            ASSERT_FALSE(path.empty()) << c.name;
            EXPECT_EQ(path.front(), takers[static_cast<std::size_t>(c.taker)]) << c.name;
        }
    }
}

TEST_F(PointerHitTestTest, FingerRefusalIsRecordedAndReachesWhatLiesBelow) {
    StagePair<RenderPresentationOverflowStage> pair(settingsFor(Profile::desktopDrawing, true, {}),
                                                    settingsFor(Profile::desktopDrawing, false, {100, 100}));
    pointerIs(Kind::touch, 42);
    EXPECT_TRUE(hit(pair.outer, {50, 50}).empty());
    // The fallback is true, so the check fails if no refusal was recorded for pointer 42.
    EXPECT_EQ(pointerState().pointerAdmissions.value(42, true), false);
}

TEST_F(PointerHitTestTest, InnerStageWithoutMarginIsAPlainHolder) {
    StagePair<RenderPresentationOverflowStage> pair(settingsFor(Profile::desktopDrawing, true, {}),
                                                    settingsFor(Profile::desktopDrawing, false, {0, 0}));
    pointerIs(Kind::mouse);
    HitTestResult inside;
    EXPECT_TRUE(pair.inner->hitTest(inside, {{10, 10}, {}}));
    // The stage itself is missing from the path: without a margin it only passes its child's hit
    // along.
    EXPECT_EQ(inside.path(), (std::vector<const HitTestNode*>{pair.content}));
    HitTestResult outside;
    // x = 250 is past the content's width of 200, and there is no margin left to catch it.
    EXPECT_FALSE(pair.inner->hitTest(outside, {{250, 10}, {}}));
    EXPECT_TRUE(outside.path().empty());
}

TEST_F(PointerHitTestTest, InactiveStageTakesNothingWithoutAskingTheGate) {
    auto settings = settingsFor(Profile::desktopDrawing, true, {});
    // Set before the pair is built, since the constructor hands the settings to the stage.
    settings.active = false;
    StagePair<RenderPresentationOverflowStage> pair(settings, settingsFor(Profile::desktopDrawing, false, {}));
    pointerIs(Kind::mouse, 5);
    EXPECT_TRUE(hit(pair.outer, {10, 10}).empty());
    // A missing entry, rather than a refusal, shows that the gate was never consulted.
    EXPECT_FALSE(pointerState().pointerAdmissions.contains(5));
}

TEST_F(PointerHitTestTest, StageHitAreaGrowsTheChildByTheMargin) {
    RenderPresentationOverflowStage stage;
    stage.setSettings({true, false, false, false, {30, 20}});
    // The four numbers are edges, not a size. Without a child the area is just the margin around
    // the origin.
    EXPECT_EQ(stageHitArea(stage), (BoardRect{-30, -20, 30, 20}));
    stage.setChild(std::make_unique<HitTestBox>(QSizeF(200, 100)));
    // The right edge is 200 + 30 = 230 and the bottom edge 100 + 20 = 120; left and top stay at
    // minus the margin.
    EXPECT_EQ(stageHitArea(stage), (BoardRect{-30, -20, 230, 120}));
}

TEST_F(PointerHitTestTest, PanTransformMovesTheContent) {
    StagePair<RenderPresentationOverflowStage> pair(settingsFor(Profile::desktopDrawing, true, {}),
                                                    settingsFor(Profile::desktopDrawing, false, {}), {300, 300});
    pointerIs(Kind::mouse);
    // The pan is subtracted on the way in: (350, 350) becomes (50, 50), inside the content. Below,
    // (50, 50) becomes (-250, -250), which misses it and stays with the outer stage.
    EXPECT_EQ(hit(pair.outer, {350, 350}).front(), pair.content);
    EXPECT_EQ(hit(pair.outer, {50, 50}).front(), &pair.outer);
}

TEST_F(PointerHitTestTest, FlowStagePairTable) {
    const QSizeF viewport(100, 100);
    struct Case {
        const char* name;
        StageSettings outer;
        StageSettings inner;
        std::optional<BoardRect> board;
        std::optional<Kind> kind;
        QPointF point;
        int taker;
    };
    const auto drawingOuter = settingsFor(Profile::desktopDrawing, true, {});
    const auto drawingInner = settingsFor(Profile::desktopDrawing, false, viewport);
    // The gate is off for editors, so a finger reaches the content here though drawing stages
    // refuse it.
    const StageSettings editorOuter{true, false, false, true, {}};
    const StageSettings editorInner{true, false, false, false, viewport};
    // Half as wide as the content, so x = 150 is on the content but off the board.
    const BoardRect board{0, 0, 100, 100};
    // A drawing pointer off the board falls through even where content lies under it: a mouse at x
    // = 150 takes nothing, while a trackpad there hits the content. A missing board, or one of
    // zero width, turns this off. At (700, 700) the outer stage keeps a trackpad but lets a stylus
    // go.
    const std::vector<Case> cases = {
        {"mouse outside the board passes through", drawingOuter, drawingInner, board, Kind::mouse, {150, 50}, 0},
        {"mouse inside the board reaches content", drawingOuter, drawingInner, board, Kind::mouse, {50, 50}, 1},
        {"mouse in the margin inside a wide board", drawingOuter, drawingInner, BoardRect{0, 0, 400, 400},
         Kind::mouse, {250, 50}, 2},
        {"no board: nothing passes through", drawingOuter, drawingInner, std::nullopt, Kind::mouse, {150, 50}, 1},
        {"empty board: nothing passes through", drawingOuter, drawingInner, BoardRect{0, 0, 0, 100}, Kind::mouse,
         {150, 50}, 1},
        {"outer flow stage never keeps a drawing pointer", drawingOuter, drawingInner, std::nullopt, Kind::stylus,
         {700, 700}, 0},
        {"trackpad outside the board is not a drawing pointer", drawingOuter, drawingInner, board, Kind::trackpad,
         {150, 50}, 1},
        {"trackpad far away: outer keeps it", drawingOuter, drawingInner, board, Kind::trackpad, {700, 700}, 3},
        {"editors: finger on content", editorOuter, editorInner, board, Kind::touch, {150, 50}, 1},
        {"editors: mouse far away kept by the outer", editorOuter, editorInner, board, Kind::mouse, {700, 700}, 3},
    };
    for (const auto& c : cases) {
        clearPointer();
        StagePair<RenderFlowOverflowStage> pair(c.outer, c.inner);
        // Has to follow clearPointer, which resets the region.
        setInnerBoardRegion(c.board);
        pointerIs(c.kind);
        const auto path = hit(pair.outer, c.point);
        const std::vector<const HitTestNode*> takers = {nullptr, pair.content, pair.inner, &pair.outer};
        if (c.taker == 0) {
            EXPECT_TRUE(path.empty()) << c.name;
        } else {
            ASSERT_FALSE(path.empty()) << c.name;
            EXPECT_EQ(path.front(), takers[static_cast<std::size_t>(c.taker)]) << c.name;
        }
    }
}

TEST_F(PointerHitTestTest, PassesThroughOnlyOnTheInnerStage) {
    StagePair<RenderFlowOverflowStage> pair(settingsFor(Profile::desktopDrawing, true, {}),
                                            settingsFor(Profile::desktopDrawing, false, {}));
    setInnerBoardRegion(BoardRect{0, 0, 100, 100});
    pointerIs(Kind::mouse);
    // Points are in the inner stage's own coordinates, with the board ending at x = 100. The outer
    // stage answers false for the same point, and so does the inner one once the pointer is a
    // finger.
    EXPECT_TRUE(passesThroughToBoard(*pair.inner, {150, 50}));
    EXPECT_FALSE(passesThroughToBoard(*pair.inner, {50, 50}));
    EXPECT_FALSE(passesThroughToBoard(pair.outer, {150, 50}));
    pointerIs(Kind::touch);
    EXPECT_FALSE(passesThroughToBoard(*pair.inner, {150, 50}));
}

TEST_F(PointerHitTestTest, NodeLabelSlotGatesBothCalls) {
    struct Case {
        bool gateEnabled;
        bool allowUnlisted;
        std::optional<Kind> kind;
        bool taken;
    };
    // Fields are gate on, unlisted allowed, kind, taken. With the gate on, touch and trackpad are
    // refused and a mouse passes; a pointer without a kind passes when unlisted ones are allowed.
    for (const auto& c : {Case{false, false, Kind::touch, true}, Case{true, false, Kind::touch, false},
                          Case{true, false, Kind::mouse, true}, Case{true, false, Kind::trackpad, false},
                          Case{true, true, std::nullopt, true}}) {
        clearPointer();
        RenderNodeLabelSlot slot(c.gateEnabled, c.allowUnlisted);
        slot.setChild(std::make_unique<HitTestBox>(QSizeF(40, 20)));
        pointerIs(c.kind);
        const auto path = hit(slot, {10, 10});
        EXPECT_EQ(!path.empty(), c.taken);
        if (c.taken) {
            // The child comes first and the slot last, so the slot adds itself after its child.
            EXPECT_EQ(path.size(), 2U);
            EXPECT_EQ(path.back(), &slot);
        }
        HitTestResult children;
        // The children call is gated as well, so a caller that skips hitTest can't get round the
        // gate.
        EXPECT_EQ(slot.hitTestChildren(children, {{10, 10}, {}}), c.taken);
    }
    RenderNodeLabelSlot slot(false, false);
    slot.setChild(std::make_unique<HitTestBox>(QSizeF(40, 20)));
    // The gate is off, so only the bounds can refuse. A width of 40 covers x from 0 up to, but not
    // including, 40.
    EXPECT_TRUE(hit(slot, {40, 10}).empty());
}

TEST_F(PointerHitTestTest, BlackboardSurfaceFollowsItsProfileAnywhere) {
    RenderPresentationCanvasBox surface;
    surface.setSize(QSizeF(100, 100));
    struct Case {
        Profile profile;
        std::optional<Kind> kind;
        bool taken;
    };
    // Under desktop drawing a pointer without a kind is refused here, unlike on the stages, which
    // let it through to the content.
    for (const auto& c :
         {Case{Profile::disabled, Kind::stylus, false}, Case{Profile::stylusDrawTouchPassthrough, Kind::stylus, true},
          Case{Profile::stylusDrawTouchPassthrough, Kind::invertedStylus, true},
          Case{Profile::stylusDrawTouchPassthrough, Kind::touch, false},
          Case{Profile::stylusDrawTouchPassthrough, Kind::mouse, false},
          Case{Profile::desktopDrawing, std::nullopt, false}}) {
        surface.setProfile(c.profile);
        pointerIs(c.kind);
        // The point is far outside the 100 x 100 size, so profile and kind alone decide the
        // answer.
        EXPECT_EQ(!hit(surface, {5000, -30}).empty(), c.taken);
    }
}

TEST_F(PointerHitTestTest, RectangleGatesAreHalfOpen) {
    RenderPointerRegionGate gate(BoardRect{0, 0, 10, 10});
    // Larger than the gate, so the misses at 10 come from the gate's edge and not from the
    // child's.
    gate.setChild(std::make_unique<HitTestBox>(QSizeF(50, 50)));
    EXPECT_FALSE(hit(gate, {9.999, 5}).empty());
    EXPECT_TRUE(hit(gate, {10, 5}).empty());
    EXPECT_TRUE(hit(gate, {5, 10}).empty());
    EXPECT_FALSE(hit(gate, {0, 0}).empty());

    RenderPointerRegionHole hole(BoardRect{10, 10, 20, 20});
    hole.setChild(std::make_unique<HitTestBox>(QSizeF(50, 50)));
    EXPECT_TRUE(hit(hole, {15, 15}).empty());
    // The hole's right edge isn't part of the hole, so x = 20 hits the child again while x = 15
    // does not.
    EXPECT_FALSE(hit(hole, {20, 15}).empty());
    EXPECT_FALSE(hit(hole, {5, 5}).empty());
    hole.setHole(std::nullopt);
    EXPECT_FALSE(hit(hole, {15, 15}).empty());
    // Removing the hole leaves the child's own limit in place: 50 is its width and already
    // outside.
    EXPECT_TRUE(hit(hole, {50, 15}).empty());
}

// Records where it was asked, to see the slot's translation.
class PositionProbe : public HitTestBox {
public:
    using HitTestBox::HitTestBox;
    bool hitTest(HitTestResult& result, const HitPosition& position) const override {
        // Recorded before the base class decides, so a value means the probe was asked, whether or
        // not it was hit.
        asked = position;
        return HitTestBox::hitTest(result, position);
    }
    // Mutable because hitTest is const.
    mutable std::optional<HitPosition> asked;
};

TEST_F(PointerHitTestTest, CappedWidthSlotTranslatesIntoItsChild) {
    RenderCappedWidthSlot slot;
    slot.setSize(QSizeF(100, 40));
    HitTestResult empty;
    EXPECT_FALSE(slot.hitTestChildren(empty, {{1, 1}, {}}));

    auto unlaid = std::make_unique<HitTestBox>(QSizeF());
    // A child without a size hasn't been laid out, and the slot treats it as a miss.
    unlaid->setSize(std::nullopt);
    slot.setChild(std::move(unlaid));
    EXPECT_FALSE(slot.hitTestChildren(empty, {{1, 1}, {}}));

    auto probeBox = std::make_unique<PositionProbe>(QSizeF(30, 20));
    auto* probe = probeBox.get();
    slot.setChild(std::move(probeBox));
    HitTestResult unpositioned;
    // No offset has been set yet, so the child sits at the slot's origin and receives the point
    // unchanged.
    EXPECT_TRUE(slot.hitTestChildren(unpositioned, {{5, 5}, {}}));
    EXPECT_EQ(probe->asked->point, QPointF(5, 5));

    // The 30 x 20 child now covers x from 10 to 40 and y from 5 to 25.
    slot.setChildOffset(QPointF(10, 5));
    HitTestResult outside;
    // Drops the (5, 5) recorded above; otherwise the check that the probe wasn't asked would see
    // the old value.
    probe->asked.reset();
    EXPECT_FALSE(slot.hitTestChildren(outside, {{5, 5}, {}}));
    EXPECT_FALSE(probe->asked);
    HitTestResult inside;
    EXPECT_TRUE(slot.hitTestChildren(inside, {{12, 7}, QVariant(QStringLiteral("span"))}));
    // 12 - 10 = 2 and 7 - 5 = 2. The extra value travels along untouched.
    EXPECT_EQ(probe->asked->point, QPointF(2, 2));
    EXPECT_EQ(probe->asked->extra.toString(), QStringLiteral("span"));
}

}  // namespace
}  // namespace app::pointer
