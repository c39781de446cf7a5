#include "publishing_seed.h"

#include "platform/json/json.h"
#include "spectrum_seed.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/spectrum_model.h"

#include <QString>

#include <cstdio>

namespace {

using platform::json::Json;

constexpr std::int64_t kFlaggedDraft = 1011;

Json deltaText(const QString& text) {
    return Json::array({Json{{"insert", text.toStdString() + "\n"}}});
}

}  // namespace

void seedPublishing(testing_support::SpectrumModel& spectra) {
    const QString author = QString::fromLatin1(kAuthorAuthUserId);
    if (!spectra.store().spectrum(kFlaggedDraft)) {
        Json doc = testing_support::buildEditSpectrum({.nodes = 16, .seed = 20261011})->toJson();
        doc["id"] = kFlaggedDraft + 4000;
        doc["spectrumId"] = kFlaggedDraft;
        doc["ownerId"] = author.toStdString();
        doc["displayOrder"] = 25;
        auto& spectrum = doc["spectrum"];
        spectrum["id"] = kFlaggedDraft;
        spectrum["spectrumName"] = "高中数学·函数与导数（待修改）";
        spectrum["description"] = platform::json::encode(deltaText(QStringLiteral("其中一道题的题干需要修改后才能发布。")));
        if (spectrum["spectrumVersion"].is_null()) spectrum["spectrumVersion"] = 1;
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
    std::printf("publishing: draft %lld holds \"违规\" in one problem (publishing it is rejected); moderation control "
                "page: /dev/publishing\n",
                static_cast<long long>(kFlaggedDraft));
    std::fflush(stdout);
}
