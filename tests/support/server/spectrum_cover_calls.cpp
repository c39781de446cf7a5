#include "support/server/spectrum_cover_calls.h"

#include "protocol/models/errors_invites.h"
#include "support/server/account_model.h"
#include "support/server/object_store_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <algorithm>

namespace testing_support {

QString SpectrumCoverCalls::coverKeyOf(const platform::json::Json& editSpectrum) {
    const auto spectrum = editSpectrum.find("spectrum");
    if (spectrum == editSpectrum.end() || !spectrum->is_object()) return {};
    const auto image = spectrum->find("themeImage");
    if (image == spectrum->end() || !image->is_string()) return {};
    return QString::fromStdString(image->get<std::string>()).trimmed();
}

QString SpectrumCoverCalls::coverPath(std::int64_t spectrumId, const QString& owner, const QString& key) {
    return ObjectStoreModel::objectPath(QStringLiteral("covers"), spectrumId, owner, key);
}

void SpectrumCoverCalls::install(TestServer& server) {
    server.endpoints().cos.getSpectrumThemePicSignedUrl = [this](const RecordedRequest& request, std::int64_t spectrumId) {
        using namespace protocol::models;
        const auto* user = accounts_.callerOf(request.authorization());
        if (user == nullptr) return AccountModel::notSignedIn();
        // The index's fields are read inside SQLite: decoding a large draft's
        // whole document for its cover key took longer than the call's limit.
        const auto fields = spectra_.store().indexFields(user->authUserId);
        const auto row = std::find_if(fields.begin(), fields.end(),
                                      [spectrumId](const auto& entry) { return entry.header.id == spectrumId; });
        if (row == fields.end())
            return errorReply(400, *ServerException::create({.message = SpectrumModel::notFoundMessage(),
                                                             .errorType = ErrorType::NotFoundError}));
        const QString key = row->themeImage.value_or(QString()).trimmed();
        if (key.isEmpty()) return Response::json(platform::json::Json());
        const QUrl address = store_.signedUrl("GET", coverPath(row->header.id, row->header.owner, key));
        return Response::json(address.toString(QUrl::FullyEncoded).toStdString());
    };
}

}  // namespace testing_support
