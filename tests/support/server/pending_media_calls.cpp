/*
 * Answers the media calls: hands out signed object store addresses for the caller's own spectra
 * and confirms uploads, charging their fee. A client asks for a PUT address, uploads straight to
 * the store, then confirms with the file's size; the confirmation compares that size with the
 * stored object before charging the ledger. Confirmed keys are kept in confirmed_, which makes
 * repeats free and which SpectrumModel consults through a filter.
 */
#include "support/server/pending_media_calls.h"

#include "support/server/balance_ledger.h"

#include "protocol/models/editing_sync.h"
#include "protocol/models/errors_invites.h"
#include "protocol/models/object_storage.h"
#include "support/server/account_model.h"
#include "support/server/object_store_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <array>
#include <optional>

namespace testing_support {

namespace {

using namespace protocol::models;

// 800 MiB; a file of exactly this size is still accepted.
constexpr std::int64_t kSizeLimit = 838'860'800;

// Sent as a 400 whose body carries NotFoundError, not as an HTTP 404.
Response notFound() {
    return errorReply(400, *ServerException::create(
                               {.message = SpectrumModel::notFoundMessage(), .errorType = ErrorType::NotFoundError}));
}

// A rejected upload is answered with an ordinary record whose success is false, unlike notFound(),
// which is an error reply. requiredPoints is given when the balance falls short.
Response confirmation(bool success, int fee, std::optional<SyncErrorCode> code = std::nullopt,
                      std::optional<std::int64_t> requiredPoints = std::nullopt) {
    return recordReply(ConfirmUploadResult::create(
        {.success = success, .fee = fee, .errorCode = code, .requiredPoints = requiredPoints}));
}

}  // namespace

PendingMediaCalls::PendingMediaCalls(AccountModel& accounts, SpectrumModel& spectra, ObjectStoreModel& store)
    : accounts_(accounts), spectra_(spectra), store_(store) {
    // The filter reads confirmed_ through this object at the time of each call, so later
    // confirmations count at once, and this object must live as long as the filter may be called.
    spectra_.setConfirmedUploadFilter([this](const QString& key) { return confirmed_.contains(key); });
}

QString PendingMediaCalls::mediaPath(std::int64_t spectrumId, const QString& owner, const QString& key) {
    return ObjectStoreModel::objectPath(QStringLiteral("media"), spectrumId, owner, key);
}

int PendingMediaCalls::uploadFee(std::int64_t size, bool isVideo) {
    // Upper bounds in MiB with the image and video fee; above the last, 20 and 260.
    struct Row {
        double mebibytes;
        int image;
        int video;
    };
    // Rows must ascend by size, because the first bound that holds the file wins. Bounds are
    // inclusive: exactly 5 MiB costs 1 as an image and 3 as a video, while 6 MiB falls in the 20
    // MiB row and costs 3 or 10.
    static constexpr std::array rows{Row{1, 0, 0},     Row{5, 1, 3},     Row{20, 3, 10},  Row{50, 8, 20},
                                     Row{100, 15, 35}, Row{200, 20, 68}, Row{400, 20, 135}};
    const double mebibytes = double(size) / 1048576.0;
    for (const auto& row : rows)
        if (mebibytes <= row.mebibytes) return isVideo ? row.video : row.image;
    return isVideo ? 260 : 20;
}

void PendingMediaCalls::install(TestServer& server) {
    auto& cos = server.endpoints().cos;
    // The owner of the caller's own spectrum, or none.
    const auto ownerOf = [this](const RecordedRequest& request, std::int64_t spectrumId) -> std::optional<QString> {
        const auto* user = accounts_.callerOf(request.authorization());
        const auto header = spectra_.store().header(spectrumId);
        if (user == nullptr || !header || header->owner != user->authUserId) return std::nullopt;
        return header->owner;
    };
    // The helpers capture one another by value because the installed handlers go on using them
    // after install() has returned.
    const auto putUrl = [this, ownerOf](const RecordedRequest& request, std::int64_t spectrumId, const QString& key,
                                        const QString& contentType) {
        const auto owner = ownerOf(request, spectrumId);
        if (!owner) return notFound();
        // The content type goes into the signature, so the upload has to send the same one or the
        // store refuses it.
        const QUrl address = store_.signedUrl("PUT", mediaPath(spectrumId, *owner, key), contentType.toUtf8());
        return Response::json(address.toString(QUrl::FullyEncoded).toStdString());
    };
    const auto methodUrl = [this, ownerOf](const RecordedRequest& request, std::int64_t spectrumId, const QString& key,
                                           CosType method) {
        const auto owner = ownerOf(request, spectrumId);
        if (!owner) return notFound();
        // Whatever is neither DELETE nor PUT is signed as GET. The signature is bound to the verb,
        // so a reading address cannot be used to delete.
        const QByteArray verb = method == CosType::DELETE ? "DELETE" : method == CosType::PUT ? "PUT" : "GET";
        const QUrl address = store_.signedUrl(verb, mediaPath(spectrumId, *owner, key));
        return Response::json(address.toString(QUrl::FullyEncoded).toStdString());
    };
    const auto confirm = [this, ownerOf](const RecordedRequest& request, std::int64_t spectrumId, const QString& key,
                                         std::int64_t fileSize) {
        // Counted before any check, so refused and repeated confirmations are included.
        ++confirmCalls_;
        const auto owner = ownerOf(request, spectrumId);
        if (!owner) return notFound();
        // A repeat, such as a retry after a lost reply, succeeds with fee 0 and does not reach the
        // ledger again.
        if (confirmed_.contains(key)) return confirmation(true, 0);
        const auto* object = store_.object(mediaPath(spectrumId, *owner, key));
        // The object must already be in the store with exactly the claimed size, so the fee below
        // rests on the real size and not on the caller's word.
        if (object == nullptr || object->bytes.size() != fileSize) return confirmation(false, 0, SyncErrorCode::unknown);
        if (fileSize > kSizeLimit) return confirmation(false, 0, SyncErrorCode::uploadTooLarge);
        // Image or video is decided by the content type stored with the object, ignoring case;
        // anything that is not video pays the image fee.
        const int fee = uploadFee(fileSize, object->contentType.toLower().startsWith("video/"));
        if (fee > 0) {
            const auto charged = spectra_.ledger().charge(*owner, {.type = protocol::models::BalanceTransactionType::uploadFee,
                                                                   .points = fee,
                                                                   .note = QStringLiteral("媒体上传费：%1").arg(key),
                                                                   .relatedSpectrumId = spectrumId});
            // Returns before the key is recorded, so the client can top up and confirm the same
            // upload again. The fee goes back as the points required.
            if (!charged.done) return confirmation(false, 0, SyncErrorCode::insufficientBalance, fee);
        }
        confirmed_[key] = {spectrumId, fileSize, fee};
        return confirmation(true, fee);
    };
    // The section and spectrum variants share one handler each, and the Uuid argument is left
    // unused: the object's path depends on spectrum, owner and key alone.
    cos.putSectionContentSignedUrl = [putUrl](const RecordedRequest& request, std::int64_t spectrumId,
                                              protocol::Uuid, const QString& key, const QString& contentType) {
        return putUrl(request, spectrumId, key, contentType);
    };
    cos.putSpectrumContentSignedUrl = [putUrl](const RecordedRequest& request, std::int64_t spectrumId,
                                               protocol::Uuid, const QString& key, const QString& contentType) {
        return putUrl(request, spectrumId, key, contentType);
    };
    cos.getSectionContentSignedUrl = [methodUrl](const RecordedRequest& request, std::int64_t spectrumId,
                                                 protocol::Uuid, const QString& key, CosType method) {
        return methodUrl(request, spectrumId, key, method);
    };
    cos.getSpectrumContentSignedUrl = [methodUrl](const RecordedRequest& request, std::int64_t spectrumId,
                                                  protocol::Uuid, const QString& key, CosType method) {
        return methodUrl(request, spectrumId, key, method);
    };
    cos.confirmSectionUpload = [confirm](const RecordedRequest& request, std::int64_t spectrumId, protocol::Uuid,
                                         const QString& key, std::int64_t fileSize) {
        return confirm(request, spectrumId, key, fileSize);
    };
    cos.confirmUpload = [confirm](const RecordedRequest& request, std::int64_t spectrumId, protocol::Uuid,
                                  const QString& key, std::int64_t fileSize) {
        return confirm(request, spectrumId, key, fileSize);
    };
}

}  // namespace testing_support
