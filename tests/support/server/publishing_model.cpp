/*
 * Answers the calls that publish a draft, correct a published product, follow its moderation, put
 * products in order, withdraw a rejected one and restore a demo. Publishing and correcting store
 * the product as pending and start a moderation whose outcome is fixed at once by a word scan;
 * settle writes that outcome to the store after the set time. The control page decides at once
 * through decide. Drafts and products live in the spectrum store, the progress in moderation_ with
 * its own file, so a change of progress is followed by save and armTimer.
 */
#include "support/server/publishing_model.h"

#include "protocol/models/admin_demo_credit.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/moderation.h"
#include "protocol/models/publishing.h"
#include "protocol/models/spectrum.h"
#include "support/server/account_model.h"
#include "support/server/demo_fixtures.h"
#include "support/server/errata_rules.h"
#include "support/server/learning_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_library_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;

// The lowest id given out. The first product gets 7101, later ones the highest id in the store
// plus one.
constexpr std::int64_t kFirstProductId = 7101;

// For calls that fail with an exception reply. Publishing and errata refuse through publishRefusal
// instead, an ordinary reply with success set to false.
Response serverError(const QString& message, ErrorType type) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = type}));
}

Response publishRefusal(PublishErrorCode code, const QString& message,
                        std::optional<std::vector<Ptr<PublishModerationViolation>>> violations = std::nullopt,
                        std::optional<std::vector<Ptr<SpectrumDirtyDataIssue>>> issues = std::nullopt) {
    return recordReply(*PublishResult::create({.success = false,
                                               .errorCode = code,
                                               .errorMessage = message,
                                               .violations = std::move(violations),
                                               .dirtyDataIssues = std::move(issues)}));
}

// The progress keeps findings as JSON, the form in which save writes them and status sends them.
Json violationList(const std::vector<Ptr<PublishModerationViolation>>& violations) {
    Json list = Json::array();
    for (const auto& violation : violations) list.push_back(violation->toJson());
    return list;
}

// The caller's product of that id, or none.
std::optional<Json> ownProduct(const SpectrumStore& store, const QString& caller, std::int64_t productId) {
    // The result is a value of its own, so changes to it count only after putProduct. A product
    // without an id compares as null and does not match any number.
    for (auto& product : store.productsOf(caller))
        if (product.value("id", Json()) == Json(productId)) return product;
    return std::nullopt;
}

// A missing id reads as 0, below the first id given out.
std::int64_t productIdOf(const Json& product) { return product.value("id", Json(0)).get<std::int64_t>(); }

// A video embed anywhere in the spectrum's stored texts.
bool holdsVideo(const Json& spectrum) {
    // The texts are JSON kept as strings inside the spectrum's JSON, so encoding it escapes their
    // quotes. Looking for the word with escaped quotes finds it inside such texts and passes over
    // a plain key named video.
    return platform::json::encode(spectrum).find("\\\"video\\\"") != std::string::npos;
}

// What an errata must leave as it is: every node with its children and its
// problem slots, the root order, and which scopes the solution flows bind.
struct Structure {
    // Keyed by node id, so the order of the node list itself does not count. The flow bindings are
    // a multiset for the same reason, yet a binding that occurs twice must still occur twice.
    std::map<std::string, std::string> nodes;
    std::string rootOrder;
    std::multiset<std::string> flowBindings;
    friend bool operator==(const Structure&, const Structure&) = default;
};

// A missing key and a value that is not a string both give an empty text, so callers need no
// checks of their own.
std::string textAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Reduces a spectrum to what errata compares. Titles, texts and answers are left out on purpose:
// two spectra that differ only there have equal structures.
Structure structureOf(const Json& spectrum) {
    Structure structure;
    if (const auto nodes = spectrum.find("nodes"); nodes != spectrum.end() && nodes->is_array())
        for (const auto& node : *nodes) {
            if (!node.is_object()) continue;
            Json problemSlots = Json::array();
            if (const auto problems = node.find("problems"); problems != node.end() && problems->is_array())
                for (const auto& problem : *problems) {
                    // A slot is known by its contentId or else by the id of the content it holds,
                    // so both ways of writing a problem compare equal. A slot with neither counts
                    // as an empty text and still keeps its place.
                    std::string id = problem.is_object() ? textAt(problem, "contentId") : std::string();
                    if (id.empty() && problem.is_object() && problem.contains("content") && problem["content"].is_object())
                        id = textAt(problem["content"], "id");
                    problemSlots.push_back(id);
                }
            // Both lists keep their order, so swapping two children or two problems counts as a
            // change of structure.
            structure.nodes[textAt(node, "id")] =
                platform::json::encode(node.value("childrenIds", Json::array())) + "|" + platform::json::encode(problemSlots);
        }
    structure.rootOrder = platform::json::encode(spectrum.value("rootNodeOrder", Json::array()));
    const Json* flows = nullptr;
    // The flows may be stored under either key. The first one that holds a list is used and the
    // other is then ignored.
    for (const char* key : {"problemPaths", "solutionFlows"})
        if (const auto found = spectrum.find(key); !flows && found != spectrum.end() && found->is_array()) flows = &*found;
    if (flows)
        for (const auto& flow : *flows)
            if (flow.is_object()) structure.flowBindings.insert(textAt(flow, "scopeKind") + ":" + textAt(flow, "scopeRefId"));
    return structure;
}

// A missing version and one that is not an integer give no value; the caller decides what that
// means. For a stored spectrum it counts as 1, for an errata request it leads to a refusal.
std::optional<std::int64_t> versionOf(const Json& spectrum) {
    const auto found = spectrum.find("spectrumVersion");
    if (found == spectrum.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// The corrected spectrum with the stored contents of problems it names only
// by id, so that the product keeps every problem's content.
Json withStoredContents(Json corrected, const Json& stored) {
    // First collects the stored contents by contentId, then fills in the gaps of the corrected
    // spectrum.
    std::map<std::string, Json> contents;
    for (const auto& node : stored.value("nodes", Json::array()))
        for (const auto& problem : node.value("problems", Json::array()))
            if (problem.is_object() && problem.contains("content") && problem["content"].is_object())
                contents[textAt(problem, "contentId")] = problem["content"];
    if (!corrected.contains("nodes") || !corrected["nodes"].is_array()) return corrected;
    for (auto& node : corrected["nodes"]) {
        if (!node.is_object() || !node.contains("problems") || !node["problems"].is_array()) continue;
        for (auto& problem : node["problems"]) {
            // A problem that brings its own content keeps it, since that is the correction itself.
            if (!problem.is_object() || (problem.contains("content") && problem["content"].is_object())) continue;
            // An id the stored spectrum does not know stays without content.
            if (const auto found = contents.find(textAt(problem, "contentId")); found != contents.end())
                problem["content"] = found->second;
        }
    }
    return corrected;
}

}  // namespace

// file_ reads the path from options_, because the parameter has been moved from by then; options_
// must therefore be declared before file_. load comes before armTimer, so that a moderation still
// under way from an earlier run starts the timer again.
PublishingModel::PublishingModel(AccountModel& accounts, SpectrumModel& spectra, Options options)
    : accounts_(accounts), spectra_(spectra), options_(std::move(options)), file_(options_.filePath) {
    load();
    QObject::connect(&timer_, &QTimer::timeout, [this] { settle(); });
    armTimer();
}

PublishingModel::~PublishingModel() = default;

// With options_.now set, time comes from there, and a moderation can run its course without
// waiting.
std::int64_t PublishingModel::nowMs() const {
    return options_.now ? options_.now() : QDateTime::currentMSecsSinceEpoch();
}

// Progress is worked out from the elapsed time and not counted. With an interval of 1000 ms, 2500
// ms after the start gives 2 tasks. The lower bound of 1 avoids a division by zero, and the clamp
// holds the result between 0 and taskCount even if the clock reads earlier than the start. A
// settled moderation shows all tasks done, also when it was decided early.
int PublishingModel::completedTasks(const Moderation& moderation) const {
    if (moderation.settled) return options_.taskCount;
    const auto interval = std::max<std::int64_t>(1, options_.taskInterval.count());
    const auto done = (nowMs() - moderation.startedMs) / interval;
    return static_cast<int>(std::clamp<std::int64_t>(done, 0, options_.taskCount));
}

ModerationScan PublishingModel::scan() const {
    return {.contentById = [this](const QString& id) { return spectra_.store().content(id); }};
}

// To be called after each change of moderation_: the timer runs only while something is unsettled.
// A running timer is left alone, as starting it anew would put off its next tick. With tickOnTimer
// off, outcomes are written only when a call runs settle.
void PublishingModel::armTimer() {
    const bool pending = std::any_of(moderation_.begin(), moderation_.end(),
                                     [](const auto& entry) { return !entry.second.settled; });
    if (pending && options_.tickOnTimer && !timer_.isActive()) {
        // An interval of 0 would make the timer fire on each pass of the event loop, hence at
        // least 1 ms.
        timer_.start(static_cast<int>(std::max<std::int64_t>(1, options_.taskInterval.count())));
    } else if (!pending) {
        timer_.stop();
    }
}

// Writes the outcomes whose time is up. Settled entries are skipped, so it may be called as often
// as needed; the calls that depend on a product's status run it first and so do not rely on the
// timer.
void PublishingModel::settle() {
    bool changed = false;
    for (auto& [productId, moderation] : moderation_) {
        if (moderation.settled || completedTasks(moderation) < options_.taskCount) continue;
        moderation.settled = true;
        storeStatus(productId, moderation.outcome);
        changed = true;
    }
    // One save after the loop covers all entries settled in it.
    if (changed) save();
    armTimer();
}

// The outcome is known from here on but stays hidden until settle, as the product is still stored
// as pending. Callers have refused rejectedWords before, so only passed and suspiciousPass are
// possible. An earlier entry of the same product is replaced, which starts the progress at 0
// again.
void PublishingModel::startModeration(std::int64_t productId, const Json& spectrum) {
    const auto suspicious = scan().findings(spectrum, options_.suspiciousWords, QStringLiteral("review"));
    moderation_[productId] = {.startedMs = nowMs(),
                              .outcome = suspicious.empty() ? QStringLiteral("passed") : QStringLiteral("suspiciousPass"),
                              .violations = violationList(suspicious)};
    save();
    armTimer();
}

// Walks all products because putProduct needs the owner along with the id. An id without a product
// changes nothing.
void PublishingModel::storeStatus(std::int64_t productId, const QString& status) {
    auto& store = spectra_.store();
    store.transaction([&] {
        for (auto& [owner, product] : store.allProducts()) {
            if (productIdOf(product) != productId) continue;
            product["moderationStatus"] = status.toStdString();
            store.putProduct(productId, owner, product);
        }
    });
}

// Ends a moderation at once with the given status, whether or not one is under way. Store, file
// and timer are all brought up to date here, so approve, reject and markSuspicious only choose
// status and findings.
bool PublishingModel::decide(std::int64_t productId, const QString& status, Json violations) {
    // Checked first, since moderation_[productId] below would create an entry for a product that
    // does not exist.
    if (!spectra_.store().product(productId)) return false;
    auto& moderation = moderation_[productId];
    // A start of 0 means that the entry has just been made; a moderation under way keeps its own
    // start.
    if (moderation.startedMs == 0) moderation.startedMs = nowMs();
    moderation.outcome = status;
    moderation.violations = std::move(violations);
    moderation.settled = true;
    storeStatus(productId, status);
    save();
    armTimer();
    return true;
}

// Does nothing once there is an entry for the product, so a decision loaded from the file is not
// overwritten when the seed runs again.
bool PublishingModel::seedRejection(std::int64_t productId, Json findings) {
    if (moderation_.contains(productId)) return false;
    return decide(productId, QStringLiteral("rejected"), std::move(findings));
}

// The empty list also clears findings left from an earlier decision.
bool PublishingModel::approve(std::int64_t productId) {
    return decide(productId, QStringLiteral("passed"), Json::array());
}

bool PublishingModel::reject(std::int64_t productId) {
    const auto product = spectra_.store().product(productId);
    if (!product) return false;
    const Json spectrum = product->value("spectrum", Json::object());
    auto findings = scan().findings(spectrum, options_.rejectedWords, QStringLiteral("block"));
    const QString name = QString::fromStdString(spectrum.value("spectrumName", std::string()));
    // The finding on the title goes first and is added whatever the scan found, so a rejection by
    // hand comes with at least one finding.
    findings.insert(findings.begin(),
                    PublishModerationViolation::create({.field = QStringLiteral("title"),
                                                        .decision = QStringLiteral("block"),
                                                        .label = QStringLiteral("人工复核未通过"),
                                                        .subLabel = QStringLiteral("标题与内容不符"),
                                                        .keywords = std::vector<QString>{},
                                                        .snippet = name,
                                                        .contentKind = QStringLiteral("text"),
                                                        .fieldPath = QStringLiteral("spectrum.title"),
                                                        .confidence = QStringLiteral("field")}));
    return decide(productId, QStringLiteral("rejected"), violationList(findings));
}

bool PublishingModel::markSuspicious(std::int64_t productId) {
    const auto product = spectra_.store().product(productId);
    if (!product) return false;
    const Json spectrum = product->value("spectrum", Json::object());
    auto findings = scan().findings(spectrum, options_.suspiciousWords, QStringLiteral("review"));
    // Unlike in reject, the made-up finding is added only when the scan has none to show.
    if (findings.empty())
        findings.push_back(PublishModerationViolation::create({.field = QStringLiteral("description"),
                                                               .decision = QStringLiteral("review"),
                                                               .label = QStringLiteral("疑似广告"),
                                                               .keywords = std::vector<QString>{},
                                                               .contentKind = QStringLiteral("text"),
                                                               .fieldPath = QStringLiteral("spectrum.description"),
                                                               .confidence = QStringLiteral("field")}));
    return decide(productId, QStringLiteral("suspiciousPass"), violationList(findings));
}

// --- The calls ---

Response PublishingModel::publish(const QString& caller, std::int64_t spectrumId) {
    // Brings the stored status up to date first, as the check for a rejected product below depends
    // on it.
    settle();
    auto& store = spectra_.store();
    auto row = store.spectrum(spectrumId);
    // A missing spectrum and another author's get the same answer.
    if (!row || row->owner != caller)
        return publishRefusal(PublishErrorCode::notFoundOrNoPermission, SpectrumModel::notFoundMessage());
    std::optional<Json> existing;
    for (auto& product : store.productsOf(caller))
        if (product.value("spectrumId", Json()) == Json(spectrumId)) existing = product;
    // A rejected product is published again in place; any other is the
    // spectrum's published mother already.
    if (existing && existing->value("moderationStatus", std::string()) != "rejected")
        return publishRefusal(PublishErrorCode::alreadyPublished, QStringLiteral("该题谱已发布，请通过勘误修改"));

    const auto draft = EditSpectrum::fromJson(row->doc);
    const auto& spectrum = draft->spectrum();
    if (!spectrum) return publishRefusal(PublishErrorCode::invalidSpectrumData, QStringLiteral("题谱数据缺失"));
    // The structure is checked before the texts: a draft with such issues is refused without a
    // scan, and its markers stay as they were.
    if (auto issues = SpectrumModel::structureIssues(spectrum->nodes(), spectrum->rootNodeOrder(), draft->pastedNodes(),
                                                     draft->removedNodes());
        !issues.empty())
        return publishRefusal(PublishErrorCode::invalidSpectrumData, QStringLiteral("题谱存在结构或引用异常，请修复后再发布"),
                              std::nullopt, std::move(issues));

    const Json& spectrumJson = row->doc["spectrum"];
    auto findings = scan().findings(spectrumJson, options_.rejectedWords, QStringLiteral("block"));
    // The markers are replaced as a whole, also by an empty list, so those of an earlier attempt
    // are gone once the texts pass.
    Json markers = Json::array();
    for (const auto& finding : findings) markers.push_back(markerOf(*finding)->toJson());
    row->doc["violationMarkers"] = markers;
    if (!findings.empty()) {
        // The draft is saved although publishing is refused, so that the markers stay with it. No
        // product is made or changed.
        store.transaction([&] { store.putSpectrum(*row); });
        return publishRefusal(PublishErrorCode::contentModerationRejected,
                              QStringLiteral("内容审核未通过，请根据提示修改后重试。"), std::move(findings));
    }

    const auto* user = accounts_.findUser([&](const AccountModel::AuthUser& each) { return each.authUserId == caller; });
    // Publishing again after a rejection keeps the product's id. A new id looks at the products of
    // all owners: with 7101 and 7105 stored, the next one is 7106.
    const std::int64_t productId = existing ? productIdOf(*existing) : [&] {
        std::int64_t next = kFirstProductId;
        for (const auto& [owner, product] : store.allProducts()) next = std::max(next, productIdOf(product) + 1);
        return next;
    }();
    // Starting from the existing product keeps fields not set below, such as its place in the
    // order.
    Json product = existing.value_or(Json::object());
    product["__className__"] = "SpectrumProduct";
    product["id"] = productId;
    product["spectrumId"] = spectrumId;
    product["sourceSpectrumId"] = spectrumId;
    product["spectrum"] = spectrumJson;
    product["name"] = spectrumJson.value("spectrumName", std::string());
    // A price already set stays; a new product starts at 0.
    product["price"] = product.value("price", Json(0.0));
    product["discribtion"] = moderatedPlainText(QString::fromStdString(spectrumJson.value("description", std::string())))
                                 .trimmed()
                                 .toStdString();
    product["moderationStatus"] = "pending";
    product["frozenByOwnerDeletion"] = false;
    // The author falls back to the caller's sign-in id when the account has no authorId.
    product["authorId"] = (user && user->authorId ? *user->authorId : caller).toStdString();
    product["authUserId"] = caller.toStdString();
    // The new product is not stored yet, so the count of the caller's products is the next free
    // place: after places 0 to 2 it gets 3.
    if (!existing) product["publishedDisplayOrder"] = static_cast<std::int64_t>(store.productsOf(caller).size());
    product["publishedMother"] = true;
    // Product and draft are written in one transaction, so that the cleared markers and the
    // pending product go together.
    store.transaction([&] {
        store.putProduct(productId, caller, product);
        store.putSpectrum(*row);
    });
    // Comes after the product is stored, because the outcome is later written to the product found
    // under this id.
    startModeration(productId, spectrumJson);
    std::vector<QString> videoJobs;
    if (holdsVideo(spectrumJson)) videoJobs.push_back(QStringLiteral("video-review-%1").arg(productId));
    return recordReply(*PublishResult::create({.success = true,
                                               .spectrumProduct = SpectrumProduct::fromJson(product),
                                               .pendingVideoJobIds = std::move(videoJobs)}));
}

// Replaces the content of a published product without a new publication. All checks come before
// the first write, so a refused errata leaves product, draft and progress as they were.
Response PublishingModel::errata(const QString& caller, const Json& request) {
    settle();
    auto& store = spectra_.store();
    const auto productId = request.value("spectrumProductId", Json(0));
    // An id that is not an integer is treated like a product that does not exist.
    auto product = productId.is_number_integer() ? ownProduct(store, caller, productId.get<std::int64_t>()) : std::nullopt;
    if (!product)
        return publishRefusal(PublishErrorCode::notFoundOrNoPermission, QStringLiteral("产品不存在或无权访问"));
    // A product without a status counts as passed. Only pending and rejected stop an errata;
    // suspiciousPass goes through.
    const std::string status = product->value("moderationStatus", std::string("passed"));
    if (status == "pending")
        return publishRefusal(PublishErrorCode::invalidOperation, QStringLiteral("题谱正在审核中，请审核结束后再发布勘误"));
    if (status == "rejected")
        return publishRefusal(PublishErrorCode::invalidOperation,
                              QStringLiteral("题谱未通过审核，请撤回修改后重新发布"));
    const Json stored = product->value("spectrum", Json::object());
    // The contents are filled in before the checks, so that the scan sees them and the product
    // does not lose those the request names only by id.
    const Json corrected = withStoredContents(request.value("spectrum", Json::object()), stored);
    const auto current = versionOf(stored).value_or(1);
    // The request must carry the version it was made from: with version 3 stored it has to say 3,
    // and the product moves to 4. A request without a version is refused, also when the stored
    // spectrum has none and counts as 1.
    if (versionOf(corrected) != current)
        return publishRefusal(PublishErrorCode::invalidOperation, QStringLiteral("题谱内容已更新，请刷新后重试"));
    if (!(structureOf(corrected) == structureOf(stored)))
        return publishRefusal(PublishErrorCode::invalidSpectrumData,
                              QStringLiteral("勘误不能改变节点结构、顺序、题目槽位或解题流程绑定"));
    const auto motherId = product->value("spectrumId", Json());
    // The mother is the draft the product was published from. It may be gone or belong to someone
    // else; the errata then goes on for the product alone.
    auto mother = motherId.is_number_integer() ? store.spectrum(motherId.get<std::int64_t>()) : std::nullopt;
    if (mother && mother->owner != caller) mother.reset();
    // Without a mother the cover check gets spectrum id 0 and no object store.
    if (const auto refusal =
            errataCoverRefusal(stored, corrected, mother ? mother->id : 0, caller, mother ? options_.objects : nullptr))
        return publishRefusal(PublishErrorCode::invalidOperation, *refusal);
    // Unlike publish, a refusal here writes no markers to the draft; the findings are only in the
    // reply.
    auto findings = scan().findings(corrected, options_.rejectedWords, QStringLiteral("block"));
    if (!findings.empty())
        return publishRefusal(PublishErrorCode::contentModerationRejected,
                              QStringLiteral("内容审核未通过，请根据提示修改后重试。"), std::move(findings));

    Json next = corrected;
    // One version on, so a second errata made from the old content fails the version check above.
    next["spectrumVersion"] = current + 1;
    (*product)["spectrum"] = next;
    (*product)["name"] = next.value("spectrumName", std::string());
    (*product)["discribtion"] =
        moderatedPlainText(QString::fromStdString(next.value("description", std::string()))).trimmed().toStdString();
    (*product)["moderationStatus"] = "pending";
    const auto id = productIdOf(*product);
    // Changed in memory first and then stored in the same transaction as the product, so that the
    // two do not drift apart.
    if (mother) applyErrataMetadataToMother(mother->doc, next);
    store.transaction([&] {
        store.putProduct(id, caller, *product);
        if (mother) store.putSpectrum(*mother);
    });
    startModeration(id, next);
    std::vector<QString> videoJobs;
    // The new version is part of the job id, as in video-review-7101-v4, which sets it apart from
    // the job of the first publication and of other errata.
    if (holdsVideo(next)) videoJobs.push_back(QStringLiteral("video-review-%1-v%2").arg(id).arg(current + 1));
    return recordReply(*PublishResult::create({.success = true,
                                               .spectrumProduct = SpectrumProduct::fromJson(*product),
                                               .pendingVideoJobIds = std::move(videoJobs)}));
}

// Progress comes from moderation_, the status from the stored product. settle runs first, so the
// two agree once the last task is done.
Response PublishingModel::status(const QString& caller, std::int64_t productId) {
    settle();
    const auto product = ownProduct(spectra_.store(), caller, productId);
    if (!product) return serverError(QStringLiteral("产品不存在或无权访问"), ErrorType::NotFoundError);
    const QString stored = QString::fromStdString(product->value("moderationStatus", std::string("passed")));
    const auto tracked = moderation_.find(productId);
    // A product moderated before this model kept its progress shows its
    // stored state with every task done (or none, while pending).
    const int completed = tracked != moderation_.end() ? completedTasks(tracked->second)
                                                        : (stored == QStringLiteral("pending") ? 0 : options_.taskCount);
    Json detail = Json::object();
    detail["__className__"] = "ModerationStatusDetail";
    detail["spectrumProductId"] = productId;
    detail["moderationStatus"] = stored.toStdString();
    detail["totalTasks"] = options_.taskCount;
    detail["completedTasks"] = completed;
    // Follows the status alone: 1 for a rejected product, however many findings there are.
    detail["rejectedTasks"] = stored == QStringLiteral("rejected") ? 1 : 0;
    // Findings are held back while the product is pending, since startModeration knows them from
    // the beginning and they would give the outcome away.
    detail["violations"] = tracked != moderation_.end() && stored != QStringLiteral("pending") ? tracked->second.violations
                                                                                               : Json::array();
    return recordReply(*ModerationStatusDetail::fromJson(detail));
}

Response PublishingModel::reorder(const QString& caller, const std::vector<std::int64_t>& ordered) {
    auto& store = spectra_.store();
    auto products = store.productsOf(caller);
    std::set<std::int64_t> own;
    for (const auto& product : products) own.insert(productIdOf(product));
    const std::set<std::int64_t> asked(ordered.begin(), ordered.end());
    // The list must name each of the caller's products exactly once. A repeated id makes the set
    // smaller than the list (7101, 7101 gives 1 against 2), and a missing or foreign id makes the
    // sets differ.
    if (asked.size() != ordered.size() || asked != own)
        return serverError(QString::fromUtf8(publishedOrderConflictMessage()), ErrorType::InvalidOperationError);
    store.transaction([&] {
        for (auto& product : products) {
            // The search finds each product, because the two sets were equal. The first in the
            // list gets place 0.
            const auto position = std::find(ordered.begin(), ordered.end(), productIdOf(product)) - ordered.begin();
            product["publishedDisplayOrder"] = static_cast<std::int64_t>(position);
            store.putProduct(productIdOf(product), caller, product);
        }
    });
    Json answer = Json::array();
    for (const auto id : ordered) answer.push_back(id);
    return Response::json(answer);
}

// Takes a rejected product back into its draft. The product is deleted, so its findings are moved
// to the draft first.
Response PublishingModel::unpublish(const QString& caller, std::int64_t productId) {
    settle();
    auto& store = spectra_.store();
    const auto refused = [](const QString& message) {
        return recordReply(*UnpublishResult::create({.success = false, .errorMessage = message}));
    };
    const auto product = ownProduct(store, caller, productId);
    if (!product) return refused(QStringLiteral("产品不存在或无权访问"));
    if (product->value("moderationStatus", std::string()) != "rejected")
        return refused(QStringLiteral("只有未通过审核的题谱可以撤回修改"));
    const auto spectrumId = product->value("spectrumId", Json());
    // The draft must be there and belong to the caller, or deleting the product would leave the
    // author nothing to edit.
    auto row = spectrumId.is_number_integer() ? store.spectrum(spectrumId.get<std::int64_t>()) : std::nullopt;
    if (!row || row->owner != caller) return refused(QStringLiteral("未找到该题谱的编辑版本"));
    // The findings go onto the draft as its open markers.
    Json markers = Json::array();
    // Without an entry in moderation_ there are no findings, and the draft's markers are emptied.
    if (const auto tracked = moderation_.find(productId); tracked != moderation_.end())
        for (const auto& violation : tracked->second.violations)
            markers.push_back(markerOf(*PublishModerationViolation::fromJson(violation))->toJson());
    row->doc["violationMarkers"] = markers;
    store.transaction([&] {
        store.putSpectrum(*row);
        store.deleteProduct(productId);
    });
    // The product is gone, and as new ids follow the highest one stored, its id may be given out
    // again; no old progress may be left under it.
    moderation_.erase(productId);
    save();
    armTimer();
    return recordReply(*UnpublishResult::create({.success = true, .sourceSpectrumId = row->id}));
}

Response PublishingModel::exportJson(const QString& caller, std::int64_t spectrumId) {
    const auto row = spectra_.store().spectrum(spectrumId);
    if (!row || row->owner != caller) return serverError(SpectrumModel::notFoundMessage(), ErrorType::NotFoundError);
    // The encoded spectrum is wrapped in Json once more, so the reply is a JSON string that holds
    // the document, not the object itself. It is taken from the draft, not from the product.
    return Response::json(Json(platform::json::encode(row->doc.value("spectrum", Json::object()))));
}

namespace {

// `standard` takes the place of `current`: the edit id, the order and the
// cover stay, the version moves one on from `version`.
void keepPlaceOf(Json& standard, const Json& current, std::int64_t version) {
    // The standard draft keeps its own id only when the current one has none.
    if (current.contains("id")) standard["id"] = current["id"];
    standard["displayOrder"] = current.value("displayOrder", Json(0));
    standard["spectrum"]["themeImage"] = current.value("spectrum", Json::object()).value("themeImage", Json());
    standard["spectrum"]["spectrumVersion"] = version + 1;
}

// An id that is missing or not an integer is reported as none.
std::optional<std::int64_t> editIdOf(const Json& doc) {
    const auto found = doc.find("id");
    if (found == doc.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

}  // namespace

// Resets a published demo in both places, product and draft. It needs the two of them and a known
// fixture key, all checked before anything is changed.
Response PublishingModel::restoreDemo(const QString& caller, std::int64_t spectrumId) {
    settle();
    auto& store = spectra_.store();
    const auto refused = [](const char* code, const QString& message) {
        return recordReply(*DemoSeedOverwriteResult::create(
            {.success = false, .message = message, .errorCode = QString::fromLatin1(code)}));
    };
    std::optional<Json> product;
    for (auto& each : store.productsOf(caller))
        if (each.value("spectrumId", Json()) == Json(spectrumId)) product = each;
    auto row = store.spectrum(spectrumId);
    if (!product || !row || row->owner != caller) return refused("notFound", QStringLiteral("题谱不存在或无权访问"));
    const QString key = QString::fromStdString(textAt(row->doc, "demoSeedFixtureKey"));
    if (key.trimmed().isEmpty()) return refused("notDemo", QStringLiteral("该题谱不是标准示例，无法恢复"));
    auto standard = standardDemoDraft(key, spectrumId, caller);
    if (!standard) return refused("unknownFixture", QStringLiteral("未找到该示例的标准内容"));

    // The spectrum and its product keep their ids, order and cover; the
    // content, title and description are the fixture's, one version on.
    keepPlaceOf(*standard, row->doc, versionOf(product->value("spectrum", Json::object())).value_or(1));
    const Json& spectrum = (*standard)["spectrum"];
    // Copied and not moved, because spectrum refers into *standard and is still read below.
    row->doc = *standard;
    // The row holds the version a second time, and it has to equal the one inside the document.
    row->version = spectrum["spectrumVersion"].get<std::int64_t>();
    (*product)["spectrum"] = spectrum;
    (*product)["name"] = spectrum.value("spectrumName", std::string());
    (*product)["discribtion"] =
        moderatedPlainText(QString::fromStdString(spectrum.value("description", std::string()))).trimmed().toStdString();
    (*product)["moderationStatus"] = "passed";
    const auto productId = productIdOf(*product);
    store.transaction([&] {
        store.putProduct(productId, caller, *product);
        store.putSpectrum(*row);
    });
    // Drops a moderation that may still be running; otherwise settle would later write its outcome
    // over the passed status set here.
    moderation_.erase(productId);
    save();
    armTimer();
    // The confirmation promises the author's node progress on it starts over.
    if (options_.learning) options_.learning->restartOnNewContent(caller, spectrumId, Spectrum::fromJson(spectrum));
    return recordReply(*DemoSeedOverwriteResult::create({.success = true,
                                                         .spectrumId = spectrumId,
                                                         .editSpectrumId = editIdOf(row->doc),
                                                         .spectrumProductId = productId,
                                                         .fixtureKey = key.trimmed(),
                                                         .message = QStringLiteral("已恢复标准示例")}));
}

// The same reset for a draft that has not been published. No product is involved, so neither
// progress nor learning is touched.
Response PublishingModel::restoreDemoDraft(const QString& caller, std::int64_t spectrumId) {
    auto& store = spectra_.store();
    const auto refused = [](const char* code, const QString& message) {
        return recordReply(*DemoSeedDraftOverwriteResult::create(
            {.success = false, .message = message, .errorCode = QString::fromLatin1(code)}));
    };
    auto row = store.spectrum(spectrumId);
    if (!row || row->owner != caller) return refused("notFound", QStringLiteral("题谱不存在或无权访问"));
    // A published spectrum is refused, since changing only the draft would leave the product with
    // other content.
    for (const auto& product : store.productsOf(caller))
        if (product.value("spectrumId", Json()) == Json(spectrumId))
            return refused("published", QStringLiteral("该题谱已发布，请在“已发布”中恢复标准示例"));
    const QString key = QString::fromStdString(textAt(row->doc, "demoSeedFixtureKey"));
    if (key.trimmed().isEmpty()) return refused("notDemo", QStringLiteral("该题谱不是标准示例，无法恢复"));
    auto standard = standardDemoDraft(key, spectrumId, caller);
    if (!standard) return refused("unknownFixture", QStringLiteral("未找到该示例的标准内容"));
    // One version on, so that an editor still open on the draft meets the
    // change as a version conflict instead of saving over it.
    keepPlaceOf(*standard, row->doc, versionOf(row->doc.value("spectrum", Json::object())).value_or(1));
    row->doc = std::move(*standard);
    // Read from row->doc, as standard has just been moved from.
    row->version = row->doc["spectrum"]["spectrumVersion"].get<std::int64_t>();
    store.transaction([&] { store.putSpectrum(*row); });
    return recordReply(*DemoSeedDraftOverwriteResult::create({.success = true,
                                                              .spectrumId = spectrumId,
                                                              .editSpectrumId = editIdOf(row->doc),
                                                              .fixtureKey = key.trimmed(),
                                                              .message = QStringLiteral("已恢复标准示例")}));
}

// --- The control page ---

Response PublishingModel::controlPage() const {
    QString rows;
    for (const auto& [owner, product] : spectra_.store().allProducts()) {
        const auto id = productIdOf(product);
        const QString status = QString::fromStdString(product.value("moderationStatus", std::string("passed")));
        const auto tracked = moderation_.find(id);
        // A dash shows that no progress is held for the product, for example after a demo was
        // restored.
        const QString progress = tracked == moderation_.end()
                                     ? QStringLiteral("—")
                                     : QStringLiteral("%1/%2").arg(completedTasks(tracked->second)).arg(options_.taskCount);
        QString actions;
        // The action words are the ones control compares with, so both places must change
        // together.
        for (const auto& [action, label] : {std::pair{"approve", "通过审核"}, std::pair{"reject", "驳回审核"},
                                            std::pair{"suspicious", "标记疑似通过"}})
            actions += QStringLiteral("<form method=\"post\" action=\"/dev/publishing/act\" style=\"display:inline\">"
                                      "<input type=\"hidden\" name=\"product\" value=\"%1\">"
                                      "<input type=\"hidden\" name=\"action\" value=\"%2\">"
                                      "<button>%3</button></form> ")
                           .arg(id)
                           .arg(QString::fromLatin1(action), QString::fromUtf8(label));
        // The name is the author's own text and is escaped before it goes into the page. Passing
        // the last four values in a single arg call keeps a %4 inside a name from being taken for
        // a placeholder.
        rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                    .arg(id)
                    .arg(QString::fromStdString(product.value("name", std::string())).toHtmlEscaped(), status, progress,
                         actions);
    }
    return Response::raw(QStringLiteral("<!doctype html><meta charset=\"utf-8\"><title>审核控制台（开发版）</title>"
                                        "<h2>审核控制台（开发版）</h2><table border=1 cellpadding=6>"
                                        "<tr><th>产品</th><th>名称</th><th>审核状态</th><th>任务</th><th>操作</th></tr>%1"
                                        "</table><p><a href=\"/dev/publishing\">刷新</a> · "
                                        "<a href=\"/dev/spectra\">题谱控制台</a></p>")
                             .arg(rows)
                             .toUtf8(),
                         200, QByteArrayLiteral("text/html; charset=utf-8"));
}

// An unknown action changes nothing. The page is built after the decision, so it shows the new
// status, and a decision on a product that does not exist just shows the page again.
Response PublishingModel::control(const QByteArray& form) {
    const QUrlQuery query(QString::fromUtf8(form));
    const auto productId = query.queryItemValue(QStringLiteral("product")).toLongLong();
    const QString action = query.queryItemValue(QStringLiteral("action"));
    if (action == QStringLiteral("approve")) {
        approve(productId);
    } else if (action == QStringLiteral("reject")) {
        reject(productId);
    } else if (action == QStringLiteral("suspicious")) {
        markSuspicious(productId);
    }
    return controlPage();
}

void PublishingModel::install(TestServer& server) {
    // Wraps an answer so that it runs only for a signed-in caller and gets the caller's id as its
    // first argument, followed by the endpoint's own arguments. answer is captured by value,
    // because the handler runs long after this function has returned.
    const auto signedIn = [this](auto answer) {
        return [this, answer](const RecordedRequest& request, const auto&... arguments) {
            const auto* user = accounts_.callerOf(request.authorization());
            if (user == nullptr) return AccountModel::notSignedIn();
            return answer(user->authUserId, arguments...);
        };
    };
    auto& endpoints = server.endpoints();
    endpoints.spectrumProduct.publishProduct =
        signedIn([this](const QString& caller, std::int64_t spectrumId) { return publish(caller, spectrumId); });
    // The request goes on in JSON form, since errata compares and stores it as such.
    endpoints.spectrumProduct.publishErrata =
        signedIn([this](const QString& caller, const Ptr<PublishErrataRequest>& request) {
            return errata(caller, request->toJson());
        });
    endpoints.moderationQuery.getProductModerationStatus =
        signedIn([this](const QString& caller, std::int64_t productId) { return status(caller, productId); });
    endpoints.spectrum.reorderPublishedSpectrumProducts = signedIn(
        [this](const QString& caller, const std::vector<std::int64_t>& ordered) { return reorder(caller, ordered); });
    endpoints.spectrumProduct.unpublishRejectedProduct =
        signedIn([this](const QString& caller, std::int64_t productId) { return unpublish(caller, productId); });
    endpoints.spectrum.exportMySpectrumJson =
        signedIn([this](const QString& caller, std::int64_t spectrumId) { return exportJson(caller, spectrumId); });
    endpoints.spectrum.restoreStandardDemoPublished =
        signedIn([this](const QString& caller, std::int64_t spectrumId) { return restoreDemo(caller, spectrumId); });
    endpoints.spectrum.restoreStandardDemoDraft = signedIn(
        [this](const QString& caller, std::int64_t spectrumId) { return restoreDemoDraft(caller, spectrumId); });
    server.on(QStringLiteral("dev/publishing"), QString(), [this](const RecordedRequest&) { return controlPage(); });
    server.on(QStringLiteral("dev/publishing/act"), QString(),
              [this](const RecordedRequest& request) { return control(request.body); });
}

// --- Keeping the progress ---

void PublishingModel::load() {
    // No file, or one without a moderation object, leaves the progress empty; status then falls
    // back on the stored products.
    const auto state = file_.load();
    if (!state || !state->contains("moderation") || !(*state)["moderation"].is_object()) return;
    for (const auto& [key, entry] : (*state)["moderation"].items()) {
        if (!entry.is_object()) continue;
        // The ids are written as texts and read back as numbers. Missing fields get defaults:
        // without startedMs and settled the entry counts as begun at time 0 and still open, so the
        // next settle closes it.
        moderation_[QString::fromStdString(key).toLongLong()] = {
            .startedMs = entry.value("startedMs", std::int64_t(0)),
            .outcome = QString::fromStdString(entry.value("outcome", std::string("passed"))),
            .violations = entry.value("violations", Json::array()),
            .settled = entry.value("settled", false)};
    }
}

void PublishingModel::save() const {
    // Without a lasting file the progress lives in memory only and ends with this object.
    if (!file_.isDurable()) return;
    Json moderation = Json::object();
    // The whole map is written each time, so erased entries vanish from the file as well. JSON
    // keys must be strings, hence to_string, and the field names have to match those load reads.
    for (const auto& [productId, entry] : moderation_)
        moderation[std::to_string(productId)] = Json{{"startedMs", entry.startedMs},
                                                     {"outcome", entry.outcome.toStdString()},
                                                     {"violations", entry.violations},
                                                     {"settled", entry.settled}};
    file_.save(Json{{"moderation", moderation}});
}

}  // namespace testing_support
