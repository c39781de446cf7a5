#pragma once

#include "protocol/models/records_fwd.h"

#include <QString>

#include <cstdint>

namespace protocol::models {

// The name to save an exported spectrum under. The server proposes
// `fileName`, which the record keeps exactly; but a proposal such as
// "../../.config/autostart/x.desktop" or "/etc/x" must never pick a place
// outside the folder the user chose. This keeps the proposal's last path
// segment (after "/" or "\"), drops control characters, bidirectional
// controls and <>:"|?*, trims dots and white space at both ends, cuts it so
// that with its ".json" it fits 255 bytes of UTF-8 (never inside a
// character); Chinese and other letters stay. When nothing is left it is
// "spectrum_<id>.json".
[[nodiscard]] QString safeExportFileName(const QString& proposed, std::int64_t spectrumId);
[[nodiscard]] QString safeExportFileName(const AdminSpectrumExportItem& item);

}  // namespace protocol::models
