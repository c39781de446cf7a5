/*
 * Loads the data behind the author's drill-down pages and offers each load as a provider family,
 * keyed by one id or, for a single reader's detail, by a pair. A notifier's build() reads the
 * client and awaits one call made with its key. Only the student list goes on after that:
 * loadMoreSpectrumStudents() sends the stored cursor back, and mergeSpectrumStudentsPage() joins
 * the reply to the rows already shown. That state is replaced as a whole each time, so the
 * snapshot taken before a call can be restored when the call fails.
 */
#include "commerce/analytics/drill_down_providers.h"

#include "app/state/client_provider.h"
#include "app/state/provider_catalogue.h"
#include "learning/page/learning_access.h"
#include "platform/state/make_family.h"

#include "platform/state/key_hash.h"

#include <cstdint>

namespace commerce::analytics {

SpectrumStudentsPageState SpectrumStudentsPageState::copyWith(Changes changes) const {
    SpectrumStudentsPageState next = *this;
    if (changes.students) next.students = std::move(*changes.students);
    if (changes.totalAuthorizedStudents) next.totalAuthorizedStudents = *changes.totalAuthorizedStudents;
    if (changes.hasMore) next.hasMore = *changes.hasMore;
    if (changes.nextCursor) next.nextCursor = *changes.nextCursor;
    // Unlike the fields above, these two are overwritten even when the caller leaves them out.
    // Starting a load with only isLoadingMore set therefore also clears the error of the attempt
    // before.
    next.isLoadingMore = changes.isLoadingMore;
    next.loadMoreError = std::move(changes.loadMoreError);
    return next;
}

SpectrumStudentsPageState SpectrumStudentsPageState::firstPage(const models::SpectrumStudentsOverview& reply) {
    return {.students = reply.students(),
            .totalAuthorizedStudents = reply.totalAuthorizedStudents(),
            .hasMore = reply.hasMore(),
            .nextCursor = reply.nextCursor()};
}

// Keeps the old rows first and appends the reply's new ones: A, B merged with B, C gives A, B, C.
// A repeated reader keeps the earlier row and place, even if the reply's figures differ. The
// total, hasMore and cursor come from the reply, and the loading fields, not named in the result,
// fall back to their defaults.
SpectrumStudentsPageState mergeSpectrumStudentsPage(const SpectrumStudentsPageState& old,
                                                    const models::SpectrumStudentsOverview& reply) {
    std::vector<models::Ptr<models::SpectrumStudentSummary>> students;
    students.reserve(old.students.size() + reply.students().size());
    // One pass over both lists with a flat open-addressed table of indices
    // into `students`, so that a page costs the same per reader however
    // many are shown already (no text keys, no node allocations).
    std::size_t capacity = 16;
    while (capacity < 2 * students.capacity()) capacity *= 2;
    // UINT32_MAX marks an empty slot. The reserve above makes the table at least twice as large as
    // the rows it can receive, so a probe always reaches an empty slot and ends. For a reserved
    // capacity of 70, the size doubles from 16 to 256, the first power of two not below 140.
    std::vector<std::uint32_t> table(capacity, UINT32_MAX);
    const auto hashOf = [](const models::SpectrumStudentSummary& s) {
        return platform::state::combineHash(std::hash<std::int64_t>{}(s.learningSpectrumId()), std::hash<protocol::Uuid>{}(s.viewerId()));
    };
    for (const auto* list : {&old.students, &reply.students()})
        for (const auto& student : *list) {
            if (!student) continue;
            // The mask stands in for a modulo, which holds only while capacity is a power of two.
            std::size_t at = hashOf(*student) & (capacity - 1);
            bool seen = false;
            while (table[at] != UINT32_MAX) {
                const auto& other = *students[table[at]];
                // Different readers can share a slot, so both ids are compared; a mismatch moves
                // on to the next slot, wrapping at the end.
                if (other.learningSpectrumId() == student->learningSpectrumId() && other.viewerId() == student->viewerId()) {
                    seen = true;
                    break;
                }
                at = (at + 1) & (capacity - 1);
            }
            if (seen) continue;
            // Must come before the push_back: the current size is the index the new row is about
            // to get.
            table[at] = std::uint32_t(students.size());
            students.push_back(student);
        }
    return {.students = std::move(students),
            .totalAuthorizedStudents = reply.totalAuthorizedStudents(),
            .hasMore = reply.hasMore(),
            .nextCursor = reply.nextCursor()};
}

QCoro::Task<SpectrumStudentsPageState> TeacherSpectrumStudentsNotifier::build() {
    const auto reply = co_await ref().read(app::state::clientProvider)
                           ->authorAnalytics()
                           .getSpectrumStudents(key(), kPageSize, std::nullopt);
    co_return SpectrumStudentsPageState::firstPage(*reply);
}

QCoro::Task<> TeacherSpectrumStudentsNotifier::loadMoreSpectrumStudents() {
    const auto current = state();
    const auto* taken = current.valueOrNull();
    // Returns without touching the state when there is no value yet, a reload or another page is
    // under way, or nothing is left to fetch.
    if (!taken || current.isLoading() || taken->isLoadingMore || !taken->hasMore || !taken->nextCursor) co_return;
    const SpectrumStudentsPageState before = *taken;
    // The page may go while the call runs: the notifier stays, its late
    // answer is dropped.
    auto self = selfGuard();
    // Set before the first suspension, so a second call made while this one waits is turned away
    // by the check above.
    setData(before.copyWith({.isLoadingMore = true}));
    try {
        const auto reply = co_await ref().read(app::state::clientProvider)
                               ->authorAnalytics()
                               .getSpectrumStudents(key(), kPageSize, before.nextCursor);
        // Merges into the snapshot, not the state just set.
        setData(mergeSpectrumStudentsPage(before, *reply));
    } catch (...) {
        // Rows and cursor stay as they were, so calling again asks for the same page. The error is
        // kept in the state and not rethrown to the awaiting caller.
        setData(before.copyWith({.isLoadingMore = false, .loadMoreError = std::current_exception()}));
    }
}

const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<TeacherSpectrumStudentsNotifier>>
    teacherSpectrumStudentsProvider = platform::state::asyncNotifierFamily<TeacherSpectrumStudentsNotifier>(
        QStringLiteral("teacherSpectrumStudentsProvider"), app::state::catalogueOptions("teacherSpectrumStudentsProvider"));

// The reply's pointer is itself the state. Code that passes it to sortedReviewRows() must hold on
// to it while using the list, whose entries point into it.
QCoro::Task<models::Ptr<models::SpectrumNodeReviewAgg>> AuthorSpectrumNodeReviewAggNotifier::build() {
    co_return co_await ref().read(app::state::clientProvider)->authorAnalytics().getSpectrumNodeReviewAgg(key());
}

const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<AuthorSpectrumNodeReviewAggNotifier>>
    authorSpectrumNodeReviewAggProvider = platform::state::asyncNotifierFamily<AuthorSpectrumNodeReviewAggNotifier>(
        QStringLiteral("authorSpectrumNodeReviewAggProvider"),
        app::state::catalogueOptions("authorSpectrumNodeReviewAggProvider"));

QCoro::Task<models::Ptr<models::SpectrumStudentDetail>> TeacherStudentSpectrumDetailNotifier::build() {
    // The key's halves are passed in order, so whoever builds the pair must follow the request's
    // argument order.
    co_return co_await ref().read(app::state::clientProvider)
        ->authorAnalytics()
        .getSpectrumStudentDetail(key().first, key().second);
}

const platform::state::Family<StudentDetailKey, platform::state::AsyncNotifierProvider<TeacherStudentSpectrumDetailNotifier>>
    teacherStudentSpectrumDetailProvider = platform::state::asyncNotifierFamily<TeacherStudentSpectrumDetailNotifier>(
        QStringLiteral("teacherStudentSpectrumDetailProvider"),
        app::state::catalogueOptions("teacherStudentSpectrumDetailProvider"));

QCoro::Task<models::Ptr<models::DrillDownStats>> AuthorDataDrillStatsNotifier::build() {
    co_return co_await ref().read(app::state::clientProvider)->spectrumProduct().getDrillDownStats(key());
}

const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<AuthorDataDrillStatsNotifier>>
    authorDataDrillStatsProvider = platform::state::asyncNotifierFamily<AuthorDataDrillStatsNotifier>(
        QStringLiteral("authorDataDrillStatsProvider"), app::state::catalogueOptions("authorDataDrillStatsProvider"));

QCoro::Task<models::Ptr<models::LearningSpectrum>> StudentDataLearningSpectrumNotifier::build() {
    // The learning page's loader does the fetching; it gets the client by reference, along with
    // the key.
    co_return co_await learning::page::loadStudentDataLearningSpectrum(*ref().read(app::state::clientProvider), key());
}

const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<StudentDataLearningSpectrumNotifier>>
    studentDataLearningSpectrumProvider = platform::state::asyncNotifierFamily<StudentDataLearningSpectrumNotifier>(
        QStringLiteral("studentDataLearningSpectrumProvider"),
        app::state::catalogueOptions("studentDataLearningSpectrumProvider"));

}  // namespace commerce::analytics
