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

// Uploads the cover picked in the dialog of `headerId` (the header image of
// spectrumHeaderImageProvider) for `spectrum`, else the spectrum of that
// dialog's state: asks for a signed address, sends one PUT with the
// picture's "Content-Type", and answers the address without its query, the
// cover to store. None when nothing was picked or the upload failed; every
// outcome but "nothing picked" shows its toast on `context` while it is
// mounted. The signed address never reaches a log or a toast.
QCoro::Task<std::optional<QString>> uploadPendingCover(QWidget* context, platform::state::Container& container,
                                                       std::optional<std::int64_t> headerId,
                                                       protocol::models::Ptr<protocol::models::Spectrum> spectrum = nullptr);

}  // namespace library::pages
