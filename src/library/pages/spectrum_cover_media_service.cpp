/*
 * Handles the cover picture of a spectrum between the local disk, the server and the object store.
 * The server client only hands out addresses; the picture's bytes go straight to the store through
 * the service's own store client. The provider at the end builds the service around the current
 * client and makes a new one when that client changes.
 */
#include "library/pages/spectrum_cover_media_service.h"

#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "content/media/object_store_client.h"
#include "learning/views/spectrum_cover_url.h"
#include "library/pages/spectrum_description_parse.h"
#include "platform/rpc/http_transfer_exception.h"

#include <QUrl>

namespace library::pages {

// The client is a borrowed pointer and must outlive the service, while the store client is owned.
SpectrumCoverMediaService::SpectrumCoverMediaService(app::server::ServerClient* client)
    : client_(client), store_(std::make_unique<content::media::ObjectStoreClient>()) {}

// Defined here because the header only forward-declares the store client, and the unique_ptr needs
// the complete type to delete it.
SpectrumCoverMediaService::~SpectrumCoverMediaService() = default;

QCoro::Task<node_editor::actions::MediaPickResult> SpectrumCoverMediaService::pickImage(QWidget* parent) {
    return node_editor::actions::pickImageFile(parent);
}

QCoro::Task<std::optional<QString>> SpectrumCoverMediaService::signedCoverUrl(std::int64_t spectrumId) {
    return learning::views::loadSpectrumCoverUrl(*client_, spectrumId);
}

QCoro::Task<std::optional<QString>> SpectrumCoverMediaService::uploadCover(std::int64_t spectrumId,
                                                                          node_editor::actions::PickedMediaFile file) {
    const auto address = co_await client_->cos().getSpectrumThemePicUploadUrl(
        spectrumId, coverFileExtension(file.fileName), file.mimeType);
    if (!address || address->isEmpty()) co_return std::nullopt;
    const QUrl url(*address);
    // Only an http(s) address is written to: anything else would reach the disk.
    if (!content::media::isUsableSignedUrl(url)) co_return std::nullopt;
    try {
        co_await store_->put(url, file.bytes, file.mimeType, {});
    } catch (const platform::rpc::HttpTransferException& error) {
        if (error.errorKind() == platform::rpc::HttpTransferErrorKind::badStatus) co_return std::nullopt;
        throw;
    }
    // The transfer needs the full address, but the returned one drops the query: an address ending
    // in cover.png?x=1 comes back ending in cover.png.
    co_return withoutQuery(*address);
}

const platform::state::Provider<std::shared_ptr<SpectrumCoverMediaService>> spectrumCoverMediaServiceProvider{
    QStringLiteral("spectrumCoverMediaServiceProvider"),
    [](platform::state::Ref& ref) {
        return std::make_shared<SpectrumCoverMediaService>(ref.watch(app::state::clientProvider));
    },
    app::state::catalogueOptions("spectrumCoverMediaServiceProvider")};

}  // namespace library::pages
