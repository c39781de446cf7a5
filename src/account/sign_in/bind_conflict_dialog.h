#pragma once

#include "account/sign_in/phone_bind_controller.h"

namespace account::sign_in {

// "手机号已绑定其他账号" over the page's view: "取消" answers none,
// "绑定并登录" (off when the server does not allow it) answers bindAndLogin.
class BindConflictDialog final : public BindConflictPrompt {
public:
    [[nodiscard]] QCoro::Task<Answer> ask(app::dialogs::PageContext& page, BindResult result,
                                          std::function<void(Answer)> answered) override;
};

}  // namespace account::sign_in
