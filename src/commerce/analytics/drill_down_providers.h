#pragma once

#include "platform/state/async_notifier.h"
#include "platform/state/family.h"
#include "protocol/models/analytics.h"
#include "protocol/models/people.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace commerce::analytics {

namespace models = protocol::models;

// The readers of one product shown so far: one page, or several merged.
struct SpectrumStudentsPageState {
    std::vector<models::Ptr<models::SpectrumStudentSummary>> students;
    std::int64_t totalAuthorizedStudents = 0;
    bool hasMore = false;
    std::optional<QString> nextCursor;
    bool isLoadingMore = false;
    std::exception_ptr loadMoreError;

    // Replaces what is given (nextCursor can be set to none explicitly);
    // isLoadingMore and loadMoreError always take the values passed.
    struct Changes {
        std::optional<std::vector<models::Ptr<models::SpectrumStudentSummary>>> students;
        std::optional<std::int64_t> totalAuthorizedStudents;
        std::optional<bool> hasMore;
        std::optional<std::optional<QString>> nextCursor;
        bool isLoadingMore = false;
        std::exception_ptr loadMoreError;
    };
    [[nodiscard]] SpectrumStudentsPageState copyWith(Changes changes) const;

    // The first page as the server sent it.
    [[nodiscard]] static SpectrumStudentsPageState firstPage(const models::SpectrumStudentsOverview& reply);

    friend bool operator==(const SpectrumStudentsPageState&, const SpectrumStudentsPageState&) = default;
};

// The old readers followed by the reply's, each reader (learning spectrum
// and viewer) once at its first place; the paging fields from the reply.
[[nodiscard]] SpectrumStudentsPageState mergeSpectrumStudentsPage(const SpectrumStudentsPageState& old,
                                                                  const models::SpectrumStudentsOverview& reply);

// One product's readers, keyed by its id; 50 at a time.
class TeacherSpectrumStudentsNotifier final
    : public platform::state::FamilyAsyncNotifier<SpectrumStudentsPageState, std::int64_t> {
public:
    static constexpr std::int64_t kPageSize = 50;

    QCoro::Task<SpectrumStudentsPageState> build() override;
    // One further page at a time; nothing without a loaded state, a cursor
    // or more to load. A failure keeps the readers and the cursor.
    QCoro::Task<> loadMoreSpectrumStudents();
};
extern const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<TeacherSpectrumStudentsNotifier>>
    teacherSpectrumStudentsProvider;

// The review figures of one product's problem nodes, keyed by the product id.
class AuthorSpectrumNodeReviewAggNotifier final
    : public platform::state::FamilyAsyncNotifier<models::Ptr<models::SpectrumNodeReviewAgg>, std::int64_t> {
public:
    QCoro::Task<models::Ptr<models::SpectrumNodeReviewAgg>> build() override;
};
extern const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<AuthorSpectrumNodeReviewAggNotifier>>
    authorSpectrumNodeReviewAggProvider;

// One reader of one product: (spectrumProductId, learningSpectrumId).
using StudentDetailKey = std::pair<std::int64_t, std::int64_t>;
class TeacherStudentSpectrumDetailNotifier final
    : public platform::state::FamilyAsyncNotifier<models::Ptr<models::SpectrumStudentDetail>, StudentDetailKey> {
public:
    QCoro::Task<models::Ptr<models::SpectrumStudentDetail>> build() override;
};
extern const platform::state::Family<StudentDetailKey,
                                     platform::state::AsyncNotifierProvider<TeacherStudentSpectrumDetailNotifier>>
    teacherStudentSpectrumDetailProvider;

// The drill-downs of all readers of a spectrum (the product's spectrum id);
// null when the server has none.
class AuthorDataDrillStatsNotifier final
    : public platform::state::FamilyAsyncNotifier<models::Ptr<models::DrillDownStats>, std::int64_t> {
public:
    QCoro::Task<models::Ptr<models::DrillDownStats>> build() override;
};
extern const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<AuthorDataDrillStatsNotifier>>
    authorDataDrillStatsProvider;

// The reader's own learning copy, keyed by its id; null when the call fails
// for any reason (the failure is logged, not shown).
class StudentDataLearningSpectrumNotifier final
    : public platform::state::FamilyAsyncNotifier<models::Ptr<models::LearningSpectrum>, std::int64_t> {
public:
    QCoro::Task<models::Ptr<models::LearningSpectrum>> build() override;
};
extern const platform::state::Family<std::int64_t,
                                     platform::state::AsyncNotifierProvider<StudentDataLearningSpectrumNotifier>>
    studentDataLearningSpectrumProvider;

}  // namespace commerce::analytics
