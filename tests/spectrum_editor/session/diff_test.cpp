/*
 * Checks how two versions of a node are compared: whether they are equal after normalisation,
 * which ids count as changed, where the first difference lies and whether that difference may be
 * ignored. Equality feeds the detection of changed ids, while the path of a mismatch is plain text
 * such as "root.tags[1]" that the classifiers read. Most tests are tables of cases, each with a
 * name or path that is printed on failure.
 */
#include "spectrum_editor/session/diff/node_diff_ops.h"

#include "fixtures.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

using namespace testing;

// Builds a childless node and sets its tags through a copy. Nodes made without this helper have no
// tag list at all, which the path test treats as different from an empty one.
NodePtr tagged(int n, std::vector<QString> tags, const QString& title = {}) {
    return node(n, {}, title)->copyWith({.tags = std::move(tags)});
}

TEST(ChangedNodesTest, NormalisationNoiseChangesNothing) {
    const auto base =
        tagged(1, {QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("[{\"insert\":\"题目\\n\"}]"));
    // Tags reordered, the title as plain text with blanks, the intro null
    // against... kept null.
    const auto same = tagged(1, {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral(" 题目 "));
    // Checked twice, for the pair of nodes and for whole lists with equal root orders, since a
    // difference in either would mark the node as changed.
    EXPECT_TRUE(nodesEqualNormalised(*base, *same));
    EXPECT_TRUE(detectChangedNodes({base}, ids({1}), {same}, ids({1})).empty());
}

// A stored stem may end on an embed or a text without the line break every
// editor document ends with; that alone is no change, anything more is.
TEST(ChangedNodesTest, AStoredDocumentWithoutItsFinalLineBreakIsTheEditorsDocument) {
    // The embed's value is JSON text inside JSON text, hence the layered escapes. It is inserted
    // into the documents through %1 so both sides hold exactly the same embed.
    const QString table = QStringLiteral("{\"insert\":{\"custom\":\"{\\\"table\\\":\\\"{}\\\"}\"}}");
    struct Case {
        const char* name;
        QString stored;
        QString edited;
        bool same;
    };
    const Case cases[] = {
        {"ends on an embed", QStringLiteral("{\"ops\":[{\"insert\":\"题干\\n\"},%1]}").arg(table),
         QStringLiteral("{\"ops\":[{\"insert\":\"题干\\n\"},%1,{\"insert\":\"\\n\"}]}").arg(table), true},
        {"ends on plain text", QStringLiteral("[{\"insert\":\"题干\"}]"), QStringLiteral("[{\"insert\":\"题干\\n\"}]"),
         true},
        {"ends on bold text", QStringLiteral("[{\"insert\":\"题干\",\"attributes\":{\"bold\":true}}]"),
         QStringLiteral("[{\"insert\":\"题干\",\"attributes\":{\"bold\":true}},{\"insert\":\"\\n\"}]"), true},
        {"an edit after the embed", QStringLiteral("{\"ops\":[%1]}").arg(table),
         QStringLiteral("{\"ops\":[%1,{\"insert\":\"补充\\n\"}]}").arg(table), false},
        {"a changed last word", QStringLiteral("[{\"insert\":\"题干\"}]"), QStringLiteral("[{\"insert\":\"题目\\n\"}]"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Node id 1 and content id 7 are the same on both sides, so the stem is the one thing that
        // can decide the result.
        EXPECT_EQ(nodesEqualNormalised(*problemNode(1, {problem(7, c.stored)}), *problemNode(1, {problem(7, c.edited)})),
                  c.same);
    }
}

// A picture is referenced under the content that owns it; a synced edit
// stores the content as a new version, whose references name the new id.
// The same key under another owner is the same picture; another key, or a
// key the index does not hold, is not.
TEST(ChangedNodesTest, APictureUnderTheContentsNewIdIsTheSamePicture) {
    const QString key = QStringLiteral("f847f6ac-a661-5103-89b4-5e902e7bba3a");
    const auto stem = [](const Uuid& owner, const QString& picture) {
        return QStringLiteral("{\"ops\":[{\"insert\":\"题干\\n\"},{\"insert\":{\"image\":\"cos://%1/%2\"}},"
                              "{\"insert\":\"\\n\"}]}")
            .arg(owner.toString(), picture);
    };
    // The index entry is made for one fixed key whatever picture the stem names. A stem with
    // another key therefore points at a picture its own content does not list.
    const auto withPicture = [&](int contentId, const Uuid& owner, const QString& picture) {
        const auto base = problem(contentId, stem(owner, picture));
        const auto index = models::CosIndex::create(
            {.stringUuidKey = key, .stringUrl = QStringLiteral("http://127.0.0.1/a.png?sign=1"),
             .contentType = QStringLiteral("image/png")});
        return problemNode(1, {base->copyWith({.content = base->content()->copyWith({.cosIndexes = std::vector{index}})})});
    };
    const QString otherKey = QStringLiteral("0b1c2d3e-4f50-4617-8283-94a5b6c7d8e9");
    struct Case {
        const char* name;
        NodePtr edited;
        bool same;
    };
    // Stands for the content after a sync, with id 8 and its picture stored under owner 8. The
    // cases are compared against it.
    const auto synced = withPicture(8, id(8), key);
    const Case cases[] = {
        {"the earlier version's id", withPicture(7, id(7), key), true},
        {"another key", withPicture(8, id(8), otherKey), false},
        {"another key under the earlier id", withPicture(7, id(7), otherKey), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nodesEqualNormalised(*c.edited, *synced), c.same);
    }
}

TEST(ChangedNodesTest, ChangedAddedRemovedAndReorderedRoots) {
    const auto changed = detectChangedNodes({node(1), node(2), node(3)}, ids({1, 2}),
                                            {node(2, {}, QStringLiteral("new")), node(1), node(4)}, ids({2, 1}));
    // 2 differs, 4 is new, 3 is gone; the order changed: every id of both.
    EXPECT_EQ(changed.ids(), ids({2, 4, 3, 1}));
}

TEST(MismatchPathTest, PathsNameTheFirstDifference) {
    struct Case {
        const char* name;
        NodePtr a;
        NodePtr b;
        QString path;
    };
    // Each pair differs in a chosen place. Where two fields differ the alphabetically earlier key
    // is reported, so "childrenIds" comes before "title", and a pair without a difference gives
    // "unknown".
    const Case cases[] = {
        {"a title", node(1, {}, QStringLiteral("x")), node(1, {}, QStringLiteral("y")), QStringLiteral("root.title")},
        {"a tag by its index", tagged(1, {QStringLiteral("a"), QStringLiteral("b")}),
         tagged(1, {QStringLiteral("a"), QStringLiteral("c")}), QStringLiteral("root.tags[1]")},
        {"a tag count", tagged(1, {QStringLiteral("a")}), tagged(1, {QStringLiteral("a"), QStringLiteral("b")}),
         QStringLiteral("root.tags.length")},
        {"children before the title (keys sorted)", node(1, {2}, QStringLiteral("x")),
         node(1, {3}, QStringLiteral("y")), QStringLiteral("root.childrenIds[0]")},
        {"a problem's content", problemNode(1, {problem(50, QStringLiteral("[{\"insert\":\"a\\n\"}]"))}),
         problemNode(1, {problem(50, QStringLiteral("[{\"insert\":\"b\\n\"}]"))}),
         QStringLiteral("root.problems[0].content.content")},
        {"a value against none", tagged(1, {}), node(1), QStringLiteral("root.tags")},
        {"equal", node(1), node(1), QStringLiteral("unknown")},
    };
    for (const auto& c : cases) EXPECT_EQ(firstMismatchPath(*c.a, *c.b), c.path) << c.name;
}

TEST(MismatchClassifiersTest, StaleSessionNoiseAndHydrationGaps) {
    const std::unordered_set<Uuid> edited{id(9)};
    struct Case {
        const char* path;
        bool ignorable;
    };
    // The whole path has to match: "root.problems[0].name.x" starts like an ignorable path but
    // goes one level deeper, and so is refused.
    const Case cases[] = {{"root.title", true},
                          {"root.tags", true},
                          {"root.tags[3]", true},
                          {"root.tags.length", true},
                          {"root.problems[12].name", true},
                          {"root.problems[0].name.x", false},
                          {"root.kind", false}};
    for (const auto& c : cases)
        EXPECT_EQ(classifyStaleSessionMismatch(QString::fromLatin1(c.path), edited, id(1)), c.ignorable) << c.path;
    // The same title path that was ignorable for node 1 is not for node 9, because 9 is in the
    // edited set: its difference may be the user's own work.
    EXPECT_FALSE(classifyStaleSessionMismatch(QStringLiteral("root.title"), edited, id(9)));

    const QString path = QStringLiteral("root.problems[1].content");
    // Both sides have two problems. Problem 51 carries its content in the editor's node, while the
    // other node knows it by id alone, and that is the gap.
    const auto editor = problemNode(1, {problem(50), problem(51)});
    const auto mindMapMissingOne = problemNode(1, {problem(50), problemById(51)});
    EXPECT_TRUE(classifyHydrationGap(*editor, *mindMapMissingOne, path, {}, id(1)));
    // An edited node is refused here as well, even though the nodes and the path are those of the
    // accepted case.
    EXPECT_FALSE(classifyHydrationGap(*editor, *mindMapMissingOne, path, edited, id(9)));
    EXPECT_FALSE(classifyHydrationGap(*editor, *mindMapMissingOne, QStringLiteral("root.title"), {}, id(1)));
    // Problem 0's contents differ: no gap.
    const auto otherFirst = problemNode(1, {problem(50, QStringLiteral("[{\"insert\":\"z\\n\"}]")), problemById(51)});
    EXPECT_FALSE(classifyHydrationGap(*editor, *otherFirst, path, {}, id(1)));
    // With one problem against two the lists do not line up, so a missing content cannot be told
    // from a missing problem.
    EXPECT_FALSE(classifyHydrationGap(*editor, *problemNode(1, {problem(50)}), path, {}, id(1)));
}

TEST(HasStructureTest, OnlyAllEmptyHasNone) {
    // The spectrum does hold a node, yet nodes alone are no structure. A root order passed beside
    // it, or the staged id in the last check, is enough.
    const auto loaded = editSpectrum(spectrum({node(1)}, {}));
    EXPECT_FALSE(hasStructure(*loaded, {}));
    EXPECT_TRUE(hasStructure(*loaded, ids({1})));
    EXPECT_TRUE(hasStructure(*editSpectrum(spectrum({node(1)}, {}), ids({1})), {}));
}

}  // namespace
}  // namespace editor
