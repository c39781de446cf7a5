#include <QProcess>

#include <gtest/gtest.h>

namespace async_testing {
namespace {

// The child quits its event loop while its worker still runs. The work must
// finish (a write at exit is not cut off) and the awaiting coroutine must
// still resume, or its frame is never freed and the leak check fails the
// child's exit.
TEST(OffThreadAtExit, WorkRunningWhenTheApplicationGoesFinishesAndItsWaitEnds) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(OFF_THREAD_EXIT_CHILD), {});
    ASSERT_TRUE(child.waitForStarted(5000)) << child.errorString().toStdString();
    ASSERT_TRUE(child.waitForFinished(60000));

    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("work finished\nresumed as cancelled\n")) << err.toStdString();
}

}  // namespace
}  // namespace async_testing
