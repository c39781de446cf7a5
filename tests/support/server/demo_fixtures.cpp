#include "support/server/demo_fixtures.h"

#include "support/records/edit_spectrum_builder.h"

namespace testing_support {
namespace {

using platform::json::Json;

constexpr DemoFixture kFixtures[] = {
    {"linear-relation-demo", "初中数学·一次函数与线性关系", "从图像、表格和解析式三个角度理解一次函数。", 32, 20261604},
    {"quadratic-discriminant-demo", "初中数学·一元二次方程根的判别式", "用判别式判断根的情况，并解决含参问题。", 24,
     20261013},
};

}  // namespace

const DemoFixture* demoFixtureOf(const QString& key) {
    const QString wanted = key.trimmed();
    for (const auto& fixture : kFixtures)
        if (wanted == QLatin1String(fixture.key)) return &fixture;
    return nullptr;
}

std::optional<Json> standardDemoDraft(const QString& key, std::int64_t spectrumId, const QString& owner) {
    const auto* fixture = demoFixtureOf(key);
    if (!fixture) return std::nullopt;
    Json doc = buildEditSpectrum({.nodes = fixture->nodes, .seed = fixture->seed})->toJson();
    doc["id"] = spectrumId + 4000;
    doc["spectrumId"] = spectrumId;
    doc["ownerId"] = owner.toStdString();
    doc["demoSeedFixtureKey"] = fixture->key;
    // The standard content carries no findings of its own.
    doc["violationMarkers"] = Json::array();
    auto& spectrum = doc["spectrum"];
    spectrum["id"] = spectrumId;
    spectrum["spectrumName"] = fixture->name;
    spectrum["description"] = platform::json::encode(
        Json::array({Json{{"insert", std::string(fixture->description) + "\n"}}}));
    if (spectrum["spectrumVersion"].is_null()) spectrum["spectrumVersion"] = 1;
    return doc;
}

}  // namespace testing_support
