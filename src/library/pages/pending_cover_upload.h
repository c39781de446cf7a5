#pragma once

#include "protocol/models/spectrum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QWidget;

namespace platform::state {
class Container;
}

namespace library::pages {

// The header image notifier's upload of the cover picked in the dialog of
// `headerId` (see SpectrumHeaderImageNotifier::uploadPendingCover), its
// outcomes toasted on `context` while it is mounted: a failure as "上传失败"
// with its reason, the stored picture as "上传成功". A failure of the
// server's calls is logged by its text form, never the signed address.
QCoro::Task<std::optional<QString>> uploadPendingCover(QWidget* context, platform::state::Container& container,
                                                       std::optional<std::int64_t> headerId,
                                                       protocol::models::Ptr<protocol::models::Spectrum> spectrum = nullptr);

}  // namespace library::pages
