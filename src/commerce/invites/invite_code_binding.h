#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace app::server {
class ServerClient;
}

namespace commerce::invites {

inline const QString kEnterInviteCodeText = QStringLiteral("请输入邀请码");
inline const QString kBindFailedText = QStringLiteral("绑定失败，请稍后重试");

// How one press of "确认" in the binding dialog ended: bound, or the text
// to show under the field.
struct InviteBindOutcome {
    bool bound = false;
    std::optional<QString> error;
};

// The field's text, trimmed, as the code to bind: a blank one is refused
// without a call; a refusal gives the server's message (or the fallback),
// and so does a failed call.
[[nodiscard]] QCoro::Task<InviteBindOutcome> bindInviteCode(app::server::ServerClient& client, QString fieldText);

}  // namespace commerce::invites
