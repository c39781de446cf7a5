#pragma once

#include "platform/json/json.h"
#include "support/records/demo_spectrum_builder.h"

#include <QString>

#include <cstdint>
#include <optional>

// The stand-in's standard demo spectra, by fixture key: the content a demo
// draft or a demo's published spectrum goes back to when its author
// restores it. The same key always gives the same content.
namespace testing_support {

using DemoFixture = DemoSpectrumFixture;

// The fixture of that key (trimmed), or none.
[[nodiscard]] const DemoFixture* demoFixtureOf(const QString& key);

// The fixture's standard spectrum in edit, for the spectrum `spectrumId`
// (its edit id is spectrumId + 4000, as the stand-in numbers them), owned by
// `owner`; none for an unknown key.
[[nodiscard]] std::optional<platform::json::Json> standardDemoDraft(const QString& key, std::int64_t spectrumId,
                                                                    const QString& owner);

}  // namespace testing_support
