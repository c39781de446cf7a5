// Nesting is capped at 512 JSON levels, in text and in values built in
// memory alike, with the depth-cap error that no decoding step swallows:
// a hostile reply or cache file fails quickly instead of exhausting the stack.
#include "records_test.h"

#include <chrono>

namespace records_test {
namespace {

using namespace protocol::models;

constexpr int kHostileDepth = 100'000;

std::string nestedStagesText(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"relation":"all","evidences":[],"childStages":[)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// Built without the text reader, so only the decoder's own cap stands
// between this value and the stack.
Json nestedStagesValue(int depth) {
    Json inner = Json::object();
    for (int i = 0; i < depth; ++i) {
        Json stage = Json::object();
        stage["relation"] = "all";
        stage["evidences"] = Json::array();
        stage["childStages"] = Json::array();
        if (i > 0) stage["childStages"].push_back(std::move(inner));
        inner = std::move(stage);
    }
    return inner;
}

template <class F>
std::string failureWithin(F&& run, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    std::string failure = failureOf(std::forward<F>(run));
    EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
    return failure;
}

class RecordsDepth : public RecordsTest {};

TEST_F(RecordsDepth, DeepTextFailsQuicklyWithTheDepthError) {
    const std::string arrays = std::string(kHostileDepth, '[') + std::string(kHostileDepth, ']');
    EXPECT_EQ(failureWithin([&] { (void)SyncDiffSummary::fromJson(platform::json::parse(arrays)); },
                            std::chrono::seconds(2)),
              "DepthLimitError: Nesting deeper than 512 levels");
    const std::string stages = nestedStagesText(kHostileDepth);
    EXPECT_EQ(failureWithin([&] { (void)SolutionEvidenceStage::fromJson(platform::json::parse(stages)); },
                            std::chrono::seconds(2)),
              "DepthLimitError: Nesting deeper than 512 levels");
}

TEST_F(RecordsDepth, DeepValuesInMemoryFailWithTheDepthErrorNotAFormatError) {
    const Json stages = nestedStagesValue(kHostileDepth);
    EXPECT_EQ(failureWithin([&] { (void)SolutionEvidenceStage::fromJson(stages); }, std::chrono::seconds(2)),
              "DepthLimitError: Nesting deeper than 512 levels");
    // Also where the class-name step would swallow a format error and
    // decode the same value again.
    Json claim = Json::object();
    claim["__className__"] = "SomeOtherClaim";
    claim["stages"] = Json::array();
    claim["stages"].push_back(nestedStagesValue(600));
    EXPECT_EQ(failureOf([&] { (void)protocol::Protocol::instance().deserialize<SolutionMatchClaim>(claim); }),
              "DepthLimitError: Nesting deeper than 512 levels");
}

TEST_F(RecordsDepth, TwoHundredNestedStagesReadWriteAndCopyUnchanged) {
    const std::string text = platform::json::encode(platform::json::parse(nestedStagesText(200)));
    const auto stage = SolutionEvidenceStage::fromJson(json(text));
    const std::string written = platform::json::encode(stage->toJson());
    // The writer adds each stage's class name; a second round changes nothing.
    EXPECT_EQ(textOf(SolutionEvidenceStage::fromJson(json(written))), written);
    EXPECT_EQ(textOf(stage->deepCopy()), written);
    int depth = 0;
    for (auto at = stage; at && !at->childStages()->empty(); at = at->childStages()->front()) ++depth;
    EXPECT_EQ(depth, 199);
}

}  // namespace
}  // namespace records_test
