#include "publishing_seed.h"

#include "platform/json/json.h"
#include "spectrum_seed.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/demo_fixtures.h"
#include "support/server/moderation_scan.h"
#include "support/server/spectrum_model.h"

#include <QString>

#include <cstdio>

namespace {

using platform::json::Json;

constexpr std::int64_t kFlaggedDraft = 1011;
constexpr std::int64_t kCleanDraft = 1012;
constexpr std::int64_t kDemoSpectrum = 1013;
constexpr std::int64_t kDemoProduct = 7013;
constexpr auto kDemoFixture = "quadratic-discriminant-demo";

Json deltaText(const QString& text) {
    return Json::array({Json{{"insert", text.toStdString() + "\n"}}});
}


// A small draft of the builder without the builder's sample markers, which
// would hold the publish back before it reaches the server.
Json draftOf(std::int64_t id, std::uint32_t seed, const QString& author, const char* name, const char* description,
             std::int64_t displayOrder) {
    Json doc = testing_support::buildEditSpectrum({.nodes = 16, .seed = seed})->toJson();
    doc["id"] = id + 4000;
    doc["spectrumId"] = id;
    doc["ownerId"] = author.toStdString();
    doc["displayOrder"] = displayOrder;
    doc["violationMarkers"] = Json::array();
    auto& spectrum = doc["spectrum"];
    spectrum["id"] = id;
    spectrum["spectrumName"] = name;
    spectrum["description"] = platform::json::encode(deltaText(QString::fromUtf8(description)));
    if (spectrum["spectrumVersion"].is_null()) spectrum["spectrumVersion"] = 1;
    return doc;
}

}  // namespace

void seedPublishing(testing_support::SpectrumModel& spectra) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    if (!spectra.store().spectrum(kCleanDraft))
        spectra.addSpectrum(author, draftOf(kCleanDraft, 20261012, author, "高中数学·三角函数（可发布）",
                                            "内容完整、可以直接发布的示例草稿。", 24));
    if (!spectra.store().spectrum(kFlaggedDraft)) {
        Json doc = draftOf(kFlaggedDraft, 20261011, author, "高中数学·函数与导数（待修改）",
                           "其中一道题的题干需要修改后才能发布。", 25);
        auto& spectrum = doc["spectrum"];
        // The first problem's stem holds the word moderation refuses.
        bool flagged = false;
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
        doc["displayOrder"] = 26;
        spectra.addSpectrum(author, doc);
        const Json& spectrum = doc["spectrum"];
        spectra.addProduct(kDemoProduct, author,
                           Json{{"__className__", "SpectrumProduct"},
                                {"id", kDemoProduct},
                                {"spectrumId", kDemoSpectrum},
                                {"sourceSpectrumId", kDemoSpectrum},
                                {"spectrum", spectrum},
                                {"name", spectrum["spectrumName"]},
                                {"price", 0.0},
                                {"discribtion", testing_support::moderatedPlainText(QString::fromStdString(
                                                                                        spectrum["description"].get<std::string>()))
                                                    .trimmed()
                                                    .toStdString()},
                                {"moderationStatus", "passed"},
                                {"frozenByOwnerDeletion", false},
                                {"authorId", "6ba7b811-9dad-41d1-80b4-00c04fd430c8"},
                                {"authUserId", author.toStdString()},
                                {"publishedDisplayOrder", 1},
                                {"publishedMother", true}});
    }
    std::printf("publishing: draft %lld publishes cleanly, draft %lld holds \"违规\" in one problem (publishing it is rejected); moderation control "
                "page: /dev/publishing; product %lld is the demo \"%s\" (its menu restores the standard demo)\n",
                static_cast<long long>(kCleanDraft), static_cast<long long>(kFlaggedDraft),
                static_cast<long long>(kDemoProduct), kDemoFixture);
    std::fflush(stdout);
}
