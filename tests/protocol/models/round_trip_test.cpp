// Text that our writer wrote, and received text already in canonical form,
// reads and writes back byte for byte; other text turns into the canonical
// form, and rewriting that gives the same bytes again.
#include "records_test.h"

#include <QFile>

namespace records_test {
namespace {

using namespace protocol::models;

std::string canonicalFixture(const char* name) {
    QFile file(QStringLiteral(RECORDS_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return platform::json::encode(platform::json::parse(file.readAll()));
}

class RecordsRoundTrip : public RecordsTest {};

TEST_F(RecordsRoundTrip, ARealisticSpectrumInEditReadsAndWritesBackByteForByte) {
    // Nodes of all three kinds, media indexes with signed URLs and a local
    // index, a flow with stages three deep, markers, a product with its
    // author and accesses, learning copies, the owner's account.
    const std::string text = canonicalFixture("edit_spectrum.json");
    const auto edit = protocol::Protocol::instance().deserialize<EditSpectrum>(json(text));
    EXPECT_EQ(textOf(edit), text);
    EXPECT_EQ(edit->toString().toStdString(), text);
    EXPECT_EQ(textOf(EditSpectrum::fromJson(json(text))), text);

    const auto& nodes = edit->spectrum()->nodes();
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0]->kind(), ServerNodeKind::directory);
    EXPECT_EQ(nodes[1]->kind(), ServerNodeKind::section);
    EXPECT_EQ(nodes[2]->kind(), ServerNodeKind::problem);
    EXPECT_EQ(nodes[1]->introBodyCosIndexes()->front()->localCosIndex()->deltaType(), DeltaType::introBody);
    EXPECT_EQ(edit->owner()->scopeNames().size(), 2u);
    EXPECT_EQ(edit->spectrum()->product()->author()->authorBalance()->balance(), 1200);
}

TEST_F(RecordsRoundTrip, AUserReadsAndWritesBackByteForByte) {
    const std::string text = canonicalFixture("user.json");
    const auto user = protocol::Protocol::instance().deserialize<User>(json(text));
    EXPECT_EQ(textOf(user), text);
    EXPECT_EQ(user->userProfile()->fullName(), QStringLiteral("李雷"));
}

struct Variant {
    const char* name;
    const char* record;
    const char* input;
    const char* canonical;
};
void PrintTo(const Variant& row, std::ostream* out) { *out << row.name; }

class RecordsCanonicalForm : public RecordsTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(RecordsCanonicalForm, NonCanonicalTextTurnsCanonicalAndStaysSo) {
    const Variant& row = GetParam();
    const std::string once = rewrite(row.record, row.input);
    EXPECT_EQ(once, q(row.canonical));
    EXPECT_EQ(rewrite(row.record, once), once);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordsCanonicalForm,
    ::testing::Values(
        // Key order, a foreign class name, blanks, escapes, 0/1 truth values,
        // UUID case, and unknown and null keys.
        Variant{"problem", "Problem",
                R"({ "needUpdate" : 1, "name" : "\u4f8b1", "__className__" : "Legacy.Problem",
                     "contentId" : "5F0C0014-1A2B-4C3D-9E4F-00000000001A", "previousContentId" : null,
                     "content" : { "answer" : "a\/b", "content" : "\"c\"\t", "cosIndexes" : [ ],
                                   "isPublishedSnapshot" : 0, "id" : null, "junk" : { "x" : [1, 2] } } })",
                "{'__className__':'Problem','name':'例1','content':{'__className__':'ProblemContent',"
                "'content':'\\\"c\\\"\\t','answer':'a/b','cosIndexes':[],'isPublishedSnapshot':false},"
                "'contentId':'5f0c0014-1a2b-4c3d-9e4f-00000000001a','needUpdate':true}"},
        // Timestamp forms, a whole number in a real field, missing defaults.
        Variant{"access", "ViewerSpectrumAccess",
                R"({"grantedAt":"2026-04-02T18:00:00.25+08:00","lastModifiedAt":1775124000250,"viewerId":"11111111-1111-4111-8111-111111111111",
                    "spectrumProductId":8,"grantedById":"22222222-2222-4222-8222-222222222222",
                    "spectrumProduct":{"name":"n","price":12,"discribtion":"d","authorId":"22222222-2222-4222-8222-222222222222","publishedDisplayOrder":1}})",
                "{'__className__':'ViewerSpectrumAccess','viewerId':'$1','spectrumProductId':8,"
                "'spectrumProduct':{'__className__':'SpectrumProduct','name':'n','price':12.0,'discribtion':'d',"
                "'moderationStatus':'passed','frozenByOwnerDeletion':false,'authorId':'$2','publishedDisplayOrder':1},"
                "'grantedById':'$2','hasAccess':false,'seatFeePaid':false,'grantedAt':'2026-04-02T10:00:00.250Z',"
                "'lastModifiedAt':'2026-04-02T10:00:00.250Z'}"},
        // Unknown names in fallback enums, nested through the lists of a flow.
        Variant{"flow", "SolutionFlow",
                R"({"id":"11111111-1111-4111-8111-111111111111","scopeKind":"problem","scopeRefId":" x ","refs":[],
                    "edges":[{"edgeType":"jump","fromSegmentId":"22222222-2222-4222-8222-222222222222","toSegmentId":"33333333-3333-4333-8333-333333333333"}],
                    "segments":[{"id":"22222222-2222-4222-8222-222222222222","role":"loop","type":"poem","matchClaims":[
                      {"stages":[{"relation":"most","evidences":[{"premiseSource":"hunch","premiseText":"p","ruleOrActionText":"r","intermediateConclusionText":"c"}],"childStages":[]}]}]}]})",
                "{'__className__':'SolutionFlow','id':'$1','scopeKind':'problem','scopeRefId':' x ',"
                "'segments':[{'__className__':'SolutionSegment','id':'$2','role':'main','type':'logical','matchClaims':["
                "{'__className__':'SolutionMatchClaim','flowRelation':'ordered','stages':[{'__className__':"
                "'SolutionEvidenceStage','relation':'all','evidences':[{'__className__':'SolutionEvidenceItem',"
                "'premiseSource':'currentConditions','premiseText':'p','ruleOrActionText':'r',"
                "'intermediateConclusionText':'c'}],'childStages':[]}]}]}],'edges':[{'__className__':"
                "'SolutionSegmentEdge','fromSegmentId':'$2','toSegmentId':'$3','edgeType':'next'}],'refs':[]}"}),
    RowName());

}  // namespace
}  // namespace records_test
