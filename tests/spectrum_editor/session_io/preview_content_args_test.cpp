// The preview arguments' copy and their choice of mind-map index.
#include "platform/core/failure.h"
#include "spectrum_editor/session/fixtures.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/session/node_sessions/preview_content_args.h"

#include <gtest/gtest.h>

namespace {

using namespace editor;

// Indexes are compared by address, so each call gives one that can be told from the others.
MindMapIndexPtr indexOf(int node) {
    return std::make_shared<const MindMapIndex>(
        MindMapIndex::build({.nodes = std::vector<NodePtr>{editor::testing::node(node)}}));
}

TEST(PreviewContentArgsTest, ACopyReplacesTheFieldsGivenAndKeepsEveryOther) {
    const auto stored = indexOf(1);
    const auto other = indexOf(2);
    PreviewContentArgs base{.spectrumId = 7,
                            .node = editor::testing::node(1),
                            .index = stored,
                            .initialProblemIndex = 2,
                            .previewOnly = true,
                            .contentSource = ProblemContentSource{ProblemContentSourceKind::publishedProduct, 9},
                            .learningSpectrumId = 11};
    // The getter answers with an index other than the stored one, so the two cannot be mistaken
    // for each other in the checks.
    base.indexGetter = [other] { return other; };
    base.liveNode = [] { return editor::testing::node(3); };
    const auto child = editor::testing::node(4);

    // One row per set of changes, with the values the copy must then have. The name is printed
    // when a row fails.
    struct Case {
        const char* name;
        PreviewContentArgs::Changes changes;
        NodePtr node;
        MindMapIndexPtr index;
        int problemIndex;
        bool hasGetter;
    };
    // Leaving the getter out keeps the old one, while giving an empty function removes it. The
    // copy must therefore tell an absent change from an empty value.
    const Case cases[] = {
        {"nothing given", {}, base.node, stored, 2, true},
        {"a node", {.node = child}, child, stored, 2, true},
        {"an index and a problem", {.index = other, .initialProblemIndex = 0}, base.node, other, 0, true},
        {"an empty getter removes it", {.indexGetter = std::function<MindMapIndexPtr()>{}}, base.node, stored, 2, false},
    };
    for (const auto& c : cases) {
        const auto copy = base.copyWith(c.changes);
        EXPECT_EQ(copy.node, c.node) << c.name;
        EXPECT_EQ(copy.index, c.index) << c.name;
        // The third row gives 0, which has to replace the 2: zero is a proper value and not a sign
        // that nothing was given.
        EXPECT_EQ(copy.initialProblemIndex, c.problemIndex) << c.name;
        // Functions cannot be compared with each other, so only their presence is checked here.
        // The call after the loop shows which one is held.
        EXPECT_EQ(bool(copy.indexGetter), c.hasGetter) << c.name;
        // What no change names always comes along.
        EXPECT_EQ(copy.spectrumId, 7) << c.name;
        EXPECT_TRUE(copy.previewOnly) << c.name;
        // The base has the ids 7, 9 and 11, so a 9 can come only from the content source and not
        // from a neighbouring field.
        EXPECT_EQ(copy.effectiveContentSource().spectrumProductId(), 9) << c.name;
        EXPECT_EQ(copy.learningSpectrumId, 11) << c.name;
        // Stops the test before the next line, because calling an empty function throws.
        ASSERT_TRUE(copy.liveNode) << c.name;
        EXPECT_EQ(copy.liveNode()->id(), editor::testing::id(3)) << c.name;
    }
    if (const auto copy = base.copyWith({.indexGetter = std::function<MindMapIndexPtr()>{[stored] { return stored; }}});
        copy.indexGetter)
        EXPECT_EQ(copy.indexGetter(), stored) << "a getter given replaces the old one";
}

// A preview uses its stored index even when a getter is there. Otherwise a getter decides, with
// the stored index if it answers null, and the fallback counts only when there is no getter. The
// stored index also serves when the fallback is null.
TEST(PreviewContentArgsTest, TheIndexToUseComesFromThePreviewTheGetterOrTheFallback) {
    const auto stored = indexOf(1);
    const auto current = indexOf(2);
    const auto fallback = indexOf(3);
    const std::function<MindMapIndexPtr()> givesCurrent = [current] { return current; };
    // A getter that is present but answers null differs from having no getter: the fallback is
    // then passed over for the stored index.
    const std::function<MindMapIndexPtr()> givesNone = [] { return MindMapIndexPtr{}; };
    struct Case {
        const char* name;
        bool previewOnly;
        std::function<MindMapIndexPtr()> getter;
        MindMapIndexPtr fallback;
        MindMapIndexPtr expected;
    };
    // The three indexes are distinct objects, so each expected pointer shows exactly which source
    // was chosen.
    const Case cases[] = {
        {"a preview keeps its own", true, givesCurrent, fallback, stored},
        {"the getter's answer", false, givesCurrent, fallback, current},
        {"a getter without an answer", false, givesNone, fallback, stored},
        {"no getter: the fallback", false, {}, fallback, fallback},
        {"no getter, no fallback", false, {}, nullptr, stored},
    };
    for (const auto& c : cases) {
        PreviewContentArgs args{.index = stored, .previewOnly = c.previewOnly};
        args.indexGetter = c.getter;
        EXPECT_EQ(args.mindMapIndexOr(c.fallback), c.expected) << c.name;
    }
}

// An explicit source wins over everything, then a preview gets a disabled one, and otherwise the
// spectrum id itself becomes the source.
TEST(PreviewContentArgsTest, TheContentSourceIsTheGivenOneElseNoneForAPreviewElseTheOwnedSpectrum) {
    PreviewContentArgs owned{.spectrumId = 5};
    EXPECT_EQ(owned.effectiveContentSource().spectrumId(), 5);
    PreviewContentArgs preview{.spectrumId = 5, .previewOnly = true};
    EXPECT_EQ(preview.effectiveContentSource().kind, ProblemContentSourceKind::disabled);
    // The preview still has spectrumId 5, but its disabled source must not hand it out. Asking is
    // an error, not a zero.
    EXPECT_THROW((void)preview.effectiveContentSource().spectrumId(), platform::StateError);
    PreviewContentArgs given{.spectrumId = 5, .contentSource = ProblemContentSource{ProblemContentSourceKind::publishedProduct, 8}};
    EXPECT_EQ(given.effectiveContentSource().spectrumProductId(), 8);
    // The id is tied to its kind: the 8 can be read as a product id, and reading it as a spectrum
    // id throws instead of mixing the two.
    EXPECT_THROW((void)given.effectiveContentSource().spectrumId(), platform::StateError);
}

}  // namespace
