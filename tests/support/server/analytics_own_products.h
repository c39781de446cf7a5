#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace testing_support {

class SpectrumModel;

namespace analytics_detail {

// A published product of the caller as the store holds it.
struct OwnProduct {
    std::int64_t id = 0;
    std::int64_t spectrumId = 0;
    QString name;
};

[[nodiscard]] std::vector<OwnProduct> ownProducts(SpectrumModel& spectra, const QString& owner);

}  // namespace analytics_detail
}  // namespace testing_support
