#pragma once

#include <QString>

#include <cstdint>
#include <set>

namespace testing_support {

class SpectrumModel;
class SpectrumStore;
class TestServer;

// The author's library calls of the spectrum model: the index of the
// caller's spectra, their order and their deletion. Kept apart from the
// editing session's calls; they share the model's store.
class SpectrumLibraryCalls {
public:
    explicit SpectrumLibraryCalls(SpectrumModel& model) : model_(model) {}
    void install(TestServer& server);

    // The owner's drafts that publishing turned into a product's mother
    // (product key "publishedMother"): they leave the drafts.
    [[nodiscard]] static std::set<std::int64_t> publishedMothers(const SpectrumStore& store, const QString& owner);

    [[nodiscard]] static const char* draftOrderConflictMessage() { return "草稿列表已更新，请重新调整顺序"; }

private:
    SpectrumModel& model_;
};

}  // namespace testing_support
