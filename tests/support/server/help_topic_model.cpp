/*
 * Keeps help topics and their links in memory for a test server and answers the user call and the
 * operators' calls from the same `topics_` list. Topics enter through `addTopic`, `restoreStored`
 * or the create call, and leave as one of three JSON forms: public, admin detail, or stored.
 * Deletion on the wire only stamps a time, and restore later compares those stamps to decide which
 * links come back. The operators' handlers pass a guard first, then change an entry, then call
 * `changed()` so that a listener can persist the result. `setOperators` has to run before
 * `install`, which looks at `admins_` once.
 */
#include "support/server/help_topic_model.h"

#include "protocol/models/help_guides.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/admin_model.h"
#include "support/server/recorded_request.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace testing_support {

namespace {

// Who made the seeded topics.
const QString kSeedAuthor = QStringLiteral("00000000-0000-4000-8000-000000000001");
// Marks a stored address as relative to the server's own base; `relative` writes it and `absolute`
// takes it off again.
constexpr char kLocalPrefix[] = "@local/";

std::string utf8(const QString& text) { return text.toStdString(); }
// A missing key and a value that is not a string both read as a null QString, so this never throws
// on odd input.
QString text(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}
// Unlike `text`, this keeps an absent value apart from an empty string, which matters for
// `description` and `fallbackUrl`.
std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}
// A JSON null or a fractional number counts as absent. That is how the null written by `intOrNull`
// for "not deleted" comes back as an empty optional.
std::optional<std::int64_t> optionalInt(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}
std::string wireTime(std::int64_t ms) { return protocol::Timestamp::fromMillisecondsSinceEpoch(ms).toIsoUtf8(); }
Json timeOrNull(const std::optional<std::int64_t>& ms) {
    return ms ? Json(wireTime(*ms)) : Json();
}
Json intOrNull(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(); }

Response serverException(const char* message) {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", message}, {"errorType", "InvalidOperationError"}});
}

// With base B, the address B + "clip" is stored as "@local/clip". The empty check is needed
// because every string starts with the empty string, so without it each address would get the
// prefix.
QString relative(const QString& url, const QString& base) {
    if (!base.isEmpty() && url.startsWith(base)) return QString::fromLatin1(kLocalPrefix) + url.mid(base.size());
    return url;
}
// Reverses `relative`: "@local/clip" loses its 7-character prefix and becomes base + "clip". The
// base may differ from the one used when storing, which lets the address follow the server to its
// next run. Other addresses pass through unchanged.
QString absolute(const QString& url, const QString& base) {
    if (url.startsWith(QLatin1String(kLocalPrefix))) return base + url.mid(int(std::strlen(kLocalPrefix)));
    return url;
}

}  // namespace

// Fills in whatever the caller left unset, then stores the topic under its key, taking the place
// of one with the same key. Zero means unset for times and link ids, a negative number for a
// link's sort order. It does not call `changed()`, so seeding does not reach the listener.
HelpTopicModel::Topic& HelpTopicModel::addTopic(const QString& topicKey, Topic topic) {
    if (topic.id.isEmpty()) topic.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (topic.createdBy.isEmpty()) topic.createdBy = kSeedAuthor;
    if (topic.updatedBy.isEmpty()) topic.updatedBy = topic.createdBy;
    if (topic.createdAtMs == 0) topic.createdAtMs = nowMs();
    if (topic.updatedAtMs == 0) topic.updatedAtMs = topic.createdAtMs;
    // Counts every link, also those that bring their own order: sort orders -1, 7, -1 become 0, 7,
    // 2.
    std::int64_t order = 0;
    for (auto& link : topic.links) {
        if (link.id == 0) link.id = nextLinkId_++;
        // Keeps the counter above ids given by the caller, so that generated ones do not collide
        // with those already seen. From a counter of 1, the ids 0, 5, 0 become 1, 5, 6 and the
        // counter ends at 7.
        nextLinkId_ = std::max(nextLinkId_, link.id + 1);
        if (link.sortOrder < 0) link.sortOrder = order;
        ++order;
        if (link.createdAtMs == 0) link.createdAtMs = topic.createdAtMs;
        if (link.updatedAtMs == 0) link.updatedAtMs = topic.updatedAtMs;
    }
    const auto same = std::find_if(topics_.begin(), topics_.end(), [&](const Entry& e) { return e.key == topicKey; });
    if (same != topics_.end()) topics_.erase(same);
    topics_.push_back({topicKey, std::move(topic)});
    // The reference points into `topics_`, so it holds only until a topic is next added, created
    // or restored from storage.
    return topics_.back().topic;
}

std::int64_t HelpTopicModel::nowMs() const { return now_ ? now_() : QDateTime::currentMSecsSinceEpoch(); }

void HelpTopicModel::changed() {
    if (changed_) changed_();
}

// Finds deleted topics too, so callers that must not touch them check `deletedAtMs` themselves.
// The comparison is on exact text: a seeded id has to be spelled the way
// `protocol::Uuid::toString` writes it. The pointer is valid until `topics_` changes size.
HelpTopicModel::Entry* HelpTopicModel::find(const QString& id) {
    for (auto& entry : topics_)
        if (entry.topic.id == id) return &entry;
    return nullptr;
}

// Leaves out disabled and deleted links but does not look at the topic's own state; the handler in
// `install` decides whether the topic may be shown at all.
Json HelpTopicModel::publicConfigJson(const QString& topicKey, const Topic& topic) {
    std::vector<const Link*> shown;
    for (const auto& link : topic.links)
        if (link.enabled && !link.deletedAtMs) shown.push_back(&link);
    // Sorting pointers leaves the stored order of the links alone, and the stable sort lets links
    // with equal `sortOrder` keep that order.
    std::stable_sort(shown.begin(), shown.end(), [](const Link* a, const Link* b) { return a->sortOrder < b->sortOrder; });
    Json links = Json::array();
    for (const auto* link : shown) {
        links.push_back({{"__className__", "HelpTopicPublicLink"},
                         {"channel", link->channel.toStdString()},
                         {"label", link->label.toStdString()},
                         {"url", link->url.toStdString()},
                         {"fallbackUrl", textOrNull(link->fallbackUrl)},
                         {"sortOrder", std::max<std::int64_t>(link->sortOrder, 0)}});
    }
    Json config = Json::object();
    config["__className__"] = "HelpTopicPublicConfig";
    config["topicKey"] = topicKey.toStdString();
    config["title"] = topic.title.toStdString();
    config["description"] = textOrNull(topic.description);
    config["sortOrder"] = topic.sortOrder;
    // `addTopic` fills in the time, but this static method also takes a Topic that never went
    // through it. A time of 0 then gives the fixed text. For the same reason the links' sort order
    // is raised to at least 0.
    config["updatedAt"] = topic.updatedAtMs > 0 ? wireTime(topic.updatedAtMs) : "2026-01-01T00:00:00.000Z";
    config["links"] = std::move(links);
    return config;
}

// Writes every link, deleted and disabled ones included, in stored order; `storedJson` relies on
// that order. A Link holds no author of its own, so the topic's `createdBy` and `updatedBy` are
// repeated on each.
Json HelpTopicModel::adminDetailJson(const Entry& entry) const {
    const Topic& topic = entry.topic;
    Json links = Json::array();
    for (const auto& link : topic.links) {
        links.push_back({{"__className__", "HelpTopicLink"},
                         {"id", link.id},
                         {"topic", nullptr},
                         {"topicId", utf8(topic.id)},
                         {"channel", utf8(link.channel)},
                         {"label", utf8(link.label)},
                         {"url", utf8(link.url)},
                         {"fallbackUrl", textOrNull(link.fallbackUrl)},
                         {"enabled", link.enabled},
                         {"sortOrder", link.sortOrder},
                         {"createdBy", utf8(topic.createdBy)},
                         {"updatedBy", utf8(topic.updatedBy)},
                         {"createdAt", wireTime(link.createdAtMs)},
                         {"updatedAt", wireTime(link.updatedAtMs)},
                         {"deletedAt", timeOrNull(link.deletedAtMs)}});
    }
    return Json{{"__className__", "HelpTopicAdminDetail"},
                {"id", utf8(topic.id)},
                {"topicKey", utf8(entry.key)},
                {"title", utf8(topic.title)},
                {"description", textOrNull(topic.description)},
                {"enabled", topic.enabled},
                {"sortOrder", topic.sortOrder},
                {"createdBy", utf8(topic.createdBy)},
                {"updatedBy", utf8(topic.updatedBy)},
                {"createdAt", wireTime(topic.createdAtMs)},
                {"updatedAt", wireTime(topic.updatedAtMs)},
                {"deletedAt", timeOrNull(topic.deletedAtMs)},
                {"links", std::move(links)}};
}

// Builds on the admin JSON and adds the times as plain milliseconds, since `restoreStored` reads
// those fields and not the ISO texts.
Json HelpTopicModel::storedJson(const QString& localBase) const {
    Json topics = Json::array();
    for (const auto& entry : topics_) {
        Json item = adminDetailJson(entry);
        item["createdAtMs"] = entry.topic.createdAtMs;
        item["updatedAtMs"] = entry.topic.updatedAtMs;
        item["deletedAtMs"] = intOrNull(entry.topic.deletedAtMs);
        // Index i names the same link on both sides because `adminDetailJson` writes exactly one
        // object per link.
        for (std::size_t i = 0; i < entry.topic.links.size(); ++i) {
            const Link& link = entry.topic.links[i];
            Json& stored = item["links"][i];
            stored["url"] = utf8(relative(link.url, localBase));
            if (link.fallbackUrl) stored["fallbackUrl"] = utf8(relative(*link.fallbackUrl, localBase));
            stored["createdAtMs"] = link.createdAtMs;
            stored["updatedAtMs"] = link.updatedAtMs;
            stored["deletedAtMs"] = intOrNull(link.deletedAtMs);
        }
        topics.push_back(std::move(item));
    }
    // The counter is stored as well, so link ids keep counting up after a restore.
    return Json{{"topics", std::move(topics)}, {"nextLinkId", nextLinkId_}};
}

// Input without a "topics" array leaves the present topics as they are; otherwise they are all
// replaced. Entries do not pass through `addTopic`, so ids, times and deletion marks stay as
// stored. The change listener is not called.
void HelpTopicModel::restoreStored(const Json& stored, const QString& localBase) {
    // The checks depend on their order: reading a missing key from a const Json with `[]` is not
    // allowed, so `contains` has to come first.
    if (!stored.is_object() || !stored.contains("topics") || !stored["topics"].is_array()) return;
    topics_.clear();
    for (const auto& item : stored["topics"]) {
        Topic topic{.title = text(item, "title"),
                    .description = optionalText(item, "description"),
                    .enabled = item.value("enabled", true),
                    .sortOrder = item.value("sortOrder", std::int64_t{0}),
                    .deletedAtMs = optionalInt(item, "deletedAtMs"),
                    .id = text(item, "id"),
                    .createdAtMs = item.value("createdAtMs", std::int64_t{0}),
                    .updatedAtMs = item.value("updatedAtMs", std::int64_t{0}),
                    .createdBy = text(item, "createdBy"),
                    .updatedBy = text(item, "updatedBy")};
        for (const auto& stored : item.value("links", Json::array())) {
            auto fallback = optionalText(stored, "fallbackUrl");
            if (fallback) fallback = absolute(*fallback, localBase);
            topic.links.push_back({.channel = text(stored, "channel"),
                                   .label = text(stored, "label"),
                                   .url = absolute(text(stored, "url"), localBase),
                                   .fallbackUrl = fallback,
                                   .enabled = stored.value("enabled", true),
                                   .sortOrder = stored.value("sortOrder", std::int64_t{0}),
                                   .deletedAtMs = optionalInt(stored, "deletedAtMs"),
                                   .id = stored.value("id", std::int64_t{0}),
                                   .createdAtMs = stored.value("createdAtMs", std::int64_t{0}),
                                   .updatedAtMs = stored.value("updatedAtMs", std::int64_t{0})});
        }
        topics_.push_back({text(item, "topicKey"), std::move(topic)});
    }
    // Data without a counter leaves the current one in place.
    nextLinkId_ = stored.value("nextLinkId", nextLinkId_);
}

// The handlers capture `this`, so the model has to live for as long as the server may call them.
void HelpTopicModel::install(TestServer& server) {
    auto& endpoints = server.endpoints();
    endpoints.helpTopicVideo.getEnabledHelpTopic = [this](const RecordedRequest& request, const QString& topicKey) {
        if (!accounts_.callerOf(request.authorization())) return AccountModel::notSignedIn();
        // Only the requested key is trimmed here. A key seeded through `addTopic` with spaces
        // around it would therefore not be found.
        const QString key = topicKey.trimmed();
        for (const auto& entry : topics_) {
            if (entry.key != key) continue;
            // Leaves the loop for the null answer below, so a caller cannot tell a disabled or
            // deleted topic from an unknown key.
            if (!entry.topic.enabled || entry.topic.deletedAtMs) break;
            return Response::json(publicConfigJson(entry.key, entry.topic));
        }
        return Response::json(nullptr);
    };
    // Without operators the admin endpoints are left untouched. Calling `setOperators` after this
    // point does not add them.
    if (!admins_) return;
    auto& calls = endpoints.adminHelpTopicVideo;
    const auto guard = [this](const RecordedRequest& request) { return admins_->refuseNonOperator(request); };
    // Call it only after `guard` has let the request through, because the account is used without
    // a null check.
    const auto callerId = [this](const RecordedRequest& request) {
        return accounts_.callerOf(request.authorization())->authUserId;
    };
    calls.listHelpTopics = [this, guard](const RecordedRequest& request, bool includeDeleted, std::int64_t limit,
                                         std::int64_t offset) {
        if (auto refused = guard(request)) return *refused;
        std::vector<const Entry*> shown;
        for (const auto& entry : topics_)
            if (includeDeleted || !entry.topic.deletedAtMs) shown.push_back(&entry);
        // Ties on `sortOrder` are settled by key, which gives paging a fixed order.
        std::stable_sort(shown.begin(), shown.end(), [](const Entry* a, const Entry* b) {
            return std::tie(a->topic.sortOrder, a->key) < std::tie(b->topic.sortOrder, b->key);
        });
        Json list = Json::array();
        // The offset is clamped before the cast, since a negative one would turn into a huge
        // index. With 5 topics, offset 3 and limit 10 give the last two; a limit of 0 or less
        // gives an empty list.
        for (std::size_t i = std::size_t(std::max<std::int64_t>(offset, 0));
             i < shown.size() && std::int64_t(list.size()) < std::max<std::int64_t>(limit, 0); ++i)
            list.push_back(adminDetailJson(*shown[i]));
        return Response::json(list);
    };
    const auto notFound = [] {
        return Response::error(404, QStringLiteral("ServerException"),
                               {{"message", "帮助主题不存在"}, {"errorType", "NotFoundError"}});
    };
    calls.setHelpTopicEnabled = [this, guard, callerId, notFound](const RecordedRequest& request, protocol::Uuid id,
                                                                  bool enabled) {
        if (auto refused = guard(request)) return *refused;
        Entry* entry = find(id.toString());
        // A deleted topic has to be restored before it can be switched on or off.
        if (!entry || entry->topic.deletedAtMs) return notFound();
        entry->topic.enabled = enabled;
        entry->topic.updatedAtMs = nowMs();
        entry->topic.updatedBy = callerId(request);
        changed();
        return Response::json(adminDetailJson(*entry));
    };
    // An unknown id and a topic that is already deleted both answer false instead of 404, so a
    // repeated delete keeps the first deletion time.
    calls.deleteHelpTopic = [this, guard, callerId](const RecordedRequest& request, protocol::Uuid id) {
        if (auto refused = guard(request)) return *refused;
        Entry* entry = find(id.toString());
        if (!entry || entry->topic.deletedAtMs) return Response::json(false);
        // One clock reading serves the topic and its links. Two readings could differ by a
        // millisecond, and restore would then not recognise the links as deleted together with the
        // topic.
        const std::int64_t now = nowMs();
        entry->topic.deletedAtMs = now;
        entry->topic.updatedBy = callerId(request);
        for (auto& link : entry->topic.links)
            if (!link.deletedAtMs) link.deletedAtMs = now;
        changed();
        return Response::json(true);
    };
    calls.restoreHelpTopic = [this, guard, callerId, notFound](const RecordedRequest& request, protocol::Uuid id) {
        if (auto refused = guard(request)) return *refused;
        Entry* entry = find(id.toString());
        if (!entry) return notFound();
        // Takes a copy of the time, as the field itself is cleared below. If one link was deleted
        // at 100 and the topic at 200, the links stamped 200 return and the one stamped 100 stays
        // deleted. A topic that is not deleted is answered unchanged, without a change call.
        if (const auto deletedAt = entry->topic.deletedAtMs) {
            // The links deleted with the topic come back; older deletions stay.
            for (auto& link : entry->topic.links)
                if (link.deletedAtMs == deletedAt) link.deletedAtMs.reset();
            entry->topic.deletedAtMs.reset();
            entry->topic.updatedAtMs = nowMs();
            entry->topic.updatedBy = callerId(request);
            changed();
        }
        return Response::json(adminDetailJson(*entry));
    };
    // The request's fields written into `entry`, its links replacing the set.
    const auto write = [this](Entry& entry, const protocol::models::HelpTopicUpsertRequest& request,
                              const QString& by) {
        // Links are matched by channel. With bilibili and douyin stored and douyin and browser
        // requested, bilibili is stamped deleted, douyin keeps its id and creation time, and
        // browser is appended with a new id. The topic's own `deletedAtMs` is not touched, so
        // updating a deleted topic leaves it deleted.
        const std::int64_t now = nowMs();
        entry.key = request.topicKey().trimmed();
        entry.topic.title = request.title();
        entry.topic.description = request.description();
        entry.topic.enabled = request.enabled();
        entry.topic.sortOrder = request.sortOrder();
        entry.topic.updatedAtMs = now;
        entry.topic.updatedBy = by;
        // Runs parallel to the links, so each link appended below needs its own `push_back` here.
        std::vector<bool> kept(entry.topic.links.size(), false);
        for (const auto& wanted : request.links()) {
            const QString channel = protocol::enumName(wanted->channel());
            // Deleted links match as well, which is how a channel named again gets its old link
            // back. A channel named twice in one request ends up with the later values.
            auto existing = std::find_if(entry.topic.links.begin(), entry.topic.links.end(),
                                         [&](const Link& link) { return link.channel == channel; });
            if (existing == entry.topic.links.end()) {
                entry.topic.links.push_back({.channel = channel, .id = nextLinkId_++, .createdAtMs = now});
                kept.push_back(false);
                // Growing the vector may move its elements, so the iterator is taken anew.
                existing = entry.topic.links.end() - 1;
            }
            existing->label = wanted->label();
            existing->url = wanted->url();
            existing->fallbackUrl = wanted->fallbackUrl();
            existing->enabled = wanted->enabled();
            existing->sortOrder = wanted->sortOrder();
            existing->deletedAtMs.reset();
            existing->updatedAtMs = now;
            kept[std::size_t(existing - entry.topic.links.begin())] = true;
        }
        for (std::size_t i = 0; i < entry.topic.links.size(); ++i) {
            Link& link = entry.topic.links[i];
            // Links deleted earlier keep their older time, which restore depends on.
            if (!kept[i] && !link.deletedAtMs) {
                link.deletedAtMs = now;
                link.updatedAtMs = now;
            }
        }
    };
    // Deleted topics still hold their key, so restoring one cannot clash with a topic created in
    // the meantime. `exceptId` lets an update keep its own key.
    const auto keyTaken = [this](const QString& key, const QString& exceptId) {
        return std::any_of(topics_.begin(), topics_.end(),
                           [&](const Entry& e) { return e.key == key.trimmed() && e.topic.id != exceptId; });
    };
    calls.createHelpTopic = [this, guard, callerId, write, keyTaken](
                                const RecordedRequest& request,
                                const protocol::models::Ptr<protocol::models::HelpTopicUpsertRequest>& upsert) {
        if (auto refused = guard(request)) return *refused;
        if (keyTaken(upsert->topicKey(), {})) return serverException("帮助主题标识已存在");
        const QString by = callerId(request);
        // The entry is completed before it joins `topics_`, and `write` sets the key along with
        // the remaining fields.
        Entry entry{.key = {},
                    .topic = {.id = QUuid::createUuid().toString(QUuid::WithoutBraces),
                              .createdAtMs = nowMs(),
                              .createdBy = by}};
        write(entry, *upsert, by);
        topics_.push_back(std::move(entry));
        changed();
        return Response::json(adminDetailJson(topics_.back()));
    };
    calls.updateHelpTopic = [this, guard, callerId, write, keyTaken, notFound](
                                const RecordedRequest& request, protocol::Uuid id,
                                const protocol::models::Ptr<protocol::models::HelpTopicUpsertRequest>& upsert) {
        if (auto refused = guard(request)) return *refused;
        Entry* entry = find(id.toString());
        if (!entry) return notFound();
        // Checked before `write`, so a refused update changes nothing.
        if (keyTaken(upsert->topicKey(), entry->topic.id)) return serverException("帮助主题标识已存在");
        write(*entry, *upsert, callerId(request));
        changed();
        return Response::json(adminDetailJson(*entry));
    };
}

}  // namespace testing_support
