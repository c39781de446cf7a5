/*
 * Checks the logic behind picking a clue and putting it into a text: sectioning and searching
 * clues by source, finding clue ids in a document, choosing between tracing and a note, building
 * the insertion edit, and finding the segment a clue originates from. The sectioning, search and
 * tracing tests share one flow, whose section titles depend on the label table next to it, so the
 * two must change together. The origin test builds its own flows around a stem segment, because
 * the stem has a rank of its own among the sources.
 */
#include "flow_fixtures.h"

#include "content/format/stored_documents.h"
#include "platform/json/json_text.h"
#include "solution_flow/model/proposition_block_embed.h"
#include "solution_flow/model/proposition_insertion.h"
#include "solution_flow/model/proposition_origin.h"
#include "solution_flow/model/proposition_picker.h"

#include <gtest/gtest.h>

namespace solution_flow::model {
namespace {

using namespace testing;
using platform::richtext::Delta;
using platform::richtext::Selection;

// Titles end in the number of clues in the section, so comparing titles also checks how many clues
// each section holds.
std::vector<QString> titles(const std::vector<PropositionSourceGroup>& groups) {
    std::vector<QString> out;
    for (const auto& group : groups) out.push_back(group.title);
    return out;
}

// Segments 1 and 3 share a step key with 2 between them.
FlowPtr pickerFlow() {
    // Segments 1 and 3 both lead into 2, so they form the first step although 2 sits between them
    // in the list. 53 is a draft with a recorded origin but no use; 54 is no draft and nothing
    // uses it. The two must end up in different sections.
    return flow({.segments = {segment({.id = 1, .stepKey = QStringLiteral("s"), .derivation = delta({50})}),
                              segment({.id = 2, .stepKey = QStringLiteral("t"), .derivation = delta({51})}),
                              segment({.id = 3, .stepKey = QStringLiteral("s"), .derivation = delta({52})})},
                 .edges = {edge(1, 2), edge(3, 2)},
                 .ledger = Ledger{clue({.id = 50, .text = QStringLiteral("甲"), .content = text(QStringLiteral("Alpha [[math:x]]"))}),
                                  clue({.id = 51, .text = QStringLiteral("乙")}),
                                  clue({.id = 52, .text = QStringLiteral("丙")}),
                                  clue({.id = 53, .text = QStringLiteral("草稿"), .origin = 1, .draft = true}),
                                  clue({.id = 54, .text = QStringLiteral("无处")})}});
}

// The labels are handed to the grouping from outside; a section title is the label followed by the
// count.
const StepLabels kLabels{{id(1), QStringLiteral("第1步 (分支1)")}, {id(3), QStringLiteral("第1步 (分支2)")}, {id(2), QStringLiteral("第2步")}};

TEST(SolutionFlowPicker, SectionsBySource) {
    const auto f = pickerFlow();
    // The empty third argument is the search query, and it lets all the clues through.
    const auto groups = groupPropositionsBySource(*f, ledgerOf(*f), {}, kLabels);
    // Both branches of the first step come before segment 2. The recorded origin of draft 53 does
    // not bring it under segment 1: with no use in the flow it goes to the unplaced section, while
    // 54 ends up as unclassified.
    EXPECT_EQ(titles(groups), (std::vector<QString>{QStringLiteral("第1步 (分支1) (1)"), QStringLiteral("第1步 (分支2) (1)"),
                                                    QStringLiteral("第2步 (1)"), QStringLiteral("未落点 (1)"),
                                                    QStringLiteral("未归类来源 (1)")}));
    EXPECT_EQ(groups[0].key, QStringLiteral("segment:") + idText(1));
    EXPECT_EQ(groups[0].segmentId, id(1));
    EXPECT_EQ(groups[3].key, QStringLiteral("unplaced"));
    EXPECT_EQ(groups[4].key, QStringLiteral("unclassified"));
    // Sections come from the clues, not from the segments: no clues means no sections, rather than
    // empty ones.
    EXPECT_TRUE(groupPropositionsBySource(*f, {}, {}, kLabels).empty());
}

TEST(SolutionFlowPicker, SearchMatchesWhatAClueShows) {
    const auto f = pickerFlow();
    struct Case {
        QString query;
        std::vector<QString> found;
    };
    // The query is trimmed and matched without regard to case, so "  ALPHA " finds "Alpha". "2步"
    // occurs in no clue's own text, so clue 51 is found through its step label.
    const Case cases[] = {
        {QStringLiteral("  ALPHA "), {QStringLiteral("第1步 (分支1) (1)")}},
        {QStringLiteral("[[math:x]]"), {QStringLiteral("第1步 (分支1) (1)")}},
        {QStringLiteral("2步"), {QStringLiteral("第2步 (1)")}},
        // The stored JSON's own words and a piece of an id find nothing.
        {QStringLiteral("insert"), {}},
        {QStringLiteral("0000-4000"), {}},
        {QStringLiteral("甲"), {}},  // the text is not shown: the content is
    };
    for (const auto& c : cases) EXPECT_EQ(titles(groupPropositionsBySource(*f, ledgerOf(*f), c.query, kLabels)), c.found)
        << c.query.toStdString();
    // A clue without content is searched by its text, trimmed.
    EXPECT_EQ(propositionSearchText(*clue({.text = QStringLiteral(" 纯文本 ")})), QStringLiteral("纯文本"));
}

TEST(SolutionFlowPicker, CluesInADocumentAndTracing) {
    // Mixes two readable payloads, one built by the embed class and one given as a JSON object,
    // with a custom embed and a payload that cannot be parsed.
    Delta document;
    document.insertEmbed(PropositionBlockEmbed::fromProposition(*clue({.id = 50})).embedValue())
        .insertEmbed(Json{{"proposition", Json{{"id", idText(51)}}}})
        .insertEmbed(customEmbed(52))
        .insertEmbed(Json{{"proposition", "not json"}})
        .insert(QStringLiteral("\n"));
    // The custom embed adds no id, and the broken payload is passed over without spoiling the
    // others.
    EXPECT_EQ(propositionIdsInDocument(document), (QSet<QString>{idText(50), idText(51)}));

    const auto f = pickerFlow();
    // Only the draft without an occurrence gets the note. 54 is equally unused but is no draft, so
    // it is still traced.
    EXPECT_EQ(traceOrNote(*f, *clueOf(f, 53)), PropositionRowTap::noteNoOccurrence);
    EXPECT_EQ(traceOrNote(*f, *clueOf(f, 54)), PropositionRowTap::trace);
    // The same draft becomes traceable once the flow passed in embeds it, here in a derivation.
    EXPECT_EQ(traceOrNote(*flow({.segments = {segment({.id = 1, .derivation = delta({53})})}}), *clueOf(f, 53)),
              PropositionRowTap::trace);
}

TEST(SolutionFlowPicker, InsertingAtTheSelection) {
    const Delta document = content::format::documentFromStoredText(QStringLiteral("abcdefgh"));  // 9 with "\n"
    const auto c = clue({.id = 50, .text = QStringLiteral("c")});
    struct Case {
        Selection selection;
        Delta change;
        qint64 caret;
    };
    const Json embed = PropositionBlockEmbed::fromProposition(*c).embedValue();
    // In the first case the selection runs backwards from 7 to 3, so it is taken as 3 to 7: keep
    // 3, insert the embed, remove 4. The embed is one position long, which puts the caret at 3 + 1
    // = 4. A selection of -1 means there is none, and the clue goes to the end, before the final
    // line break at 8. Positions past the end are pulled back to 8 as well.
    const Case cases[] = {
        {{7, 3}, Delta().retain(3).insertEmbed(embed).remove(4), 4},
        {{-1, -1}, Delta().retain(8).insertEmbed(embed), 9},
        {{8, 40}, Delta().retain(8).insertEmbed(embed), 9},  // the final line break stays
        {{50, 60}, Delta().retain(8).insertEmbed(embed), 9},
    };
    for (const auto& k : cases) {
        const auto edit = insertPropositionAtSelection(document, k.selection, *c);
        EXPECT_EQ(edit.change, k.change);
        EXPECT_EQ(edit.caret, k.caret);
    }
}

TEST(SolutionFlowOrigin, WhereAClueOriginates) {
    // Segment 1 is the stem and always introduces 60. The chain names segments 1, 2 and 3, so
    // callers pass 2 and 3 in rest.
    const auto stemFlow = [](std::vector<SegmentPtr> rest, Ledger ledger) {
        std::vector<SegmentPtr> segments{segment({.id = 1, .stepKey = stemKey(), .intros = std::vector{60}})};
        segments.insert(segments.end(), rest.begin(), rest.end());
        return flow({.segments = segments, .edges = chain({1, 2, 3}), .ledger = std::move(ledger)});
    };
    struct Case {
        const char* name;
        FlowPtr flow;
        int clue;
        std::optional<int> origin;
    };
    // The cases go down the order of precedence: a recorded origin that still exists, the
    // introducing stem segment, the earliest use, an introduction elsewhere, and last a link. In
    // the second case the stem's introduction beats the use in segment 2. In the link case {3, 2}
    // gives 2, so step order decides and not list order.
    const Case cases[] = {
        {"the recorded origin", stemFlow({segment({.id = 2}), segment({.id = 3})}, Ledger{clue({.id = 60, .origin = 3})}), 60, 3},
        {"a gone origin falls to the stem segment that introduces it",
         stemFlow({segment({.id = 2, .derivation = delta({60})}), segment({.id = 3})}, Ledger{clue({.id = 60, .origin = 77})}), 60, 1},
        {"the earliest use by step, whatever its field",
         stemFlow({segment({.id = 2, .derivation = delta({61})}),
                   segment({.id = 3, .claims = {claim({stage({evidence(std::nullopt, {}, delta({61}))})})}})},
                  Ledger{clue({.id = 61})}),
         61, 2},
        {"uses before introductions",
         stemFlow({segment({.id = 2, .intros = std::vector{62}}), segment({.id = 3, .output = delta({62})})},
                  Ledger{clue({.id = 62})}),
         62, 3},
        {"only linked", stemFlow({segment({.id = 2}), segment({.id = 3})}, Ledger{clue({.id = 63, .linked = {3, 2}})}), 63, 2},
        {"nowhere", stemFlow({segment({.id = 2}), segment({.id = 3})}, Ledger{clue({.id = 64})}), 64, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clue passed in carries only its id. The origin 3 and the links {3, 2} stand on the
        // ledger entry alone, so the lookup has to find that entry by id.
        const auto origin = propositionOriginSegmentId(*c.flow, *clue({.id = c.clue}));
        EXPECT_EQ(origin, c.origin ? std::optional<Uuid>(id(*c.origin)) : std::nullopt);
    }
    const auto nowhere = stemFlow({segment({.id = 2}), segment({.id = 3})}, Ledger{});
    // The last argument is the fallback, returned when the clue is found nowhere.
    EXPECT_EQ(propositionOriginSegmentId(*nowhere, *clue({.id = 64}), id(3)), id(3));
    // An unknown segment gets a rank far above that of any real step, so it loses every comparison
    // for the earliest one.
    EXPECT_EQ(PropositionOriginResolver(*nowhere).rankOf(id(77)), 1 << 30);
}

}  // namespace
}  // namespace solution_flow::model
