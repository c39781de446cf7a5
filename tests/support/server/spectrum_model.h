#pragma once

#include "protocol/models/records_fwd.h"
#include "protocol/uuid.h"
#include "support/server/scripted_response.h"
#include "support/server/spectrum_store.h"
#include "support/server/test_server.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class BalanceLedger;
struct RecordedRequest;

// The stand-in server's spectra in edit, kept in a SpectrumStore: the edit
// lock with its probes, the spectrum's version and nodes, synchronisation
// with id and version mapping, permanent deletion, copies, the published
// products. Sync fees are charged through the BalanceLedger (the model's
// own in memory unless the options give one), whose calls it installs too. Every call answers for the caller the
// authorization names; another author's spectrum is "题谱不存在或无权访问".
//
// The lock: a touch renews; a lock untouched for 3 minutes is free. A touch
// by another session while it is held sends a probe on the holder's probe
// stream and waits (5 s unless set): an answer keeps the lock with the
// holder ("题谱正在另一个编辑会话中编辑" for the newcomer); no answer, or no
// stream, passes it on, and the old holder's next touch gets "编辑锁不匹配".
class SpectrumModel {
public:
    struct Options {
        // The SQLite file; empty: in memory.
        QString databasePath;
        std::chrono::milliseconds probeWait{5000};
        std::chrono::minutes lockLifetime{3};
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
        // The monthly free use of synchronisation, in changed nodes (for the
        // model's own ledger; a given one has its own).
        int monthlyFreeUse = 100;
        // The ledger of the stand-in's balances; none: one of its own.
        BalanceLedger* ledger = nullptr;
        // How long after a sync is stored its answer leaves (a kill can
        // then fall between the two).
        std::chrono::milliseconds syncAnswerDelay{0};
    };

    SpectrumModel(AccountModel& accounts, Options options);
    ~SpectrumModel();

    void install(TestServer& server);

    [[nodiscard]] SpectrumStore& store() { return store_; }
    [[nodiscard]] BalanceLedger& ledger() { return *ledger_; }

    // --- Seeding and the control page's actions ---
    void addSpectrum(const QString& ownerAuthUserId, const platform::json::Json& editSpectrum);
    void addProduct(std::int64_t productId, const QString& ownerAuthUserId, const platform::json::Json& product);
    void setBalance(const QString& ownerAuthUserId, std::int64_t balance, std::int64_t freeUsed);
    // Scripting the answers the staging library's tests need: a content the
    // owned-contents call leaves out, and permanent deletes that fail (with
    // this message, as a server error) until cleared with none.
    void withholdOwnedContent(const QString& contentId) { withheldContents_.insert(contentId); }
    void failDeleteForever(std::optional<QString> message) { deleteFailure_ = std::move(message); }
    // Which media keys the object store has confirmed: node.sync lists
    // only the placeholders of the others as pending uploads.
    void setConfirmedUploadFilter(std::function<bool(const QString&)> isConfirmed) {
        isConfirmedUpload_ = std::move(isConfirmed);
    }

    // The lecture bookmark of a spectrum, as the presentation writes it.
    void setLectureBookmark(std::int64_t spectrumId, const QString& nodeId);
    [[nodiscard]] std::optional<QString> lectureBookmark(std::int64_t spectrumId) const;

    // Another editor session holds the lock now, and answers probes or not.
    void holdLockElsewhere(std::int64_t spectrumId, bool answersProbes);
    // The server's copy moves on by one version (as another device's sync).
    void bumpCloudVersion(std::int64_t spectrumId);
    // The holder of the lock, or none when it is free.
    [[nodiscard]] std::optional<QString> lockHolder(std::int64_t spectrumId) const;
    // The lock record as the operators' console reads it: none without a
    // holder; otherwise the session, until when it holds and whether that
    // time has passed.
    struct LockState {
        QString session;
        std::int64_t untilMs = 0;
        bool live = false;
    };
    [[nodiscard]] std::optional<LockState> lockState(std::int64_t spectrumId) const;
    // The operators' forced release: drops the holder's record, live or
    // expired, and gives whether there was one. The holder is remembered as
    // displaced, so its next touch gets "编辑锁不匹配" instead of taking
    // the lock back unnoticed.
    bool forceReleaseLock(std::int64_t spectrumId);
    [[nodiscard]] std::int64_t now() const { return nowMs(); }

    // The document with new node and problem-content ids throughout (the
    // ids stay unique when one source is stored twice), its numbers as
    // they were.
    [[nodiscard]] static platform::json::Json withFreshIds(const platform::json::Json& editSpectrum);
    [[nodiscard]] static QString notFoundMessage() { return QStringLiteral("题谱不存在或无权访问"); }
    // Dangling ids and cycles of a node list with its root order, staging
    // library and trash, as the server refuses them at sync and publish.
    [[nodiscard]] static std::vector<protocol::models::Ptr<protocol::models::SpectrumDirtyDataIssue>> structureIssues(
        const std::vector<protocol::models::Ptr<protocol::models::ServerNode>>& nodes,
        const std::vector<protocol::Uuid>& rootNodeOrder, const std::vector<protocol::Uuid>& pastedNodes,
        const std::vector<protocol::Uuid>& removedNodes);

private:
    // The library's calls share the store and the caller lookup.
    friend class SpectrumLibraryCalls;

    struct PendingProbe;
    struct ProbeStream {
        QString connectionId;
        QString editorSessionId;
    };

    QString callerId(const RecordedRequest& request) const;
    [[nodiscard]] std::int64_t nowMs() const;
    [[nodiscard]] bool lockIsLive(const SpectrumStore::LockRow& lock) const;

    void touch(const QString& caller, std::int64_t spectrumId, const QString& session, TestServer::Reply reply);
    Response ack(const QString& caller, std::int64_t spectrumId, const QString& session, const QString& probeId);
    Response release(const QString& caller, std::int64_t spectrumId, const QString& session);
    Response version(const QString& caller, std::int64_t spectrumId);
    Response findNodes(const QString& caller, std::int64_t spectrumId);
    Response copy(const QString& caller, std::int64_t spectrumId, const QString& newName, const QString& newDescription);
    Response findProduct(std::int64_t productId);
    Response sync(const QString& caller, const protocol::models::Ptr<protocol::models::EditSpectrumSnapshot>& snapshot);
    Response deleteForever(const RecordedRequest& request);
    Response ownedContents(const RecordedRequest& request);
    Response getBookmark(const QString& caller, std::int64_t spectrumId);
    Response putBookmark(const QString& caller, std::int64_t spectrumId, const QString& nodeId);
    // The asked problems of a published product with the product's own
    // contents; problems the product does not hold are left out.
    Response productContents(const RecordedRequest& request);
    QString openProbeStream(const StreamOpen& open, const QString& editorSessionId);
    [[nodiscard]] const ProbeStream* liveStreamOf(const QString& editorSessionId) const;
    void grantLock(std::int64_t spectrumId, const QString& session, std::optional<QString> displaced);

    AccountModel& accounts_;
    Options options_;
    std::unique_ptr<BalanceLedger> ownLedger_;
    BalanceLedger* ledger_;
    SpectrumStore store_;
    TestServer* server_ = nullptr;
    std::vector<ProbeStream> streams_;
    std::map<QString, std::shared_ptr<PendingProbe>> probes_;
    // Simulated holders that answer their probes.
    std::map<QString, bool> simulatedHolders_;
    std::set<QString> withheldContents_;
    std::optional<QString> deleteFailure_;
    std::function<bool(const QString&)> isConfirmedUpload_;
    int nextProbe_ = 1;
    int nextSimulated_ = 1;
};

}  // namespace testing_support
