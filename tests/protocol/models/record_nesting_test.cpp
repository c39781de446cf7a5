// The records that hold their parents (a feedback case and its messages, a
// help topic and its links, a crash issue and its notes) can nest without
// end in hostile input: past the cap they fail with the depth error, never
// by exhausting the stack, and a modest chain still reads.
#include "records_test.h"

#include <chrono>

namespace records_test {
namespace {

// A chain as text: `open` repeated, the innermost parent, `close` repeated;
// and as a value built in memory, without the text reader, so that only the
// decoder's own cap stands between it and the stack.
struct Chain {
    std::string name;
    std::string record;
    std::string parent;  // the innermost parent
    std::string open;    // a parent up to where its list's child holds the next parent
    std::string close;
    std::string listKey;
    std::string child;    // the list's element, without its parent
    std::string childKey;
};
void PrintTo(const Chain& row, std::ostream* out) { *out << row.name; }

std::string chainText(const Chain& row, int levels) {
    const std::string open = q(row.open);
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += q(row.parent);
    for (int i = 0; i < levels; ++i) text += row.close;
    return text;
}

// Moved, never copied once deep: copying a deep value would itself exhaust
// the stack.
Json chainValue(const Chain& row, int levels) {
    const Json parentTemplate = json(q(row.parent)), childTemplate = json(q(row.child));
    Json inner = parentTemplate;
    for (int i = 0; i < levels; ++i) {
        Json child = childTemplate;
        child[row.childKey] = std::move(inner);
        Json parent = parentTemplate;
        parent[row.listKey] = Json::array();
        parent[row.listKey].push_back(std::move(child));
        inner = std::move(parent);
    }
    return inner;
}

constexpr const char* kCase =
    "'submitterId':'$1','title':'t','status':'newCase','source':'app','githubSyncStatus':'notSynced',"
    "'aiBriefReady':false,'closedByUser':false,'closedBySupport':false,'triageApprovedCount':0,'createdAt':0,"
    "'updatedAt':0,'lastActivityAt':0";
constexpr const char* kMessage =
    "'caseId':'$1','authorId':'$2','authorRole':'user','contentPlain':'x','isSystem':false,'createdAt':0";
constexpr const char* kTopic =
    "'topicKey':'k','title':'t','enabled':true,'sortOrder':0,'createdBy':'$1','updatedBy':'$1','createdAt':0,"
    "'updatedAt':0";
constexpr const char* kLink =
    "'topicId':'$1','channel':'browser','label':'l','url':'u','enabled':true,'sortOrder':0,'createdBy':'$1',"
    "'updatedBy':'$1','createdAt':0,'updatedAt':0";
constexpr const char* kIssue =
    "'fingerprint':'f','sampleErrorMessage':'m','status':'newIssue','occurrenceCount':1,'affectedUserCount':1,"
    "'firstSeenAt':0,'lastSeenAt':0,'latestAppVersion':'1','createdAt':0,'updatedAt':0";
constexpr const char* kNote = "'issueId':'$1','authorId':'$2','content':'c','createdAt':0";

Chain chainOf(std::string name, std::string record, const char* parent, std::string listKey, const char* child,
              std::string childKey) {
    const std::string p(parent), c(child);
    return {std::move(name), std::move(record), "{" + p + "}",
            "{" + p + ",'" + listKey + "':[{" + c + ",'" + childKey + "':", "}]}", listKey, "{" + c + "}", childKey};
}

class RecordsNesting : public RecordsTest, public ::testing::WithParamInterface<Chain> {};

TEST_P(RecordsNesting, AHostileChainFailsQuicklyWithTheDepthError) {
    const Chain& row = GetParam();
    // Three JSON levels per link of the chain: far past the cap, and far
    // enough that decoding without the cap would exhaust the stack.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf([&] { (void)decodeNamed(row.record, chainText(row, 5'000)); }),
              "DepthLimitError: Nesting deeper than 512 levels");
    Json body = Json::object();
    body["className"] = row.record;
    body["data"] = chainValue(row, 5'000);
    EXPECT_EQ(failureOf([&] { (void)protocol::Protocol::instance().deserializeByClassName(body); }),
              "DepthLimitError: Nesting deeper than 512 levels");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_P(RecordsNesting, AModestChainReadsAndWritesBack) {
    const Chain& row = GetParam();
    const std::string once = rewrite(row.record, chainText(row, 40));
    EXPECT_EQ(rewrite(row.record, once), once);
    EXPECT_EQ(rewrite(row.record, platform::json::encode(chainValue(row, 40))), once);
}

INSTANTIATE_TEST_SUITE_P(
    Parents, RecordsNesting,
    ::testing::Values(chainOf("feedbackCase", "FeedbackCase", kCase, "messages", kMessage, "feedbackCase"),
                      chainOf("helpTopic", "HelpTopic", kTopic, "links", kLink, "topic"),
                      chainOf("crashIssue", "CrashIssue", kIssue, "notes", kNote, "crashIssue")),
    RowName());

}  // namespace
}  // namespace records_test
