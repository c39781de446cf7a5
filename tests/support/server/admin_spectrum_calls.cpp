/*
 * Answers the console's calls to export spectra, list their nodes and look at or release edit
 * locks. exportOne does the export: it reads the stored row, cuts it down to a subtree if asked,
 * adds the optional sections and encodes the result, or returns a reason without a payload. The
 * single and the batch call both go through it and differ in how they report a failure. The node
 * list and the lock calls read the spectrum model directly. Node ids are compared in lower case
 * throughout, since ids and references may differ in case.
 */
#include "support/server/admin_spectrum_calls.h"

#include "platform/json/json.h"
#include "protocol/models/admin_console.h"
#include "support/server/account_model.h"
#include "support/server/json_file_store.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QDateTime>

#include <cstdio>
#include <deque>
#include <map>
#include <set>

namespace testing_support {

namespace {

namespace models = protocol::models;
using platform::json::Json;

std::string utf8(const QString& value) { return value.toStdString(); }

// A missing key and a value that is not a string both give an empty string, so callers need one
// isEmpty test instead of a type check.
QString textOf(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The nodes under `root` (itself included), in the document's order; every
// node without a root.
Json subtree(const Json& nodes, const std::optional<QString>& root) {
    if (!root) return nodes;
    // Holds pointers into `nodes`, which the caller keeps alive, so no node is copied before the
    // final pass.
    std::map<QString, const Json*> byId;
    for (const auto& node : nodes) byId[textOf(node, "id").toLower()] = &node;
    std::set<QString> inside;
    std::deque<QString> queue{root->toLower()};
    while (!queue.empty()) {
        // Copied, not referenced, because pop_front destroys the front element.
        const QString id = queue.front();
        queue.pop_front();
        const auto found = byId.find(id);
        // Skips child ids that have no node, and ids seen before. The second test ends the walk
        // when children form a cycle or share a child.
        if (found == byId.end() || !inside.insert(id).second) continue;
        for (const auto& child : found->second->value("childrenIds", Json::array()))
            if (child.is_string()) queue.push_back(QString::fromStdString(child.get<std::string>()).toLower());
    }
    // The walk only collects ids; this second pass restores the document's order. With nodes A, B,
    // C and root B whose child is A, the result is A, B. An unknown root gives an empty array.
    Json kept = Json::array();
    for (const auto& node : nodes)
        if (inside.contains(textOf(node, "id").toLower())) kept.push_back(node);
    return kept;
}

}  // namespace

// The payload is the mark of success: each early return leaves it empty and fills reasonCode and
// failure instead.
AdminSpectrumCalls::Export AdminSpectrumCalls::exportOne(std::int64_t spectrumId, const Options& options) const {
    auto& store = spectra_.store();
    const auto row = store.spectrum(spectrumId);
    if (!row) return {.reasonCode = QStringLiteral("notFound"), .failure = QStringLiteral("题谱 %1 不存在").arg(spectrumId)};
    // value returns a copy, which this reference keeps alive to the end of the method.
    const Json& spectrum = row->doc.value("spectrum", Json::object());
    const QString name = textOf(spectrum, "spectrumName");
    // The name is set before the root check, so a failed subtree export still carries it. A
    // spectrum named "Algebra" with id 7 gives Algebra_7.json.
    Export result{.fileName = name + u'_' + QString::number(spectrumId) + QStringLiteral(".json")};
    const Json nodes = subtree(spectrum.value("nodes", Json::array()), options.rootNodeId);
    // Empty is an error only when a root was asked for; a whole spectrum without nodes is exported
    // with an empty list.
    if (options.rootNodeId && nodes.empty()) {
        result.reasonCode = QStringLiteral("rootNodeNotFound");
        result.failure = QStringLiteral("子树起始节点不存在：") + *options.rootNodeId;
        return result;
    }
    // In a subtree export the chosen root replaces the stored root order, which could name nodes
    // that were cut away. Its id is written as the option spells it, not in lower case.
    Json payload{{"spectrum",
                  Json{{"id", spectrumId},
                       {"spectrumName", utf8(name)},
                       {"description", spectrum.value("description", Json(""))},
                       {"spectrumVersion", row->version},
                       {"rootNodeOrder", options.rootNodeId ? Json::array({utf8(*options.rootNodeId)})
                                                            : spectrum.value("rootNodeOrder", Json::array())}}},
                 {"rootNodeId", options.rootNodeId ? Json(utf8(*options.rootNodeId)) : Json(nullptr)},
                 {"nodes", nodes}};
    // The sections from here on appear in the payload only when asked for, so a reader must treat
    // a missing key as "not requested" and an empty array as "nothing found".
    if (options.problemContents) {
        Json contents = Json::array();
        std::set<QString> seen;
        // Goes over the nodes kept above, so a subtree export brings only the contents its own
        // problems use.
        for (const auto& node : nodes)
            for (const auto& problem : node.value("problems", Json::array())) {
                // Content embedded in the problem wins over a lookup by contentId. A problem that
                // has neither, or whose id the store does not know, adds nothing.
                std::optional<Json> content;
                if (const auto inline_ = problem.find("content"); inline_ != problem.end() && inline_->is_object())
                    content = *inline_;
                else if (const QString id = textOf(problem, "contentId"); !id.isEmpty())
                    content = store.content(id);
                if (!content) continue;
                const QString id = textOf(*content, "id");
                // Several problems can share one content, so each id is written once, at its first
                // use. Content without an id is left out.
                if (id.isEmpty() || !seen.insert(id).second) continue;
                contents.push_back(*content);
            }
        payload["problemContents"] = std::move(contents);
    }
    if (options.product) {
        Json products = Json::array();
        // Takes products that carry this spectrum and those that name it as their source. An
        // absent field reads as null, which equals no id.
        for (const auto& [owner, product] : store.allProducts())
            if (product.value("spectrumId", Json()) == Json(spectrumId) ||
                product.value("sourceSpectrumId", Json()) == Json(spectrumId))
                products.push_back(Json{{"id", product.value("id", Json())},
                                        {"name", product.value("name", Json())},
                                        {"price", product.value("price", Json())},
                                        {"moderationStatus", product.value("moderationStatus", Json())}});
        payload["products"] = std::move(products);
    }
    if (options.author) {
        // Any token of the owner will do. If the account is gone, userId and userName are null,
        // but authUserId still comes from the stored row.
        const auto* owner = accounts_.findUser([&](const AccountModel::AuthUser& user) { return user.authUserId == row->owner; });
        payload["author"] = Json{{"authUserId", utf8(row->owner)},
                                 {"userId", owner ? textOrNull(owner->userId) : Json(nullptr)},
                                 {"userName", owner ? textOrNull(owner->userName) : Json(nullptr)}};
    }
    if (options.moderation) {
        Json moderation = Json::array();
        // Narrower than the product section: a product that merely names this spectrum as its
        // source is not listed. A missing status reads as "pending" here, where the product
        // section gives null.
        for (const auto& [owner, product] : store.allProducts())
            if (product.value("spectrumId", Json()) == Json(spectrumId))
                moderation.push_back(Json{{"productId", product.value("id", Json())},
                                          {"moderationStatus", product.value("moderationStatus", Json("pending"))}});
        payload["moderation"] = std::move(moderation);
    }
    // Encoded last, when all sections are in place; from here on the export counts as successful.
    result.payload = platform::json::encodeBytes(payload);
    return result;
}

void AdminSpectrumCalls::install(TestServer& server) {
    // The handlers capture this helper and itemJson by value, because both are locals of install
    // and the handlers run after it has returned. A call without options gets a default Options.
    const auto optionsOf = [](const models::Ptr<models::AdminSpectrumExportOptions>& given) {
        Options options;
        if (!given) return options;
        options.problemContents = given->includeProblemContents();
        options.product = given->includeProductInfo();
        options.author = given->includeAuthorInfo();
        options.moderation = given->includeModeration();
        if (given->rootNodeId()) options.rootNodeId = given->rootNodeId()->toString();
        return options;
    };
    // jsonPayload is the exported document as a string inside the JSON answer, so a client has to
    // parse it a second time. The fallback name, such as spectrum_7.json, serves an unknown
    // spectrum, for which exportOne sets no name.
    const auto itemJson = [](std::int64_t id, const Export& result, const std::string& at) {
        return Json{{"__className__", "AdminSpectrumExportItem"},
                    {"spectrumId", id},
                    {"fileName", utf8(result.fileName.isEmpty() ? QStringLiteral("spectrum_%1.json").arg(id) : result.fileName)},
                    {"exportedAt", at},
                    {"success", result.payload.has_value()},
                    {"jsonPayload", result.payload ? Json(result.payload->toStdString()) : Json(nullptr)},
                    {"errorMessage", result.payload ? Json(nullptr) : Json(utf8(result.failure))}};
    };
    auto& exports = server.endpoints().adminSpectrumExport;
    exports.exportSpectrumById = [this, optionsOf, itemJson](const RecordedRequest&, std::int64_t id, const auto& given) {
        // An unknown spectrum is no call error here: the item comes back with success false and
        // the message, unlike in getSpectrumNodeSummaries.
        return Response::json(itemJson(id, exportOne(id, optionsOf(given)), wireTime(spectra_.now())));
    };
    exports.exportSpectrumsByIds = [this, optionsOf, itemJson](const RecordedRequest& request,
                                                               const std::vector<std::int64_t>& ids, const auto& given) {
        const auto options = optionsOf(given);
        // Read once, so every item and the meta block carry the same time.
        const std::string at = wireTime(spectra_.now());
        Json items = Json::array();
        Json failures = Json::array();
        // One bad id does not stop the batch. For ids 3, 9, 3 with 9 unknown there are two items
        // and one failure: repeated ids are exported again, and each list keeps the order of the
        // request.
        for (const auto id : ids) {
            const auto result = exportOne(id, options);
            if (result.payload) {
                items.push_back(itemJson(id, result, at));
            } else {
                failures.push_back(Json{{"__className__", "AdminSpectrumExportFailure"},
                                        {"spectrumId", id},
                                        {"reasonCode", utf8(result.reasonCode)},
                                        {"message", utf8(result.failure)}});
            }
        }
        const auto* caller = accounts_.callerOf(request.authorization());
        // Echoes the options as applied, defaults included. rootNodeId is left out when none was
        // given, not sent as null.
        Json optionsJson{{"__className__", "AdminSpectrumExportOptions"},
                         {"includeProblemContents", options.problemContents},
                         {"includeProductInfo", options.product},
                         {"includeAuthorInfo", options.author},
                         {"includeModeration", options.moderation}};
        if (options.rootNodeId) optionsJson["rootNodeId"] = utf8(*options.rootNodeId);
        Json idList = Json::array();
        for (const auto id : ids) idList.push_back(id);
        // Counted before the answer is built, because items and failures are moved into it.
        const auto successCount = static_cast<int>(items.size());
        const auto failureCount = static_cast<int>(failures.size());
        return Response::json(Json{
            {"__className__", "AdminSpectrumExportBatchResponse"},
            {"meta", Json{{"__className__", "AdminSpectrumExportMeta"},
                          {"requestedBy", caller ? utf8(caller->userId.value_or(caller->authUserId)) : std::string()},
                          {"requestedSpectrumIds", idList},
                          {"options", optionsJson},
                          {"exportedAt", at},
                          {"successCount", successCount},
                          {"failureCount", failureCount}}},
            {"items", std::move(items)},
            {"failures", std::move(failures)}});
    };
    exports.getSpectrumNodeSummaries = [this](const RecordedRequest&, std::int64_t id) {
        const auto row = spectra_.store().spectrum(id);
        if (!row)
            return Response::error(400, QStringLiteral("ServerException"),
                                   {{"message", utf8(QStringLiteral("题谱 %1 不存在").arg(id))}, {"errorType", "NotFoundError"}});
        const Json& spectrum = row->doc.value("spectrum", Json::object());
        // Also a copy kept alive by the reference; byId points into it, so it has to last until
        // the list is built.
        const Json& nodes = spectrum.value("nodes", Json::array());
        // Breadth-first from the root order: depth 0 at the roots; a node no
        // root reaches comes last, without a depth.
        std::map<QString, const Json*> byId;
        for (const auto& node : nodes) byId[textOf(node, "id").toLower()] = &node;
        std::map<QString, int> depth;
        std::vector<QString> order;
        std::deque<std::pair<QString, int>> queue;
        for (const auto& root : spectrum.value("rootNodeOrder", Json::array()))
            if (root.is_string()) queue.emplace_back(QString::fromStdString(root.get<std::string>()).toLower(), 0);
        while (!queue.empty()) {
            // Taken by value before the pop, as the front element is gone afterwards. This id
            // hides the handler's parameter of the same name.
            auto [id, level] = queue.front();
            queue.pop_front();
            const auto found = byId.find(id);
            // The first visit wins, and breadth-first order makes it the shortest way from a root.
            // With roots A, B and A's children B, C, B gets depth 0 and its second entry at depth
            // 1 is dropped; C gets 1. The same test ends cycles.
            if (found == byId.end() || depth.contains(id)) continue;
            depth[id] = level;
            order.push_back(id);
            for (const auto& child : found->second->value("childrenIds", Json::array()))
                if (child.is_string()) queue.emplace_back(QString::fromStdString(child.get<std::string>()).toLower(), level + 1);
        }
        for (const auto& node : nodes)
            if (const QString id = textOf(node, "id").toLower(); !depth.contains(id)) order.push_back(id);
        Json list = Json::array();
        // Every id in `order` was found in byId or taken from a node that byId was filled from, so
        // byId[id] below does not insert a null pointer. The ids go out in lower case.
        for (const auto& id : order) {
            const auto reached = depth.find(id);
            list.push_back(Json{{"__className__", "AdminSpectrumNodeSummary"},
                                {"nodeId", utf8(id)},
                                {"title", byId[id]->value("title", Json(""))},
                                {"depth", reached == depth.end() ? Json(nullptr) : Json(reached->second)}});
        }
        return Response::json(list);
    };

    auto& locks = server.endpoints().adminSpectrumLock;
    locks.getEditSpectrumLockStatus = [this](const RecordedRequest&, std::int64_t id) {
        // There are three cases: no lock gives null session and time with both flags false, a live
        // lock sets isLocked, and a lapsed one sets isExpired while still naming its session and
        // end time. serverNow lets the client judge the end time by the server's clock.
        const auto state = spectra_.lockState(id);
        return Response::json(Json{{"__className__", "AdminSpectrumLockStatus"},
                                   {"spectrumId", id},
                                   {"activeEditorSessionId", state ? Json(utf8(state->session)) : Json(nullptr)},
                                   {"editLockUntil", state ? Json(wireTime(state->untilMs)) : Json(nullptr)},
                                   {"isLocked", state && state->live},
                                   {"isExpired", state && !state->live},
                                   {"serverNow", wireTime(spectra_.now())}});
    };
    locks.forceReleaseEditSpectrumLock = [this](const RecordedRequest& request, std::int64_t id,
                                                const std::optional<QString>& reason) {
        const bool released = spectra_.forceReleaseLock(id);
        const auto* caller = accounts_.callerOf(request.authorization());
        // The id is cast because the type behind int64_t differs between platforms and %lld needs
        // long long. The qPrintable texts are temporaries that last only to the end of this
        // statement, so they must not be stored for later.
        std::printf("adminSpectrumLock.forceReleaseEditSpectrumLock: spectrum %lld by %s, released %s, reason: %s\n",
                    static_cast<long long>(id), caller ? qPrintable(caller->authUserId) : "?",
                    released ? "yes" : "no", reason ? qPrintable(*reason) : "(none)");
        // Output to a pipe or file is buffered, so without the flush the line could show up late
        // or be lost if the process is killed.
        std::fflush(stdout);
        return Response::json(released);
    };
}

}  // namespace testing_support
