/*
 * Plays the server for editing spectra: it hands out edit locks, serves stored spectra and
 * products, and takes in the editor's snapshots. Requests enter through the handlers bound in
 * install, which work out the caller; most methods then check that the caller owns the spectrum.
 * Opening goes through touch, which may probe the present holder and answer later. A sync or a
 * permanent deletion needs that lock to be live, and raises the version, so that older snapshots
 * are refused. Spectra, contents, locks and bookmarks live in the store, while probes and their
 * streams are kept in memory.
 */
#include "support/server/spectrum_model.h"

#include "support/server/balance_ledger.h"

#include "protocol/models/editing_sync.h"
#include "protocol/models/moderation.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/people.h"
#include "protocol/models/records_fwd.h"
#include "protocol/models/spectrum.h"
#include "protocol/timestamp.h"
#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/record_responses.h"
#include "support/server/spectrum_library_calls.h"
#include "support/server/synced_content_ids.h"
#include "support/records/record_shapes.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace testing_support {

namespace {

using namespace protocol::models;
using namespace records;
using platform::json::Json;
using protocol::Uuid;

Response serverError(const QString& message, ErrorType type) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = type}));
}

Response notFound() { return serverError(SpectrumModel::notFoundMessage(), ErrorType::NotFoundError); }

// A missing or non-integer argument reads as 0, and the callers look that up like any other id
// instead of reporting a malformed request.
std::int64_t intArg(const RecordedRequest& request, const char* key) {
    const auto found = request.args.find(key);
    if (found == request.args.end() || !found->is_number_integer()) return 0;
    return found->get<std::int64_t>();
}

QString textArg(const RecordedRequest& request, const char* key) {
    const auto found = request.args.find(key);
    if (found == request.args.end() || !found->is_string()) return {};
    return QString::fromStdString(found->get<std::string>());
}

// The asked problem with its stored content filled in: its name and the
// rest of its entry come back as they were sent, as the server answers.
Json withContent(const Json& asked, const Json& content) {
    return Problem::fromJson(asked)->copyWith({.content = ProblemContent::fromJson(content)})->toJson();
}

Json uuidList(const std::vector<Uuid>& ids) {
    Json list = Json::array();
    for (const auto& id : ids) list.push_back(id.toUtf8());
    return list;
}

template <class R>
Json recordList(const std::vector<Ptr<R>>& records) {
    Json list = Json::array();
    for (const auto& record : records) list.push_back(record->toJson());
    return list;
}

// The embed ids of pending-media placeholders in a stored Delta text:
// {"custom": JSON text of {upload id: JSON text of {"type": "image"|"video"}}}.
std::vector<QString> pendingPlaceholders(const QString& deltaText) {
    std::vector<QString> ids;
    Json document;
    // Text that does not parse as JSON has no placeholders to report; it must not make the whole
    // sync fail.
    try {
        document = platform::json::parse(deltaText.toUtf8());
    } catch (...) {
        return ids;
    }
    // Both forms of a Delta are accepted: an object with an "ops" list and the bare list itself.
    const Json* ops = document.is_object() && document.contains("ops") ? &document["ops"] : &document;
    if (!ops->is_array()) return ids;
    for (const auto& op : *ops) {
        if (!op.is_object() || !op.contains("insert") || !op["insert"].is_object()) continue;
        const auto custom = op["insert"].find("custom");
        if (custom == op["insert"].end() || !custom->is_string()) continue;
        Json payload;
        try {
            payload = platform::json::parse(custom->get<std::string>());
        } catch (...) {
            continue;
        }
        if (!payload.is_object()) continue;
        // The payload is JSON inside JSON, so each value is parsed a second time. A custom text of
        // {"u1": "{\"type\":\"image\"}"} yields u1; a value of another type, or one that does not
        // parse, is skipped without losing its neighbours.
        for (const auto& [key, value] : payload.items()) {
            if (!value.is_string()) continue;
            try {
                const Json kind = platform::json::parse(value.get<std::string>());
                const auto type = kind.is_object() ? kind.find("type") : kind.end();
                if (type != kind.end() && type->is_string() &&
                    (type->get<std::string>() == "image" || type->get<std::string>() == "video"))
                    ids.push_back(QString::fromStdString(key));
            } catch (...) {
            }
        }
    }
    return ids;
}

std::vector<Ptr<SpectrumDirtyDataIssue>> snapshotStructureIssues(const EditSpectrumSnapshot& snapshot) {
    return SpectrumModel::structureIssues(snapshot.nodes(), snapshot.rootNodeOrder(), snapshot.pastedNodes(),
                                          snapshot.removedNodes());
}

bool hasBadTag(const EditSpectrumSnapshot& snapshot) {
    for (const auto& node : snapshot.nodes()) {
        // A node without tags passes. A tag fails when it is blank or longer than 20 UTF-16 units,
        // counted with its surrounding spaces, so 19 letters and two spaces are too long.
        if (!node->tags()) continue;
        for (const auto& tag : *node->tags())
            if (tag.trimmed().isEmpty() || tag.size() > 20) return true;
    }
    return false;
}

// Builds the refusal of a sync as a normal SyncResult with an error code, not as an HTTP error. It
// carries the server's current version and empty mapping and upload lists, since a refused sync
// has saved nothing.
Ptr<SyncResult> failedSync(SyncErrorCode code, std::int64_t version,
                           std::optional<std::vector<Ptr<SpectrumDirtyDataIssue>>> issues = std::nullopt,
                           std::optional<std::int64_t> requiredPoints = std::nullopt) {
    return SyncResult::create({.serverTime = protocol::Timestamp::now(),
                               .problemMappings = std::vector<Ptr<ProblemIdLink>>{},
                               .versionMappings = std::vector<Ptr<ProblemIdLink>>{},
                               .pendingUploads = std::vector<Ptr<PendingCosUpload>>{},
                               .spectrumVersion = version,
                               .errorCode = code,
                               .dirtyDataIssues = std::move(issues),
                               .requiredPoints = requiredPoints});
}

// Every UUID text in `text` that `renamed` maps, replaced.
std::string renameIds(std::string text, const std::unordered_map<std::string, std::string>& renamed) {
    // The search goes on behind the inserted text, so a replacement is not scanned again for the
    // same id. The map's order does not matter, because the new ids are random and will not match
    // another key.
    for (const auto& [from, to] : renamed) {
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// Collects the node ids and content ids of the current nodes, gives each a new UUID and swaps them
// in the encoded text. Working on the text makes every mention follow, such as child lists, root
// order and solution flows, without knowing each field. Problems that share a content id still
// share one afterwards, as emplace keeps the first new id. Ids that appear only elsewhere, for
// example in the previous nodes, stay as they are.
Json SpectrumModel::withFreshIds(const Json& editSpectrum) {
    const auto source = EditSpectrum::fromJson(editSpectrum);
    std::unordered_map<std::string, std::string> renamed;
    for (const auto& node : source->spectrum()->nodes()) {
        renamed.emplace(node->id().toUtf8(), Uuid::v4().toUtf8());
        for (const auto& problem : node->problems())
            if (problem->contentId()) renamed.emplace(problem->contentId()->toUtf8(), Uuid::v4().toUtf8());
    }
    return platform::json::parse(renameIds(platform::json::encode(editSpectrum), renamed));
}

// Dangling ids and cycles of a node list, as the server refuses them.
std::vector<Ptr<SpectrumDirtyDataIssue>> SpectrumModel::structureIssues(const std::vector<Ptr<ServerNode>>& nodes,
                                                                        const std::vector<Uuid>& rootNodeOrder,
                                                                        const std::vector<Uuid>& pastedNodes,
                                                                        const std::vector<Uuid>& removedNodes) {
    std::vector<Ptr<SpectrumDirtyDataIssue>> issues;
    std::unordered_map<Uuid, const ServerNode*> byId;
    // The map points into the nodes the caller passed in, so it is good for this call only. When
    // two nodes have the same id, the first one is kept.
    for (const auto& node : nodes) byId.emplace(node->id(), node.get());
    const auto issue = [&](const char* code, const QString& message, std::optional<Uuid> nodeId) {
        issues.push_back(SpectrumDirtyDataIssue::create(
            {.code = QString::fromLatin1(code), .message = message, .severity = QStringLiteral("error"),
             .source = QStringLiteral("server"), .nodeId = nodeId}));
    };
    for (const auto& node : nodes)
        for (const auto& child : node->childrenIds())
            if (!byId.contains(child))
                issue("danglingChild",
                      QStringLiteral("节点「%1」引用了不存在的子节点 %2").arg(node->title(), child.toString()),
                      node->id());
    // The three id lists share one check; here the issue names the missing id itself, whereas a
    // dangling child is reported on its parent.
    const auto checkList = [&](const std::vector<Uuid>& ids, const char* what) {
        for (const auto& id : ids)
            if (!byId.contains(id))
                issue("danglingReference", QStringLiteral("%1引用了不存在的节点 %2").arg(QString::fromUtf8(what), id.toString()),
                      id);
    };
    checkList(rootNodeOrder, "根节点顺序");
    checkList(pastedNodes, "暂存库");
    checkList(removedNodes, "垃圾箱");
    // Iterative depth-first walk: 0 unseen, 1 on the path, 2 done.
    std::unordered_map<Uuid, int> color;
    // Starting from each node, and not from the roots alone, also finds cycles that no root leads
    // to. An explicit stack keeps a deep tree from using up the call stack.
    for (const auto& start : nodes) {
        if (color[start->id()] != 0) continue;
        std::vector<std::pair<const ServerNode*, std::size_t>> path{{start.get(), 0}};
        color[start->id()] = 1;
        while (!path.empty()) {
            // These are references into the top entry, so next++ below moves that entry's place in
            // its child list. Adding to path can move the entries, so neither name may be used
            // after the emplace_back.
            auto& [node, next] = path.back();
            if (next >= node->childrenIds().size()) {
                color[node->id()] = 2;
                path.pop_back();
                continue;
            }
            const Uuid child = node->childrenIds()[next++];
            const auto found = byId.find(child);
            // A child that does not exist was reported above, and there is nothing to walk into.
            if (found == byId.end()) continue;
            int& mark = color[child];
            // Meeting a node that is still on the path closes a cycle. With A holding B and B
            // holding A, the walk from A marks both 1, then finds A again from B and reports B. A
            // child shared by two parents is already marked 2 by then and is no cycle.
            if (mark == 1) {
                issue("cycle", QStringLiteral("节点「%1」的子节点形成循环").arg(node->title()), node->id());
            } else if (mark == 0) {
                mark = 1;
                path.emplace_back(found->second, 0);
            }
        }
    }
    return issues;
}


// A newcomer's touch that waits for the holder to answer. Whoever removes it from probes_, the
// holder's ack or the timeout, is the one to use its reply, so the newcomer is answered once.
struct SpectrumModel::PendingProbe {
    std::int64_t spectrumId = 0;
    QString holder;
    QString newcomer;
    TestServer::Reply reply;
};

// Uses the ledger from the options, or makes one of its own when there is none; ledger_ points at
// whichever it is, and a ledger passed in stays the caller's to keep alive. The initialisers read
// options_ and ownLedger_, and members are initialised in the order of their declaration, so
// options_ must be declared before ownLedger_ and both before ledger_.
SpectrumModel::SpectrumModel(AccountModel& accounts, Options options)
    : accounts_(accounts),
      options_(std::move(options)),
      ownLedger_(options_.ledger ? nullptr
                                 : std::make_unique<BalanceLedger>(
                                       accounts, BalanceLedger::Options{.now = options_.now,
                                                                        .monthlyFreeLimit = options_.monthlyFreeUse})),
      ledger_(options_.ledger ? options_.ledger : ownLedger_.get()),
      // The answer is the record as the program writes it, so that fields the
      // document keeps for the stand-in alone (the previous structure) stay out.
      store_(options_.databasePath, [](const Json& doc) { return EditSpectrum::fromJson(doc)->toJsonText(); }) {
    // The records decode through the registry; installing twice changes nothing.
    installRecords();
}

SpectrumModel::~SpectrumModel() = default;

std::int64_t SpectrumModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// The lifetime's end is exclusive: with a lifetime of 30000 ms, a lock touched at 1000 is live at
// 30999 and over at 31000. Nothing clears an expired lock; each reader has to ask here.
bool SpectrumModel::lockIsLive(const SpectrumStore::LockRow& lock) const {
    return nowMs() - lock.touchedMs < std::chrono::duration_cast<std::chrono::milliseconds>(options_.lockLifetime).count();
}

// An empty id stands for a call without a signed-in user, and the wrappers in install turn it into
// the refusal.
QString SpectrumModel::callerId(const RecordedRequest& request) const {
    const auto* user = accounts_.callerOf(request.authorization());
    return user ? user->authUserId : QString();
}

void SpectrumModel::install(TestServer& server) {
    // Kept for pushing probes and for owning the timers, so the lock calls work only once this has
    // run.
    server_ = &server;
    auto& endpoints = server.endpoints();
    // Each described call, answered for the caller the authorization names.
    const auto signedIn = [this](auto answer) {
        return [this, answer](const RecordedRequest& request, const auto&... arguments) {
            const QString caller = callerId(request);
            if (caller.isEmpty()) return AccountModel::notSignedIn();
            return answer(caller, arguments...);
        };
    };
    endpoints.spectrum.touchEditSpectrumLock = signedIn([this](const QString& caller, std::int64_t spectrumId,
                                                               const QString& session) {
        // The answer may wait for the holder's probe.
        return Response::deferred([this, caller, spectrumId, session](TestServer::Reply reply) {
            touch(caller, spectrumId, session, std::move(reply));
        });
    });
    endpoints.spectrum.subscribeEditLockProbe = [this](const StreamOpen& open, const QString& session) {
        return openProbeStream(open, session);
    };
    endpoints.spectrum.ackEditSpectrumLockProbe =
        signedIn([this](const QString& caller, std::int64_t spectrumId, const QString& session, const QString& probeId) {
            return ack(caller, spectrumId, session, probeId);
        });
    endpoints.spectrum.releaseEditSpectrumLock =
        signedIn([this](const QString& caller, std::int64_t spectrumId, const QString& session) {
            return release(caller, spectrumId, session);
        });
    endpoints.spectrum.getEditSpectrumVersion =
        signedIn([this](const QString& caller, std::int64_t spectrumId) { return version(caller, spectrumId); });
    endpoints.spectrum.findEditSpectrumNodes = signedIn(
        [this](const QString& caller, std::int64_t spectrumId, const std::optional<QString>&) {
            return findNodes(caller, spectrumId);
        });
    endpoints.spectrum.copySpectrum = signedIn([this](const QString& caller, std::int64_t spectrumId,
                                                      const QString& newName, const QString& newDescription) {
        return copy(caller, spectrumId, newName, newDescription);
    });
    // A product is served to any signed-in caller; the caller's id is dropped because ownership
    // plays no part here.
    endpoints.spectrumProduct.findProductSpectrumNodes =
        signedIn([this](const QString&, std::int64_t productId) { return findProduct(productId); });
    endpoints.node.sync = signedIn([this](const QString& caller, const Ptr<EditSpectrumSnapshot>& snapshot) {
        return sync(caller, snapshot);
    });
    endpoints.lectureBookmark.getBookmark =
        signedIn([this](const QString& caller, std::int64_t spectrumId) { return getBookmark(caller, spectrumId); });
    endpoints.lectureBookmark.setBookmark = signedIn([this](const QString& caller, std::int64_t spectrumId,
                                                            const protocol::Uuid& nodeId) {
        return putBookmark(caller, spectrumId, nodeId.toString());
    });
    ledger_->install(server);
    // Not described yet: their clients come with the trash and the
    // problem-content loader.
    const auto bind = [&](const QString& endpoint, const char* method, Response (SpectrumModel::*handler)(const RecordedRequest&)) {
        // These handlers receive the raw request, so each one works out the caller again for its
        // ownership check and reads its own arguments through intArg and textArg.
        server.on(endpoint, QString::fromLatin1(method), [this, handler](const RecordedRequest& request) {
            if (callerId(request).isEmpty()) return AccountModel::notSignedIn();
            return (this->*handler)(request);
        });
    };
    bind(QStringLiteral("node"), "deleteNodeForever", &SpectrumModel::deleteForever);
    bind(QStringLiteral("problem"), "getOwnedProblemContents", &SpectrumModel::ownedContents);
    bind(QStringLiteral("problem"), "getProductProblemContents", &SpectrumModel::productContents);
    SpectrumLibraryCalls(*this).install(server);
}

// --- Seeding ---

void SpectrumModel::addSpectrum(const QString& ownerAuthUserId, const Json& editSpectrum) {
    // The document is decoded first, so a seed without its spectrum or ids throws here, before
    // anything is stored. A seed without a version is stored as version 1.
    const auto record = EditSpectrum::fromJson(editSpectrum);
    if (!record->spectrum() || !record->spectrum()->id() || !record->id())
        throw std::invalid_argument("SpectrumModel::addSpectrum: the record needs its ids");
    store_.transaction([&] {
        store_.putSpectrum({.id = *record->spectrum()->id(),
                            .editId = *record->id(),
                            .owner = ownerAuthUserId,
                            .version = record->spectrum()->spectrumVersion().value_or(1),
                            .doc = editSpectrum});
        // The previous version's contents too: its problems' previous
        // content ids name them.
        const auto storeContents = [&](const std::vector<Ptr<ServerNode>>& nodes) {
            // Contents are also stored as rows of their own, because ownedContents looks them up
            // by id and does not search the document. Problems that carry no content, or content
            // without an id, add no row.
            for (const auto& node : nodes)
                for (const auto& problem : node->problems())
                    if (problem->content() && problem->content()->id())
                        store_.putContent(problem->content()->id()->toString(), *record->spectrum()->id(),
                                          problem->content()->toJson());
        };
        storeContents(record->spectrum()->nodes());
        if (record->previousNodes()) storeContents(*record->previousNodes());
    });
}

void SpectrumModel::addProduct(std::int64_t productId, const QString& ownerAuthUserId, const Json& product) {
    store_.transaction([&] { store_.putProduct(productId, ownerAuthUserId, product); });
}

void SpectrumModel::setBalance(const QString& ownerAuthUserId, std::int64_t balance, std::int64_t freeUsed) {
    ledger_->setBalance(ownerAuthUserId, balance, freeUsed);
}

void SpectrumModel::holdLockElsewhere(std::int64_t spectrumId, bool answersProbes) {
    // Makes a holder that has no probe stream. Its entry in simulatedHolders_ tells touch how to
    // treat it: true refuses a newcomer at once, false hands the lock over after the probe wait.
    // The lock expires like a real one, and it starts with an empty displaced list.
    const QString session = QStringLiteral("dev-other-session-%1").arg(nextSimulated_++);
    simulatedHolders_[session] = answersProbes;
    store_.transaction([&] { store_.putLock(spectrumId, {.session = session, .touchedMs = nowMs(), .displaced = {}}); });
}

// Acts like a save made elsewhere: a client that still holds version 4 when the row moves to 5 has
// its next sync refused as stale. The row and its document both hold the version and must change
// together. An unknown id is ignored.
void SpectrumModel::bumpCloudVersion(std::int64_t spectrumId) {
    store_.transaction([&] {
        auto row = store_.spectrum(spectrumId);
        if (!row) return;
        row->version += 1;
        row->doc["spectrum"]["spectrumVersion"] = row->version;
        store_.putSpectrum(*row);
    });
}

// Names a holder only while the lock is live; lockState also describes one that has expired.
std::optional<QString> SpectrumModel::lockHolder(std::int64_t spectrumId) const {
    const auto lock = store_.lock(spectrumId);
    if (!lock || !lockIsLive(*lock)) return std::nullopt;
    return lock->session;
}

// --- The lock ---

QString SpectrumModel::openProbeStream(const StreamOpen& open, const QString& editorSessionId) {
    // Entries are added and not removed when a stream closes, so the list may hold dead
    // connections; liveStreamOf filters them out.
    streams_.push_back({open.connectionId, editorSessionId});
    return QStringLiteral("success");
}

const SpectrumModel::ProbeStream* SpectrumModel::liveStreamOf(const QString& editorSessionId) const {
    // The search starts at the newest entry, so a session that reconnected is probed on its latest
    // open stream. Before install there is no server to ask and no stream counts as live.
    for (auto it = streams_.rbegin(); it != streams_.rend(); ++it)
        if (it->editorSessionId == editorSessionId && server_ && server_->isStreamOpen(it->connectionId)) return &*it;
    return nullptr;
}

std::optional<SpectrumModel::LockState> SpectrumModel::lockState(std::int64_t spectrumId) const {
    const auto lock = store_.lock(spectrumId);
    if (!lock || lock->session.isEmpty()) return std::nullopt;
    const auto lifetime = std::chrono::duration_cast<std::chrono::milliseconds>(options_.lockLifetime).count();
    return LockState{.session = lock->session, .untilMs = lock->touchedMs + lifetime, .live = lockIsLive(*lock)};
}

bool SpectrumModel::forceReleaseLock(std::int64_t spectrumId) {
    const auto lock = store_.lock(spectrumId);
    if (!lock || lock->session.isEmpty()) return false;
    simulatedHolders_.erase(lock->session);
    auto displaced = lock->displaced;
    displaced.push_back(lock->session);
    // The row stays, with an empty session, instead of being cleared: touch needs the displaced
    // list to turn away the session that lost the lock. An empty session counts as free, so
    // another session can take the lock at once.
    store_.transaction([&] { store_.putLock(spectrumId, {.session = QString(), .touchedMs = 0, .displaced = displaced}); });
    return true;
}

// Writes the new holder and the time of its touch, and keeps the list of displaced sessions up to
// date. If B takes over from A, the row holds session B and displaced [A], and A's next touch is
// refused. A renewal passes no displaced session and leaves the rest of the list alone.
void SpectrumModel::grantLock(std::int64_t spectrumId, const QString& session, std::optional<QString> displaced) {
    store_.transaction([&] {
        auto lock = store_.lock(spectrumId).value_or(SpectrumStore::LockRow{});
        auto kept = lock.displaced;
        // The session that gets the lock must not stay listed as displaced, or it would be refused
        // once somebody else became the holder. Removing it first also keeps the list free of a
        // second copy.
        kept.erase(std::remove(kept.begin(), kept.end(), session), kept.end());
        if (displaced) kept.push_back(*displaced);
        store_.putLock(spectrumId, {.session = session, .touchedMs = nowMs(), .displaced = kept});
    });
}

// Opens or renews the edit lock, and answers through reply, now or later. A free, expired or own
// lock is granted at once. Against another live holder the outcome depends on whether that holder
// can be reached: no open stream passes the lock on immediately, and an open one is sent a probe
// and has the probe wait to acknowledge it.
void SpectrumModel::touch(const QString& caller, std::int64_t spectrumId, const QString& session,
                          TestServer::Reply reply) {
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != caller) return reply(notFound());
    const auto lock = store_.lock(spectrumId);
    // A session the lock was taken from (by a newcomer or an operator's
    // forced release) must open the spectrum again.
    if (lock && lock->session != session &&
        std::find(lock->displaced.begin(), lock->displaced.end(), session) != lock->displaced.end())
        return reply(serverError(QStringLiteral("编辑锁不匹配"), ErrorType::InvalidOperationError));
    // Another session blocks the newcomer only while its lock is live. The present holder's own
    // touch is not held either, so it goes on to grantLock and renews its time.
    const bool held = lock && !lock->session.isEmpty() && lockIsLive(*lock) && lock->session != session;
    if (!held) {
        grantLock(spectrumId, session, std::nullopt);
        return reply(Response::json(true));
    }
    if (std::find(lock->displaced.begin(), lock->displaced.end(), session) != lock->displaced.end())
        return reply(serverError(QStringLiteral("编辑锁不匹配"), ErrorType::InvalidOperationError));
    const QString holder = lock->session;
    const auto refuse = [] {
        return serverError(QStringLiteral("题谱正在另一个编辑会话中编辑"), ErrorType::InvalidOperationError);
    };
    // Hands the lock to the newcomer and lists the old holder as displaced. It copies what it
    // needs because it may run from a timer, long after touch has returned.
    const auto passOn = [this, spectrumId, session, holder] {
        simulatedHolders_.erase(holder);
        grantLock(spectrumId, session, holder);
        return Response::json(true);
    };
    if (const auto simulated = simulatedHolders_.find(holder); simulated != simulatedHolders_.end()) {
        if (simulated->second) return reply(refuse());
        // The simulated holder stays silent, so the newcomer waits as long as it would for a real
        // one before it takes the lock.
        QTimer::singleShot(options_.probeWait, server_, [reply, passOn] { reply(passOn()); });
        return;
    }
    // A holder without an open stream cannot be asked, so waiting would gain nothing.
    const auto* stream = liveStreamOf(holder);
    if (!stream) return reply(passOn());
    const QString probeId = QStringLiteral("probe-%1").arg(nextProbe_++);
    auto pending = std::make_shared<PendingProbe>(
        PendingProbe{.spectrumId = spectrumId, .holder = holder, .newcomer = session, .reply = reply});
    // The probe is registered before it is pushed, so that an acknowledgement finds it however
    // soon it comes.
    probes_[probeId] = pending;
    server_->pushStreamMessage(stream->connectionId,
                               recordEnvelope(*EditLockProbeEvent::create({.spectrumId = spectrumId, .probeId = probeId})));
    QTimer::singleShot(options_.probeWait, server_, [this, probeId, pending, passOn] {
        // Nothing erased means that the holder's ack came first and has already answered; going on
        // would take the lock from a live holder and reply a second time. Probe ids come from a
        // counter, so this cannot hit a later probe.
        if (!probes_.erase(probeId)) return;
        pending->reply(passOn());
    });
}

// The holder's answer to a probe. It renews the holder's lock, refuses the waiting newcomer
// through the stored reply, and then answers the holder itself.
Response SpectrumModel::ack(const QString& caller, std::int64_t spectrumId, const QString& session,
                            const QString& probeId) {
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != caller) return notFound();
    const auto found = probes_.find(probeId);
    // A probe that has timed out, or that belongs to another session or spectrum, answers false
    // and changes nothing. A late ack therefore cannot win back a lock that was passed on.
    if (found == probes_.end() || found->second->holder != session || found->second->spectrumId != spectrumId)
        return Response::json(false);
    // This copy of the shared pointer keeps the probe alive after its map entry is erased on the
    // next line.
    const auto probe = found->second;
    probes_.erase(found);
    // The holder is alive: its lock is renewed and the newcomer refused.
    grantLock(probe->spectrumId, probe->holder, std::nullopt);
    probe->reply(serverError(QStringLiteral("题谱正在另一个编辑会话中编辑"), ErrorType::InvalidOperationError));
    return Response::json(true);
}

Response SpectrumModel::release(const QString& caller, std::int64_t spectrumId, const QString& session) {
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != caller) return notFound();
    const auto lock = store_.lock(spectrumId);
    // A session that does not hold the lock is told false and not given an error, so releasing
    // twice does no harm. Liveness is not asked for: an expired lock can still be released by its
    // own session.
    if (!lock || lock->session != session) return Response::json(false);
    store_.transaction([&] { store_.clearLock(spectrumId); });
    return Response::json(true);
}

// --- Reading ---

Response SpectrumModel::version(const QString& caller, std::int64_t spectrumId) {
    // The header is enough for the version and the owner check; the document is not needed.
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != caller) return notFound();
    return Response::json(row->version);
}

Response SpectrumModel::findNodes(const QString& caller, std::int64_t spectrumId) {
    // The store returns the finished text, written by the function given to it in the constructor,
    // so a large document is not encoded again here. The owner comes with it and is checked before
    // the text is sent.
    auto answer = store_.answer(spectrumId);
    if (!answer || answer->owner != caller) return notFound();
    return Response::raw(std::move(answer->text));
}

Response SpectrumModel::findProduct(std::int64_t productId) {
    const auto product = store_.product(productId);
    // An unknown product is answered with null and not with an error, unlike in productContents.
    if (!product) return Response::json(Json());
    return recordReply(*SpectrumProduct::fromJson(*product));
}

void SpectrumModel::setLectureBookmark(std::int64_t spectrumId, const QString& nodeId) {
    // Seeds a bookmark without a caller or an owner check, and with a new id each time;
    // putBookmark, in contrast, keeps the id of an existing one.
    store_.putBookmark(spectrumId, {.id = protocol::Uuid::v4().toString(), .nodeId = nodeId, .updatedMs = nowMs()});
}

std::optional<QString> SpectrumModel::lectureBookmark(std::int64_t spectrumId) const {
    const auto found = store_.bookmark(spectrumId);
    // A bookmark whose spectrum is no longer in the store counts as none.
    if (!found || !store_.header(spectrumId)) return std::nullopt;
    return found->nodeId;
}

Response SpectrumModel::getBookmark(const QString& caller, std::int64_t spectrumId) {
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != caller) return notFound();
    const auto found = store_.bookmark(spectrumId);
    // Having no bookmark yet is a normal state and is answered with null; an error is kept for a
    // spectrum the caller does not own.
    if (!found) return Response::json(Json());
    Json bookmark = Json::object();
    bookmark["__className__"] = "LectureBookmark";
    bookmark["id"] = found->id.toStdString();
    bookmark["authorId"] = caller.toStdString();
    bookmark["spectrumId"] = spectrumId;
    bookmark["nodeId"] = found->nodeId.toStdString();
    bookmark["updatedAt"] = protocol::Timestamp::fromMillisecondsSinceEpoch(found->updatedMs).toString().toStdString();
    return Response::json(bookmark);
}

Response SpectrumModel::putBookmark(const QString& caller, std::int64_t spectrumId, const QString& nodeId) {
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != caller) return notFound();
    // One bookmark is kept per spectrum: moving it changes the node and the time but not its id.
    // An id is made only for the first one.
    auto bookmark = store_.bookmark(spectrumId).value_or(SpectrumStore::BookmarkRow{});
    if (bookmark.id.isEmpty()) bookmark.id = protocol::Uuid::v4().toString();
    bookmark.nodeId = nodeId;
    bookmark.updatedMs = nowMs();
    store_.putBookmark(spectrumId, bookmark);
    return Response::empty();
}

// Returns the asked problems with their contents filled in from the store. Entries without a
// content id, contents that are withheld and contents that are not stored are left out silently,
// so the answer can be shorter than the question.
Response SpectrumModel::ownedContents(const RecordedRequest& request) {
    const auto spectrumId = intArg(request, "spectrumId");
    const auto row = store_.header(spectrumId);
    if (!row || row->owner != callerId(request)) return notFound();
    Json answer = Json::array();
    const auto problems = request.args.find("problems");
    if (problems != request.args.end() && problems->is_array()) {
        for (const auto& problem : *problems) {
            if (!problem.is_object() || !problem.contains("contentId") || !problem["contentId"].is_string()) continue;
            const auto contentId = QString::fromStdString(problem["contentId"].get<std::string>());
            if (withheldContents_.contains(contentId)) continue;
            if (auto content = store_.content(contentId)) answer.push_back(withContent(problem, *content));
        }
    }
    return Response::json(answer);
}

// Takes the contents from the product's own document and not from the content rows, so later edits
// of the author's draft do not show in a product. Asked ids that the product does not contain are
// left out of the answer.
Response SpectrumModel::productContents(const RecordedRequest& request) {
    const auto product = store_.product(intArg(request, "spectrumProductId"));
    if (!product) return notFound();
    // Content id -> content, from the product's published nodes.
    std::unordered_map<std::string, Json> contents;
    const auto spectrum = product->find("spectrum");
    if (spectrum != product->end() && spectrum->is_object() && spectrum->contains("nodes"))
        for (const auto& node : (*spectrum)["nodes"])
            if (node.is_object() && node.contains("problems") && node["problems"].is_array())
                for (const auto& problem : node["problems"])
                    if (problem.is_object() && problem.contains("content") && problem["content"].is_object() &&
                        problem.contains("contentId") && problem["contentId"].is_string())
                        contents[problem["contentId"].get<std::string>()] = problem["content"];
    Json answer = Json::array();
    const auto problems = request.args.find("problems");
    if (problems != request.args.end() && problems->is_array())
        for (const auto& problem : *problems) {
            if (!problem.is_object() || !problem.contains("contentId") || !problem["contentId"].is_string()) continue;
            const auto found = contents.find(problem["contentId"].get<std::string>());
            if (found == contents.end()) continue;
            answer.push_back(withContent(problem, found->second));
        }
    return Response::json(answer);
}

// --- Changing ---

Response SpectrumModel::copy(const QString& caller, std::int64_t spectrumId, const QString& newName,
                             const QString& newDescription) {
    const auto row = store_.spectrum(spectrumId);
    if (!row || row->owner != caller) return notFound();
    // Node and content ids must be new, because content rows are stored by content id: a copy that
    // kept them would share its contents with the source, and removing one there would remove it
    // here.
    Json doc = withFreshIds(row->doc);
    const std::int64_t id = store_.nextSpectrumId();
    // The edit id is worked out from the new spectrum id, so spectrum 12 gets edit id 4012. The
    // document names the ids in several places, and they all have to be replaced before
    // addSpectrum reads them back.
    const std::int64_t editId = id + 4000;
    doc["id"] = editId;
    doc["spectrumId"] = id;
    doc["spectrum"]["id"] = id;
    doc["spectrum"]["spectrumName"] = newName.toStdString();
    doc["spectrum"]["description"] = newDescription.toStdString();
    doc["spectrum"]["spectrumVersion"] = 1;
    addSpectrum(row->owner, doc);
    return recordReply(*EditSpectrum::fromJson(doc));
}

// Takes a whole snapshot as the new state of the spectrum. It checks, in this order, the owner,
// version and lock, tags, structure and balance, and a refusal leaves the store and the ledger as
// they were. Then it gives new contents their ids, moves the old state to the previous layer and
// saves everything under the next version. The answer tells the client which ids replaced its own
// and which media it still has to upload.
Response SpectrumModel::sync(const QString& caller, const Ptr<EditSpectrumSnapshot>& snapshot) {
    if (!snapshot) return serverError(QStringLiteral("快照不能为空"), ErrorType::InvalidOperationError);
    auto row = store_.spectrumByEditId(snapshot->editSpectrumId());
    if (!row || row->owner != caller) return notFound();
    const auto lock = store_.lock(row->id);
    // A snapshot without a session id never counts as holding the lock, and neither does one whose
    // lock has expired.
    const bool holdsLock = lock && lockIsLive(*lock) && snapshot->editorSessionId() &&
                           lock->session == *snapshot->editorSessionId();
    // A wrong version and a lost lock give the same code. Equality is required, so a snapshot
    // based on version 4 is refused when the row is at 5, and the answer names the 5.
    if (snapshot->clientSpectrumVersion() != row->version || !holdsLock)
        return recordReply(*failedSync(SyncErrorCode::staleSnapshot, row->version));
    if (hasBadTag(*snapshot)) return recordReply(*failedSync(SyncErrorCode::invalidTagFormat, row->version));
    if (auto issues = snapshotStructureIssues(*snapshot); !issues.empty())
        return recordReply(*failedSync(SyncErrorCode::invalidSpectrumData, row->version, std::move(issues)));

    const auto stored = EditSpectrum::fromJson(row->doc);
    // Nodes are compared by their JSON text. The stored ones are decoded and written again by the
    // same record code as the sent ones, so differences in how the document was first written do
    // not count as edits.
    std::unordered_map<Uuid, std::string> storedText;
    for (const auto& node : stored->spectrum()->nodes()) storedText.emplace(node->id(), node->toJsonText());
    std::vector<Uuid> added;
    std::vector<Uuid> edited;
    for (const auto& node : snapshot->nodes()) {
        const auto found = storedText.find(node->id());
        if (found == storedText.end())
            added.push_back(node->id());
        else if (found->second != node->toJsonText())
            edited.push_back(node->id());
    }
    std::vector<Uuid> removed;
    std::unordered_set<Uuid> sentIds;
    for (const auto& node : snapshot->nodes()) sentIds.insert(node->id());
    // Removed here means missing from the snapshot's nodes altogether. A node in the trash is
    // still sent, with its id in removedNodes, and is not counted.
    for (const auto& node : stored->spectrum()->nodes())
        if (!sentIds.contains(node->id())) removed.push_back(node->id());

    // One point per new or changed node beyond the month's free use.
    const auto account = ledger_->account(caller);
    // Added and edited nodes cost points, removed ones do not. With a limit of 100, 97 used and 5
    // changed nodes, 3 are still free and 2 points are charged. The inner maximum keeps use above
    // the limit from counting as negative free room.
    const std::int64_t changed = static_cast<std::int64_t>(added.size() + edited.size());
    const std::int64_t free = std::max<std::int64_t>(0, ledger_->monthlyFreeLimit() - account.freeUsed);
    const std::int64_t charged = std::max<std::int64_t>(0, changed - free);
    // Checked before anything is written, so the refusal can simply name the points that are
    // needed.
    if (charged > account.balance())
        return recordReply(*failedSync(SyncErrorCode::insufficientBalance, row->version, std::nullopt, charged));

    // Each new content can be found by its trimmed temporary id and by its own id, since a problem
    // may refer to it either way. If two contents claim the same key, the first one wins.
    std::unordered_map<QString, ContentPtr> sentContents;
    for (const auto& content : snapshot->newProblemContents()) {
        if (content->tempId()) sentContents.emplace(content->tempId()->trimmed(), content);
        if (content->id()) sentContents.emplace(content->id()->toString(), content);
    }
    std::vector<Ptr<ProblemIdLink>> problemMappings;
    std::vector<Ptr<ProblemIdLink>> versionMappings;
    SyncedContentIds syncedIds;
    std::vector<Ptr<PendingCosUpload>> pendingUploads;
    std::vector<ContentPtr> newContents;
    std::vector<NodePtr> nodes;
    for (const auto& node : snapshot->nodes()) {
        std::vector<ProblemPtr> problems;
        for (const auto& problem : node->problems()) {
            ContentPtr content = problem->content();
            // A problem is saved when it has no content id yet or is marked as changed. Content
            // inside the problem goes before the separately sent list. If neither has it, the
            // problem is kept as it came and gets no mapping.
            if (!problem->contentId() || problem->needUpdate()) {
                if (!content) {
                    const auto key = problem->contentId() ? problem->contentId()->toString() : QString();
                    if (const auto sent = sentContents.find(key); sent != sentContents.end()) content = sent->second;
                }
                if (!content) {
                    problems.push_back(problem);
                    continue;
                }
                // A changed content also gets a new id instead of overwriting its row, so the
                // previous version can still be loaded by its old id.
                const Uuid savedId = Uuid::v4();
                if (!problem->contentId()) {
                    const QString tempId =
                        content->tempId().value_or(content->id() ? content->id()->toString() : QString());
                    problemMappings.push_back(ProblemIdLink::create({.tempId = tempId, .problemId = savedId}));
                    // syncedIds is what later moves flows and node references to the saved ids. A
                    // blank temporary id names nothing and is left out.
                    if (!tempId.trimmed().isEmpty()) syncedIds.emplace(tempId.trimmed(), savedId);
                } else {
                    // For a changed content the field tempId carries the old content id, so the
                    // client can match old to new. For example, C1 is saved as C2: the mapping is
                    // C1 to C2, and the problem then has contentId C2 and previousContentId C1.
                    versionMappings.push_back(
                        ProblemIdLink::create({.tempId = problem->contentId()->toString(), .problemId = savedId}));
                    syncedIds.emplace(problem->contentId()->toString(), savedId);
                }
                const auto saved = content->copyWith({.id = savedId, .tempId = std::nullopt});
                newContents.push_back(saved);
                problems.push_back(problem->copyWith({.content = saved,
                                                      .contentId = savedId,
                                                      .previousContentId = problem->contentId()
                                                                               ? Replace<Uuid>(*problem->contentId())
                                                                               : Replace<Uuid>(std::nullopt),
                                                      .needUpdate = false}));
                content = saved;
            } else {
                problems.push_back(problem);
            }
            // Unchanged problems come through here too, so a picture that was not uploaded after
            // an earlier sync is asked for again.
            if (!content || !content->id()) continue;
            const auto upload = [&](const QString& embed, DeltaType type) {
                // Without a confirmation function, each placeholder counts as still to be
                // uploaded.
                if (isConfirmedUpload_ && isConfirmedUpload_(embed)) return;
                pendingUploads.push_back(PendingCosUpload::create(
                    {.problemId = *content->id(), .nodeId = node->id(), .embedUuid = embed, .deltaType = type}));
            };
            for (const auto& embed : pendingPlaceholders(content->content())) upload(embed, DeltaType::problemContent);
            for (const auto& embed : pendingPlaceholders(content->answer())) upload(embed, DeltaType::problemAnswer);
        }
        // An intro body belongs to no problem, so the node's own id fills the problemId field of
        // its uploads.
        if (node->introBody())
            for (const auto& embed : pendingPlaceholders(*node->introBody()))
                if (!isConfirmedUpload_ || !isConfirmedUpload_(embed))
                    pendingUploads.push_back(PendingCosUpload::create(
                    {.problemId = node->id(), .nodeId = node->id(), .embedUuid = embed, .deltaType = DeltaType::introBody}));
        nodes.push_back(node->copyWith({.problems = std::move(problems)}));
    }

    const std::int64_t nextVersion = row->version + 1;
    // Has to follow the node loop, which fills syncedIds; run earlier, the flows would keep the
    // client's temporary ids.
    const std::vector<Ptr<SolutionFlow>> flows =
        flowsUnderSyncedIds(snapshot->solutionFlows().value_or(std::vector<Ptr<SolutionFlow>>{}), syncedIds);
    Json doc = row->doc;
    // The earlier layer is read from the stored row: a reference into `doc`
    // would dangle once a key it lacks (a first sync) is added to it.
    const Json& earlier = row->doc["spectrum"];
    // Only one earlier layer is kept: this replaces what the last sync put here with the state
    // that the present sync is about to replace.
    doc["previousNodes"] = earlier.value("nodes", Json());
    doc["previousRootOrder"] = earlier.value("rootNodeOrder", Json());
    doc["previousSolutionFlows"] = earlier.value("solutionFlows", Json::array());
    doc["syncDiff"] = SyncDiffSummary::create({.addedNodeIds = added, .removedNodeIds = removed, .editedNodeIds = edited})
                          ->toJson();
    // This reference into doc is used up before further keys are added to doc below, as an added
    // key could leave it dangling.
    Json& spectrum = doc["spectrum"];
    spectrum["nodes"] = recordList(nodes);
    spectrum["rootNodeOrder"] = uuidList(snapshot->rootNodeOrder());
    spectrum["solutionFlows"] = recordList(flows);
    spectrum["spectrumVersion"] = nextVersion;
    doc["pastedNodes"] = uuidList(snapshot->pastedNodes());
    doc["removedNodes"] = uuidList(snapshot->removedNodes());
    doc["problemContentNodeRef"] = recordList(refsUnderSyncedIds(snapshot->problemContentNodeRef(), syncedIds));
    doc["removedProblemContentIds"] = Json::array();
    doc["violationMarkers"] = Json::array();
    // The move replaces the document that earlier refers to, so earlier must not be read from here
    // on.
    row->doc = std::move(doc);
    row->version = nextVersion;
    // Contents and document are written in one transaction, so a stored problem does not name a
    // content that is not there yet. The row goes in with its raised version.
    store_.transaction([&] {
        for (const auto& content : newContents) store_.putContent(content->id()->toString(), row->id, content->toJson());
        for (const auto& id : snapshot->removedProblemContentIds()) store_.deleteContent(id.toString());
        store_.putSpectrum(*row);
    });
    (void)ledger_->useFreePool(caller, changed);
    // Changes that fit into the free use leave no charge in the ledger. The balance was compared
    // with the charge before the save, which is why the result is not looked at here.
    if (charged > 0)
        (void)ledger_->charge(caller, {.type = protocol::models::BalanceTransactionType::creationFee,
                                       .points = charged,
                                       .note = QStringLiteral("同步制作费：%1 个节点").arg(changed),
                                       .relatedSpectrumId = row->id});
    // The flows go back as they were saved, with the new ids, and the new version is the one the
    // client must send with its next snapshot. The delay holds back the answer alone; the save is
    // already done.
    return recordReply(*SyncResult::create({.serverTime = protocol::Timestamp::now(),
                                            .problemMappings = std::move(problemMappings),
                                            .versionMappings = std::move(versionMappings),
                                            .pendingUploads = std::move(pendingUploads),
                                            .spectrumVersion = nextVersion,
                                            .solutionFlows = flows,
                                            .violationMarkers = std::vector<Ptr<ViolationMarker>>{}}))
        .after(options_.syncAnswerDelay);
}

// Removes nodes for good: from the node list, from other nodes' children, from the root order and
// from both side lists, together with the contents of their problems. Like sync, it needs the
// caller's live lock, but it does not compare a client version.
Response SpectrumModel::deleteForever(const RecordedRequest& request) {
    auto row = store_.spectrumByEditId(intArg(request, "editSpectrumId"));
    if (!row || row->owner != callerId(request)) return notFound();
    // The scripted failure comes before the lock check and before any change, so the same call can
    // succeed once the failure is taken away.
    if (deleteFailure_) return serverError(*deleteFailure_, ErrorType::UnknownError);
    const auto lock = store_.lock(row->id);
    if (!lock || !lockIsLive(*lock) || lock->session != textArg(request, "editorSessionId"))
        return serverError(QStringLiteral("编辑锁不匹配"), ErrorType::InvalidOperationError);
    std::set<std::string> doomed;
    if (const auto ids = request.args.find("nodeIds"); ids != request.args.end() && ids->is_array())
        for (const auto& id : *ids)
            if (id.is_string()) doomed.insert(id.get<std::string>());
    // Returns the list without the doomed ids and in the same order: a, b, c without b gives a, c.
    // Entries that are not text are kept.
    const auto keep = [&](const Json& list) {
        Json kept = Json::array();
        for (const auto& id : list)
            if (!id.is_string() || !doomed.contains(id.get<std::string>())) kept.push_back(id);
        return kept;
    };
    Json& spectrum = row->doc["spectrum"];
    Json nodes = Json::array();
    std::vector<QString> contents;
    // Each node is copied, since it is changed and then moved into the new list while the old one
    // is still being read.
    for (auto node : spectrum["nodes"]) {
        if (doomed.contains(node["id"].get<std::string>())) {
            // The content ids are noted before the node is dropped, because afterwards nothing in
            // the current node list leads to their rows.
            for (const auto& problem : node["problems"])
                if (problem.contains("contentId") && problem["contentId"].is_string())
                    contents.push_back(QString::fromStdString(problem["contentId"].get<std::string>()));
            continue;
        }
        // A parent that still listed a deleted child would make the next sync fail its structure
        // check.
        node["childrenIds"] = keep(node["childrenIds"]);
        nodes.push_back(std::move(node));
    }
    spectrum["nodes"] = std::move(nodes);
    spectrum["rootNodeOrder"] = keep(spectrum["rootNodeOrder"]);
    row->doc["pastedNodes"] = keep(row->doc["pastedNodes"]);
    row->doc["removedNodes"] = keep(row->doc["removedNodes"]);
    // The higher version makes a snapshot taken before the deletion stale, so syncing it cannot
    // bring the nodes back. Row and document are raised together.
    row->version += 1;
    spectrum["spectrumVersion"] = row->version;
    store_.transaction([&] {
        for (const auto& id : contents) store_.deleteContent(id);
        store_.putSpectrum(*row);
    });
    // The whole document is returned, so the client gets the new version along with the remaining
    // nodes.
    return recordReply(*EditSpectrum::fromJson(row->doc));
}

}  // namespace testing_support
