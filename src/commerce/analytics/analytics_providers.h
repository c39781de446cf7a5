#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/container.h"
#include "protocol/models/analytics.h"
#include "protocol/models/learning.h"
#include "protocol/models/spectrum.h"

#include <qcoro/qcorotask.h>

#include <vector>

namespace commerce::analytics {

namespace models = protocol::models;

using ProductList = std::vector<models::Ptr<models::SpectrumProduct>>;
using LearningSpectrumList = std::vector<models::Ptr<models::LearningSpectrum>>;

// The author's figures, one server call each, loaded when a view first
// watches them and dropped with the last watcher. A failed call is the
// provider's error (retried by the container's default policy).
class AuthorSeatUsageNotifier final : public platform::state::AsyncNotifier<models::Ptr<models::SeatUsageStats>> {
public:
    QCoro::Task<models::Ptr<models::SeatUsageStats>> build() override;
};
extern const platform::state::AsyncNotifierProvider<AuthorSeatUsageNotifier> authorSeatUsageProvider;

class AuthorStudentActivityNotifier final
    : public platform::state::AsyncNotifier<models::Ptr<models::StudentActivityOverview>> {
public:
    QCoro::Task<models::Ptr<models::StudentActivityOverview>> build() override;
};
extern const platform::state::AsyncNotifierProvider<AuthorStudentActivityNotifier> authorStudentActivityProvider;

// The author's own products; a null reply is an empty list, so an author
// without products never sees an error.
class AuthorDataProductsNotifier final : public platform::state::AsyncNotifier<ProductList> {
public:
    QCoro::Task<ProductList> build() override;
};
extern const platform::state::AsyncNotifierProvider<AuthorDataProductsNotifier> authorDataProductsProvider;

// The reader's own learning spectra (viewerAccess.getAccesses).
class StudentDataAccessesNotifier final : public platform::state::AsyncNotifier<LearningSpectrumList> {
public:
    QCoro::Task<LearningSpectrumList> build() override;
};
extern const platform::state::AsyncNotifierProvider<StudentDataAccessesNotifier> studentDataAccessesProvider;

// The author data page's pull-to-refresh: loads the four figures of the
// page again and ends when all have settled; a failure shows in its card,
// never here.
QCoro::Task<> refreshAuthorDataPage(platform::state::Container& container);

}  // namespace commerce::analytics
