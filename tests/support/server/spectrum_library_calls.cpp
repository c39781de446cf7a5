/*
 * Answers the author's calls on their whole collection: the index of drafts and products, the
 * order of the drafts, the product list and deletion. Each handler runs behind a wrapper that
 * works out the caller and refuses a call without one, then reads or writes the model's store
 * directly. Index and reordering must agree on what a draft is, so both leave out the ids from
 * publishedMothers; otherwise a client could not send back the list it was shown.
 */
#include "support/server/spectrum_library_calls.h"

#include "protocol/models/editing_sync.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/publishing.h"
#include "support/server/account_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"

#include <algorithm>
#include <map>
#include <set>

namespace testing_support {

namespace {

using namespace protocol::models;
using platform::json::Json;

Response invalidOperation(const QString& message) {
    return errorReply(400, *ServerException::create({.message = message, .errorType = ErrorType::InvalidOperationError}));
}

}  // namespace

// Goes through the owner's product listings and collects the spectrumId of those flagged
// publishedMother. A listing without the flag, or whose spectrumId is missing or not an integer,
// adds nothing.
std::set<std::int64_t> SpectrumLibraryCalls::publishedMothers(const SpectrumStore& store, const QString& owner) {
    std::set<std::int64_t> mothers;
    for (const auto& product : store.productListingsOf(owner))
        if (product.value("publishedMother", false) && product.value("spectrumId", Json()).is_number_integer())
            mothers.insert(product["spectrumId"].get<std::int64_t>());
    return mothers;
}

void SpectrumLibraryCalls::install(TestServer& server) {
    // The handlers capture the model and not this object: SpectrumModel::install calls this on a
    // temporary, which is gone before the first request arrives. The model itself must outlive the
    // server's use of them.
    SpectrumModel& model = model_;
    // The caller, or the framework's refusal for a call without one.
    const auto signedIn = [&model](auto handler) {
        return [&model, handler](const RecordedRequest& request, const auto&... arguments) {
            const QString caller = model.callerId(request);
            if (caller.isEmpty()) return AccountModel::notSignedIn();
            return handler(caller, arguments...);
        };
    };
    auto& spectrum = server.endpoints().spectrum;

    // Every draft of the caller, as the library lists it.
    spectrum.findAuthorSpectrumIndex = signedIn([&model](const QString& caller) {
        Json items = Json::array();
        // A draft that publishing turned into a product's mother is listed
        // as the product's item only.
        const auto mothers = publishedMothers(model.store_, caller);
        const auto textOrNull = [](const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(); };
        // Filled while the drafts are walked and read while the products are, so the draft loop
        // has to run first. It holds the mothers alone, as those are the drafts whose key moves to
        // a product's item.
        std::map<std::int64_t, Json> demoKeys;
        for (const auto& fields : model.store_.indexFields(caller)) {
            if (mothers.contains(fields.header.id)) {
                demoKeys[fields.header.id] = textOrNull(fields.demoSeedFixtureKey);
                continue;
            }
            Json item = Json::object();
            item["__className__"] = "AuthorSpectrumIndexItem";
            item["spectrumId"] = fields.header.id;
            item["editSpectrumId"] = fields.header.editId;
            item["spectrumName"] = fields.header.name.toStdString();
            item["description"] = textOrNull(fields.description);
            item["themeImage"] = textOrNull(fields.themeImage);
            item["displayOrder"] = fields.displayOrder ? Json(*fields.displayOrder) : Json();
            item["spectrumVersion"] = fields.header.version;
            item["isPublished"] = false;
            item["demoSeedFixtureKey"] = textOrNull(fields.demoSeedFixtureKey);
            items.push_back(std::move(item));
        }
        // Each published product's mother item.
        for (const auto& product : model.store_.productListingsOf(caller)) {
            Json item = Json::object();
            item["__className__"] = "AuthorSpectrumIndexItem";
            item["spectrumId"] = product.value("spectrumId", Json());
            item["productId"] = product.value("id", Json());
            item["spectrumName"] = product.value("name", Json());
            item["description"] = product.value("discribtion", Json());
            item["displayOrder"] = product.value("publishedDisplayOrder", Json());
            // A listing without a spectrum object still gets its item, just without a themeImage
            // and spectrumVersion.
            if (const auto spectrum = product.find("spectrum"); spectrum != product.end() && spectrum->is_object()) {
                item["themeImage"] = spectrum->value("themeImage", Json());
                item["spectrumVersion"] = spectrum->value("spectrumVersion", Json());
            }
            item["isPublished"] = true;
            item["moderationStatus"] = product.value("moderationStatus", Json());
            // A demo's product is a demo too: its mother draft holds the key.
            if (const auto id = product.value("spectrumId", Json()); id.is_number_integer())
                if (const auto key = demoKeys.find(id.get<std::int64_t>()); key != demoKeys.end())
                    item["demoSeedFixtureKey"] = key->second;
            items.push_back(std::move(item));
        }
        return recordReply(*AuthorSpectrumIndex::fromJson(Json{{"__className__", "AuthorSpectrumIndex"}, {"items", items}}));
    });

    // A new order of exactly the caller's drafts; anything else means the
    // client's list is stale.
    spectrum.reorderMySpectrums = signedIn([&model](const QString& caller, const std::vector<std::int64_t>& ordered) {
        std::set<std::int64_t> drafts;
        const auto mothers = publishedMothers(model.store_, caller);
        for (const auto& header : model.store_.headers())
            if (header.owner == caller && !mothers.contains(header.id)) drafts.insert(header.id);
        const std::set<std::int64_t> asked(ordered.begin(), ordered.end());
        // The size check catches duplicates that the set hides: with drafts 3 and 5, the list 3,
        // 3, 5 becomes the set {3, 5} and would otherwise match. A missing, foreign or published
        // id fails the set comparison.
        if (asked.size() != ordered.size() || asked != drafts)
            return invalidOperation(QString::fromUtf8(draftOrderConflictMessage()));
        model.store_.transaction([&] {
            for (std::size_t position = 0; position < ordered.size(); ++position) {
                // The row can be dereferenced because the ids were just shown to equal the
                // caller's drafts in the store.
                auto row = *model.store_.spectrum(ordered[position]);
                // Positions count from 0, so the order 9, 4 stores 0 for draft 9 and 1 for draft
                // 4. The row's version stays as it was, so an open editor's next sync is not made
                // stale by a reordering.
                row.doc["displayOrder"] = static_cast<std::int64_t>(position);
                model.store_.putSpectrum(row);
            }
        });
        Json answer = Json::array();
        for (const auto id : ordered) answer.push_back(id);
        return Response::json(answer);
    });

    // The caller's own products (userId null).
    server.endpoints().spectrumProduct.getOnesProducts =
        signedIn([&model](const QString& caller, const std::optional<QString>&) {
            // The userId argument is ignored: the answer is for the signed-in caller whatever it
            // holds.
            Json products = Json::array();
            for (const auto& product : model.store_.productsOf(caller)) products.push_back(product);
            return recordReply(*SpectrumProducts::fromJson(
                Json{{"__className__", "SpectrumProducts"}, {"spectrumProducts", products}}));
        });

    spectrum.deleteSpectrum = signedIn([&model](const QString& caller, std::int64_t spectrumId) {
        const auto row = model.store_.spectrum(spectrumId);
        // An unknown id and another author's spectrum give the same error, so the answer does not
        // tell which it was.
        if (!row || row->owner != caller)
            return errorReply(400, *ServerException::create({.message = SpectrumModel::notFoundMessage(),
                                                             .errorType = ErrorType::NotFoundError}));
        model.store_.transaction([&] { model.store_.deleteSpectrum(row->id); });
        return Response::json(Json(true));
    });
}

}  // namespace testing_support
