/*
 * Plays the server side of support cases and content reports for tests. Each model's install()
 * fills the server's endpoint table with lambdas that lead back into the model. A changing request
 * is resolved to a signed-in user, checked, applied to the model's list, saved and answered as
 * wire JSON. A new case or message also starts a one-shot timer, whose supportReply() adds a staff
 * message and pushes it to the submitter; a submitted report's timer moves it to underReview. Both
 * models load their list on construction and write all of it back after a change.
 */
#include "support/server/feedback_model.h"

#include "platform/async/clock.h"
#include "platform/async/timer.h"
#include "protocol/models/feedback.h"
#include "protocol/models/reports_crashes.h"
#include "protocol/wire_enum.h"
#include "support/server/account_model.h"
#include "support/server/recorded_request.h"
#include "support/server/social_model.h"
#include "support/server/test_server.h"
#include "support/server/wire_json.h"

#include <QStringList>
#include <QUuid>

#include <algorithm>

namespace testing_support {

namespace {

namespace models = protocol::models;

// Tells an absent or non-string value (none) from an empty string; text() below folds the two
// together.
std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

QString text(const Json& json, const char* key) { return optionalText(json, key).value_or(QString()); }

// Takes integers only: 3 is read, while 3.5, the string "3" and null all count as absent.
std::optional<std::int64_t> optionalInt(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

Json intOrNull(const std::optional<std::int64_t>& value) { return value ? Json(*value) : Json(nullptr); }

std::string utf8(const QString& value) { return value.toStdString(); }

QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The form in which both models refuse a request: status 400 with the reason in "message". Callers
// who are not signed in get AccountModel::notSignedIn() instead.
Response serverException(const QString& message) {
    return Response::error(400, QStringLiteral("ServerException"),
                           {{"message", message.toStdString()}, {"errorType", "InvalidOperationError"}});
}

// Milliseconds since the epoch. In the models' add methods a time of 0 means "not set" and is
// replaced, for the most part by this reading.
std::int64_t processNow() { return platform::async::clock().currentDateTime().toMSecsSinceEpoch(); }

// The support staff's answer to the n-th user message of a case.
QString supportAnswer(int n) {
    static const QStringList answers = {
        QStringLiteral("您好，已收到您的反馈，我们正在核实，请稍候。"),
        QStringLiteral("感谢补充！我们已记录复现步骤，会同步给研发同学。"),
        QStringLiteral("收到，如方便请再描述一下出现问题前的操作。"),
    };
    // n counts from 0 and wraps round: with three answers, n = 3 gives the first again. It must
    // not be negative, as the remainder would then be a negative index.
    return answers[n % answers.size()];
}

}  // namespace

// social may be null: staff answers are then stored but not pushed. load() reads through store_,
// so it runs once the members are set up.
FeedbackModel::FeedbackModel(AccountModel& accounts, QString filePath, SocialModel* social)
    : accounts_(accounts), store_(std::move(filePath)), social_(social) {
    load();
}

FeedbackModel::~FeedbackModel() = default;

std::int64_t FeedbackModel::now() const { return processNow(); }

Response FeedbackModel::refusal(const QString& message) { return serverException(message); }

// No stored data, or a root that is not an object, leaves the model empty. Texts missing from an
// item read as empty and missing times as 0; they are not filled in here as addCase() would do.
void FeedbackModel::load() {
    const auto stored = store_.load();
    if (!stored || !stored->is_object()) return;
    for (const auto& item : stored->value("cases", Json::array())) {
        Case c;
        c.id = text(item, "id");
        c.submitterId = text(item, "submitterId");
        c.title = text(item, "title");
        c.tagsCsv = optionalText(item, "tagsCsv");
        c.status = text(item, "status");
        c.closedByUser = item.value("closedByUser", false);
        c.createdAtMs = item.value("createdAtMs", std::int64_t{0});
        c.lastActivityAtMs = item.value("lastActivityAtMs", std::int64_t{0});
        c.feishuChatUrl = optionalText(item, "feishuChatUrl");
        c.feishuChatId = optionalText(item, "feishuChatId");
        c.feishuRecordUrl = optionalText(item, "feishuRecordUrl");
        // Only a stored text replaces the initial value that Case gives this field.
        if (const auto sync = optionalText(item, "feishuSyncStatus")) c.feishuSyncStatus = *sync;
        for (const auto& m : item.value("messages", Json::array())) {
            Message message{.id = m.value("id", std::int64_t{0}),
                            .authorId = text(m, "authorId"),
                            .authorRole = text(m, "authorRole"),
                            .content = text(m, "content"),
                            .isSystem = m.value("isSystem", false),
                            .createdAtMs = m.value("createdAtMs", std::int64_t{0})};
            // Keeps new ids above every stored one, across all cases: after ids 3, 9 and 5 the
            // counter stands at 10 or more.
            nextMessageId_ = std::max(nextMessageId_, message.id + 1);
            c.messages.push_back(std::move(message));
        }
        cases_.push_back(std::move(c));
    }
}

// Writes the whole list each time under the keys that load() reads, so a new field of Case or
// Message has to be added in both places. Without a durable store nothing is built or written.
void FeedbackModel::save() const {
    if (!store_.isDurable()) return;
    Json all = Json::array();
    for (const auto& c : cases_) {
        Json messages = Json::array();
        for (const auto& m : c.messages)
            messages.push_back(Json{{"id", m.id},
                                    {"authorId", utf8(m.authorId)},
                                    {"authorRole", utf8(m.authorRole)},
                                    {"content", utf8(m.content)},
                                    {"isSystem", m.isSystem},
                                    {"createdAtMs", m.createdAtMs}});
        all.push_back(Json{{"id", utf8(c.id)},
                           {"submitterId", utf8(c.submitterId)},
                           {"title", utf8(c.title)},
                           {"tagsCsv", textOrNull(c.tagsCsv)},
                           {"status", utf8(c.status)},
                           {"closedByUser", c.closedByUser},
                           {"createdAtMs", c.createdAtMs},
                           {"lastActivityAtMs", c.lastActivityAtMs},
                           {"feishuChatUrl", textOrNull(c.feishuChatUrl)},
                           {"feishuChatId", textOrNull(c.feishuChatId)},
                           {"feishuRecordUrl", textOrNull(c.feishuRecordUrl)},
                           {"feishuSyncStatus", utf8(c.feishuSyncStatus)},
                           {"messages", std::move(messages)}});
    }
    store_.save(Json{{"cases", std::move(all)}});
}

// Puts a ready-made case in the list and returns its id, which is made here if the caller gave
// none. Unlike create() it adds no opening messages and starts no timer for a staff answer.
QString FeedbackModel::addCase(Case feedbackCase) {
    if (feedbackCase.id.isEmpty()) feedbackCase.id = newId();
    if (feedbackCase.createdAtMs == 0) feedbackCase.createdAtMs = now();
    std::int64_t last = feedbackCase.createdAtMs;
    for (auto& message : feedbackCase.messages) {
        // An id the caller put in the message is overwritten, so that ids come from one counter
        // for all cases.
        message.id = nextMessageId_++;
        if (message.createdAtMs == 0) message.createdAtMs = feedbackCase.createdAtMs;
        last = std::max(last, message.createdAtMs);
    }
    // The latest time decides, not the last place in the list: a case created at 1000 with
    // messages at 0 and 5000 gets 1000 for the first message and 5000 as its last activity.
    if (feedbackCase.lastActivityAtMs == 0) feedbackCase.lastActivityAtMs = last;
    cases_.push_back(std::move(feedbackCase));
    save();
    return cases_.back().id;
}

// Compares ids exactly, where ownCase() ignores letter case. The result points into cases_, so do
// not hold on to it while cases are added.
const FeedbackModel::Case* FeedbackModel::find(const QString& caseId) const {
    const auto found = std::find_if(cases_.begin(), cases_.end(), [&](const Case& c) { return c.id == caseId; });
    return found == cases_.end() ? nullptr : &*found;
}

// Gives the message its id and, if unset, its time, and makes that time the case's last activity.
// It does not save: callers do so once their other changes are made. create() uses it on a case
// that is not in cases_ yet.
FeedbackModel::Message& FeedbackModel::addMessage(Case& feedbackCase, Message message) {
    message.id = nextMessageId_++;
    if (message.createdAtMs == 0) message.createdAtMs = now();
    feedbackCase.lastActivityAtMs = message.createdAtMs;
    feedbackCase.messages.push_back(std::move(message));
    return feedbackCase.messages.back();
}

// Null both for an unknown caller and for one without a user id, so handlers need a single test
// for "signed in".
const QString* FeedbackModel::callerUserId(const RecordedRequest& request) const {
    const auto* caller = accounts_.callerOf(request.authorization());
    return caller && caller->userId ? &*caller->userId : nullptr;
}

// Null means either that the caller is not signed in or that no such case is theirs, so handlers
// also test callerUserId() to choose the answer. Another user's case looks the same as a missing
// one.
FeedbackModel::Case* FeedbackModel::ownCase(const RecordedRequest& request, const QString& caseId) {
    const auto* me = callerUserId(request);
    if (!me) return nullptr;
    for (auto& c : cases_)
        if (c.id.compare(caseId, Qt::CaseInsensitive) == 0 && c.submitterId == *me) return &c;
    return nullptr;
}

// The case id comes from the enclosing case, so a message must be passed together with the case
// that holds it.
Json FeedbackModel::messageJson(const Case& feedbackCase, const Message& message) const {
    return Json{{"__className__", "FeedbackMessage"},
                {"id", message.id},
                {"caseId", utf8(feedbackCase.id)},
                {"authorId", utf8(message.authorId)},
                {"authorRole", utf8(message.authorRole)},
                {"contentPlain", utf8(message.content)},
                {"contentRichDelta", nullptr},
                {"mentionsJson", nullptr},
                {"attachmentsJson", nullptr},
                {"visibility", "userVisible"},
                {"isSystem", message.isSystem},
                {"createdAt", wireTime(message.createdAtMs)}};
}

Json FeedbackModel::caseJson(const Case& c, bool withMessages) const {
    // A staff answer is any message that is neither a system line nor by the user. brief() applies
    // the same test, so aiBriefReady is true exactly when brief() has more than null to return for
    // this case.
    const bool replied = std::any_of(c.messages.begin(), c.messages.end(),
                                     [](const Message& m) { return !m.isSystem && m.authorRole != u"user"; });
    std::optional<QString> preview;
    // System lines count too, so right after closeByUser() the preview is the closing line. Texts
    // of up to 120 UTF-16 units stay whole.
    if (!c.messages.empty()) preview = c.messages.back().content.left(120);
    // An archived case counts as closed by support only if the user had not closed it: archived
    // with closedByUser set gives closedBySupport false. updatedAt and lastActivityAt both carry
    // the last activity.
    Json json{{"__className__", "FeedbackCase"},
              {"id", utf8(c.id)},
              {"submitterId", utf8(c.submitterId)},
              {"title", utf8(c.title)},
              {"tagsCsv", textOrNull(c.tagsCsv)},
              {"status", utf8(c.status)},
              {"priority", nullptr},
              {"source", "app"},
              {"feishuChatId", textOrNull(c.feishuChatId)},
              {"feishuChatUrl", textOrNull(c.feishuChatUrl)},
              {"feishuRecordUrl", textOrNull(c.feishuRecordUrl)},
              {"feishuSyncStatus", utf8(c.feishuSyncStatus)},
              {"githubSyncStatus", "notSynced"},
              {"aiBriefReady", replied},
              {"internalOnly", false},
              {"closedByUser", c.closedByUser},
              {"closedBySupport", c.status == u"archived" && !c.closedByUser},
              {"triageApprovedCount", 0},
              {"createdAt", wireTime(c.createdAtMs)},
              {"updatedAt", wireTime(c.lastActivityAtMs)},
              {"lastActivityAt", wireTime(c.lastActivityAtMs)},
              {"lastMessagePreview", textOrNull(preview)}};
    // Lists leave the key out altogether, while a case asked for in full has it even when there
    // are no messages, as an empty array.
    if (withMessages) {
        Json messages = Json::array();
        for (const auto& m : c.messages) messages.push_back(messageJson(c, m));
        json["messages"] = std::move(messages);
    }
    return json;
}

// Sorts pointers rather than cases, so cases_ keeps its own order. They hold because nothing here
// changes cases_.
Response FeedbackModel::myCases(const RecordedRequest& request, std::int64_t limit, std::int64_t offset) const {
    const auto* me = callerUserId(request);
    if (!me) return AccountModel::notSignedIn();
    std::vector<const Case*> mine;
    for (const auto& c : cases_)
        if (c.submitterId == *me) mine.push_back(&c);
    // Latest activity first. Cases with equal times keep their order in cases_, so that successive
    // pages fit together.
    std::stable_sort(mine.begin(), mine.end(),
                     [](const Case* a, const Case* b) { return a->lastActivityAtMs > b->lastActivityAtMs; });
    Json page = Json::array();
    // A negative offset starts at 0; an offset past the end, or a limit of 0 or less, gives an
    // empty array. With five cases, offset 3 and limit 4 return indices 3 and 4.
    for (auto i = std::max<std::int64_t>(offset, 0);
         i < static_cast<std::int64_t>(mine.size()) && static_cast<std::int64_t>(page.size()) < limit; ++i)
        page.push_back(caseJson(*mine[static_cast<std::size_t>(i)], false));
    return Response::json(page);
}

// Builds the case with its two opening messages, stores it and starts the timer for the staff's
// answer. The response is made before that timer fires, so it holds the opening messages only.
Response FeedbackModel::create(const RecordedRequest& request, const QString& title, const QString& content,
                               const std::vector<QString>& tags) {
    const auto* me = callerUserId(request);
    if (!me) return AccountModel::notSignedIn();
    if (title.trimmed().isEmpty() || content.trimmed().isEmpty()) return refusal(QStringLiteral("标题和内容不能为空"));
    // One reading serves the case and both messages, so its creation time and last activity start
    // out equal.
    const auto at = now();
    // Tags are joined with commas: a and b give "a,b". No tags give an empty text rather than
    // none, which brief() treats alike.
    Case c{.id = newId(),
           .submitterId = *me,
           .title = title.trimmed(),
           .tagsCsv = QStringList(tags.begin(), tags.end()).join(u','),
           .createdAtMs = at};
    // The system line goes first, so that the user's own text is the last message and becomes the
    // preview.
    addMessage(c, {.authorId = *me, .authorRole = QStringLiteral("user"), .content = QStringLiteral("工单已创建"),
                   .isSystem = true, .createdAtMs = at});
    addMessage(c, {.authorId = *me, .authorRole = QStringLiteral("user"), .content = content.trimmed(),
                   .createdAtMs = at});
    cases_.push_back(std::move(c));
    save();
    // From here on the case goes by its id: c has been moved from, and the timer looks the case up
    // afresh when it fires.
    const QString id = cases_.back().id;
    // The staff answer the case's first text as they answer any message.
    const int reply = nextReply_++;
    auto timer = std::make_unique<platform::async::OneShotTimer>();
    timer->start(kSupportReplyDelay, [this, id, reply] {
        supportReply(id);
        pendingReplies_.erase(reply);
    });
    // The map takes over the timer; left in the local pointer, it would be destroyed when this
    // method returns.
    pendingReplies_[reply] = std::move(timer);
    return Response::json(caseJson(cases_.back(), true));
}

Response FeedbackModel::detail(const RecordedRequest& request, const QString& caseId) const {
    // ownCase() is not const because it hands out a case that may be changed; here it is only
    // read.
    const Case* c = const_cast<FeedbackModel*>(this)->ownCase(request, caseId);
    if (!callerUserId(request)) return AccountModel::notSignedIn();
    // A caller whom the optional readsEveryCase_ accepts may also open other users' cases. It is
    // asked only after the search among the caller's own has failed, and only here: brief(),
    // append() and closeByUser() stay with own cases.
    if (!c && readsEveryCase_ && readsEveryCase_(request)) {
        const auto any = std::find_if(cases_.begin(), cases_.end(),
                                      [&](const Case& each) { return each.id.compare(caseId, Qt::CaseInsensitive) == 0; });
        if (any != cases_.end()) c = &*any;
    }
    if (!c) return refusal(QStringLiteral("工单不存在"));
    return Response::json(caseJson(*c, true));
}

// Puts the brief together afresh on each call and stores nothing. Until the first staff message
// the answer is a JSON null; afterwards that message's time is the brief's createdAt.
Response FeedbackModel::brief(const RecordedRequest& request, const QString& caseId) const {
    auto* c = const_cast<FeedbackModel*>(this)->ownCase(request, caseId);
    if (!callerUserId(request)) return AccountModel::notSignedIn();
    if (!c) return refusal(QStringLiteral("工单不存在"));
    const auto firstReply = std::find_if(c->messages.begin(), c->messages.end(),
                                         [](const Message& m) { return !m.isSystem && m.authorRole != u"user"; });
    if (firstReply == c->messages.end()) return Response::json(nullptr);
    // Filled from what the case holds: its title, the user's first and last
    // words, its tags; the rest stays empty until the staff write it.
    std::vector<const Message*> own;
    for (const auto& m : c->messages)
        if (!m.isSystem && m.authorRole == u"user") own.push_back(&m);
    // A single message fills the repro steps only; the actual result needs a second one, so that
    // one message is not given twice. With three messages the first and the third are used.
    std::optional<QString> repro = own.empty() ? std::nullopt : std::optional(own.front()->content);
    std::optional<QString> actual =
        own.size() > 1 ? std::optional(own.back()->content) : std::optional<QString>();
    // A list of nothing but commas and blanks, such as " , ", counts as no tags. Otherwise the
    // stored text is passed on unchanged.
    std::optional<QString> modules = c->tagsCsv && !c->tagsCsv->trimmed().remove(u',').trimmed().isEmpty()
                                         ? c->tagsCsv
                                         : std::optional<QString>();
    // The order matters, as the JSON below picks these by index, and the score divides by their
    // number, 7. Two of them are always empty, so the most is 5 of 7, about 0.71. A titled case
    // with one user message and no tags fills title, repro steps and environment: 3 of 7, about
    // 0.43.
    const std::vector<std::optional<QString>> fields = {
        c->title, repro, std::nullopt, actual, QStringLiteral("题谱桌面版"), std::nullopt, modules};
    const auto filled = std::count_if(fields.begin(), fields.end(),
                                      [](const auto& f) { return f && !f->trimmed().isEmpty(); });
    return Response::json(Json{{"__className__", "AiRootCauseBrief"},
                               {"id", 1},
                               {"caseId", utf8(c->id)},
                               {"problemStatement", textOrNull(fields[0])},
                               {"reproSteps", textOrNull(fields[1])},
                               {"expectedResult", textOrNull(fields[2])},
                               {"actualResult", textOrNull(fields[3])},
                               {"envInfo", textOrNull(fields[4])},
                               {"impactScope", textOrNull(fields[5])},
                               {"suspectedModules", textOrNull(fields[6])},
                               {"evidence", nullptr},
                               {"acceptanceCriteria", nullptr},
                               {"openQuestions", nullptr},
                               {"confidenceScore", 0.5},
                               {"completenessScore", double(filled) / 7.0},
                               {"generatedBy", "stand-in"},
                               {"version", 1},
                               {"updatedBy", nullptr},
                               {"createdAt", wireTime(firstReply->createdAtMs)},
                               {"updatedAt", wireTime(c->lastActivityAtMs)}});
}

// Sign-in, ownership, archived state and content are tested in that order, and the first to fail
// decides the answer. The case's status stays as it is.
Response FeedbackModel::append(const RecordedRequest& request, const QString& caseId, const QString& content) {
    const auto* me = callerUserId(request);
    if (!me) return AccountModel::notSignedIn();
    auto* c = ownCase(request, caseId);
    if (!c) return refusal(QStringLiteral("工单不存在"));
    if (c->status == u"archived") return refusal(QStringLiteral("工单已结束"));
    const QString trimmed = content.trimmed();
    if (trimmed.isEmpty()) return refusal(QStringLiteral("内容不能为空"));
    const auto& message = addMessage(*c, {.authorId = *me, .authorRole = QStringLiteral("user"), .content = trimmed});
    // Made from the reference that addMessage() returned, before anything else can add to the
    // case. The response carries the user's message; the staff's answer comes later.
    const auto answer = messageJson(*c, message);
    save();
    const QString id = c->id;
    // Each message gets a timer of its own, so two messages in quick succession bring two answers.
    const int reply = nextReply_++;
    auto timer = std::make_unique<platform::async::OneShotTimer>();
    timer->start(kSupportReplyDelay, [this, id, reply] {
        supportReply(id);
        pendingReplies_.erase(reply);
    });
    pendingReplies_[reply] = std::move(timer);
    return Response::json(answer);
}

// Runs from a timer, some time after the request, and so finds the case again by id. A missing or
// archived case gets no answer.
void FeedbackModel::supportReply(const QString& caseId) {
    auto found = std::find_if(cases_.begin(), cases_.end(), [&](const Case& c) { return c.id == caseId; });
    if (found == cases_.end() || found->status == u"archived") return;
    // Counts the user's messages as they stand when the timer fires. With three of them asked is 3
    // and the third answer is taken (index 2). If the first two messages are both in before either
    // timer fires, both replies use the second answer.
    const int asked = int(std::count_if(found->messages.begin(), found->messages.end(),
                                        [](const Message& m) { return !m.isSystem && m.authorRole == u"user"; }));
    const auto& reply = addMessage(*found, {.authorId = QStringLiteral("00000000-0000-4000-8000-00000000a001"),
                                            .authorRole = QStringLiteral("support"),
                                            .content = supportAnswer(asked - 1)});
    // Only a new case moves on. One in waitingTriage, say, gets the answer but keeps its status.
    if (found->status == u"newCase") found->status = QStringLiteral("supportActive");
    save();
    // The answer is already saved here, so without a social model it can still be read through
    // detail(). The event below carries the status as it stands after the change above, so it has
    // to come last.
    if (!social_) return;
    social_->push(found->submitterId, found->submitterId,
                  Json{{"feedbackEvent",
                        Json{{"__className__", "FeedbackRealtimeEvent"},
                             {"caseId", utf8(found->id)},
                             {"messageId", reply.id},
                             {"kind", "messageAdded"},
                             {"status", utf8(found->status)},
                             {"occurredAt", wireTime(reply.createdAtMs)},
                             {"preview", utf8(reply.content)}}}});
}

// Moves the case to waitingTriage rather than archived, so a staff answer whose timer is still
// running is added after the close.
Response FeedbackModel::closeByUser(const RecordedRequest& request, const QString& caseId) {
    const auto* me = callerUserId(request);
    if (!me) return AccountModel::notSignedIn();
    auto* c = ownCase(request, caseId);
    if (!c) return refusal(QStringLiteral("工单不存在"));
    if (c->status == u"archived") return refusal(QStringLiteral("工单已结束"));
    c->status = QStringLiteral("waitingTriage");
    c->closedByUser = true;
    // Being a system line, this does not count among the user's messages in supportReply() and
    // brief(), and no timer is started for it.
    addMessage(*c, {.authorId = *me, .authorRole = QStringLiteral("user"), .content = QStringLiteral("用户已结束补充"),
                    .isSystem = true});
    save();
    return Response::json(caseJson(*c, true));
}

// The lambdas capture this, so the model must live as long as the server may call them. They turn
// ids and tags into text and hand over to the methods above; the unnamed parameters are ignored.
void FeedbackModel::install(TestServer& server) {
    auto& table = server.endpoints().feedback;
    table.getMyCases = [this](const RecordedRequest& request, std::int64_t limit, std::int64_t offset) {
        return myCases(request, limit, offset);
    };
    table.createCase = [this](const RecordedRequest& request, const QString& title, const QString& content,
                              const std::vector<models::FeedbackTagType>& tags, const std::optional<QString>&) {
        std::vector<QString> names;
        // Tags are kept by their enum names, which is the form create() joins into tagsCsv.
        for (const auto tag : tags) names.push_back(protocol::enumName(tag));
        return create(request, title, content, names);
    };
    table.getCaseDetail = [this](const RecordedRequest& request, protocol::Uuid caseId) {
        return detail(request, caseId.toString());
    };
    table.getLatestBrief = [this](const RecordedRequest& request, protocol::Uuid caseId) {
        return brief(request, caseId.toString());
    };
    table.appendMyMessage = [this](const RecordedRequest& request, protocol::Uuid caseId, const QString& content,
                                   const std::optional<QString>&, const std::optional<QString>&,
                                   const std::optional<QString>&) { return append(request, caseId.toString(), content); };
    table.closeCaseByUser = [this](const RecordedRequest& request, protocol::Uuid caseId) {
        return closeByUser(request, caseId.toString());
    };
}

// --- Reports ---

UgcReportModel::UgcReportModel(AccountModel& accounts, QString filePath)
    : accounts_(accounts), store_(std::move(filePath)) {
    load();
}

UgcReportModel::~UgcReportModel() = default;

std::int64_t UgcReportModel::now() const { return processNow(); }

void UgcReportModel::load() {
    const auto stored = store_.load();
    // The root is an array here, not an object as for the cases; anything else leaves the list
    // empty.
    if (!stored || !stored->is_array()) return;
    // The times come from the millisecond keys that save() adds. The wire-form createdAt and
    // updatedAt stand in the same item but are not read.
    for (const auto& item : *stored)
        reports_.push_back(Report{.id = text(item, "id"),
                                  .reporterId = text(item, "reporterId"),
                                  .targetType = text(item, "targetType"),
                                  .targetIntId = optionalInt(item, "targetIntId"),
                                  .targetNodeId = optionalText(item, "targetNodeId"),
                                  .targetPath = optionalText(item, "targetPath"),
                                  .targetDisplayTitle = optionalText(item, "targetDisplayTitle"),
                                  .reason = text(item, "reason"),
                                  .detail = optionalText(item, "detail"),
                                  .status = text(item, "status"),
                                  .createdAtMs = item.value("createdAtMs", std::int64_t{0}),
                                  .updatedAtMs = item.value("updatedAtMs", std::int64_t{0})});
}

// Stores each report in its wire form plus the two raw times. A key renamed or dropped in
// reportJson() is therefore lost to load() as well, unless both are changed together.
void UgcReportModel::save() const {
    if (!store_.isDurable()) return;
    Json all = Json::array();
    for (const auto& report : reports_) {
        auto item = reportJson(report);
        item["createdAtMs"] = report.createdAtMs;
        item["updatedAtMs"] = report.updatedAtMs;
        all.push_back(std::move(item));
    }
    store_.save(all);
}

Json UgcReportModel::reportJson(const Report& r) {
    return Json{{"__className__", "UgcContentReport"},
                {"id", utf8(r.id)},
                {"reporterId", utf8(r.reporterId)},
                {"reporterAnonymizedAt", nullptr},
                {"targetType", utf8(r.targetType)},
                {"targetIntId", intOrNull(r.targetIntId)},
                {"targetNodeId", textOrNull(r.targetNodeId)},
                {"targetPath", textOrNull(r.targetPath)},
                {"targetDisplayTitle", textOrNull(r.targetDisplayTitle)},
                {"reason", utf8(r.reason)},
                {"detail", textOrNull(r.detail)},
                {"status", utf8(r.status)},
                {"linkedFeedbackCaseId", nullptr},
                {"createdAt", wireTime(r.createdAtMs)},
                {"updatedAt", wireTime(r.updatedAtMs)},
                {"resolvedAt", nullptr},
                {"resolutionNote", nullptr}};
}

// Fills in an empty id and unset times: with only createdAtMs given as 1000, updatedAtMs becomes
// 1000 too. Each call appends, so reporting one target twice gives two reports.
QString UgcReportModel::addReport(Report report) {
    if (report.id.isEmpty()) report.id = newId();
    if (report.createdAtMs == 0) report.createdAtMs = now();
    if (report.updatedAtMs == 0) report.updatedAtMs = report.createdAtMs;
    reports_.push_back(std::move(report));
    save();
    return reports_.back().id;
}

// Returns copies, the newest first by creation time. The move to underReview changes updatedAtMs
// only, so it does not shift a report's place; equal times keep the order of filing.
std::vector<UgcReportModel::Report> UgcReportModel::of(const QString& reporterId) const {
    std::vector<Report> mine;
    for (const auto& report : reports_)
        if (report.reporterId == reporterId) mine.push_back(report);
    std::stable_sort(mine.begin(), mine.end(),
                     [](const Report& a, const Report& b) { return a.createdAtMs > b.createdAtMs; });
    return mine;
}

void UgcReportModel::install(TestServer& server) {
    auto& table = server.endpoints().ugcReport;
    table.submitReport = [this](const RecordedRequest& request, const models::Ptr<models::CreateUgcReportRequest>& in) {
        const auto* caller = accounts_.callerOf(request.authorization());
        if (!caller || !caller->userId) return AccountModel::notSignedIn();
        if (!in) return serverException(QStringLiteral("举报对象无效"));
        using Type = models::UgcReportTargetType;
        const auto type = in->targetType();
        // These three types are named by a number, a node by its node id, and the remaining types
        // by neither.
        const bool needsIntId = type == Type::spectrumProduct || type == Type::spectrum || type == Type::learningSpectrum;
        // The id that fits must be there and the other must not. A node report with both ids, a
        // spectrum report without a number, and a report of a remaining type with either id are
        // all refused.
        const bool fits = needsIntId ? bool(in->targetIntId()) && !in->targetNodeId()
                          : type == Type::node ? bool(in->targetNodeId()) && !in->targetIntId()
                                               : !in->targetIntId() && !in->targetNodeId();
        if (!fits) return serverException(QStringLiteral("举报对象无效"));
        const auto id = addReport({.reporterId = *caller->userId,
                                   .targetType = protocol::enumName(type),
                                   .targetIntId = in->targetIntId(),
                                   .targetNodeId = in->targetNodeId() ? std::optional(in->targetNodeId()->toString())
                                                                      : std::optional<QString>(),
                                   .targetPath = in->targetPath(),
                                   .targetDisplayTitle = in->targetDisplayTitle(),
                                   .reason = protocol::enumName(in->reason()),
                                   .detail = in->detail()});
        // As with the staff's answers, the number is the timer's key in pendingReviews_, and the
        // map keeps the timer alive after this call.
        const int review = nextReview_++;
        auto timer = std::make_unique<platform::async::OneShotTimer>();
        // Captures the id rather than a pointer, since reports_ may grow before the timer fires.
        // Only a report that is still submitted moves on, so a status set in the meantime is kept.
        timer->start(kReviewDelay, [this, id, review] {
            for (auto& report : reports_)
                if (report.id == id && report.status == u"submitted") {
                    report.status = QStringLiteral("underReview");
                    report.updatedAtMs = now();
                }
            save();
            pendingReviews_.erase(review);
        });
        pendingReviews_[review] = std::move(timer);
        // addReport() returns just the id, so the report is looked up for the response. It was
        // appended a moment ago, which is why the result is used without a test for the end.
        const auto stored =
            std::find_if(reports_.begin(), reports_.end(), [&](const Report& report) { return report.id == id; });
        return Response::json(reportJson(*stored));
    };
    table.listMyReports = [this](const RecordedRequest& request, std::int64_t limit, std::int64_t offset) {
        const auto* caller = accounts_.callerOf(request.authorization());
        if (!caller || !caller->userId) return AccountModel::notSignedIn();
        // Paging runs over the sorted copies by the same rules as in myCases(): of three reports,
        // offset 1 and limit 1 give the second newest.
        const auto mine = of(*caller->userId);
        Json page = Json::array();
        for (auto i = std::max<std::int64_t>(offset, 0);
             i < static_cast<std::int64_t>(mine.size()) && static_cast<std::int64_t>(page.size()) < limit; ++i)
            page.push_back(reportJson(mine[static_cast<std::size_t>(i)]));
        return Response::json(page);
    };
}

}  // namespace testing_support
