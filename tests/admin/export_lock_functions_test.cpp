/*
 * Checks admin console helpers that turn typed text into ids, name and write the batch export
 * file, format times and fingerprints for display, and filter a node table. Most tests pass
 * literals straight to free functions and compare exact results. The batch export tests first
 * build a response through the item and answer helpers, then hand it to two encoders that must
 * agree on the text. No state is shared between tests, so they can run in any order.
 */
#include "admin/crash/crash_texts.h"
#include "admin/export_lock/edit_lock_status_card.h"
#include "admin/export_lock/export_lock_functions.h"
#include "admin/export_lock/spectrum_node_filter.h"
#include "platform/json/json_indented.h"
#include "protocol/models/admin_console.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

namespace models = protocol::models;
using platform::json::Json;

TEST(SpectrumIds, ReadsOnlyPlainDecimalIdsFromOneFieldAndFromABatchList) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> id;
    };
    // A plus sign passes while zero and negatives do not. INT64_MAX is the last value accepted,
    // and one more is refused instead of wrapping round.
    const Case single[] = {{" 42 ", 42}, {"+7", 7},   {"0", std::nullopt}, {"-5", std::nullopt},
                           {"0x10", std::nullopt}, {"1e3", std::nullopt}, {"", std::nullopt},
                           {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
                           {"１２", std::nullopt}};
    // The full-width digits row needs fromUtf8; reading the bytes as Latin-1 would test different
    // characters. The streamed text names the failing row, since all rows share this line.
    for (const auto& c : single) EXPECT_EQ(admin::parseSpectrumId(QString::fromUtf8(c.text)), c.id) << c.text;

    // Commas, semicolons and whitespace all separate pieces. The repeated 101 is dropped, and so
    // are 0, -5 and abc, without failing the rest of the list.
    EXPECT_EQ(admin::parseSpectrumIdList(QStringLiteral("101, 102;103\n101 0 -5 abc")),
              (std::vector<std::int64_t>{101, 102, 103}));
    // A full-width comma does not split: "101，102" is one piece and no id.
    EXPECT_TRUE(admin::parseSpectrumIdList(QStringLiteral("101，102")).empty());
    // JavaScript's \s includes the ideographic space and the no-break space.
    EXPECT_EQ(admin::parseSpectrumIdList(QStringLiteral("5\u30006\u00A07")), (std::vector<std::int64_t>{5, 6, 7}));
}

// The variant keeps blank apart from invalid, so a mistyped root can't pass for no root at all.
TEST(SpectrumIds, TheSubtreeRootIsBlankAUuidInLowerCaseOrInvalid) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(admin::parseOptionalNodeUuid(QStringLiteral("   "))));
    const auto upper = admin::parseOptionalNodeUuid(QStringLiteral(" 3F2504E0-4F89-41D3-9A0C-0305E82C3301 "));
    // This must be an ASSERT: std::get on the wrong alternative throws, so the test has to stop
    // here first.
    ASSERT_TRUE(std::holds_alternative<protocol::Uuid>(upper));
    EXPECT_EQ(std::get<protocol::Uuid>(upper).toString(), QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    // The undashed and braced spellings carry the same digits as the accepted id, yet only the
    // dashed form counts. QUuid by itself would read the braced one.
    for (const char* bad : {"node-1", "3f2504e04f8941d39a0c0305e82c3301", "{3f2504e0-4f89-41d3-9a0c-0305e82c3301}"})
        EXPECT_TRUE(std::holds_alternative<admin::InvalidNodeUuid>(admin::parseOptionalNodeUuid(QString::fromLatin1(bad))))
            << bad;
}

TEST(BatchExportFile, NameCarriesTheCountAndTheLocalTime) {
    // Month, day and hour are padded to two digits, so 5 January at 9:15:04 becomes
    // 20250105_091504.
    EXPECT_EQ(admin::batchExportFileName(3, QDateTime(QDate(2025, 1, 5), QTime(9, 15, 4))),
              QStringLiteral("spectrum_batch_3_20250105_091504.json"));
}

// The payload and the success flag are set independently, which lets a test pair a readable
// payload with a failed export.
models::Ptr<models::AdminSpectrumExportItem> item(std::int64_t id, std::optional<QString> payload, bool success = true) {
    return models::AdminSpectrumExportItem::create({.spectrumId = id,
                                                    .fileName = QStringLiteral("谱%1.json").arg(id),
                                                    .exportedAt = protocol::Timestamp::parse(QStringLiteral("2025-01-05T01:15:04Z")),
                                                    .success = success,
                                                    .jsonPayload = std::move(payload)});
}

models::Ptr<models::AdminSpectrumExportBatchResponse> answer(std::vector<models::Ptr<models::AdminSpectrumExportItem>> items,
                                                             std::vector<models::Ptr<models::AdminSpectrumExportFailure>> failures,
                                                             std::vector<std::int64_t> ids) {
    // Both counts are read before the vectors are moved into the response below. They count
    // entries only, so an item with success set to false still adds to successCount.
    const auto successes = static_cast<std::int64_t>(items.size());
    const auto failed = static_cast<std::int64_t>(failures.size());
    // Only two options are set here. The other include flags appear as true in the expected file,
    // so they come from the model's defaults.
    auto meta = models::AdminSpectrumExportMeta::create(
        {.requestedBy = protocol::Uuid::parse(QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088")),
         .requestedSpectrumIds = std::move(ids),
         .options = models::AdminSpectrumExportOptions::create(
             {.includeProductInfo = false,
              .rootNodeId = protocol::Uuid::parse(QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"))}),
         .exportedAt = protocol::Timestamp::parse(QStringLiteral("2025-01-05T01:15:04Z")),
         .successCount = successes,
         .failureCount = failed});
    return models::AdminSpectrumExportBatchResponse::create(
        {.meta = std::move(meta), .items = std::move(items), .failures = std::move(failures)});
}

TEST(BatchExportFile, FixtureIsWrittenByteForByte) {
    // Of five items three reach exports: item 3 keeps its unparsable payload as a string, while
    // the empty payload of 4 and the failed item 5 are left out. The merged problemContents takes
    // the first entry per id, so c1 keeps 0.1 and not "second". The blank id and the bare 7 stay
    // in item 2's own data but are not merged, giving a count of 2.
    const auto batch = answer(
        {item(1, QStringLiteral(R"({"problemContents":[{"id":"c1","v":0.1},{"id":"c2"}],"n":2.0})")),
         item(2, QStringLiteral(R"({"problemContents":[{"id":"c1","v":"second"},{"id":""},7]})")),
         item(3, QStringLiteral("不是 JSON")), item(4, QStringLiteral("")), item(5, QStringLiteral("{}"), false)},
        {models::AdminSpectrumExportFailure::create(
            {.spectrumId = 9999, .reasonCode = QStringLiteral("notFound"), .message = QStringLiteral("题谱 9999 不存在")})},
        {1, 2, 3, 4, 5, 9999});
    // Every byte matters here: key order, two-space indent, unescaped Chinese text, 2.0 not
    // shortened to 2, milliseconds added to the times, and no newline at the end.
    const std::string expected = R"({
  "meta": {
    "__className__": "AdminSpectrumExportMeta",
    "requestedBy": "6ba7b810-9dad-41d1-80b4-00c04fd43088",
    "requestedSpectrumIds": [
      1,
      2,
      3,
      4,
      5,
      9999
    ],
    "options": {
      "__className__": "AdminSpectrumExportOptions",
      "includeProblemContents": true,
      "includeProductInfo": false,
      "includeAuthorInfo": true,
      "includeModeration": true,
      "rootNodeId": "3f2504e0-4f89-41d3-9a0c-0305e82c3301"
    },
    "exportedAt": "2025-01-05T01:15:04.000Z",
    "successCount": 5,
    "failureCount": 1
  },
  "exports": [
    {
      "spectrumId": 1,
      "fileName": "谱1.json",
      "exportedAt": "2025-01-05T01:15:04.000Z",
      "data": {
        "problemContents": [
          {
            "id": "c1",
            "v": 0.1
          },
          {
            "id": "c2"
          }
        ],
        "n": 2.0
      }
    },
    {
      "spectrumId": 2,
      "fileName": "谱2.json",
      "exportedAt": "2025-01-05T01:15:04.000Z",
      "data": {
        "problemContents": [
          {
            "id": "c1",
            "v": "second"
          },
          {
            "id": ""
          },
          7
        ]
      }
    },
    {
      "spectrumId": 3,
      "fileName": "谱3.json",
      "exportedAt": "2025-01-05T01:15:04.000Z",
      "data": "不是 JSON"
    }
  ],
  "problemContents": [
    {
      "id": "c1",
      "v": 0.1
    },
    {
      "id": "c2"
    }
  ],
  "problemContentIds": [
    "c1",
    "c2"
  ],
  "problemContentCount": 2,
  "failures": [
    {
      "__className__": "AdminSpectrumExportFailure",
      "spectrumId": 9999,
      "reasonCode": "notFound",
      "message": "题谱 9999 不存在"
    }
  ]
})";
    EXPECT_EQ(admin::encodeBatchExportFile(*batch), expected);
    // The streamed file and the indented encoding of the object agree.
    EXPECT_EQ(platform::json::encodeIndented(admin::buildBatchExportJson(*batch)), expected);
}

TEST(BatchExportFile, EveryExportFailedStillGivesAFile) {
    const auto batch = answer({}, {models::AdminSpectrumExportFailure::create(
                                      {.spectrumId = 8, .reasonCode = QStringLiteral("notFound"), .message = QStringLiteral("无")})},
                              {8});
    // Parsing first checks the content apart from its layout; the last line of the test compares
    // the text.
    const Json file = platform::json::parse(admin::encodeBatchExportFile(*batch));
    // With no items the key still holds an empty array, rather than null.
    EXPECT_EQ(file["exports"], Json::array());
    EXPECT_EQ(file["problemContentCount"], 0);
    EXPECT_EQ(file["meta"]["successCount"], 0);
    EXPECT_EQ(file["failures"].size(), 1U);
    EXPECT_EQ(platform::json::encodeIndented(admin::buildBatchExportJson(*batch)), admin::encodeBatchExportFile(*batch));
}

TEST(ConsoleTexts, TimesFingerprintsAndIssueIds) {
    // Times are built and expected in local time, so the results don't depend on the machine's
    // zone. The fixed 4 seconds and 7 milliseconds show up as 04.007 in the lock time and are
    // dropped from the crash time.
    const auto local = [](int month, int day, int hour, int minute) {
        return protocol::Timestamp::fromDateTime(QDateTime(QDate(2026, month, day), QTime(hour, minute, 4, 7)));
    };
    // Month and day are unpadded here, but hour and minute are padded.
    EXPECT_EQ(admin::formatCrashTime(local(3, 7, 9, 5)), QStringLiteral("3-7 09:05"));
    EXPECT_EQ(admin::formatLockTime(local(1, 5, 9, 15)), QStringLiteral("2026-01-05T09:15:04.007"));
    EXPECT_EQ(admin::formatLockTime(std::nullopt), QStringLiteral("-"));
    // Sixteen characters is the longest fingerprint shown whole. A seventeenth causes a cut to
    // sixteen plus three dots.
    EXPECT_EQ(admin::shortFingerprint(QStringLiteral("0123456789abcdef")), QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(admin::shortFingerprint(QStringLiteral("0123456789abcdefg")), QStringLiteral("0123456789abcdef..."));
    EXPECT_EQ(admin::parseCrashIssueId(QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301"))->toString(),
              QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301"));
    // Unlike the subtree root field, this parser does not trim, so one leading space is enough to
    // refuse the id.
    EXPECT_FALSE(admin::parseCrashIssueId(QStringLiteral(" 3f2504e0-4f89-41d3-9a0c-0305e82c3301")));
    EXPECT_FALSE(admin::parseCrashIssueId(QStringLiteral("42")));
}

TEST(NodeTableFilter, MatchesTitleOrIdInLowerCaseAndKeepsTheOrder) {
    // The first node contains "ab" only in its id, the second only in its title and the third in
    // neither, so each way of matching is tested separately.
    std::vector<models::Ptr<models::AdminSpectrumNodeSummary>> nodes = {
        models::AdminSpectrumNodeSummary::create(
            {.nodeId = protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-0000000000ab")), .title = QStringLiteral("运动学"), .depth = 0}),
        models::AdminSpectrumNodeSummary::create(
            {.nodeId = protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000001")), .title = QStringLiteral("ab 受力分析"), .depth = std::nullopt}),
        models::AdminSpectrumNodeSummary::create(
            {.nodeId = protocol::Uuid::parse(QStringLiteral("00000000-0000-4000-8000-000000000002")), .title = QStringLiteral("电场"), .depth = 2}),
    };
    const admin::SpectrumNodeFilter filter(nodes);
    // The query is trimmed and lowered to "ab" before the search. Results are positions in the
    // node vector, not ids.
    EXPECT_EQ(filter.matching(QStringLiteral("  AB ")), (std::vector<int>{0, 1}));
    // An empty query keeps every row.
    EXPECT_EQ(filter.matching(QString()), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(filter.matching(QStringLiteral("磁场")).empty());
    // This node has no depth, which prints as a hyphen.
    EXPECT_EQ(admin::SpectrumNodeFilter::detailLine(*nodes[1]),
              QStringLiteral("ID: 00000000-0000-4000-8000-000000000001    层级: -"));
}

}  // namespace
