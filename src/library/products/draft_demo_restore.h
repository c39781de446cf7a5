#pragma once

#include <qcoro/qcorotask.h>

#include <cstdint>

class QWidget;

namespace platform::state {
class Container;
}

namespace library::products {

// The draft card's "恢复标准示例": after the author confirms, the demo draft
// goes back to its fixture's standard content and the whole list loads
// again; a refusal or a failure shows as a toast on the page.
QCoro::Task<> restoreStandardDemoDraft(QWidget* page, platform::state::Container& container, std::int64_t spectrumId);

}  // namespace library::products
