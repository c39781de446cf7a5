#include "support/server/demo_fixtures.h"

#include "support/records/demo_spectrum_builder.h"

namespace testing_support {

using platform::json::Json;

namespace {

// The owner's id as the problems' author; a caller whose id is no UUID
// (a test's plain name) leaves them without one.
protocol::Uuid authorIdOf(const QString& owner) {
    try {
        return protocol::Uuid::parse(owner);
    } catch (...) {
        return {};
    }
}

}  // namespace

const DemoFixture* demoFixtureOf(const QString& key) {
    const QString wanted = key.trimmed();
    for (const auto& fixture : demoSpectrumFixtures())
        if (wanted == QLatin1String(fixture.key)) return &fixture;
    return nullptr;
}

std::optional<Json> standardDemoDraft(const QString& key, std::int64_t spectrumId, const QString& owner) {
    const auto* fixture = demoFixtureOf(key);
    if (!fixture) return std::nullopt;
    auto built = buildDemoSpectrum(QString::fromLatin1(fixture->key), spectrumId, spectrumId + 4000,
                                   authorIdOf(owner));
    if (!built) return std::nullopt;
    Json doc = (*built)->toJson();
    doc["ownerId"] = owner.toStdString();
    doc["demoSeedFixtureKey"] = fixture->key;
    return doc;
}

}  // namespace testing_support
