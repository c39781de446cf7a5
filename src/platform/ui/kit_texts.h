#pragma once

#include <QString>

// The kit's own standard texts, in Chinese, as its views show them.
namespace platform::ui::kitText {
inline const QString close = QStringLiteral("关闭");
inline const QString cancel = QStringLiteral("取消");
inline const QString confirm = QStringLiteral("确定");
inline const QString dismiss = QStringLiteral("知道了");
inline const QString loading = QStringLiteral("加载中…");
inline const QString noResults = QStringLiteral("无结果");
}  // namespace platform::ui::kitText
