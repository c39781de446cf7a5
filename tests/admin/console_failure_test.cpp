/*
 * Checks how the console turns a caught exception into text for the user. One function takes a
 * fallback for errors that carry no usable message, the other is given the error alone; both
 * receive it as an exception pointer, so nothing has to be thrown here.
 */
#include "admin/common/console_failure.h"

#include "app/errors/app_error.h"
#include "platform/core/failure.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::exception_ptr failure(const QString& text) { return std::make_exception_ptr(platform::Failure(text)); }

TEST(DescribeActionError, GivesTheTextTheActionShows) {
    const QString fallback = QStringLiteral("导出失败，请稍后重试");
    struct Case {
        std::exception_ptr error;
        QString shown;
    };
    // Messages are trimmed, and a leading "Exception:" is removed; if nothing is left, the
    // fallback is shown. The colon must follow the word directly, so "ExceptionX:" stays as it is.
    // A null pointer also gives the fallback.
    const Case cases[] = {
        {std::make_exception_ptr(platform::StateError(QStringLiteral("  写入文件失败: 只读  "))),
         QStringLiteral("写入文件失败: 只读")},
        // A state error without a message falls through to the text form.
        {std::make_exception_ptr(platform::StateError(QStringLiteral("   "))), fallback},
        {failure(QStringLiteral("Exception: 题谱不存在 ")), QStringLiteral("题谱不存在")},
        {failure(QStringLiteral("Exception:    ")), fallback},
        {failure(QStringLiteral("Exception:")), fallback},
        {failure(QStringLiteral("   ")), fallback},
        {failure(QStringLiteral("ExceptionX: 原样")), QStringLiteral("ExceptionX: 原样")},
        {std::make_exception_ptr(std::runtime_error("disk gone")), QStringLiteral("disk gone")},
        {std::make_exception_ptr(app::errors::ServerAppError(app::errors::AppErrorCode::forbidden, QString(),
                                                             QStringLiteral("无权限执行该操作"))),
         QStringLiteral("无权限执行该操作")},
        {std::exception_ptr(), fallback},
    };
    for (const auto& c : cases) EXPECT_EQ(admin::describeActionError(c.error, fallback), c.shown) << c.shown.toStdString();
}

TEST(ConsoleErrorText, RefusalShowsItsMappedMessageAndStateErrorsTheirMessage) {
    // The server error carries two texts, and the second is the one shown; "403" does not appear.
    EXPECT_EQ(admin::consoleErrorText(std::make_exception_ptr(app::errors::ServerAppError(
                  app::errors::AppErrorCode::forbidden, QStringLiteral("403"), QStringLiteral("无权限执行该操作")))),
              QStringLiteral("无权限执行该操作"));
    EXPECT_EQ(admin::consoleErrorText(std::make_exception_ptr(platform::StateError(QStringLiteral("参数无效")))),
              QStringLiteral("参数无效"));
    // A plain failure without a prefix shows its text unchanged.
    EXPECT_EQ(admin::consoleErrorText(failure(QStringLiteral("boom"))), QStringLiteral("boom"));
}

}  // namespace
