#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace platform::state {
class Container;
}

namespace app::dialogs {
class PageContext;
}

namespace account::pages {

// "确认" of the rename dialog: refuses an empty name with "用户名不能为空"
// (the dialog stays), else renames; on success closes the dialog and says
// "用户名修改成功". A refusal shows the server's message, any other failure
// "修改失败，请检查网络后重试" — also a failed re-read of the session after
// the server renamed, since the page cannot show the new name then.
QCoro::Task<> submitRename(platform::state::Container& container, std::shared_ptr<app::dialogs::PageContext> page,
                           std::shared_ptr<app::dialogs::PageContext> dialog, QString text);

// Opens "修改用户名" over `context` with the current name; ends when it closes.
QCoro::Task<> showRenameDialog(QWidget* context, platform::state::Container& container, QString currentName);

}  // namespace account::pages
