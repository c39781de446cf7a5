// The texts and rows of moderation findings: field labels, the rejection
// summaries, a marker's message, and the issue rows with their targets.
#include "library/publish/moderation_dialogs.h"
#include "library/publish/moderation_issue_rows.h"
#include "library/publish/moderation_texts.h"
#include "library/publish/publish_spectrum_dialog.h"
#include "platform/json/json.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/publishing.h"

#include <gtest/gtest.h>

namespace library::publish {
namespace {

using platform::json::Json;

// Starts from defaults that make a complete violation, then lets the given fields overwrite or add
// to them, so a test names just the keys it is about. The order matters: defaults written last
// would undo the test's values.
models::Ptr<models::PublishModerationViolation> violation(Json fields) {
    Json json{{"__className__", "PublishModerationViolation"}, {"field", ""}, {"decision", "block"},
              {"keywords", Json::array()}};
    for (const auto& [key, value] : fields.items()) json[key] = value;
    return models::PublishModerationViolation::fromJson(json);
}

// Same pattern as violation(), but with no default decision or keywords, so marker({}) carries an
// empty field and nothing to show as evidence.
models::Ptr<models::ViolationMarker> marker(Json fields) {
    Json json{{"__className__", "ViolationMarker"}, {"field", ""}};
    for (const auto& [key, value] : fields.items()) json[key] = value;
    return models::ViolationMarker::fromJson(json);
}

TEST(ModerationFieldLabel, FollowsItsSixRulesInOrder) {
    struct Case {
        const char* key;
        std::optional<QString> media;
        const char* label;
    };
    // Rows are chosen where two rules could both apply, so the label shows which one wins. "
    // themeImage " with media "video" gives 题谱封面, not 视频; "title" with " video " gives 视频, not 标题.
    // The padded inputs also pin the trimming of both arguments. A blank key falls back to 内容, and
    // an unknown key comes back as its own trimmed text.
    const Case cases[] = {
        {" themeImage ", QStringLiteral("video"), "题谱封面"},  // the cover beats the media type
        {"spectrum.themeImage", std::nullopt, "题谱封面"},
        {"title", QStringLiteral(" video "), "视频"},  // the media type beats every other key
        {"problem.content", QStringLiteral("image"), "图片"},
        {"solutionFlow.evidence.premiseDelta", std::nullopt, "途衡-证据前提"},
        {"solutionFlow.evidence.premise", std::nullopt, "途衡-证据前提"},
        {"  ", std::nullopt, "内容"},
        {"publish-media:image/abc", std::nullopt, "图片"},
        {"publish-media:video-3", std::nullopt, "视频"},
        {" custom.field ", std::nullopt, "custom.field"},
        // The editors' display keys, which the stand-in sends as field paths.
        {"node.title", std::nullopt, "标题"},
        {"node.intro", std::nullopt, "节点正文"},
        {"problem.name", std::nullopt, "题目名称"},
    };
    // The key is streamed into the failure text, since the table shares one assertion and the row
    // would otherwise be hard to tell.
    for (const auto& c : cases)
        EXPECT_EQ(moderationFieldLabel(QString::fromUtf8(c.key), c.media), QString::fromUtf8(c.label)) << c.key;
}

TEST(ViolationSummary, LabelsHitsAndSnippetAndTheErrataTitleRule) {
    // Five keywords go in: the blank one is dropped, " 乙 " is trimmed, and the first three left
    // are printed, so 丁 does not appear. The snippet is trimmed too.
    const auto title = violation({{"field", "title"}, {"keywords", {" ", "甲", " 乙 ", "丙", "丁"}}, {"snippet", " 一段 "}});
    EXPECT_EQ(violationSummary(*title, ViolationSummaryKind::publish), QStringLiteral("标题（命中词：甲、乙、丙） 片段：一段"));
    // The same object gives another label when the kind alone changes: outside a node, the errata
    // calls "title" 题谱标题.
    EXPECT_EQ(violationSummary(*title, ViolationSummaryKind::errata), QStringLiteral("题谱标题（命中词：甲、乙、丙） 片段：一段"));
    // On a node the errata keeps "title"; a label of the server wins.
    const auto onNode = violation({{"field", "title"}, {"nodeId", "11111111-2222-4333-8444-555555555555"}});
    // Without keywords or a snippet, the brackets and the snippet part disappear, leaving the bare
    // label.
    EXPECT_EQ(violationSummary(*onNode, ViolationSummaryKind::errata), QStringLiteral("标题"));
    // fieldLabel wins over both field "x" and the known path "problem.answer", and is trimmed
    // before use.
    const auto labelled = violation({{"field", "x"}, {"fieldLabel", " 自定义 "}, {"fieldPath", "problem.answer"}});
    EXPECT_EQ(violationSummary(*labelled, ViolationSummaryKind::publish), QStringLiteral("自定义"));
    EXPECT_EQ(moreViolationsText(7), QStringLiteral("... 还有 1 项违规内容"));
}

TEST(ModerationHitMessage, HeadThenEvidenceOrAssetOrTheHint) {
    // The head is the label and the trimmed subLabel joined by " - "; the quote follows as
    // evidence after 命中.
    EXPECT_EQ(moderationHitMessage(*marker({{"label", "违规内容"}, {"subLabel", " 广告 "}, {"quote", "买"}})),
              QStringLiteral("违规内容 - 广告；命中：买"));
    // With no label the head falls back to 内容存在违规, and with no quote the evidence comes from the
    // keywords, skipping the blank one.
    EXPECT_EQ(moderationHitMessage(*marker({{"keywords", {" ", "词"}}})), QStringLiteral("内容存在违规；命中：词"));
    // Everything up to the last separator is cut from the asset key, leaving 50 characters. That
    // is shortened to the first 20, three dots and the last 20, so 43 are shown after the media
    // label.
    EXPECT_EQ(moderationHitMessage(*marker({{"assetKey", "a\\b/" + std::string(50, 'x')}, {"mediaType", "video"}})),
              QStringLiteral("内容存在违规；视频：") + QString(20, u'x') + QStringLiteral("...") + QString(20, u'x'));
    // The hint to check and publish again needs the second argument; the next check shows that
    // leaving it out gives the bare head.
    EXPECT_EQ(moderationHitMessage(*marker({}), true), QStringLiteral("内容存在违规，请检查后重新发布。"));
    EXPECT_EQ(moderationHitMessage(*marker({})), QStringLiteral("内容存在违规"));
}

TEST(ModerationLocateConfidence, UnknownIsGlobalAndNoConfidenceNeedsAPlace) {
    const auto node = protocol::Uuid::parse(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    struct Case {
        Json fields;
        std::optional<protocol::Uuid> resolved;
        ModerationIssueLocateConfidence expected;
    };
    // A stated confidence decides first: "unknown" stays globalOnly even with a resolved node, and
    // " nodeOnly " is trimmed and needs no node. Without one, either a problem id on the marker or
    // a resolved node is enough for field, and having neither gives globalOnly.
    const Case cases[] = {
        {{{"confidence", "unknown"}}, node, ModerationIssueLocateConfidence::globalOnly},
        {{{"confidence", " nodeOnly "}}, std::nullopt, ModerationIssueLocateConfidence::nodeOnly},
        {{{"confidence", "exact"}}, std::nullopt, ModerationIssueLocateConfidence::field},
        {{{"problemContentId", "21111111-2222-4333-8444-555555555555"}}, std::nullopt,
         ModerationIssueLocateConfidence::field},
        {Json::object(), std::nullopt, ModerationIssueLocateConfidence::globalOnly},
        {Json::object(), node, ModerationIssueLocateConfidence::field},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moderationLocateConfidenceOf(*marker(c.fields), c.resolved), c.expected) << c.fields.dump();
}

TEST(MarkerRows, ProblemNumberLabelTargetAndTheRowsLeftOut) {
    const QString nodeId = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const QString second = QStringLiteral("31111111-2222-4333-8444-555555555555");
    // The multi-argument arg() fills every %1 with the node's id and every %2 with the id of that
    // node's second problem. The four markers cover a node with a problem, a problem alone, a node
    // with "tags", and no place at all.
    const auto edit = models::EditSpectrum::fromJson(Json::parse(QStringLiteral(R"({
        "__className__":"EditSpectrum","spectrumId":9,"displayOrder":0,"pastedNodes":[],"removedNodes":[],
        "problemContentNodeRef":[],"removedProblemContentIds":[],"ownerId":"6ba7b811-9dad-41d1-80b4-00c04fd430c8",
        "violationMarkers":[
          {"__className__":"ViolationMarker","nodeId":"%1","problemContentId":"%2","field":"content","fieldPath":"problem.content","keywords":["违规"]},
          {"__className__":"ViolationMarker","problemContentId":"%2","field":"answer"},
          {"__className__":"ViolationMarker","nodeId":"%1","field":"tags"},
          {"__className__":"ViolationMarker","field":"description"}],
        "spectrum":{"__className__":"Spectrum","id":9,"spectrumName":"谱","description":"","rootNodeOrder":["%1"],
          "nodes":[{"__className__":"ServerNode","id":"%1","childrenIds":[],"title":"牛顿定律","problems":[
            {"__className__":"Problem","contentId":"41111111-2222-4333-8444-555555555555"},
            {"__className__":"Problem","contentId":"%2"}]}]}})")
                                                                     .arg(nodeId, second)
                                                                     .toStdString()));
    const auto state = editStateForMarkers(edit, nullptr);
    // Fatal, because the next line dereferences the state.
    ASSERT_TRUE(state);
    const auto rows = buildMarkerIssueList(*state);
    ASSERT_EQ(rows.size(), 3u);  // the marker on "tags" is left out
    EXPECT_EQ(rows[0].title, QStringLiteral("节点：牛顿定律"));
    // Problems are numbered from 1 by their position in the node: the marker's id is the second of
    // two, hence 题目 2. The label 题干 comes from "problem.content".
    EXPECT_EQ(rows[0].location, QStringLiteral("题目 2 · 题干"));
    EXPECT_EQ(rows[0].detail, QStringLiteral("内容存在违规；命中：违规"));
    ASSERT_TRUE(rows[0].target);
    // The marker carries no spectrum id, so this 9 has to come from the draft around it.
    EXPECT_EQ(rows[0].target->spectrumId, 9);
    EXPECT_EQ(rows[0].target->fieldPath, QStringLiteral("problem.content"));
    EXPECT_EQ(rows[0].target->locator->keywords, QStringList{QStringLiteral("违规")});
    // Found through the problem slot alone.
    EXPECT_EQ(rows[1].target->nodeId->toString(), nodeId);
    // This marker has no fieldPath, so its label is derived from field "answer".
    EXPECT_EQ(rows[1].location, QStringLiteral("题目 2 · 答案解析"));
    // Neither node nor problem: shown, not tappable.
    EXPECT_EQ(rows[2].title, QStringLiteral("题谱级审核问题"));
    EXPECT_FALSE(rows[2].canLocate());
    EXPECT_EQ(rows[2].confidence, ModerationIssueLocateConfidence::globalOnly);
}

TEST(DirtyDataToast, OneIssueAloneManyWithTheirCount) {
    // Builds a refused publish with the wanted number of issues, their messages numbered from 1,
    // and no errorMessage that could supply the text instead.
    const auto result = [](int issues) {
        Json list = Json::array();
        for (int i = 0; i < issues; ++i)
            list.push_back(Json{{"__className__", "SpectrumDirtyDataIssue"}, {"code", "c"},
                                {"message", "问题" + std::to_string(i + 1)}, {"severity", "error"}});
        return models::PublishResult::fromJson(Json{{"__className__", "PublishResult"}, {"success", false},
                                                    {"errorCode", "invalidSpectrumData"}, {"dirtyDataIssues", list}});
    };
    // An empty list still needs a text, so a general sentence is used. One issue shows its message
    // alone; three show the first message and the total, not the number of further ones.
    EXPECT_EQ(dirtyDataToastText(*result(0)), QStringLiteral("题谱存在结构或引用异常，请修复后再发布"));
    EXPECT_EQ(dirtyDataToastText(*result(1)), QStringLiteral("问题1"));
    EXPECT_EQ(dirtyDataToastText(*result(3)), QStringLiteral("问题1（共 3 处异常）"));
}

}  // namespace
}  // namespace library::publish
