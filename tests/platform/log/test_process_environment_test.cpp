// Every test process gets the whole environment the test helper sets, not
// only its first entry: the sanitizers' options and one time zone once
// never reached the tests.
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace {

TEST(TestProcessEnvironment, EveryEntryReachesTheTest) {
    if (qEnvironmentVariableIsEmpty("LORVAN_TEST_LOG_DIR")) GTEST_SKIP() << "not run by CTest";
    EXPECT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    EXPECT_TRUE(qEnvironmentVariable("ASAN_OPTIONS").contains(QStringLiteral("detect_leaks=1")));
    EXPECT_TRUE(qEnvironmentVariable("LSAN_OPTIONS").contains(QStringLiteral("lsan.supp")));
    EXPECT_TRUE(qEnvironmentVariable("UBSAN_OPTIONS").contains(QStringLiteral("print_stacktrace=1")));
    EXPECT_EQ(qEnvironmentVariable("TZ"), QStringLiteral("UTC"));
}

}  // namespace
