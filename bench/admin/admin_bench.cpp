// The export tools' hot paths, each against a baseline in the same process:
// the batch file of 20 exports of 1,000 nodes each against parsing their
// payloads once (target: within 2.5×), and one keystroke of the node
// table's filter over 5,000 nodes against one lower-case substring pass over
// their titles and ids (target: within 2×).
#include "admin/export_lock/export_lock_functions.h"
#include "admin/export_lock/spectrum_node_filter.h"
#include "platform/json/json_indented.h"
#include "protocol/models/admin_console.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

namespace models = protocol::models;
using Clock = std::chrono::steady_clock;
using platform::json::Json;

// Keeps the fastest of `repeats` runs, since load on the machine can only add time to a run.
// `best` starts at 1e300 so that the first run always replaces it; with `repeats` at 0 that value
// is what comes back.
double bestMillisecondsOf(const std::function<void()>& work, int repeats) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// A spectrum's export as the server writes it: 1,000 nodes with rich-text
// bodies and problems, and the problem contents they name (a third shared
// with the next spectrum, so the gathering meets repeats).
QString payload(int spectrum) {
    // `nodes` and `contents` are filled side by side and moved into the document at the end, so
    // neither may be read after that.
    Json nodes = Json::array();
    Json contents = Json::array();
    for (int n = 0; n < 1000; ++n) {
        Json node = Json::object();
        // Random ids, so no two nodes share one and the text differs from one run of the program
        // to the next.
        node["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        node["title"] = "第" + std::to_string(n) + "节 受力分析与运动学综合 Kinematics";
        node["childrenIds"] = Json::array();
        node["ps"] = "提示：先画受力图，再列方程。";
        // The step of 300 is smaller than the 1,000 nodes, so neighbours overlap: spectrum 0 names
        // content-0 to content-999 and spectrum 1 content-300 to content-1299. With spectra 0 to
        // 19 the highest number is 19 * 300 + 999 = 6699, so the modulo does not wrap yet.
        node["problems"] = Json::array({Json{{"contentId", "content-" + std::to_string((spectrum * 300 + n) % 7000)}}});
        nodes.push_back(std::move(node));
        // Contents go in for n = 0, 3, 6 up to 999, which makes 334 of them. As 300 is a multiple
        // of 3, neighbouring spectra carry contents under the same ids, not merely references to
        // them.
        if (n % 3 == 0) {
            Json content = Json::object();
            content["id"] = "content-" + std::to_string((spectrum * 300 + n) % 7000);
            // The text changes with n, so a content repeated in the next spectrum has the same id
            // but a different mass: content-300 says 300 kg in spectrum 0 and 0 kg in spectrum 1.
            content["content"] = Json::array({Json{{"insert", "已知小球质量 m = " + std::to_string(n) + " kg，求加速度。\n"}},
                                               Json{{"insert", Json{{"formula", "a=\\frac{F}{m}"}}}}});
            content["answer"] = Json::array({Json{{"insert", "a = 2.5 m/s²\n"}}});
            content["score"] = 2.5 + n % 4;
            contents.push_back(std::move(content));
        }
    }
    Json doc = Json::object();
    doc["spectrum"] = Json{{"id", spectrum}, {"spectrumName", "基准题谱" + std::to_string(spectrum)}};
    doc["nodes"] = std::move(nodes);
    doc["problemContents"] = std::move(contents);
    const std::string text = platform::json::encode(doc);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds the answer once, outside the timings, then times three ways of going through the same 20
// payloads.
void batchFile() {
    std::vector<models::Ptr<models::AdminSpectrumExportItem>> items;
    std::vector<std::int64_t> ids;
    std::vector<QString> payloads;
    for (int i = 0; i < 20; ++i) {
        payloads.push_back(payload(i));
        ids.push_back(1000 + i);
        items.push_back(models::AdminSpectrumExportItem::create({.spectrumId = 1000 + i,
                                                                 .fileName = QStringLiteral("谱_%1.json").arg(i),
                                                                 .exportedAt = protocol::Timestamp::now(),
                                                                 .success = true,
                                                                 .jsonPayload = payloads.back()}));
    }
    // The counts are written by hand and have to follow the loop above: 20 items, all successful,
    // with `ids` in the order of `items`.
    const auto answer = models::AdminSpectrumExportBatchResponse::create(
        {.meta = models::AdminSpectrumExportMeta::create({.requestedBy = protocol::Uuid::v4(),
                                                          .requestedSpectrumIds = ids,
                                                          .options = models::AdminSpectrumExportOptions::create({}),
                                                          .exportedAt = protocol::Timestamp::now(),
                                                          .successCount = 20,
                                                          .failureCount = 0}),
         .items = items,
         .failures = std::vector<models::Ptr<models::AdminSpectrumExportFailure>>{}});
    std::size_t sink = 0;
    const double parseOnce = bestMillisecondsOf(
        [&] {
            // The conversion to UTF-8 lies inside the timing, so the baseline pays for it as well
            // as for the parse.
            for (const auto& text : payloads) sink += platform::json::parse(text.toUtf8()).size();
        },
        7);
    std::size_t bytes = 0;
    const double streamed = bestMillisecondsOf([&] { bytes = admin::encodeBatchExportFile(*answer).size(); }, 7);
    // The same answer by way of a whole JSON object that is indented afterwards, shown for
    // comparison with no target of its own. It sets `bytes` again, so the size printed is this
    // run's.
    const double viaObject =
        bestMillisecondsOf([&] { bytes = platform::json::encodeIndented(admin::buildBatchExportJson(*answer)).size(); }, 7);
    // `sink` is printed so that the parsing has a visible result and cannot be optimised away.
    std::printf("batch file, 20 x 1000 nodes (%.1f MB): parse once %.1f ms, streamed file %.1f ms, ratio %.2f (target <= 2.5); "
                "object then indented %.1f ms, ratio %.2f [%zu]\n",
                static_cast<double>(bytes) / 1e6, parseOnce, streamed, streamed / parseOnce, viaObject,
                viaObject / parseOnce, sink);
}

void nodeFilter() {
    std::vector<models::Ptr<models::AdminSpectrumNodeSummary>> nodes;
    for (int i = 0; i < 5000; ++i)
        nodes.push_back(models::AdminSpectrumNodeSummary::create(
            {.nodeId = protocol::Uuid::v4(),
             .title = QStringLiteral("第%1节 Newton 第二定律与 Kinematics 综合").arg(i),
             .depth = i % 7}));
    // Made once before the timing, so the filter's figure covers `matching` alone and not the work
    // of its constructor.
    const admin::SpectrumNodeFilter filter(nodes);
    // The keys differ in how much they match: "K" is in every title, "4f" can only be found in
    // ids, and "第12" finds 111 titles (12, 120 to 129 and 1200 to 1299). "定律 " ends in a space
    // that no title has at that place, so it matches only once trimmed.
    const QStringList keystrokes = {QStringLiteral("K"), QStringLiteral("Ki"), QStringLiteral("Kin"),
                                    QStringLiteral("4f"), QStringLiteral("第12"), QStringLiteral("定律 ")};
    std::size_t sink = 0;
    // The baseline: one lower-case substring pass over the titles and ids.
    const double baseline = bestMillisecondsOf(
        [&] {
            for (const auto& key : keystrokes) {
                const QString query = key.trimmed().toLower();
                // The id is turned into text only when the title does not match, so a key found in
                // every title costs the baseline much less than "4f".
                for (const auto& node : nodes)
                    if (node->title().toLower().contains(query) || node->nodeId().toString().toLower().contains(query)) ++sink;
            }
        },
        9);
    const double ours = bestMillisecondsOf(
        [&] {
            for (const auto& key : keystrokes) sink += filter.matching(key).size();
        },
        9);
    // Each time covers all six keys, hence the division for one keystroke; the ratio needs none,
    // as both sides ran the same six.
    std::printf("node table filter, 5000 nodes, per keystroke: baseline %.3f ms, filter %.3f ms, ratio %.2f (target <= 2) [%zu]\n",
                baseline / keystrokes.size(), ours / keystrokes.size(), ours / baseline, sink);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Without a buffer each result line appears as soon as its part ends, even when the output
    // goes to a file or a pipe.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    batchFile();
    nodeFilter();
    return 0;
}
