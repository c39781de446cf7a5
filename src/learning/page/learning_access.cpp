/*
 * Loads the reader's accesses and single spectra through an API object made for each call around
 * the given client. The provider wraps the first loader, using the client it reads from the state
 * container. Failures of the two list loaders reach the awaiting caller, while the spectrum loader
 * turns them into a null result.
 */
#include "learning/page/learning_access.h"

#include "app/dialogs/report_error.h"
#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "learning/page/viewer_learning_api.h"

namespace learning::page {

const platform::state::FutureProvider<ViewerAccesses> viewerClientProvider{
    QStringLiteral("viewerClientProvider"),
    [](platform::state::Ref& ref) -> QCoro::Task<ViewerAccesses> {
        co_return co_await viewerAccessesLoad(*ref.read(app::state::clientProvider));
    },
    app::state::catalogueOptions("viewerClientProvider")};

// The client is taken by reference, so it must stay alive until the task has finished.
QCoro::Task<ViewerAccesses> viewerAccessesLoad(app::server::ServerClient& client) {
    co_return ViewerAccesses{co_await ViewerLearningApi(client).getAccesses()};
}

QCoro::Task<std::vector<models::Ptr<models::LearningSpectrum>>> loadStudentDataAccesses(
    app::server::ServerClient& client) {
    co_return co_await ViewerLearningApi(client).getAccesses();
}

QCoro::Task<models::Ptr<models::LearningSpectrum>> loadStudentDataLearningSpectrum(app::server::ServerClient& client,
                                                                                 std::int64_t learningSpectrumId) {
    try {
        // Awaiting inside the try block is what brings a failed request to the handler below.
        co_return co_await ViewerLearningApi(client).getLearningSpectrum(learningSpectrumId);
    } catch (...) {
        app::dialogs::reportError(std::current_exception(), QStringLiteral("studentDataLearningSpectrumProvider"),
                                  app::dialogs::ErrorDisplayMode::silent);
    }
    // Reached only after a failure, so callers must test for null.
    co_return models::Ptr<models::LearningSpectrum>();
}

}  // namespace learning::page
