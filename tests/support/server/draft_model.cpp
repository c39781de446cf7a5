/*
 * Answers the calls that create, edit and merge an author's drafts. The handlers that install
 * registers run behind signedIn, which turns the request into the caller's id, and those that work
 * on stored drafts fetch them through ownDraft. A new draft takes one path: build the document,
 * number it with numberedDraft, hand it to addSpectrum, reply with that same document. An edit
 * changes the row's document and writes the row back in a store transaction.
 */
#include "support/server/draft_model.h"

#include "protocol/models/admin_demo_credit.h"
#include "protocol/models/editing_sync.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"
#include "support/server/account_model.h"
#include "support/server/demo_fixtures.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_cover_calls.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <string>

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;

// Every refusal made here is a 400, also for a missing draft; callers tell the cases apart by the
// error type.
Response refused(const QString& message, ErrorType type = ErrorType::InvalidOperationError) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = type}));
}

Response notFound() { return refused(SpectrumModel::notFoundMessage(), ErrorType::NotFoundError); }

// The text as a one-insert Delta in JSON form, so "力学" gives [{"insert":"力学\n"}]. The newline is
// added because a Delta document ends with one.
std::string delta(const QString& text) {
    return platform::json::encode(Json::array({Json{{"insert", (text + u'\n').toStdString()}}}));
}

// Every id of the nodes, their problems and contents, and of the solution
// flows and their parts, in the order met.
void collectIds(const Json& value, const char* key, std::vector<std::string>& ids) {
    if (value.is_object()) {
        for (const auto& [name, item] : value.items()) {
            // Just string values count: the spectrum's own id, which numberedDraft writes as a
            // number, is passed over.
            if (item.is_string() && (name == "id" || name == "contentId" || name == "problemContentId"))
                ids.push_back(item.get<std::string>());
            collectIds(item, key, ids);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) collectIds(item, key, ids);
    }
}

bool isUuidText(const std::string& text) {
    static const QRegularExpression uuid(QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(QString::fromStdString(text)).hasMatch();
}

// The spectrum's document with every node, content and flow id new, also
// where a text (a reference embed) names it.
Json withAllIdsNew(const Json& doc) {
    std::vector<std::string> ids;
    // Ids are gathered from the spectrum alone, but the replacement below runs over the whole
    // document, so lists beside it that name a node or content follow along.
    collectIds(doc.value("spectrum", Json::object()), nullptr, ids);
    std::map<std::string, std::string> renamed;
    // The replacement is a plain substring search, so only ids in full UUID form take part; a
    // short id such as "12" would also match inside unrelated numbers and words. An id met several
    // times gets one new value.
    for (const auto& id : ids)
        if (isUuidText(id) && !renamed.contains(id)) renamed.emplace(id, protocol::Uuid::v4().toUtf8());
    // Working on the encoded text also reaches ids inside JSON that is itself stored as a string,
    // since hex digits and hyphens look the same however often the text is escaped.
    std::string text = platform::json::encode(doc);
    for (const auto& [from, to] : renamed) {
        // The search goes on behind the id just written, so replaced text is not scanned again.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return platform::json::parse(text);
}

// The document carries no ids yet and its displayOrder is a placeholder; it must pass through
// numberedDraft before it is stored.
Json emptySpectrumDoc(const QString& name, const QString& description, const QString& owner) {
    Json spectrum = Json::object();
    spectrum["__className__"] = "Spectrum";
    spectrum["spectrumName"] = name.toStdString();
    spectrum["description"] = description.toStdString();
    spectrum["nodes"] = Json::array();
    spectrum["rootNodeOrder"] = Json::array();
    spectrum["solutionFlows"] = Json::array();
    spectrum["spectrumVersion"] = 1;
    Json doc = Json::object();
    doc["__className__"] = "EditSpectrum";
    doc["spectrum"] = spectrum;
    doc["displayOrder"] = 0;
    doc["pastedNodes"] = Json::array();
    doc["removedNodes"] = Json::array();
    doc["problemContentNodeRef"] = Json::array();
    doc["removedProblemContentIds"] = Json::array();
    doc["violationMarkers"] = Json::array();
    doc["ownerId"] = owner.toStdString();
    return doc;
}

// A section root named after a merge source, holding its roots.
Json sectionRoot(const QString& title, const Json& children) {
    // The roots become childrenIds in their given order, and the title serves a second time as the
    // intro text. The section gets its own new id, which the caller has to enter in rootNodeOrder.
    return Json{{"__className__", "ServerNode"}, {"id", protocol::Uuid::v4().toUtf8()}, {"childrenIds", children},
                {"title", title.toStdString()},  {"kind", "section"},
                {"introBody", delta(title)},     {"problems", Json::array()}};
}

}  // namespace

Json DraftModel::numberedDraft(Json doc, const QString& owner) const {
    auto& store = spectra_.store();
    const std::int64_t id = store.nextSpectrumId();
    std::int64_t order = 0;
    // One past the highest order in the owner's library, a missing order counting as 0: orders 0,
    // 3 and none give 4, and an empty library gives 0.
    for (const auto& fields : store.indexFields(owner))
        order = std::max(order, fields.displayOrder.value_or(0) + 1);
    // With 12 as the next spectrum id, the document gets id 4012, while spectrumId and the inner
    // spectrum's id are both 12.
    doc["id"] = id + 4000;
    doc["spectrumId"] = id;
    doc["ownerId"] = owner.toStdString();
    doc["displayOrder"] = order;
    doc["spectrum"]["id"] = id;
    // A copied document may bring a higher version along; a new draft starts at 1 whatever its
    // source had.
    doc["spectrum"]["spectrumVersion"] = 1;
    return doc;
}

// The handlers keep this model, the accounts and the spectra by reference, so all three must
// outlive the server's use of its endpoints.
void DraftModel::install(TestServer& server) {
    auto& accounts = accounts_;
    // The caller's auth user id, or the framework's refusal for a call without one.
    const auto signedIn = [&accounts](auto handler) {
        // The handler is captured by value because signedIn's own parameter is gone by the time a
        // request comes in. It receives the caller's id in place of the request, followed by the
        // call's arguments.
        return [&accounts, handler](const RecordedRequest& request, const auto&... arguments) {
            const auto* user = accounts.callerOf(request.authorization());
            if (user == nullptr) return AccountModel::notSignedIn();
            return handler(user->authUserId, arguments...);
        };
    };
    auto& spectra = spectra_;
    auto& endpoints = server.endpoints();
    // The caller's stored draft, or none.
    const auto ownDraft = [&spectra](const QString& caller, std::int64_t id) {
        auto row = spectra.store().spectrum(id);
        // A draft of another owner is treated like a missing one, so the reply does not reveal
        // that it exists.
        if (row && row->owner != caller) row.reset();
        return row;
    };

    endpoints.spectrum.addSpectrum = signedIn([this](const QString& caller, const QString& description,
                                                     const QString& name, const std::optional<QString>& themeImage) {
        // Trimming serves the blank test only; the name is stored as it was sent, spaces included.
        if (name.trimmed().isEmpty()) return refused(blankNameMessage());
        Json doc = numberedDraft(emptySpectrumDoc(name, description, caller), caller);
        if (themeImage) doc["spectrum"]["themeImage"] = themeImage->toStdString();
        spectra_.addSpectrum(caller, doc);
        return recordReply(*EditSpectrum::fromJson(doc));
    });

    endpoints.spectrum.forkDemoSpectrumDraft = signedIn([this](const QString& caller, const QString& fixtureKey) {
        auto standard = standardDemoDraft(fixtureKey, 0, caller);
        if (!standard) return refused(QStringLiteral("未知的示范题谱：") + fixtureKey.trimmed());
        // Ids are renewed before numbering, so two forks of the same fixture share no node,
        // content or flow id in UUID form.
        Json doc = numberedDraft(withAllIdsNew(*standard), caller);
        // A fork is the author's own draft: no restore to the fixture.
        doc.erase("demoSeedFixtureKey");
        spectra_.addSpectrum(caller, doc);
        return recordReply(*EditSpectrum::fromJson(doc));
    });

    endpoints.spectrum.updateSpectrumInfo =
        signedIn([this, ownDraft](const QString& caller, std::int64_t id, const QString& name,
                                  const QString& description, const std::optional<QString>& themeImage) {
            auto row = ownDraft(caller, id);
            // Ownership is settled before the name is looked at: a blank name for someone else's
            // draft is answered as not found.
            if (!row) return notFound();
            if (name.trimmed().isEmpty()) return refused(blankNameMessage());
            auto& spectrum = row->doc["spectrum"];
            spectrum["spectrumName"] = name.toStdString();
            spectrum["description"] = description.toStdString();
            if (themeImage) spectrum["themeImage"] = themeImage->toStdString();
            spectra_.store().transaction([&] { spectra_.store().putSpectrum(*row); });
            // The reply is the inner spectrum, not the whole draft document that the creating
            // calls return.
            return recordReply(*Spectrum::fromJson(spectrum));
        });

    endpoints.cos.updateSpectrumThemeUrl =
        signedIn([this, ownDraft](const QString& caller, std::int64_t id, const QString& url) {
            auto row = ownDraft(caller, id);
            if (!row) return notFound();
            // The address is checked against this spectrum's id and its owner, so it has to belong
            // to this very draft.
            if (!SpectrumCoverCalls::isUploadAddressOf(id, row->owner, url))
                return refused(QStringLiteral("封面地址无效"));
            row->doc["spectrum"]["themeImage"] = url.trimmed().toStdString();
            spectra_.store().transaction([&] { spectra_.store().putSpectrum(*row); });
            return recordReply(*Spectrum::fromJson(row->doc["spectrum"]));
        });

    endpoints.spectrum.mergeEditSpectrums =
        signedIn([this, ownDraft](const QString& caller, const Ptr<MergeEditSpectrumsRequest>& request) {
            if (!request) return refused(QStringLiteral("合并请求不能为空"));
            if (request->newName().trimmed().isEmpty()) return refused(blankNameMessage());
            std::vector<std::int64_t> ids;
            // Drops repeated ids and keeps the order of first mention, which becomes the order of
            // the merged content: 7, 3, 7 gives 7, 3. The count is tested afterwards, so 7, 7 is
            // refused as a single draft.
            for (const auto id : request->sourceSpectrumIds())
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
            if (ids.size() < 2) return refused(QStringLiteral("至少需要两个草稿题谱才能合并"));
            Json merged = emptySpectrumDoc(request->newName().trimmed(), request->newDescription(), caller);
            auto& target = merged["spectrum"];
            for (const auto id : ids) {
                const auto row = ownDraft(caller, id);
                // One source that is missing or not the caller's refuses the whole merge. Nothing
                // has been stored by then, since the merged draft is added only after the loop.
                if (!row) return refused(QStringLiteral("只能合并自己的草稿题谱"), ErrorType::NotFoundError);
                // Each source gets its own fresh ids, so sources that share UUIDs do not collide
                // once their nodes lie in one list.
                const Json source = withAllIdsNew(row->doc)["spectrum"];
                for (const auto& node : source.value("nodes", Json::array())) target["nodes"].push_back(node);
                for (const auto& flow : source.value("solutionFlows", Json::array()))
                    if (!flow.is_null()) target["solutionFlows"].push_back(flow);
                const Json roots = source.value("rootNodeOrder", Json::array());
                // Sources with roots a, b and c: grouped, the new roots are two sections, the
                // first holding a and b, the second c; otherwise they are a, b, c in a row.
                if (request->layout() == SpectrumMergeLayout::groupBySpectrum) {
                    Json section = sectionRoot(QString::fromStdString(source.value("spectrumName", std::string())), roots);
                    // The id is read before the section is moved into the nodes.
                    target["rootNodeOrder"].push_back(section["id"]);
                    target["nodes"].push_back(std::move(section));
                } else {
                    for (const auto& root : roots) target["rootNodeOrder"].push_back(root);
                }
            }
            // Moving merged ends the use of target, which refers into it.
            Json doc = numberedDraft(std::move(merged), caller);
            spectra_.addSpectrum(caller, doc);
            return recordReply(*EditSpectrum::fromJson(doc));
        });
}

}  // namespace testing_support
