// Decoding touches no shared mutable state: two threads decode the same big
// cache at once and each gets the whole of it.
#include "records_test.h"

#include "support/records/edit_spectrum_builder.h"

#include <thread>

namespace records_test {
namespace {

using namespace protocol::models;

class RecordsThreads : public RecordsTest {};

TEST_F(RecordsThreads, TwoThreadsDecodeTheSameCacheAtOnce) {
    const std::string text = textOf(testing_support::buildEditSpectrum({.nodes = 80}));
    std::string results[2];
    // An exception that leaves a thread's function ends the program, so each thread stores its own
    // here for the main thread to report.
    std::exception_ptr errors[2];
    {
        // The inner block ends before the results are read: destroying the jthreads joins them, so
        // both slots are final by then.
        std::vector<std::jthread> threads;
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // only its own slots, so no lock is needed.
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                try {
                    results[i] = textOf(protocol::Protocol::instance().deserialize<EditSpectrum>(
                        platform::json::parse(text)));
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            });
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(errors[i]) << platform::describeException(errors[i]).toStdString();
        EXPECT_EQ(results[i], text);
    }
}

TEST_F(RecordsThreads, TheBenchmarkFixtureRoundTrips) {
    const auto built = testing_support::buildEditSpectrum({.nodes = 80});
    const std::string text = textOf(built);
    EXPECT_EQ(textOf(EditSpectrum::fromJson(platform::json::parse(text))), text);
    EXPECT_EQ(text, textOf(testing_support::buildEditSpectrum({.nodes = 80}))) << "the same seed, the same bytes";
    // A deep copy must write the same text as its source.
    EXPECT_EQ(textOf(built->deepCopy()), text);
}

}  // namespace
}  // namespace records_test
