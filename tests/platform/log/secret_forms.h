#pragma once

#include <QString>

#include <vector>

// Every form in which a secret has reached, or could reach, a log line of
// this program: each as a line would carry it, with the secret part that
// must never be seen again.
namespace secret_forms {

struct SecretForm {
    const char* name;
    QString text;
    QString secret;
};

inline const QString kJwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MiJ9.c2lnbmF0dXJlLXNlY3JldA");

inline std::vector<SecretForm> secretForms() {
    return {
        {"bearer", "authorization: Bearer t0k3n-abcdef failed", "t0k3n-abcdef"},
        {"basic", "authorization: Basic dXNlcjpodW50ZXIy", "dXNlcjpodW50ZXIy"},
        {"bare JWT", "cannot decode " + kJwt + " as a grant", "c2lnbmF0dXJlLXNlY3JldA"},
        {"cut-off JWT", R"(last read: '{"accessToken":"eyJhbGciOiJIUzI1NiJ9.eyJzdW)", "eyJhbGciOiJIUzI1NiJ9"},
        {"token fields", R"(reply {"token":"t-123456","refreshToken":"r-456789"})", "456789"},
        {"jwt key", R"({"jwt":"opaque-jwt-value"})", "opaque-jwt-value"},
        {"escaped accessToken", R"(message "{\"accessToken\":\"escaped-secret\",\"id\":1}")", "escaped-secret"},
        {"code", R"(args {"phone":"13800000000","code":"731946"})", "731946"},
        {"smsCode", "smsCode=582913 refused", "582913"},
        {"newPwd", R"({"oldPwd":"old-pass-1","newPwd":"new-pass-2"})", "new-pass-2"},
        {"password", "password=hunter2", "hunter2"},
        {"user info", "GET https://admin:s3cr3tpw@files.example.com/a failed", "s3cr3tpw"},
        {"sig", "fetch /media/a.png?sig=abcdef123 failed", "abcdef123"},
        {"signature", "upload to cos.example.com/x?expires=9&signature=AbCdEf987 refused", "AbCdEf987"},
        {"X-Amz", "X-Amz-Credential=AKIAEXAMPLE%2F20260101&X-Amz-Signature=deadbeef42", "deadbeef42"},
        {"q-sign", "q-sign-algorithm=sha1&q-ak=AKIDexample&q-signature=feedface77", "feedface77"},
        {"api_key", R"(config {"api_key":"k-998877"} x-api-key: k-112233)", "k-998877"},
        {"URL query", "GET https://cdn.example.com/a.png?X-Amz-Signature=abcd1234&e=1 failed", "abcd1234"},
    };
}

}  // namespace secret_forms
