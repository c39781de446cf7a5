// Test entry point: a QApplication on the offscreen platform, so that view
// tests can build widgets, and logic tests can run Qt's event loop.
//
// Logs go through the program's own handler, as in the client. When
// LORVAN_TEST_LOG_DIR names a folder (CTest sets it), every line is also
// kept there, one file per test process, for the check that no secret
// reached the log of the whole run.
#include "platform/log/safe_log_handler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// GoogleTest's registry is a static object: a line that a Qt thread logs
// while the process ends must not read it.
std::atomic<bool> testsEnded{false};

QString currentTestName() {
    if (testsEnded) return QStringLiteral("exit");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return test ? QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name()) : QString();
}

void keepLogsIn(const QString& folder, const char* program) {
    const QString name = QStringLiteral("%1-%2.log")
                             .arg(QFileInfo(QString::fromLocal8Bit(program)).fileName())
                             .arg(QCoreApplication::applicationPid());
    auto file = std::make_shared<QFile>(QDir(folder).filePath(name));
    platform::log::installSafeLogHandler([file, folder](QtMsgType, const QString& line) {
        // Opened with the first line: most test processes log nothing.
        if (!file->isOpen() && !(QDir().mkpath(folder) && file->open(QIODevice::WriteOnly | QIODevice::Append)))
            return;
        file->write((u'[' + currentTestName() + QStringLiteral("] ") + line + u'\n').toUtf8());
        file->flush();
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps tests off the real user's data and settings directories.
    QStandardPaths::setTestModeEnabled(true);
    const QString logFolder = qEnvironmentVariable("LORVAN_TEST_LOG_DIR");
    if (logFolder.isEmpty()) platform::log::installSafeLogHandler();
    else keepLogsIn(logFolder, argv[0]);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    testsEnded = true;
    return status;
}
