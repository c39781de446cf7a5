#pragma once

#include "node_editor/actions/media_picker.h"
#include "platform/state/provider.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace app::server {
class ServerClient;
}
namespace content::media {
class ObjectStoreClient;
}

// The cover picture of a published spectrum: picking one, the signed
// address of the stored one, and the upload of a new one to the object store.
namespace library::pages {

class SpectrumCoverMediaService {
public:
    explicit SpectrumCoverMediaService(app::server::ServerClient* client);
    virtual ~SpectrumCoverMediaService();

    virtual QCoro::Task<node_editor::actions::MediaPickResult> pickImage(QWidget* parent);
    // cos.getSpectrumThemePicSignedUrl; none while nobody is signed in.
    virtual QCoro::Task<std::optional<QString>> signedCoverUrl(std::int64_t spectrumId);
    // The upload address (without its query) once the picture is there; none
    // when no address came or the store answered another status than 200 or
    // 201. A transfer that fails otherwise throws HttpTransferException,
    // whose text never holds the signature.
    virtual QCoro::Task<std::optional<QString>> uploadCover(std::int64_t spectrumId,
                                                           node_editor::actions::PickedMediaFile file);

private:
    app::server::ServerClient* client_;
    std::unique_ptr<content::media::ObjectStoreClient> store_;
};

extern const platform::state::Provider<std::shared_ptr<SpectrumCoverMediaService>> spectrumCoverMediaServiceProvider;

}  // namespace library::pages
