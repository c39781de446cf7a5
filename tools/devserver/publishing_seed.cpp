/*
 * Fills the spectrum model with two drafts and three published products, so that passed, rejected
 * and pending moderation can all be tried by hand. Drafts start as generated JSON documents that
 * are patched before they are stored; published ones also get a product that embeds the same
 * spectrum. The rejected product's findings are built once and go both into its draft document as
 * markers and into the publishing model. Each entry is added only if its spectrum id is not yet in
 * the store, so existing ones stay as they are.
 */
#include "publishing_seed.h"

#include "platform/json/json.h"
#include "protocol/models/moderation.h"
#include "spectrum_seed.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/demo_fixtures.h"
#include "support/server/moderation_scan.h"
#include "support/server/publishing_model.h"
#include "support/server/spectrum_model.h"

#include <QString>

#include <cstdio>

namespace {

using platform::json::Json;

// Each product id is its spectrum id plus 6000, as in 1013 and 7013. The rejected spectrum's
// number also appears literally in its cover name and picture path below, which do not follow the
// constant.
constexpr std::int64_t kFlaggedDraft = 1011;
constexpr std::int64_t kCleanDraft = 1012;
constexpr std::int64_t kDemoSpectrum = 1013;
constexpr std::int64_t kDemoProduct = 7013;
constexpr auto kDemoFixture = "quadratic-discriminant-demo";
constexpr std::int64_t kRejectedSpectrum = 1014;
constexpr std::int64_t kRejectedProduct = 7014;
constexpr std::int64_t kPendingSpectrum = 1015;
constexpr std::int64_t kPendingProduct = 7015;

// Wraps plain text as a delta with a single insert that ends in a newline: "abc" becomes
// [{"insert":"abc\n"}].
Json deltaText(const QString& text) {
    return Json::array({Json{{"insert", text.toStdString() + "\n"}}});
}


// A small draft of the builder without the builder's sample markers, which
// would hold the publish back before it reaches the server.
Json draftOf(std::int64_t id, std::uint32_t seed, const QString& author, const char* name, const char* description,
             std::int64_t displayOrder) {
    Json doc = testing_support::buildEditSpectrum({.nodes = 16, .seed = seed})->toJson();
    // The document has an id of its own, apart from the spectrum's: for spectrum 1012 it is 5012,
    // while "spectrumId" and the inner spectrum's "id" both stay 1012.
    doc["id"] = id + 4000;
    doc["spectrumId"] = id;
    doc["ownerId"] = author.toStdString();
    doc["displayOrder"] = displayOrder;
    doc["violationMarkers"] = Json::array();
    auto& spectrum = doc["spectrum"];
    spectrum["id"] = id;
    spectrum["spectrumName"] = name;
    // The delta is stored as encoded text inside a string, not as nested JSON; addPublished reads
    // it back as a string and would throw on any other type.
    spectrum["description"] = platform::json::encode(deltaText(QString::fromUtf8(description)));
    // Indexing a mutable object creates a missing key as null, so this test covers both an absent
    // and a null version.
    if (spectrum["spectrumVersion"].is_null()) spectrum["spectrumVersion"] = 1;
    return doc;
}

// The draft as its own published product in `status`.
void addPublished(testing_support::SpectrumModel& spectra, const QString& author, std::int64_t productId,
                  const Json& doc, const char* status, std::int64_t order) {
    // The document goes in as the author's spectrum, and the product below then embeds its own
    // copy of the inner spectrum. Markers sit beside that inner object, so they reach the spectrum
    // entry but not the product.
    spectra.addSpectrum(author, doc);
    const Json& spectrum = doc["spectrum"];
    spectra.addProduct(productId, author,
                       Json{{"__className__", "SpectrumProduct"},
                            {"id", productId},
                            {"spectrumId", doc["spectrumId"]},
                            {"sourceSpectrumId", doc["spectrumId"]},
                            {"spectrum", spectrum},
                            {"name", spectrum["spectrumName"]},
                            {"price", 0.0},
                            {"discribtion", testing_support::moderatedPlainText(
                                                QString::fromStdString(spectrum["description"].get<std::string>()))
                                                .trimmed()
                                                .toStdString()},
                            {"moderationStatus", status},
                            {"frozenByOwnerDeletion", false},
                            {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                            {"authUserId", author.toStdString()},
                            {"publishedDisplayOrder", order},
                            {"publishedMother", true}});
}

// The first characters of a stored delta text, as the reviewers quote it.
std::string quoteOf(const Json& stored, int length) {
    // A value that is not a string gives an empty quote. Trimming comes before the cut, so leading
    // blanks do not use up the length, which counts UTF-16 units; a shorter text is returned
    // whole.
    const QString plain = stored.is_string()
                              ? testing_support::moderatedPlainText(QString::fromStdString(stored.get<std::string>())).trimmed()
                              : QString();
    return plain.left(length).toStdString();
}

// What the reviewers found in the rejected product: a node's title and its
// tags, a problem's stem (a quoted passage and a picture, stored under a
// Windows-style path), and the cover. The same findings are the spectrum's
// open markers, as a withdrawal would write them.
Json rejectionFindings(const Json& spectrum) {
    Json findings = Json::array();
    // Adds the fields that all findings share. A content kind given by the caller is kept, as for
    // the pictures, and "text" is filled in otherwise.
    const auto finding = [](Json fields) {
        fields["__className__"] = "PublishModerationViolation";
        fields["decision"] = "block";
        fields["contentKind"] = fields.value("contentKind", std::string("text"));
        fields["confidence"] = "field";
        return fields;
    };
    // The two flags are independent because the findings may come from different nodes. If the
    // first node has no usable problem, the title and tags still come from it, while the stem
    // findings come from a later node.
    bool titled = false;
    bool stem = false;
    for (const auto& node : spectrum["nodes"]) {
        if (!titled) {
            findings.push_back(finding({{"nodeId", node["id"]},
                                        {"field", "title"},
                                        {"fieldPath", "node.title"},
                                        {"label", "人工复核未通过"},
                                        {"subLabel", "节点标题含不当表述"},
                                        {"keywords", Json::array({"不当表述"})},
                                        {"quote", node.value("title", std::string())},
                                        {"snippet", "节点标题"}}));
            findings.push_back(finding({{"nodeId", node["id"]},
                                        {"field", "tags"},
                                        {"fieldPath", "node.tags"},
                                        {"label", "标签不规范"},
                                        {"keywords", Json::array({"速成"})}}));
            titled = true;
        }
        // A node without the key yields an empty array here, so the loop simply does nothing for
        // it.
        for (const auto& problem : node.value("problems", Json::array())) {
            // The checks run from the outside in, as each lookup relies on the level above being
            // an object. Once a stem has been taken, the remaining problems are skipped.
            if (stem || !problem.is_object() || !problem["content"].is_object() || !problem["content"]["id"].is_string())
                continue;
            const auto& content = problem["content"];
            findings.push_back(finding({{"nodeId", node["id"]},
                                        {"problemContentId", content["id"]},
                                        {"field", "content"},
                                        {"fieldPath", "problem.content"},
                                        {"label", "人工复核未通过"},
                                        {"subLabel", "题干表述不规范"},
                                        {"keywords", Json::array({"", "不规范"})},
                                        {"quote", quoteOf(content.value("content", Json()), 12)},
                                        {"snippet", "题干中的一段文字"}}));
            // Points at the same problem as the finding before it, so one stem carries both a text
            // and a picture finding.
            findings.push_back(finding({{"nodeId", node["id"]},
                                        {"problemContentId", content["id"]},
                                        {"field", "content"},
                                        {"fieldPath", "problem.content"},
                                        {"subLabel", "题干插图不符合规范"},
                                        {"keywords", Json::array({"  "})},
                                        {"assetKey", "uploads\\2026\\spectrum-1014\\stem-figure.png"},
                                        {"mediaType", "image"},
                                        {"contentKind", "image"}}));
            stem = true;
        }
        // Stops as soon as both kinds are found. If no problem qualifies, the loop runs through
        // all nodes and the result has no stem findings.
        if (titled && stem) break;
    }
    // The cover belongs to the spectrum as a whole, so this finding has no node id. It comes last,
    // making five findings when a stem was found and three when a title but no stem was.
    findings.push_back(finding({{"field", "themeImage"},
                                {"fieldPath", "spectrum.themeImage"},
                                {"label", "封面未通过"},
                                {"subLabel", "封面图片不符合规范"},
                                {"keywords", Json::array()},
                                {"mediaType", "image"},
                                {"contentKind", "image"}}));
    return findings;
}

// Turns each finding into one marker, in the same order, by parsing it into the protocol model and
// serializing the marker made from it. The parse result is dereferenced directly, so findings
// built above must stay valid for that model.
Json markersOf(const Json& findings) {
    Json markers = Json::array();
    for (const auto& finding : findings)
        markers.push_back(
            testing_support::markerOf(*protocol::models::PublishModerationViolation::fromJson(finding))->toJson());
    return markers;
}

}  // namespace

void seedPublishing(testing_support::SpectrumModel& spectra, testing_support::PublishingModel& publishing) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    if (!spectra.store().spectrum(kCleanDraft))
        spectra.addSpectrum(author, draftOf(kCleanDraft, 20261012, author, "高中数学·三角函数（可发布）",
                                            "内容完整、可以直接发布的示例草稿。", 24));
    if (!spectra.store().spectrum(kFlaggedDraft)) {
        Json doc = draftOf(kFlaggedDraft, 20261011, author, "高中数学·函数与导数（待修改）",
                           "其中一道题的题干需要修改后才能发布。", 25);
        // A reference into the document, so the edit below changes what is stored afterwards.
        auto& spectrum = doc["spectrum"];
        // The first problem's stem holds the word moderation refuses.
        bool flagged = false;
        // Only the first problem whose content is an object is rewritten. The inner break leaves
        // just that node's problems, so the flag is needed to end the walk over the nodes as well.
        for (auto& node : spectrum["nodes"]) {
            for (auto& problem : node["problems"]) {
                if (!problem["content"].is_object()) continue;
                problem["content"]["content"] = platform::json::encode(
                    deltaText(QStringLiteral("已知函数 f(x)=x³−3x，这段题干里有违规用语，求 f(x) 的极值。")));
                flagged = true;
                break;
            }
            if (flagged) break;
        }
        spectra.addSpectrum(author, doc);
    }
    if (!spectra.store().spectrum(kDemoSpectrum)) {
        // A published demo, whose menu offers "恢复标准示例".
        auto doc = *testing_support::standardDemoDraft(QString::fromLatin1(kDemoFixture), kDemoSpectrum, author);
        // Display orders run from 24 to 28 over the five spectra; the published order passed to
        // addPublished is a separate count from 1 to 3.
        doc["displayOrder"] = 26;
        addPublished(spectra, author, kDemoProduct, doc, "passed", 1);
    }
    if (!spectra.store().spectrum(kRejectedSpectrum)) {
        Json doc = draftOf(kRejectedSpectrum, 20261014, author, "高中物理·电磁感应（未通过审核）",
                           "审核未通过的已发布题谱：撤回后可在编辑区修改再发布。", 27);
        doc["spectrum"]["themeImage"] = "cover-1014.png";
        // Built from the finished draft, so the node ids, content ids and quotes in the findings
        // match what is stored.
        const Json findings = rejectionFindings(doc["spectrum"]);
        // Has to be set before addPublished, which hands the document to the model.
        doc["violationMarkers"] = markersOf(findings);
        addPublished(spectra, author, kRejectedProduct, doc, "rejected", 2);
        // Takes the same findings the markers were made from, so the rejection and the draft's
        // markers agree.
        publishing.seedRejection(kRejectedProduct, findings);
    }
    if (!spectra.store().spectrum(kPendingSpectrum))
        addPublished(spectra, author, kPendingProduct,
                     draftOf(kPendingSpectrum, 20261015, author, "高中化学·电化学（审核中）",
                             "审核中的已发布题谱：在审核控制台通过或驳回。", 28),
                     "pending", 3);
    // Printed on every call, including when all the entries already existed and nothing was added.
    // The casts match %lld, since std::int64_t is not long long on every platform.
    std::printf("publishing: draft %lld publishes cleanly, draft %lld holds \"违规\" in one problem (publishing it is rejected); moderation control "
                "page: /dev/publishing; product %lld is the demo \"%s\" (its menu restores the standard demo); product %lld "
                "is rejected (withdraw it into the drafts), product %lld waits in moderation until the control page decides\n",
                static_cast<long long>(kCleanDraft), static_cast<long long>(kFlaggedDraft),
                static_cast<long long>(kDemoProduct), kDemoFixture, static_cast<long long>(kRejectedProduct),
                static_cast<long long>(kPendingProduct));
    // Output to a pipe or file is buffered, so without the flush the line could show up much
    // later.
    std::fflush(stdout);
}
