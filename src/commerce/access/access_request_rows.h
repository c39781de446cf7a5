#pragma once

#include "protocol/models/people.h"

#include <QString>

namespace commerce::access {

namespace models = protocol::models;

[[nodiscard]] bool isPendingAccessRequest(const models::SpectrumAccessRequest& request);

// Who asked: the requester's display name, "该用户已注销" without a user.
[[nodiscard]] QString accessRequestTitle(const models::SpectrumAccessRequest& request);

// "题谱: " and the spectrum's name, "\n申请时间: " and the local
// "yyyy-MM-dd HH:mm", then "\n留言: " and the message unchanged when there
// is one.
[[nodiscard]] QString accessRequestSubtitle(const models::SpectrumAccessRequest& request);

}  // namespace commerce::access
