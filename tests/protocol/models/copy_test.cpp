// Copies: copyWith replaces the fields it is given (a value, or null for an
// optional field) and keeps, sharing, every other; deepCopy builds new
// objects throughout and shares none with its source.
#include "records_test.h"

#include <QFile>

#include <set>

namespace records_test {
namespace {

using namespace protocol::models;
using protocol::Uuid;

// Parses the file again on each call, so two calls return records that share nothing. It uses
// EXPECT because ASSERT needs a function that returns void.
Ptr<EditSpectrum> fixtureSpectrum() {
    QFile file(QStringLiteral(RECORDS_FIXTURES "/edit_spectrum.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return EditSpectrum::fromJson(platform::json::parse(file.readAll()));
}

// Every record object reachable from a spectrum in edit.
class Objects {
public:
    // Holds addresses without their types, so records of all kinds fit in one set and a record
    // reached by two paths counts once. The pointers own nothing, so the records must outlive the
    // set's use.
    std::set<const void*> seen;

    template <class R>
    void add(const std::shared_ptr<const R>& record) {
        // Optional records may be null, and a null must not count as an object that both sides
        // share.
        if (record) seen.insert(record.get());
    }
    template <class R>
    void addAll(const std::optional<std::vector<std::shared_ptr<const R>>>& list) {
        // An absent list is skipped like an empty one.
        if (list)
            for (const auto& r : *list) visit(r);
    }
    template <class R>
    void addAll(const std::vector<std::shared_ptr<const R>>& list) {
        for (const auto& r : list) visit(r);
    }

    // Expects a record that is not null; optional ones go through if_. The walk does not consult
    // seen, so it ends because the records form no cycle. A field that holds records has to be
    // listed in the overload of its type, or sharing through it goes unnoticed.
    void visit(const Ptr<EditSpectrum>& e) {
        add(e), visit(e->spectrum()), addAll(e->problemContentNodeRef()), addAll(e->violationMarkers());
        addAll(e->previousNodes()), addAll(e->previousSolutionFlows()), add(e->syncDiff()), add(e->owner());
    }
    void visit(const Ptr<Spectrum>& s) {
        // Needed because the accessors below are called on the record, unlike add, which accepts
        // null.
        if (!s) return;
        add(s), addAll(s->problems()), addAll(s->nodes()), addAll(s->problemPaths()), addAll(s->solutionFlows());
        visit(s->product()), addAll(s->learningSpectrums()), if_(s->editSpectrum());
    }
    void if_(const Ptr<EditSpectrum>& e) {
        if (e) visit(e);
    }
    void visit(const Ptr<SpectrumProblemAccess>& a) { add(a), visit(a->spectrum()), visit(a->problemContent()); }
    void visit(const Ptr<ServerNode>& n) { add(n), addAll(n->introBodyCosIndexes()), addAll(n->problems()); }
    void visit(const Ptr<Problem>& p) { add(p), visit(p->content()); }
    void visit(const Ptr<ProblemContent>& c) {
        if (c) add(c), addAll(c->cosIndexes()), addAll(c->accesses()), add(c->authUser());
    }
    void visit(const Ptr<CosIndex>& c) {
        add(c);
        // The index leads back to a node, whose problems can hold further indexes, so the walk is
        // recursive across types.
        if (c->localCosIndex()) add(c->localCosIndex()), visit(c->localCosIndex()->node());
    }
    void visit(const Ptr<SolutionFlow>& f) {
        add(f), addAll(f->segments()), addAll(f->edges()), addAll(f->refs()), addAll(f->propositionLedger());
    }
    void visit(const Ptr<SolutionSegment>& s) { add(s), addAll(s->matchClaims()); }
    void visit(const Ptr<SolutionMatchClaim>& c) { add(c), addAll(c->stages()); }
    // Stages contain stages, so this overload calls itself through addAll.
    void visit(const Ptr<SolutionEvidenceStage>& s) { add(s), addAll(s->evidences()), addAll(s->childStages()); }
    void visit(const Ptr<SpectrumProduct>& p) {
        if (!p) return;
        add(p), visit(p->spectrum()), visit(p->author()), add(p->authUser());
        addAll(p->viewerAccesses()), addAll(p->accessRequests());
    }
    void visit(const Ptr<Author>& a) {
        if (!a) return;
        add(a), add(a->authUser()), add(a->authorBalance()), addAll(a->inviteCodes());
        addAll(a->grantedAccesses()), addAll(a->spectrumProducts());
    }
    void visit(const Ptr<ViewerSpectrumAccess>& a) { add(a), visit(a->spectrumProduct()), visit(a->grantedBy()); }
    void visit(const Ptr<LearningSpectrum>& l) { add(l), visit(l->spectrum()), addAll(l->learningStatuses()); }
    // Catches the record types without an overload above: it notes the object and does not look
    // inside. A plain overload wins over this template when both match, so giving a type its own
    // visit is enough to have its children followed.
    template <class R>
    void visit(const std::shared_ptr<const R>& record) {
        add(record);
    }
};

class RecordsCopy : public RecordsTest {};

// Equal text shows that nothing was lost, and two disjoint sets of addresses show that nothing was
// shared. Both records stay alive throughout, so an address cannot be reused between them.
TEST_F(RecordsCopy, ADeepCopySharesNoObjectWithItsSourceAndWritesTheSameText) {
    const auto source = fixtureSpectrum();
    const auto copy = source->deepCopy();
    EXPECT_EQ(textOf(copy), textOf(source));
    EXPECT_TRUE(sameContent(copy, source));
    EXPECT_NE(copy, source);

    Objects before, after;
    before.visit(source);
    after.visit(copy);
    // Without a lower bound, a walk that found hardly anything would let the loop below pass
    // without proving much.
    EXPECT_GT(before.seen.size(), 40u);
    // Differs if the copy dropped a record, or split one that the source holds in two places.
    EXPECT_EQ(after.seen.size(), before.seen.size());
    for (const void* object : after.seen) EXPECT_EQ(before.seen.count(object), 0u);
}

// A field left out of the braces keeps its value, std::nullopt clears it, and a value replaces it.
TEST_F(RecordsCopy, CopyWithTellsLeftOutFromNullFromAValue) {
    const auto local = LocalCosIndex::create(
        {.node = ServerNode::create({.childrenIds = {Uuid::v4()}, .title = "n", .problems = std::vector<Ptr<Problem>>{}}),
         .deltaType = DeltaType::problemAnswer,
         .offset = 4});
    const auto index = CosIndex::create({.stringUuidKey = "k", .stringUrl = QStringLiteral("https://signed"),
                                         .localCosIndex = local, .contentType = "image/png", .fileSize = 10,
                                         .uploadFee = 1});

    // Clears one field; the checks that follow show that its neighbours were not cleared with it.
    const auto cleared = index->copyWith({.stringUrl = std::nullopt});
    EXPECT_EQ(cleared->stringUrl(), std::nullopt);
    EXPECT_EQ(cleared->stringUuidKey(), "k");
    EXPECT_EQ(cleared->contentType(), "image/png");
    EXPECT_EQ(cleared->fileSize(), 10);
    EXPECT_EQ(cleared->uploadFee(), 1);
    // Kept fields are shared, not copied: records never change.
    EXPECT_EQ(cleared->localCosIndex(), local);

    // Clears four fields at once. The record field takes nullptr because it is a pointer, and the
    // cleared keys vanish from the text instead of being written as null.
    const auto bare = index->copyWith(
        {.stringUrl = std::nullopt, .localCosIndex = nullptr, .fileSize = std::nullopt, .uploadFee = std::nullopt});
    EXPECT_EQ(textOf(bare), q("{'__className__':'CosIndex','stringUuidKey':'k','contentType':'image/png'}"));

    const auto replaced = index->copyWith({.stringUrl = QStringLiteral("https://new"), .fileSize = 11});
    EXPECT_EQ(replaced->stringUrl(), QStringLiteral("https://new"));
    EXPECT_EQ(replaced->fileSize(), 11);
    EXPECT_EQ(replaced->uploadFee(), 1);
    // With nothing given, the copy must write the same text as its source.
    EXPECT_EQ(textOf(index->copyWith({})), textOf(index));
}

// A required field cannot be cleared, so std::nullopt there means the same as leaving it out.
TEST_F(RecordsCopy, ARequiredFieldGivenNullKeepsItsValue) {
    const auto request = FriendRequest::create({.sendById = Uuid::v4(),
                                                .sendToId = Uuid::v4(),
                                                .message = "hi",
                                                .accepted = false,
                                                .foundTime = protocol::Timestamp::fromMillisecondsSinceEpoch(0)});
    EXPECT_FALSE(request->copyWith({.accepted = std::nullopt})->accepted());
    const auto accepted = request->copyWith({.accepted = true});
    EXPECT_TRUE(accepted->accepted());
    // The expected text is the source's own JSON with one key changed, so a change to another
    // field would show up as well.
    Json expected = request->toJson();
    expected["accepted"] = true;
    EXPECT_EQ(textOf(accepted), platform::json::encode(expected));
}

TEST_F(RecordsCopy, AReplacementIsUsedAsGiven) {
    const auto source = fixtureSpectrum();
    const auto spectrum = source->spectrum()->copyWith({.spectrumName = QStringLiteral("改名"),
                                                        .spectrumVersion = std::nullopt});
    const auto copy = source->copyWith({.spectrum = spectrum, .pastedNodes = std::vector<Uuid>{}});
    // Compares pointers: the copy holds the very record it was given, not a duplicate of it.
    EXPECT_EQ(copy->spectrum(), spectrum);
    EXPECT_TRUE(copy->pastedNodes().empty());
    EXPECT_EQ(copy->spectrum()->spectrumVersion(), std::nullopt);
    // The lists hold pointers, so equality means the same node objects and not just equal content.
    EXPECT_EQ(copy->spectrum()->nodes(), source->spectrum()->nodes()) << "kept lists hold the same records";
    // The source must keep its old name, although a changed spectrum was derived from it.
    EXPECT_EQ(source->spectrum()->spectrumName(), QStringLiteral("函数题谱"));
}

TEST_F(RecordsCopy, AMarkerCopyMovesOrDropsOnlyItsNode) {
    // Copies the shared pointer, which keeps the marker alive after the temporary spectrum is
    // gone.
    const auto marker = fixtureSpectrum()->violationMarkers().at(0);
    const Uuid moved = Uuid::v4();
    Json expected = marker->toJson();
    expected["nodeId"] = moved.toUtf8();
    EXPECT_EQ(textOf(marker->copyWith({.nodeId = moved})), platform::json::encode(expected));
    // Clearing the node removes the key, so the expected JSON drops it instead of holding null.
    expected.erase("nodeId");
    EXPECT_EQ(textOf(marker->copyWith({.nodeId = std::nullopt})), platform::json::encode(expected));
}

TEST_F(RecordsCopy, DeepCopiesAcrossProductsAndPeople) {
    const auto product = fixtureSpectrum()->spectrum()->product();
    // Must hold before element 0 is read below.
    ASSERT_EQ(product->viewerAccesses()->size(), 1u);
    const auto withAccesses = product->deepCopy();
    // These compare addresses; the content is compared once for the whole product below.
    EXPECT_NE(withAccesses->viewerAccesses()->at(0), product->viewerAccesses()->at(0));
    EXPECT_NE(withAccesses->author()->inviteCodes()->at(0), product->author()->inviteCodes()->at(0));
    EXPECT_TRUE(sameContent(withAccesses, product));

    const auto bare = SpectrumProduct::create(
        {.name = "n", .price = 1.0, .discribtion = "d", .authorId = Uuid::v4(), .publishedDisplayOrder = 0});
    // An absent list has to stay absent and not turn into an empty one.
    EXPECT_EQ(bare->deepCopy()->viewerAccesses(), std::nullopt);

    QFile file(QStringLiteral(RECORDS_FIXTURES "/user.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto user = User::fromJson(platform::json::parse(file.readAll()));
    const auto copy = user->deepCopy();
    EXPECT_TRUE(sameContent(copy, user));
    EXPECT_NE(copy->author(), user->author());
    EXPECT_NE(copy->contact()->at(0), user->contact()->at(0));
    // Goes one level further, to the record inside a contact, since a copy that stopped at the
    // list elements would still share it.
    EXPECT_NE(copy->contact()->at(0)->contacted(), user->contact()->at(0)->contacted());
    EXPECT_NE(copy->authUser(), user->authUser());
    EXPECT_NE(copy->userProfile(), user->userProfile());
    EXPECT_NE(copy->viewer()->readerAccessSlots()->at(0), user->viewer()->readerAccessSlots()->at(0));
}

// The first two inputs differ just in key order. Their texts agree because a record writes its
// fields in its own order, whatever order it read them in.
TEST_F(RecordsCopy, SameContentComparesTexts) {
    const auto a = ProblemIdLink::fromJson(json(q("{'tempId':'t','problemId':'$1'}")));
    const auto b = ProblemIdLink::fromJson(json(q("{'problemId':'$1','tempId':'t'}")));
    const auto c = ProblemIdLink::fromJson(json(q("{'tempId':'u','problemId':'$1'}")));
    EXPECT_NE(a, b) << "no equality of content: two reads are two records";
    EXPECT_TRUE(sameContent(a, b));
    EXPECT_FALSE(sameContent(a, c));
    // A null differs from a record, while two nulls count as the same content even when their
    // types differ.
    EXPECT_FALSE(sameContent(a, Ptr<ProblemIdLink>()));
    EXPECT_TRUE(sameContent(Ptr<ProblemIdLink>(), Ptr<CosIndex>()));
}

}  // namespace
}  // namespace records_test
