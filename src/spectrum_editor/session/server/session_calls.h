#pragma once

#include "app/server/server_client.h"
#include "platform/rpc/method_stream.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/people.h"
#include "protocol/models/spectrum.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>

// The server calls of the editing session by the names the session's code
// uses, each one line over the generated caller of its described endpoint
// (src/protocol/models/endpoints/), which holds its arguments, answer kind,
// time limit and answer cap. Other folders that open a spectrum (the
// library's guarded open) call the same names.
namespace editor::calls {

namespace models = protocol::models;
using app::server::ServerClient;

// Takes or renews the edit lock.
[[nodiscard]] inline QCoro::Task<bool> touchEditSpectrumLock(ServerClient& client, std::int64_t spectrumId,
                                                             QString editorSessionId) {
    return client.spectrum().touchEditSpectrumLock(spectrumId, editorSessionId);
}
// The probes addressed to this editor session.
[[nodiscard]] inline platform::rpc::MethodStream<models::EditLockProbeEvent> subscribeEditLockProbe(
    ServerClient& client, QString editorSessionId) {
    return client.spectrum().subscribeEditLockProbe(editorSessionId);
}
[[nodiscard]] inline QCoro::Task<bool> ackEditSpectrumLockProbe(ServerClient& client, std::int64_t spectrumId,
                                                                QString editorSessionId, QString probeId) {
    return client.spectrum().ackEditSpectrumLockProbe(spectrumId, editorSessionId, probeId);
}
[[nodiscard]] inline QCoro::Task<bool> releaseEditSpectrumLock(ServerClient& client, std::int64_t spectrumId,
                                                               QString editorSessionId) {
    return client.spectrum().releaseEditSpectrumLock(spectrumId, editorSessionId);
}
// The version the server holds.
[[nodiscard]] inline QCoro::Task<std::int64_t> getEditSpectrumVersion(ServerClient& client, std::int64_t spectrumId) {
    return client.spectrum().getEditSpectrumVersion(spectrumId);
}
// The spectrum in edit with every node, or null.
[[nodiscard]] inline QCoro::Task<models::Ptr<models::EditSpectrum>> findEditSpectrumNodes(ServerClient& client,
                                                                                         std::int64_t spectrumId,
                                                                                         QString editorSessionId) {
    return client.spectrum().findEditSpectrumNodes(spectrumId, editorSessionId);
}
// A new spectrum copying the server's current one, or null.
[[nodiscard]] inline QCoro::Task<models::Ptr<models::EditSpectrum>> copySpectrum(ServerClient& client,
                                                                                std::int64_t spectrumId,
                                                                                QString newName,
                                                                                QString newDescription) {
    return client.spectrum().copySpectrum(spectrumId, newName, newDescription);
}
// A published product with its spectrum, or null.
[[nodiscard]] inline QCoro::Task<models::Ptr<models::SpectrumProduct>> findProductSpectrumNodes(
    ServerClient& client, std::int64_t spectrumProductId) {
    return client.spectrumProduct().findProductSpectrumNodes(spectrumProductId);
}
[[nodiscard]] inline QCoro::Task<models::Ptr<models::SyncResult>> syncNodes(
    ServerClient& client, models::Ptr<models::EditSpectrumSnapshot> snapshot) {
    return client.node().sync(snapshot);
}
// The author's balance, or null.
[[nodiscard]] inline QCoro::Task<models::Ptr<models::AuthorBalance>> getAuthorBalance(ServerClient& client) {
    return client.user().getAuthorBalance();
}

}  // namespace editor::calls
