#include "random_delta.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using platform::json::Json;
using platform::richtext::Delta;

// A generous bound, even for a sanitizer build: what it catches is an
// operation that turned quadratic, which takes minutes at this size.
constexpr qint64 kLimitMs = 10'000;
constexpr int kOps = 100'000;

// A document of kOps ops and a change with an edit about every hundred
// positions, both from a fixed seed.
struct Fixture {
    Delta doc;
    Delta change;
    Delta otherChange;
};

const Fixture& fixture() {
    static const Fixture built = [] {
        testing_richtext::RandomDeltas random(42);
        Fixture f;
        f.doc = random.document(kOps);
        auto scattered = [&](int salt) {
            Delta change;
            qint64 left = f.doc.length();
            while (left > 200) {
                const qint64 step = 50 + random.below(100);
                change.retain(step);
                left -= step;
                switch ((random.below(3) + salt) % 3) {
                case 0: change.insert(random.text(3)); break;
                case 1: change.remove(1); --left; break;
                default: change.retain(2, Json{{"bold", true}}); left -= 2; break;
                }
            }
            return change;
        };
        f.change = scattered(0);
        f.otherChange = scattered(1);
        return f;
    }();
    return built;
}

template <class Body>
void expectFast(const char* name, Body body) {
    QElapsedTimer timer;
    timer.start();
    body();
    std::printf("%s: %lld ms\n", name, static_cast<long long>(timer.elapsed()));
    EXPECT_LT(timer.elapsed(), kLimitMs) << name << " took " << timer.elapsed() << " ms";
}

TEST(DeltaScale, AlgebraStaysLinearOnLargeDocuments) {
    const auto& f = fixture();
    ASSERT_GE(f.doc.ops().size(), std::size_t(kOps) / 2);
    Delta edited;
    expectFast("compose", [&] { edited = f.doc.compose(f.change); });
    expectFast("transform", [&] { (void)f.change.transform(f.otherChange, true); });
    expectFast("invert", [&] { EXPECT_EQ(edited.compose(f.change.invert(f.doc)), f.doc); });
    expectFast("diff", [&] { EXPECT_EQ(f.doc.compose(f.doc.diff(edited)), edited); });
    expectFast("eachLine", [&] {
        int lines = 0;
        edited.eachLine([&](const Delta&, const Json&, int) { return ++lines > 0; });
        EXPECT_GT(lines, kOps / 10);
    });
}

}  // namespace
