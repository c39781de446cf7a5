/*
 * Turns the session's server operations into named remote calls on the spectrum, product, node and
 * user endpoints. Each function packs its parameters under string keys and returns the task or
 * stream directly, without awaiting it or interpreting the answer, so failures and false results
 * are left to the caller. Method names and keys are plain strings: a misspelling compiles and
 * shows only when the call is made.
 */
#include "spectrum_editor/session/server/session_calls.h"

#include "app/server/server_client.h"
#include "platform/rpc/call_arguments.h"

namespace editor::calls {

using platform::rpc::CallArguments;

// Spectrum id and editor session id together name the lock's holder. The acknowledgement and the
// release have to pass the same pair as this call, or they speak for a different holder.
QCoro::Task<bool> touchEditSpectrumLock(ServerClient& client, std::int64_t spectrumId, QString editorSessionId) {
    return client.spectrum().call<bool>(
        QStringLiteral("touchEditSpectrumLock"),
        CallArguments().add("spectrumId", spectrumId).add("editorSessionId", editorSessionId));
}

// Subscribes by editor session alone, without a spectrum id, and yields a stream of events rather
// than a single awaited answer.
platform::rpc::MethodStream<models::EditLockProbeEvent> subscribeEditLockProbe(ServerClient& client,
                                                                              QString editorSessionId) {
    return client.spectrum().stream<models::EditLockProbeEvent>(
        QStringLiteral("subscribeEditLockProbe"), CallArguments().add("editorSessionId", editorSessionId));
}

// The probe id is sent besides the holder's pair, so that the answer belongs to one particular
// probe; two probes to the same session take two calls.
QCoro::Task<bool> ackEditSpectrumLockProbe(ServerClient& client, std::int64_t spectrumId, QString editorSessionId,
                                           QString probeId) {
    return client.spectrum().call<bool>(QStringLiteral("ackEditSpectrumLockProbe"),
                                        CallArguments()
                                            .add("spectrumId", spectrumId)
                                            .add("editorSessionId", editorSessionId)
                                            .add("probeId", probeId));
}

// Takes the same arguments as touchEditSpectrumLock, all of them plain ids, so only the method
// name separates renewing from releasing.
QCoro::Task<bool> releaseEditSpectrumLock(ServerClient& client, std::int64_t spectrumId, QString editorSessionId) {
    return client.spectrum().call<bool>(
        QStringLiteral("releaseEditSpectrumLock"),
        CallArguments().add("spectrumId", spectrumId).add("editorSessionId", editorSessionId));
}

// Asks for the number alone, which spares loading the nodes when only versions are compared. No
// editor session id is sent, so the request does not say who is asking.
QCoro::Task<std::int64_t> getEditSpectrumVersion(ServerClient& client, std::int64_t spectrumId) {
    return client.spectrum().call<std::int64_t>(QStringLiteral("getEditSpectrumVersion"),
                                                CallArguments().add("spectrumId", spectrumId));
}

// Unlike the version query, this one identifies the editor session. The optional answer type
// allows for a spectrum the server does not return, so callers must handle null.
QCoro::Task<models::Ptr<models::EditSpectrum>> findEditSpectrumNodes(ServerClient& client, std::int64_t spectrumId,
                                                                    QString editorSessionId) {
    return client.spectrum().call<std::optional<models::EditSpectrum>>(
        QStringLiteral("findEditSpectrumNodes"),
        CallArguments().add("spectrumId", spectrumId).add("editorSessionId", editorSessionId));
}

// The request carries the source id and the two new texts but no nodes; edits that exist only
// locally are therefore not part of what is sent.
QCoro::Task<models::Ptr<models::EditSpectrum>> copySpectrum(ServerClient& client, std::int64_t spectrumId,
                                                           QString newName, QString newDescription) {
    return client.spectrum().call<std::optional<models::EditSpectrum>>(QStringLiteral("copySpectrum"),
                                                                       CallArguments()
                                                                           .add("spectrumId", spectrumId)
                                                                           .add("newName", newName)
                                                                           .add("newDescription", newDescription));
}

// Expects a product id, not a spectrum id. Both are std::int64_t, so the compiler does not notice
// when they are mixed up.
QCoro::Task<models::Ptr<models::SpectrumProduct>> findProductSpectrumNodes(ServerClient& client,
                                                                          std::int64_t spectrumProductId) {
    return client.spectrumProduct().call<std::optional<models::SpectrumProduct>>(
        QStringLiteral("findProductSpectrumNodes"), CallArguments().add("spectrumProductId", spectrumProductId));
}

// The remote method is called "sync" on the node endpoint, so a search for the local name will not
// find it. The answer type is not optional here, in contrast to the loading calls.
QCoro::Task<models::Ptr<models::SyncResult>> syncNodes(ServerClient& client,
                                                       models::Ptr<models::EditSpectrumSnapshot> snapshot) {
    return client.node().call<models::SyncResult>(QStringLiteral("sync"), CallArguments().add("snapshot", snapshot));
}

// No arguments are sent, so the request itself names no author.
QCoro::Task<models::Ptr<models::AuthorBalance>> getAuthorBalance(ServerClient& client) {
    return client.user().call<std::optional<models::AuthorBalance>>(QStringLiteral("getAuthorBalance"));
}

}  // namespace editor::calls
