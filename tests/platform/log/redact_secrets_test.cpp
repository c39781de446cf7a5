#include "platform/log/redact_secrets.h"

#include "log_secret_patterns.h"
#include "platform/log/secret_forms.h"

#include <gtest/gtest.h>

namespace platform::log {
namespace {

TEST(RedactSecrets, NoFormOfSecretSurvives) {
    for (const auto& form : secret_forms::secretForms()) {
        ASSERT_TRUE(form.text.contains(form.secret)) << form.name;
        EXPECT_FALSE(log_scan::secretsIn(form.text).isEmpty()) << "the scan misses " << form.name;
        const QString out = redactSecrets(form.text);
        EXPECT_FALSE(out.contains(form.secret)) << form.name << ": " << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[redacted]"))) << form.name;
        EXPECT_TRUE(log_scan::secretsIn(out).isEmpty())
            << form.name << ": " << out.toStdString() << " " << log_scan::secretsIn(out).join(u',').toStdString();
    }
    // The second half of a key pair too.
    EXPECT_FALSE(redactSecrets(R"({"api_key":"k-998877"} x-api-key: k-112233)").contains(QStringLiteral("k-112233")));
    EXPECT_FALSE(redactSecrets(R"({"oldPwd":"old-pass-1","newPwd":"new-pass-2"})").contains(QStringLiteral("old-pass-1")));
}

// What a line is built from stays readable.
TEST(RedactSecrets, KeepsWhatIsSafeToLog) {
    const struct {
        QString input;
        QString output;
    } cases[] = {
        {"[rpc] user.findSelf failed: status 500", "[rpc] user.findSelf failed: status 500"},
        {R"({"statusCode":401,"errorCode":"E_DENIED"})", R"({"statusCode":401,"errorCode":"E_DENIED"})"},
        {"https://cdn.example.com/a.png?sig=1", "https://cdn.example.com/a.png?[redacted]"},
        {"https://u:p@h.example.com/p", "https://[redacted]@h.example.com/p"},
        {"design=flat unassigned", "design=flat unassigned"},
        {"CrashReporter: uploaded 3 crash log(s)", "CrashReporter: uploaded 3 crash log(s)"},
    };
    for (const auto& c : cases) EXPECT_EQ(redactSecrets(c.input), c.output);
}

}  // namespace
}  // namespace platform::log
