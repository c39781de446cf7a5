#pragma once

namespace testing_support {

class SpectrumModel;
class TestServer;

// The author's library calls of the spectrum model: the index of the
// caller's spectra, their order and their deletion. Kept apart from the
// editing session's calls; they share the model's store.
class SpectrumLibraryCalls {
public:
    explicit SpectrumLibraryCalls(SpectrumModel& model) : model_(model) {}
    void install(TestServer& server);

    [[nodiscard]] static const char* draftOrderConflictMessage() { return "草稿列表已更新，请重新调整顺序"; }

private:
    SpectrumModel& model_;
};

}  // namespace testing_support
