#pragma once

#include "app/config/app_config.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace account {

// The texts the application ships with, so the dialogs always have
// something to show.
[[nodiscard]] QString builtInAgreementText();
[[nodiscard]] QString builtInChildrenPrivacySectionText();

// The configured agreement text when it is not empty, else the copy cached
// at the last consent when it is not empty, else the built-in text.
[[nodiscard]] QCoro::Task<QString> loadAgreementText(app::config::AppConfig config);
// The same for the children's section, where blank counts as empty.
[[nodiscard]] QCoro::Task<QString> loadChildrenPrivacySectionText(app::config::AppConfig config);

}  // namespace account
