// The card's rules as tables: mode and pointers, look, tooltip, indicators.
#include "spectrum_editor/views/mindmap/cards/card_test_support.h"
#include "spectrum_editor/views/mindmap/cards/node_card_rules.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace mindmap::cards {
namespace {

using namespace testing;
using platform::ui::ButtonState;
using platform::ui::ButtonVariant;

// Which callbacks a table row puts on its card. The values count from 0 for none to 3 for both,
// and those are the numbers SCOPED_TRACE prints when a row fails.
enum class Given { none, tap, menu, both };

// The lambdas are empty because the rules look at whether a callback is set, and nothing in these
// tests calls it. An empty mode stays empty on the card, which leaves effectiveMode to derive it
// from the callbacks.
MindmapNodeCard withCallbacks(Given given, std::optional<NodeInteractionMode> mode) {
    auto card = cardOf(makeNode(QStringLiteral("节点")));
    if (given == Given::tap || given == Given::both) card.onTap = [](const editor::NodePtr&) {};
    if (given == Given::menu || given == Given::both) card.onContextMenu = [](const CardTapDetails&, const editor::NodePtr&) {};
    card.mode = mode;
    return card;
}

// Each row goes through effectiveMode, cardPointerRules and cardLook, so the three have to agree
// on one card. Press and takesPointer are separate answers: with a menu callback alone the press
// is inert, yet the card still takes the pointer.
TEST(MindmapCardRules, ModeAndPointerRulesFollowTheCallbacksGiven) {
    using M = NodeInteractionMode;
    struct Row {
        Given given;
        std::optional<M> mode;
        M effective;
        CardPress press;
        bool takesPointer;
        bool secondaryTap;
    };
    const Row rows[] = {
        {Given::none, std::nullopt, M::display, CardPress::inert, false, false},
        {Given::tap, std::nullopt, M::action, CardPress::tap, true, false},
        // A secondary tap only: the left button does nothing, with the enabled look.
        {Given::menu, std::nullopt, M::action, CardPress::inert, true, true},
        {Given::both, std::nullopt, M::action, CardPress::tap, true, true},
        // Only an explicit action without any callback is drawn disabled.
        {Given::none, M::action, M::action, CardPress::disabled, true, false},
        // Display wins over callbacks: enabled look, no taps, pointers pass.
        {Given::both, M::display, M::display, CardPress::inert, false, false},
    };
    for (const auto& row : rows) {
        const auto card = withCallbacks(row.given, row.mode);
        const auto rules = cardPointerRules(card);
        // Two rows share the number 0 and two share 3; what tells them apart is the mode, which is
        // not printed.
        SCOPED_TRACE(int(row.given));
        EXPECT_EQ(effectiveMode(card), row.effective);
        EXPECT_EQ(rules.press, row.press);
        EXPECT_EQ(rules.takesPointer, row.takesPointer);
        EXPECT_EQ(rules.secondaryTap, row.secondaryTap);
        // Ties the look to the pointer rules: an inert press must keep the enabled look, and only
        // CardPress::disabled may turn drawnDisabled on.
        EXPECT_EQ(cardLook(card, lightTheme()).drawnDisabled, row.press == CardPress::disabled);
    }
}

// savedNotSynced and unsavedDraft share the outline variant, so the draft icon is all that
// separates them here. In the last row a real diff status takes savedNotSynced from outline back
// to secondary, because the status brings its own colours.
TEST(MindmapCardRules, TheVariantFollowsTheSyncStateUnlessADiffStatusColoursTheCard) {
    using S = NodeSyncVisualState;
    struct Row {
        std::optional<S> sync;
        std::optional<NodeDiffStatus> diff;
        ButtonVariant variant;
        bool draftIcon;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt, ButtonVariant::secondary, false},
        {S::synced, std::nullopt, ButtonVariant::secondary, false},
        {S::savedNotSynced, std::nullopt, ButtonVariant::outline, false},
        {S::unsavedDraft, std::nullopt, ButtonVariant::outline, true},
        // `unchanged` is no status at all.
        {S::savedNotSynced, NodeDiffStatus::unchanged, ButtonVariant::outline, false},
        {S::savedNotSynced, NodeDiffStatus::addedBright, ButtonVariant::secondary, false},
    };
    for (const auto& row : rows) {
        auto card = cardOf(makeNode(QStringLiteral("节点")));
        card.syncState = row.sync;
        card.diffStatus = row.diff;
        const auto look = cardLook(card, lightTheme());
        EXPECT_EQ(look.variant, row.variant);
        EXPECT_EQ(look.draftIcon, row.draftIcon);
    }
}

// The text is not simply the colour with the greater contrast. For the green 43A047 the WCAG
// formula gives black about 6.4 and white about 3.3, and the table still expects white. Both
// edited yellows are light enough to take black.
TEST(MindmapCardRules, StatusColoursTakeBlackOrWhiteTextByTheirLuminance) {
    struct Row {
        NodeDiffStatus status;
        QRgb fill;
        QColor text;
    };
    const Row rows[] = {
        {NodeDiffStatus::addedBright, 0xFF43A047u, Qt::white},  {NodeDiffStatus::removedBright, 0xFFE53935u, Qt::white},
        {NodeDiffStatus::editedBright, 0xFFFDD835u, Qt::black}, {NodeDiffStatus::addedDark, 0xFF1B5E20u, Qt::white},
        {NodeDiffStatus::removedDark, 0xFFB71C1Cu, Qt::white},  {NodeDiffStatus::editedDark, 0xFFF9A825u, Qt::black},
    };
    const auto& theme = lightTheme();
    for (const auto& row : rows) {
        auto card = cardOf(makeNode(QStringLiteral("节点")));
        card.diffStatus = row.status;
        const auto look = cardLook(card, theme);
        SCOPED_TRACE(int(row.status));
        // rgba() includes the alpha byte, so a status fill must also be fully opaque, not just the
        // right hue.
        EXPECT_EQ(look.normal.fill.rgba(), row.fill);
        EXPECT_EQ(look.normal.text, row.text);
        // Hover and disabled fills are expected as whatever the platform helpers make of the row's
        // fill, so adjusting those helpers needs no new numbers in this table.
        EXPECT_EQ(look.hovered.fill, platform::ui::hoveredVariant(QColor::fromRgba(row.fill)));
        // Pressed takes the hover variant too.
        EXPECT_EQ(look.pressed.fill, look.hovered.fill);
        EXPECT_EQ(look.disabled.fill, platform::ui::disabledVariant(QColor::fromRgba(row.fill)));
        EXPECT_EQ(look.radius, kCardRadius);
    }
}

// Three layers are set at once to show their order. The status alone would give a yellow fill with
// black text; fillColor replaces that fill and the text is chosen again, now white; the accent
// then replaces the border and leaves the other two as they are.
TEST(MindmapCardRules, FillAppliesBeforeTheAccentAndTheAccentChangesOnlyBorders) {
    const auto& theme = lightTheme();
    auto card = cardOf(makeNode(QStringLiteral("节点")));
    card.diffStatus = NodeDiffStatus::editedBright;
    card.fillColor = QColor("#0EA5E9");
    card.accentColor = QColor("#7C3AED");
    const auto look = cardLook(card, theme);
    // A fillColor is the same in all four states, unlike a status colour, which has hover and
    // disabled variants.
    for (auto state : {ButtonState::normal, ButtonState::hovered, ButtonState::pressed, ButtonState::disabled}) {
        EXPECT_EQ(look.colorsIn(state).fill, QColor("#0EA5E9"));
        EXPECT_EQ(look.colorsIn(state).border, QColor("#7C3AED"));
        EXPECT_EQ(look.colorsIn(state).text, QColor(Qt::white));
    }
    auto accentOnly = cardOf(makeNode(QStringLiteral("节点")));
    accentOnly.accentColor = QColor("#7C3AED");
    // Without a decoration of its own the accent's corners are 10.
    EXPECT_EQ(cardLook(accentOnly, theme).radius, kCardRadius);
    // With neither a status nor a fillColor the card keeps the fill of its secondary variant; the
    // accent does not tint it.
    EXPECT_EQ(cardLook(accentOnly, theme).normal.fill, theme.colors.secondary);
}

// A review map fills its cards with a status colour at 28 %: the text is
// chosen against what shows, the fill over the map's background.
TEST(MindmapCardRules, ATranslucentFillsTextReadsAgainstTheColourSeen) {
    struct Row {
        // Held by reference, so a row's theme has to outlive the table.
        const platform::ui::Theme& theme;
        QColor fill;
        QColor text;
    };
    // At 28 % opacity the background supplies the other 72 % of the colour seen. That is why
    // mutedForeground takes black text when translucent on the light theme, white when translucent
    // on the dark one, and white again on the light theme once it is opaque.
    const Row rows[] = {
        {lightTheme(), platform::ui::withOpacity(lightTheme().colors.mutedForeground, 0.28), QColor(Qt::black)},
        {lightTheme(), platform::ui::withOpacity(lightTheme().colors.destructive, 0.28), QColor(Qt::black)},
        {darkTheme(), platform::ui::withOpacity(darkTheme().colors.mutedForeground, 0.28), QColor(Qt::white)},
        {lightTheme(), lightTheme().colors.mutedForeground, QColor(Qt::white)},
    };
    for (const auto& row : rows) {
        auto card = cardOf(makeNode(QStringLiteral("节点")));
        card.fillColor = row.fill;
        // The failure message names the fill with its alpha, since the first and last rows differ
        // in nothing else.
        EXPECT_EQ(cardLook(card, row.theme).normal.text, row.text) << row.fill.name(QColor::HexArgb).toStdString();
    }
}

TEST(MindmapCardRules, OutlineAndDimmingFollowTheirPrecedence) {
    const auto& theme = lightTheme();
    // An invalid QColor stands for "no ring" in the table. value_or below turns an empty outline
    // into the same invalid colour, so a single comparison covers both cases.
    const QColor none;
    struct Row {
        bool dimmed, alert, selected, accent;
        QColor outline;
        double opacity;
    };
    const Row rows[] = {
        {false, false, false, false, none, 1.0},
        {false, true, false, false, theme.colors.destructive, 1.0},
        {false, false, true, false, theme.colors.primary, 1.0},
        {false, true, true, false, theme.colors.destructive, 1.0},
        // With an accent colour the alert draws no ring; selection still does.
        {false, true, false, true, none, 1.0},
        {false, true, true, true, theme.colors.primary, 1.0},
        // Dimmed wins over both.
        {true, true, true, false, none, kDimmedOpacity},
        {true, false, true, true, none, kDimmedOpacity},
    };
    for (const auto& row : rows) {
        auto card = cardOf(makeNode(QStringLiteral("节点")));
        card.dimmed = row.dimmed;
        card.alert = row.alert;
        card.selected = row.selected;
        // Left unset otherwise, because the mere presence of an accent changes the result: it
        // silences the alert's ring.
        if (row.accent) card.accentColor = QColor("#7C3AED");
        const auto look = cardLook(card, theme);
        SCOPED_TRACE(::testing::Message() << row.dimmed << row.alert << row.selected << row.accent);
        EXPECT_EQ(look.outline.value_or(QColor()), row.outline);
        EXPECT_EQ(look.opacity, row.opacity);
        // The ring lies outside the card, so the reach says how far painting goes past the card's
        // edge: two border widths with a ring and zero without. A dimmed card has no ring, so its
        // reach is zero even when it is selected.
        EXPECT_EQ(look.outlineReach(), row.outline.isValid() ? 2 * theme.metrics.borderWidth : 0.0);
    }
}

// The lines are the card's own tooltip, the sync state, then the right-click hint, joined by line
// breaks. A tap callback adds no line, and a missing part leaves no blank one.
TEST(MindmapCardRules, TooltipLinesComeInTheirOrderAndEmptyTextsCountAsNone) {
    using S = NodeSyncVisualState;
    struct Row {
        std::optional<QString> tooltip;
        std::optional<S> sync;
        Given given;
        std::optional<NodeInteractionMode> mode;
        std::optional<QString> expected;
    };
    const QString title = QStringLiteral("牛顿第二定律");
    const Row rows[] = {
        {std::nullopt, std::nullopt, Given::tap, std::nullopt, std::nullopt},
        {QString(), std::nullopt, Given::none, std::nullopt, std::nullopt},
        {title, std::nullopt, Given::none, std::nullopt, title},
        {title, S::synced, Given::both, std::nullopt, title + "\n已与云端同步\n右键可查看更多操作"},
        {std::nullopt, S::savedNotSynced, Given::none, std::nullopt, QStringLiteral("已保存，尚未同步")},
        {QString(), S::unsavedDraft, Given::menu, std::nullopt, QStringLiteral("存在未保存的草稿\n右键可查看更多操作")},
        // In display the right button does nothing, so the hint is left out.
        {title, std::nullopt, Given::menu, NodeInteractionMode::display, title},
    };
    for (const auto& row : rows) {
        auto card = withCallbacks(row.given, row.mode);
        card.tooltip = row.tooltip;
        card.syncState = row.sync;
        // Optionals are compared, so a card with nothing to say must return no value; an empty
        // string would fail.
        EXPECT_EQ(cardTooltip(card), row.expected);
    }
}

TEST(MindmapCardRules, IndicatorsShowOnlyWhatTheCardCarries) {
    auto card = cardOf(makeNode(QStringLiteral("节点"), protocol::models::ServerNodeKind::problem, 0));
    card.locallyFlagged = true;  // without showLocalFlag: hidden
    EXPECT_FALSE(cardIndicators(card).any());
    EXPECT_EQ(warningText(card), std::nullopt);

    card.showLocalFlag = true;
    card.warnings = {QStringLiteral("题目 1：缺少答案"), QStringLiteral("题目 2：缺少步骤")};
    card.lastTaught = true;
    card.node = makeNode(QStringLiteral("节点"), protocol::models::ServerNodeKind::problem, 3);
    const auto all = cardIndicators(card);
    EXPECT_TRUE(all.localFlag && all.warnings && all.lastTaught);
    EXPECT_EQ(all.todoCount, 3);
    EXPECT_EQ(warningText(card), QStringLiteral("题目 1：缺少答案\n题目 2：缺少步骤"));
}

// The copies b, c and d each depart from a in one respect, so a failing check points at a single
// input. Replacing one tap callback with another changes nothing that is drawn.
TEST(MindmapCardRules, CardsThatShowTheSameAreAlikeWhateverTheirCallbacks) {
    const auto node = makeNode(QStringLiteral("节点"));
    auto a = cardOf(node);
    a.onTap = [](const editor::NodePtr&) {};
    auto b = a;
    b.onTap = [](const editor::NodePtr&) {};
    EXPECT_TRUE(cardsPaintAlike(a, b));
    b.selected = true;
    EXPECT_FALSE(cardsPaintAlike(a, b));
    auto c = a;
    // An equal title is not enough for two cards to count as alike.
    c.node = makeNode(QStringLiteral("节点"));  // another record
    EXPECT_FALSE(cardsPaintAlike(a, c));
    auto d = a;
    // Whether a callback is set still counts: without onTap the effective mode drops from action
    // to display.
    d.onTap = nullptr;  // now drawn as display: another look
    EXPECT_FALSE(cardsPaintAlike(a, d));
}

}  // namespace
}  // namespace mindmap::cards
