#pragma once

#include "platform/async/timer.h"

#include <QWidget>

#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Label;
}

namespace workspace {

// "正在检查打开题谱的对应客户端是否仍然在线" once the lock check has run for
// 500 ms without an answer; nothing otherwise, and nothing without the edit
// lock (the errata mode).
class EditLockCheckingNotice : public QWidget {
    Q_OBJECT

public:
    explicit EditLockCheckingNotice(platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] bool isNoticeVisible() const { return visible_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    platform::ui::Label* text_;
    platform::async::OneShotTimer timer_;
    bool checking_ = false;
    bool visible_ = false;
};

// "锁定冲突": shown once when another session holds the lock, and again
// only after the heartbeat was healthy (or idle) in between. It only warns.
class EditLockConflictListener : public QWidget {
    Q_OBJECT

public:
    explicit EditLockConflictListener(platform::state::Container& container, QWidget* parent = nullptr);

private:
    platform::state::ProviderWatcher* watcher_;
    bool shown_ = false;
};

// "题谱已在云端升版": the three choices for a cached draft of another
// version than the cloud's. Neither Escape nor a tap beside it closes it;
// only a resolution does, and its buttons are off while one runs.
class VersionConflictListener : public QWidget {
    Q_OBJECT

public:
    explicit VersionConflictListener(platform::state::Container& container, QWidget* parent = nullptr);

private:
    platform::state::ProviderWatcher* watcher_;
    bool shown_ = false;
    std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

inline constexpr char kLockCheckingText[] = "正在检查打开题谱的对应客户端是否仍然在线";
inline constexpr char kLockConflictTitle[] = "锁定冲突";
inline constexpr char kLockConflictText[] =
    "当前题谱正在被其他人编辑，您的修改可能无法保存。\n\n"
    "若有重要修改，建议先手动复制文字到本地备份；刷新页面后将拉取最新内容，未保存的改动会丢失。";
inline constexpr char kVersionConflictTitle[] = "题谱已在云端升版";

}  // namespace workspace
