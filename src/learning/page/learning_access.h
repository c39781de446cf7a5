#pragma once

#include "platform/state/future_provider.h"
#include "platform/state/value_semantics.h"
#include "protocol/models/people.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <vector>

namespace app::server {
class ServerClient;
}

// How a reader reaches a learning spectrum: the reader's accesses and the
// two loaders the student data pages wrap.
namespace learning::page {

namespace models = protocol::models;

// The reader's accesses as "viewerAccess"/"getAccesses" lists them.
struct ViewerAccesses {
    std::vector<models::Ptr<models::LearningSpectrum>> accesses;

    LORVAN_DATA_RECORD(ViewerAccesses, accesses)
};

// The signed-in reader's accesses; released when nothing watches it.
extern const platform::state::FutureProvider<ViewerAccesses> viewerClientProvider;

[[nodiscard]] QCoro::Task<ViewerAccesses> viewerAccessesLoad(app::server::ServerClient& client);

// The student data pages' loaders; their providers are declared with those
// pages over these functions.
[[nodiscard]] QCoro::Task<std::vector<models::Ptr<models::LearningSpectrum>>> loadStudentDataAccesses(
    app::server::ServerClient& client);
// None when the call fails, for any reason; the failure is logged silently
// under "studentDataLearningSpectrumProvider", so that it is not lost.
[[nodiscard]] QCoro::Task<models::Ptr<models::LearningSpectrum>> loadStudentDataLearningSpectrum(
    app::server::ServerClient& client, std::int64_t learningSpectrumId);

}  // namespace learning::page
