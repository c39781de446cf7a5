// One realistic fixture per family reads and writes back byte for byte: each
// fixture file maps record names to records in the form our writer writes
// them, nested parents, lists and all.
#include "records_test.h"

#include <QFile>

namespace records_test {
namespace {

using namespace protocol::models;

Json fixture(const std::string& name) {
    QFile file(QStringLiteral(RECORDS_FIXTURES "/") + QString::fromStdString(name) + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return platform::json::parse(file.readAll());
}

class RecordsFamilyFixtures : public RecordsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RecordsFamilyFixtures, ReadAndWriteBackByteForByte) {
    const Json records = fixture(GetParam());
    ASSERT_TRUE(records.is_object());
    for (const auto& [name, record] : records.items()) {
        const std::string text = platform::json::encode(record);
        const auto decoded = protocol::Protocol::instance().deserializeByClassName(
            Json{{"className", name}, {"data", json(text)}});
        const auto& value = *decoded.record();
        EXPECT_EQ(platform::json::encode(value->toJson()), text) << name;
        EXPECT_EQ(value->toString().toStdString(), text) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, RecordsFamilyFixtures,
                         ::testing::Values("learning_steps", "recharge_order", "feedback_case", "help_topic",
                                           "export_batch", "crash_issue"),
                         [](const auto& info) { return info.param; });

TEST_F(RecordsFamilyFixtures, NestedParentsCarryTheirOwnLists) {
    const auto message = FeedbackMessage::fromJson(fixture("feedback_case")["FeedbackMessage"]);
    const auto& parent = message->feedbackCase();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->messages()->size(), 2u);
    EXPECT_EQ(parent->triageRecords()->front()->triageDecision(), TriageDecision::report);
    EXPECT_EQ(parent->feishuOutbox()->front()->action(), FeedbackFeishuOutboxAction::sendUserMessage);
    EXPECT_EQ(message->toJson()["feedbackCase"].begin().key(), "__className__");

    const auto link = HelpTopicLink::fromJson(fixture("help_topic")["HelpTopicLink"]);
    ASSERT_TRUE(link->topic());
    EXPECT_EQ(link->topic()->links()->size(), 2u);
    EXPECT_TRUE(link->topic()->links()->at(1)->deletedAt().has_value());

    const auto note = CrashIssueNote::fromJson(fixture("crash_issue")["CrashIssueNote"]);
    EXPECT_EQ(note->crashIssue()->notes()->size(), 2u);
    EXPECT_EQ(label(note->crashIssue()->status()), QStringLiteral("已上报"));
}

TEST_F(RecordsFamilyFixtures, LearningStepsCarryTheirFlows) {
    const Json steps = fixture("learning_steps");
    const auto answer = ShowAnswerResponse::fromJson(steps["ShowAnswerResponse"]);
    ASSERT_TRUE(answer->answerFlow());
    EXPECT_EQ(answer->answerFlow()->segments().size(), 2u);
    const auto review = CompleteReviewResponse::fromJson(steps["CompleteReviewResponse"]);
    EXPECT_EQ(review->nextReviewItem()->softReviewStrength(), 2.0);
    const auto learning = ViewerLearningResponse::fromJson(steps["ViewerLearningResponse"]);
    EXPECT_EQ(learning->degradeLevel(), DegradeLevel::depthLimit);
    EXPECT_EQ(learning->pendingDirectoryGate()->kind(), ServerNodeKind::directory);
}

}  // namespace
}  // namespace records_test
