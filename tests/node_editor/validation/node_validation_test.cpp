// The node validation: which findings, references and structure faults a
// node shows, in which order, and where each points.
#include "node_editor/validation/node_validation.h"

#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace node_editor {
namespace {

namespace models = editor::models;
using editor::Uuid;
using platform::json::Json;

// Pads n to twelve decimal digits, so 11 ends in 000000000011. The result parses as a UUID, and
// the number remains readable in a failed check.
QString idText(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }
Uuid id(int n) { return Uuid::parse(idText(n)); }

// A missing content number leaves contentId out entirely, and a null tempId does the same for its
// field. Note that content and answer are strings holding JSON, not arrays.
Json problemWith(std::optional<int> content, const char* tempId = nullptr) {
    Json body = {{"content", "[]"}, {"answer", "[]"}, {"cosIndexes", Json::array()}};
    if (tempId) body["tempId"] = tempId;
    Json problem = {{"content", body}};
    if (content) problem["contentId"] = idText(*content).toStdString();
    return problem;
}

// Goes through fromJson, so nodes take the same form as decoded data. The intro is passed as raw
// JSON text; null leaves introBody out, which is a different case from a blank intro.
editor::NodePtr node(int n, const char* kind, std::vector<Json> problems = {}, std::vector<int> children = {},
                     const char* intro = nullptr) {
    Json json = {{"id", idText(n).toStdString()}, {"title", "节点"}, {"kind", kind}, {"problems", Json::array()},
                 {"childrenIds", Json::array()}};
    for (auto& problem : problems) json["problems"].push_back(problem);
    for (int child : children) json["childrenIds"].push_back(idText(child).toStdString());
    if (intro) json["introBody"] = intro;
    return models::ServerNode::fromJson(json);
}

// Either id may be left out, so a marker can name a node, a problem, both or neither.
editor::MarkerPtr marker(std::optional<int> nodeId, std::optional<int> content, const char* field) {
    Json json = {{"field", field}, {"label", "违规内容"}, {"keywords", Json::array({"违规"})}};
    if (nodeId) json["nodeId"] = idText(*nodeId).toStdString();
    if (content) json["problemContentId"] = idText(*content).toStdString();
    return models::ViolationMarker::fromJson(json);
}

// The parent is the content id of a problem, not a node id. The reference's own id derives from
// the child (50 gives 750), so references to different children stay distinct.
editor::ContentRefPtr dirtyRef(int parent, int child) {
    return models::ProblemContentNodeRef::fromJson(Json{{"id", idText(700 + child).toStdString()},
                                                        {"refParentId", idText(parent).toStdString()},
                                                        {"refedNodeId", idText(child).toStdString()},
                                                        {"dirty", true}});
}

// The scope is text rather than a number because tests also pass temporary ids and keys with
// spaces around them. Inside this function dirtyRef means the flag, not the helper above; when
// set, it adds one broken reference.
editor::FlowPtr flowFor(const QString& scopeRef, bool dirtyRef = false) {
    Json refs = Json::array();
    if (dirtyRef)
        refs.push_back(Json{{"flowId", idText(9999).toStdString()},
                            {"ownerNodeId", idText(1).toStdString()},
                            {"refParentSegmentId", idText(9998).toStdString()},
                            {"refedNodeId", idText(60).toStdString()},
                            {"dirty", true}});
    return models::SolutionFlow::fromJson(Json{{"id", idText(9999).toStdString()},
                                               {"scopeKind", "problem"},
                                               {"scopeRefId", scopeRef.toStdString()},
                                               {"segments", Json::array()},
                                               {"edges", Json::array()},
                                               {"refs", refs},
                                               {"propositionLedger", Json::array()}});
}

// Keeps order and duplicates, so callers can compare the sequence of findings and also count
// repeats.
QStringList fieldsOf(const NodeValidationResult& result) {
    QStringList fields;
    for (const auto& issue : result) fields << issue.locator.fieldPath;
    return fields;
}

TEST(NodeValidation, MarkersOfTheNodeAndItsProblemsButNeverTags) {
    const auto problemNode = node(1, "problem", {problemWith(11)});
    // Of the four markers, the first is dropped for its tags field and the third because it names
    // node 2. The second reaches node 1 through its problem 11, the fourth directly.
    const std::vector<editor::MarkerPtr> markers{marker(1, {}, "tags"), marker({}, 11, "problem.content"),
                                                 marker(2, {}, "title"), marker(1, {}, "title")};
    // The flow matches problem 11, so the missing-flow finding does not join the ones under test.
    const std::vector<editor::FlowPtr> flows{flowFor(idText(11))};
    const auto result = validateNode(*problemNode, {.flows = &flows, .markers = &markers});
    // A lower bound, since findings from other sources may follow the two markers.
    ASSERT_GE(result.size(), 2u);
    EXPECT_EQ(result[0].source, editor::IssueSource::serverModeration);
    EXPECT_EQ(result[0].locator.nodeId, id(1));  // the marker named only the problem
    EXPECT_EQ(result[0].locator.problem, idText(11));
    EXPECT_EQ(result[0].locator.fieldPath, QStringLiteral("problem.content"));
    // The message is the marker's label followed by the keywords that were hit.
    EXPECT_EQ(result[0].message, QStringLiteral("违规内容；命中：违规"));
    EXPECT_EQ(result[1].locator.fieldPath, QStringLiteral("title"));
    EXPECT_NE(result.size() > 2 ? result[2].source : editor::IssueSource::solutionFlow,
              editor::IssueSource::serverModeration);
}

TEST(NodeValidation, DirtyReferencesNameTheirProblemOnlyWhenThereIsOne) {
    const auto problemNode = node(1, "problem", {problemWith(11), problemWith(12)});
    const std::vector<editor::FlowPtr> flows{flowFor(idText(11)), flowFor(idText(12))};
    struct Case {
        std::vector<editor::ContentRefPtr> refs;
        std::optional<QString> problem;
    };
    // In the first case the references belong to problems 11 and 12, so no single problem can be
    // named; in the second both belong to 11, and the finding points there.
    const Case cases[] = {{{dirtyRef(11, 50), dirtyRef(12, 51)}, std::nullopt},
                          {{dirtyRef(11, 50), dirtyRef(11, 51)}, idText(11)}};
    for (const auto& c : cases) {
        // The inputs are passed as pointers, so the lists must live until the call returns.
        const auto result = validateNode(*problemNode, {.contentRefs = &c.refs, .flows = &flows});
        ASSERT_FALSE(result.empty());
        EXPECT_EQ(result[0].message, QStringLiteral("存在失效的节点引用，请重新绑定"));
        EXPECT_EQ(result[0].source, editor::IssueSource::dirtyRef);
        EXPECT_EQ(result[0].locator.problem, c.problem);
        // Two broken references still make one finding, in both cases.
        EXPECT_EQ(fieldsOf(result).count(QStringLiteral("problemContentNodeRef")), 1);
    }
    // With two problems, an issue of the second is shown with its number.
    const auto prefixes = problemTitlePrefixesOf(*problemNode);
    editor::ValidationIssue issue{.message = QStringLiteral("未添加途衡")};
    issue.locator.problem = idText(12);
    // Problem 12 is the second of the node, hence number 2. The next check covers a message that
    // already starts with its number, which must not get it twice.
    EXPECT_EQ(shownIssueMessage(issue, prefixes), QStringLiteral("题目 2：未添加途衡"));
    issue.message = QStringLiteral("题目 2：已带编号");
    EXPECT_EQ(shownIssueMessage(issue, prefixes), QStringLiteral("题目 2：已带编号"));
    // With a single problem there is nothing to tell apart, so no prefixes are made.
    EXPECT_TRUE(problemTitlePrefixesOf(*node(3, "problem", {problemWith(31)})).empty());
}

TEST(NodeValidation, EachKindHasItsOwnStructureRules) {
    // A section with a pending child link, without a flow of its own.
    const auto section = node(1, "section");
    // The passed childIds stand for links not yet in the node, whose own childrenIds are empty.
    // The check below, without them, finds nothing, so the fault comes from the pending link
    // alone.
    const auto sectionResult = validateNode(*section, {.childIds = std::vector<Uuid>{id(5)}});
    EXPECT_EQ(fieldsOf(sectionResult), QStringList{QStringLiteral("childrenIds")});
    EXPECT_TRUE(validateNode(*section, {}).empty());

    // A directory with problems and a blank intro; one holding only an embed passes.
    const auto directory = node(2, "directory", {problemWith(21)}, {}, R"([{"insert":"  \n"}])");
    // The order is part of the check: problems first, then introBody. The directory's problem has
    // no flow either, yet that is not reported for this kind.
    EXPECT_EQ(fieldsOf(validateNode(*directory, {})), (QStringList{QStringLiteral("problems"), QStringLiteral("introBody")}));
    // The intro's text is just a line break, but the embed counts as content, so the intro is not
    // blank.
    const auto embedded = node(3, "directory", {}, {}, R"([{"insert":{"formula":"x"}},{"insert":"\n"}])");
    EXPECT_TRUE(validateNode(*embedded, {}).empty());

    // A problem without any id gets "未添加途衡" without a scope reference.
    const auto bare = node(4, "problem", {problemWith({}, " ")});
    // The temporary id is a single space, which counts as no id. The finding is still made, but it
    // has no key for scopeRefId or problem to hold.
    const auto bareResult = validateNode(*bare, {});
    ASSERT_EQ(bareResult.size(), 1u);
    EXPECT_EQ(bareResult[0].message, QStringLiteral("未添加途衡"));
    EXPECT_TRUE(bareResult[0].locator.scopeRefId.isEmpty());
    EXPECT_FALSE(bareResult[0].locator.problem);
}

TEST(NodeValidation, AProblemsFlowSavedUnderItsTemporaryIdIsFoundThroughTheMapping) {
    const auto problemNode = node(1, "problem", {problemWith(11)});
    // The flow is keyed by the temporary id while the problem has just its content id 11, so the
    // two cannot meet without a mapping.
    const std::vector<editor::FlowPtr> flows{flowFor(QStringLiteral("temp-a"), true)};
    const auto without = validateNode(*problemNode, {.flows = &flows});
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].message, QStringLiteral("未添加途衡"));
    // The finding for the missing flow carries the problem's own key, not the flow's temporary
    // one.
    EXPECT_EQ(without[0].locator.scopeRefId, idText(11));

    // Translates temp-a to id 11, the key of the problem.
    const editor::ProblemIdMapping mapping({{QStringLiteral("temp-a"), id(11)}});
    const auto with = validateNode(*problemNode, {.mapping = &mapping, .flows = &flows});
    // Found: its broken reference points at the problem under its key.
    ASSERT_EQ(with.size(), 1u);
    // This fault lies inside the flow, so seeing it proves that the flow was matched; the
    // missing-flow finding is gone in turn.
    EXPECT_EQ(with[0].message, QStringLiteral("存在失效的子题型引用，请重新绑定"));
    EXPECT_EQ(with[0].locator.fieldPath, QStringLiteral("refs"));
    EXPECT_EQ(with[0].locator.nodeId, id(1));
    EXPECT_EQ(with[0].locator.problem, idText(11));
    EXPECT_EQ(with[0].locator.scopeRefId, idText(11));
    EXPECT_TRUE(hasWarning(with));
}

TEST(NodeValidation, TheFirstFlowUnderATrimmedKeyIsCheckedAndAPassIndexAnswersTheSame) {
    const auto problemNode = node(1, "problem", {problemWith(11)});
    // A marker naming the node and its problem is one finding.
    const std::vector<editor::MarkerPtr> markers{marker(1, 11, "title")};
    // Tells whether the flow that was checked is the broken one, and makes sure on each run that
    // the marker is counted once. A null index means the lists are searched directly.
    const auto dirtyFlowFirst = [&](const std::vector<editor::FlowPtr>& flows, const NodeValidationIndex* index) {
        const auto result = validateNode(*problemNode, {.flows = &flows, .markers = &markers, .index = index});
        EXPECT_EQ(fieldsOf(result).count(QStringLiteral("title")), 1);
        return fieldsOf(result).contains(QStringLiteral("refs"));
    };
    // The key with spaces around it trims to the same id as the second flow's. The first in the
    // list wins, so its broken reference is reported.
    const std::vector<editor::FlowPtr> dirtyFirst{flowFor(QStringLiteral(" %1 ").arg(idText(11)), true),
                                                  flowFor(idText(11))};
    // The reverse order: the intact flow comes first, so the broken one behind it under the same
    // trimmed key goes unreported.
    const std::vector<editor::FlowPtr> cleanFirst{flowFor(idText(11)), flowFor(idText(11) + QStringLiteral(" "), true)};
    for (const auto& [flows, dirty] : {std::pair{dirtyFirst, true}, std::pair{cleanFirst, false}}) {
        EXPECT_EQ(dirtyFlowFirst(flows, nullptr), dirty);
        // Built from the very lists that are passed to validateNode, and inside the loop so that
        // it does not outlive the flows it was made from. Both ways of looking up must agree.
        const NodeValidationIndex index(&flows, &markers, nullptr);
        EXPECT_EQ(dirtyFlowFirst(flows, &index), dirty);
    }
}

// Cuts count characters, not UTF-16 units: a character outside the basic
// plane is one character and is never split.
TEST(ModerationHitMessage, CutsCountCodePointsAndNeverSplitAPair) {
    // One character takes two UTF-16 units, so 40 of them have a QString size of 80. Counting by
    // size would cut far too early.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto times = [](const QString& text, int n) { return text.repeated(n); };
    // Takes the fields by value, so adding the field name leaves the case's own data unchanged.
    const auto message = [](Json fields) {
        fields["field"] = "content";
        return moderationHitMessage(*models::ViolationMarker::fromJson(fields));
    };
    const auto text = [](const QString& value) { return value.toStdString(); };
    struct Case {
        const char* name;
        Json marker;
        QString expected;
    };
    // The limits are 40 characters for a label, 80 for a quote and 48 for an asset name. The quote
    // has 79 letters and two wide characters, 81 in all; the 80th is the first wide one, which a
    // cut at 80 units would split. The name after "dir\" has exactly 48 and stays whole. The long
    // one has 10 + 40 = 50, so its first 20 (ten letters, ten wide) and last 20 remain.
    const std::vector<Case> cases{
        {"a label of 40 wide characters whole", {{"label", text(times(face, 40))}}, times(face, 40)},
        {"a label of 41 cut after 40", {{"label", text(times(face, 41))}}, times(face, 40) + QStringLiteral("...")},
        {"a quote cut after the pair that ends at 80",
         {{"quote", text(QString(79, u'a') + times(face, 2))}},
         QStringLiteral("内容存在违规；命中：") + QString(79, u'a') + face + QStringLiteral("...")},
        {"an asset name of 48 wide characters whole",
         {{"assetKey", text(QStringLiteral("dir\\") + times(face, 48))}, {"contentKind", "image"}},
         QStringLiteral("内容存在违规；图片：") + times(face, 48)},
        {"a long asset name keeps 20 at each end",
         {{"assetKey", text(QString(10, u'x') + times(face, 40))}, {"mediaType", "video"}},
         QStringLiteral("内容存在违规；视频：") + QString(10, u'x') + times(face, 10) + QStringLiteral("...") +
             times(face, 20)},
    };
    // The case name is printed on failure, since the wide strings are hard to tell apart by eye.
    for (const auto& each : cases) EXPECT_EQ(message(each.marker), each.expected) << each.name;
}

}  // namespace
}  // namespace node_editor
