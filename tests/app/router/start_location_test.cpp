#include "app/router/start_location.h"

#include <gtest/gtest.h>

namespace {

using app::router::initialRouterLocation;
using app::router::setStartLocation;
using app::router::startLocationArgument;

// Only a path of this program is taken from the command line, and the
// router starts at the sign-in page with it as the return path.
TEST(StartLocation, TakesOnlyAProgramPathAndStartsAtSignInWithIt) {
    struct Case {
        QStringList arguments;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases = {
        {{"lorvan", "--open", "/mindmap/1001"}, QString("/mindmap/1001")},
        {{"lorvan", "--open", "/errata/7001?x=1"}, QString("/errata/7001?x=1")},
        {{"lorvan", "--open", "https://example.com/x"}, std::nullopt},
        {{"lorvan", "--open", "//example.com/x"}, std::nullopt},
        {{"lorvan", "--open"}, std::nullopt},
        {{"lorvan"}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(startLocationArgument(c.arguments), c.expected) << c.arguments.join(' ').toStdString();

    setStartLocation(QString("/mindmap/1001"));
    EXPECT_EQ(initialRouterLocation(), QString("/phone-auth?step=sms&returnTo=%2Fmindmap%2F1001"));
    setStartLocation(QString("mindmap/1001"));
    EXPECT_EQ(initialRouterLocation(), QString("/phone-auth?step=sms"));
    setStartLocation(std::nullopt);
    EXPECT_EQ(initialRouterLocation(), QString("/phone-auth?step=sms"));
}

}  // namespace
