#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}

namespace account::pages {

inline constexpr char kLongPressHintTitle[] = "请长按此按钮以确认销毁";
inline constexpr char kLongPressHintText[] = "为防止误操作，需长按\"确定\"按钮才能执行销毁。此操作不可撤销。";

// "您确定要销毁账户吗？": "返回" closes; "长按此处确定" deletes only when
// held, a plain press only explains that.
QCoro::Task<> showDeleteAccountDialog(QWidget* context, platform::state::Container& container);

}  // namespace account::pages
