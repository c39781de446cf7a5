#pragma once

#include "platform/rpc/method_stream.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/people.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace app::server {
class ServerClient;
}

// The server calls of the editing session, one typed function per method.
// Each is a thin wrapper over the endpoint caller, kept in this one place so
// that moving them onto generated callers touches nothing else.
namespace editor::calls {

namespace models = protocol::models;
using app::server::ServerClient;

// spectrum.touchEditSpectrumLock: takes or renews the edit lock.
[[nodiscard]] QCoro::Task<bool> touchEditSpectrumLock(ServerClient& client, std::int64_t spectrumId,
                                                      QString editorSessionId);
// spectrum.subscribeEditLockProbe: the probes addressed to this editor session.
[[nodiscard]] platform::rpc::MethodStream<models::EditLockProbeEvent> subscribeEditLockProbe(ServerClient& client,
                                                                                            QString editorSessionId);
// spectrum.ackEditSpectrumLockProbe: answers one probe.
[[nodiscard]] QCoro::Task<bool> ackEditSpectrumLockProbe(ServerClient& client, std::int64_t spectrumId,
                                                         QString editorSessionId, QString probeId);
// spectrum.releaseEditSpectrumLock.
[[nodiscard]] QCoro::Task<bool> releaseEditSpectrumLock(ServerClient& client, std::int64_t spectrumId,
                                                        QString editorSessionId);
// spectrum.getEditSpectrumVersion: the version the server holds.
[[nodiscard]] QCoro::Task<std::int64_t> getEditSpectrumVersion(ServerClient& client, std::int64_t spectrumId);
// spectrum.findEditSpectrumNodes: the spectrum in edit with every node, or null.
[[nodiscard]] QCoro::Task<models::Ptr<models::EditSpectrum>> findEditSpectrumNodes(ServerClient& client,
                                                                                  std::int64_t spectrumId,
                                                                                  QString editorSessionId);
// spectrum.copySpectrum: a new spectrum copying the server's current one, or null.
[[nodiscard]] QCoro::Task<models::Ptr<models::EditSpectrum>> copySpectrum(ServerClient& client,
                                                                         std::int64_t spectrumId, QString newName,
                                                                         QString newDescription);
// spectrumProduct.findProductSpectrumNodes: a published product with its spectrum, or null.
[[nodiscard]] QCoro::Task<models::Ptr<models::SpectrumProduct>> findProductSpectrumNodes(
    ServerClient& client, std::int64_t spectrumProductId);
// node.sync: sends the snapshot.
[[nodiscard]] QCoro::Task<models::Ptr<models::SyncResult>> syncNodes(ServerClient& client,
                                                                     models::Ptr<models::EditSpectrumSnapshot> snapshot);
// user.getAuthorBalance, or null.
[[nodiscard]] QCoro::Task<models::Ptr<models::AuthorBalance>> getAuthorBalance(ServerClient& client);

}  // namespace editor::calls
