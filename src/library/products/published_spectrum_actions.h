#pragma once

#include "protocol/models/editing_sync.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <set>

class QWidget;

namespace platform::state {
class Container;
}

// The actions of a published spectrum that do real work: the JSON backup,
// the copy into a new draft, and withdrawing a rejected product for rework.
// Each takes the page that opened the menu (dialogs, toasts, the mounted
// check) and the container (the client and the lists to refresh).
namespace library::products {

// The base of the backup's file name: the characters no file name may hold
// (slashes, colon, asterisk, question mark, quotes, angle brackets, bar,
// control characters) removed, trimmed, "题谱" when nothing is left.
[[nodiscard]] QString sanitizeExportFileName(const QString& name);

namespace AuthorSpectrumExport {
// The spectra whose export runs, for the whole process: a second export of
// one while it runs does nothing.
[[nodiscard]] const std::set<std::int64_t>& exportingSpectrumIds();
// Asks the server for the backup and saves it where the user chooses, as
// "<name>_题谱备份.json".
QCoro::Task<> exportJson(QWidget* page, platform::state::Container& container, std::int64_t spectrumId, QString name);
}  // namespace AuthorSpectrumExport

namespace PublishedMotherSpectrumActions {
// A new draft "<name>（副本）" of the item's spectrum.
QCoro::Task<> copy(QWidget* page, platform::state::Container& container,
                   protocol::models::Ptr<protocol::models::AuthorSpectrumIndexItem> item);
// After the author confirms, the demo's published content goes back to its
// standard form; a refusal shows the server's text.
QCoro::Task<> restoreStandardDemo(QWidget* page, platform::state::Container& container, std::int64_t spectrumId);
// A free learning copy of the author's own spectrum.
QCoro::Task<> grantToSelf(QWidget* page, platform::state::Container& container,
                          protocol::models::Ptr<protocol::models::AuthorSpectrumIndexItem> item);
}  // namespace PublishedMotherSpectrumActions

// "恢复标准示例？" with `text`: true only for "恢复".
QCoro::Task<bool> confirmRestoreStandardDemo(QWidget* page, QString text);

// "修改并重新发布": withdraws the rejected product and opens its draft in the
// editor, where its findings wait as markers.
QCoro::Task<> showUnpublishRejectedDialog(QWidget* page, platform::state::Container& container,
                                          std::int64_t spectrumProductId);

}  // namespace library::products
