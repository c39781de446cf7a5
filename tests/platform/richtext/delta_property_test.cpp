/*
 * Checks laws that tie the Delta operations together, on random documents and changes instead of
 * fixed examples. Each test seeds its own generator, so a failing round can be repeated and does
 * not depend on which tests ran before. A change is always generated for the length of the
 * document it is applied to.
 */
#include "random_delta.h"

#include <gtest/gtest.h>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using testing_richtext::RandomDeltas;

constexpr int kRounds = 300;

TEST(DeltaProperties, ComposeWithDiffGivesTheTarget) {
    RandomDeltas random(1);
    for (int round = 0; round < kRounds; ++round) {
        const Delta a = random.document(1 + random.below(12));
        // Every third round takes an unrelated document as the target; the others edit a, so diff
        // also meets long common stretches.
        const Delta b = round % 3 == 0 ? random.document(1 + random.below(12))
                                       : a.compose(random.change(a.length()));
        ASSERT_EQ(a.compose(a.diff(b)), b) << "round " << round << "\n" << a.toJson() << "\n" << b.toJson();
    }
}

TEST(DeltaProperties, ComposeIsAssociative) {
    RandomDeltas random(2);
    for (int round = 0; round < kRounds; ++round) {
        const Delta doc = random.document(1 + random.below(10));
        const Delta first = random.change(doc.length());
        // The second change applies to the result of the first, so it is sized for that. If doc
        // has length 10 and first adds 2, second may reach up to 12.
        const Delta second = random.change(doc.compose(first).length());
        ASSERT_EQ(doc.compose(first).compose(second), doc.compose(first.compose(second))) << "round " << round;
    }
}

TEST(DeltaProperties, TransformConverges) {
    RandomDeltas random(3);
    for (int round = 0; round < kRounds; ++round) {
        const Delta doc = random.document(1 + random.below(10));
        const Delta a = random.change(doc.length());
        const Delta b = random.change(doc.length());
        // The two flags must be opposite. They settle whose insert comes first when both changes
        // insert at the same place, and equal flags would order the texts differently on the two
        // paths.
        const Delta viaA = a.compose(a.transform(b, true));
        const Delta viaB = b.compose(b.transform(a, false));
        ASSERT_EQ(doc.compose(viaA), doc.compose(viaB)) << "round " << round << "\n" << a.toJson() << "\n" << b.toJson();
        // Stronger than the line before: the combined changes themselves are equal, not just their
        // effect on this document.
        ASSERT_EQ(viaA, viaB) << "round " << round;
    }
}

TEST(DeltaProperties, AChangeComposedWithItsInverseRestoresTheBase) {
    RandomDeltas random(4);
    for (int round = 0; round < kRounds; ++round) {
        const Delta doc = random.document(1 + random.below(10));
        const Delta change = random.change(doc.length());
        // The inverse needs the base document, because deleted content and overwritten attributes
        // are not in the change.
        ASSERT_EQ(doc.compose(change).compose(change.invert(doc)), doc) << "round " << round;
    }
}

TEST(DeltaProperties, SlicesConcatenateToTheWhole) {
    RandomDeltas random(5);
    for (int round = 0; round < kRounds; ++round) {
        const Delta doc = random.document(1 + random.below(10));
        // The + 1 lets both cuts fall on the very end, so empty slices are covered too. A cut
        // inside an op splits it, and concat has to join the halves again for the result to equal
        // doc.
        const qint64 cut = random.below(int(doc.length()) + 1);
        const qint64 second = cut + random.below(int(doc.length() - cut) + 1);
        ASSERT_EQ(doc.slice(0, cut).concat(doc.slice(cut, second)).concat(doc.slice(second)), doc) << "round " << round;
    }
}

TEST(DeltaProperties, EachLineRebuildsTheDocument) {
    RandomDeltas random(6);
    for (int round = 0; round < kRounds; ++round) {
        const Delta doc = random.document(1 + random.below(10));
        Delta rebuilt;
        // The line arrives without its break, and the attributes are those of the break, so the
        // newline is put back with them. Returning true keeps the walk going.
        doc.eachLine([&](const Delta& line, const Json& attributes, int) {
            rebuilt = rebuilt.concat(line);
            rebuilt.insert(QStringLiteral("\n"), attributes);
            return true;
        });
        ASSERT_EQ(rebuilt, doc) << "round " << round;
    }
}

}  // namespace
