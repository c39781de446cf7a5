/*
 * Answers the two object-store calls for a spectrum's cover with signed addresses, and holds the
 * rules that turn a stored cover value into an object path. Both handlers find the caller, then a
 * spectrum that caller owns, then sign a path; the picture's bytes do not pass through here.
 * Reading accepts a bare key or a whole upload address, while uploading makes a new key. Both
 * build on coverPath, so a key made for an upload leads back to the same object when it is read.
 */
#include "support/server/spectrum_cover_calls.h"

#include "protocol/models/errors_invites.h"
#include "support/server/account_model.h"
#include "support/server/object_store_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace testing_support {

// An absent or wrongly typed spectrum or themeImage gives the same empty key as a blank one, so a
// caller has a single case to test.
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

namespace {

// Tells a whole address from a bare object key. The match is case-sensitive and needs the scheme
// at the very start, which is why both callers trim the value first.
bool looksLikeAddress(const QString& themeImage) {
    return themeImage.startsWith(QLatin1String("http://")) || themeImage.startsWith(QLatin1String("https://"));
}

// The extension of a new cover's key: letters and digits only, else "jpg".
QString safeExtension(const QString& asked) {
    const QString trimmed = asked.trimmed();
    // The extension becomes part of an object path, so a dot, a slash or a non-ASCII letter falls
    // back as well: " png " stays png, while "tar.gz" becomes jpg.
    if (trimmed.isEmpty() || trimmed.size() > 8) return QStringLiteral("jpg");
    for (const QChar c : trimmed)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return QStringLiteral("jpg");
    return trimmed;
}

}  // namespace

QString SpectrumCoverCalls::coverPathOf(std::int64_t spectrumId, const QString& owner, const QString& themeImage) {
    const QString value = themeImage.trimmed();
    if (looksLikeAddress(value)) return QUrl(value).path();
    return coverPath(spectrumId, owner, value);
}

bool SpectrumCoverCalls::isUploadAddressOf(std::int64_t spectrumId, const QString& owner, const QString& themeImage) {
    const QString value = themeImage.trimmed();
    if (!looksLikeAddress(value)) return false;
    const QUrl address(value);
    // An empty key gives the part of the path that this spectrum's covers share. The address must
    // add exactly one name to it: the bare prefix, a deeper path or an address with a query is
    // turned down.
    const QString prefix = coverPath(spectrumId, owner, QString());
    return address.isValid() && !address.hasQuery() && address.path().startsWith(prefix) &&
           address.path().size() > prefix.size() && !address.path().mid(prefix.size()).contains(u'/');
}

void SpectrumCoverCalls::install(TestServer& server) {
    store_.limitUploads(QStringLiteral("/covers/"), kCoverByteLimit);
    server.endpoints().cos.getSpectrumThemePicSignedUrl = [this](const RecordedRequest& request, std::int64_t spectrumId) {
        using namespace protocol::models;
        const auto* user = accounts_.callerOf(request.authorization());
        if (user == nullptr) return AccountModel::notSignedIn();
        // The index's fields are read inside SQLite: decoding a large draft's
        // whole document for its cover key took longer than the call's limit.
        const auto fields = spectra_.store().indexFields(user->authUserId);
        // Searching the caller's own rows makes another author's spectrum look the same as an
        // unknown id.
        const auto row = std::find_if(fields.begin(), fields.end(),
                                      [spectrumId](const auto& entry) { return entry.header.id == spectrumId; });
        if (row == fields.end())
            return errorReply(400, *ServerException::create({.message = SpectrumModel::notFoundMessage(),
                                                             .errorType = ErrorType::NotFoundError}));
        const QString key = row->themeImage.value_or(QString()).trimmed();
        if (key.isEmpty()) return Response::json(platform::json::Json());
        const QUrl address = store_.signedUrl("GET", coverPathOf(row->header.id, row->header.owner, key));
        return Response::json(address.toString(QUrl::FullyEncoded).toStdString());
    };
    server.endpoints().cos.getSpectrumThemePicUploadUrl = [this](const RecordedRequest& request, std::int64_t spectrumId,
                                                                 const QString& fileExtension,
                                                                 const QString& contentType) {
        using namespace protocol::models;
        const auto* user = accounts_.callerOf(request.authorization());
        if (user == nullptr) return AccountModel::notSignedIn();
        const auto header = spectra_.store().header(spectrumId);
        if (!header || header->owner != user->authUserId)
            return errorReply(400, *ServerException::create({.message = SpectrumModel::notFoundMessage(),
                                                             .errorType = ErrorType::NotFoundError}));
        if (!contentType.trimmed().toLower().startsWith(QLatin1String("image/")))
            return errorReply(400, *ServerException::create({.message = QStringLiteral("封面只能上传图片"),
                                                             .errorType = ErrorType::InvalidOperationError}));
        // A new UUID for each call keeps an upload from replacing the cover in use. Nothing is
        // written to the spectrum here, so the new object becomes its cover once themeImage names
        // it.
        const QString key = QStringLiteral("cover-%1.%2")
                                .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), safeExtension(fileExtension));
        const QUrl address = store_.signedUrl("PUT", coverPath(spectrumId, header->owner, key), contentType.toUtf8());
        return Response::json(address.toString(QUrl::FullyEncoded).toStdString());
    };
}

}  // namespace testing_support
