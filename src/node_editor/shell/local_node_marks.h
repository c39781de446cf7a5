#pragma once

#include "platform/ui/text_field.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Animation;
class Button;
class TurningChevron;
}  // namespace platform::ui

// The author's private marks on a node, kept on this device only: a flag
// and a memo per node of a spectrum. They never enter the spectrum.
namespace node_editor {

// "标记此节点（本机）" / "取消本机标记": the flag, red while set.
class LocalNodeFlagButton : public QWidget {
    Q_OBJECT

public:
    LocalNodeFlagButton(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                        QWidget* parent = nullptr);
    [[nodiscard]] bool isFlagged() const { return flagged_; }
    [[nodiscard]] platform::ui::Button* button() const { return button_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_;
    std::int64_t spectrumId_;
    QString nodeId_;
    platform::ui::Button* button_;
    bool flagged_ = false;
};

// "本机备忘（可选）": shows `memo` (replaced whenever the given memo changes
// and the author is not typing) and reports each edit.
class LocalMemoField : public platform::ui::TextField {
    Q_OBJECT

public:
    explicit LocalMemoField(std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);
    void setMemo(const QString& memo);

private:
    std::function<void(const QString&)> onChanged_;
    bool settingMemo_ = false;
};

// The node's memo in the field; an edit stores it, a blank one removes it.
class LocalNodeMemoHost : public QWidget {
    Q_OBJECT

public:
    LocalNodeMemoHost(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                      QWidget* parent = nullptr);
    [[nodiscard]] LocalMemoField* field() const { return field_; }

private:
    platform::state::ProviderWatcher* watcher_;
    LocalMemoField* field_;
};

// "本机标注" with its turning chevron and, while the node has a memo, a
// dot; then the flag. The toggle only reports presses: the owner keeps
// whether the memo shows.
class LocalNodeMarksPanel : public QWidget {
    Q_OBJECT

public:
    LocalNodeMarksPanel(platform::state::Container& container, std::int64_t spectrumId, QString nodeId, bool compact,
                        std::function<void()> onToggle, QWidget* parent = nullptr);
    ~LocalNodeMarksPanel() override;
    void setExpanded(bool expanded);
    [[nodiscard]] bool hasMemoDot() const;
    [[nodiscard]] platform::ui::Button* toggle() const { return toggle_; }
    [[nodiscard]] LocalNodeFlagButton* flag() const { return flag_; }

private:
    void update();

    platform::state::ProviderWatcher* watcher_ = nullptr;
    std::int64_t spectrumId_;
    QString nodeId_;
    platform::ui::Button* toggle_;
    platform::ui::TurningChevron* chevron_;
    QWidget* dot_;
    LocalNodeFlagButton* flag_;
    std::unique_ptr<platform::ui::Animation> turn_;
    bool expanded_ = false;
};

// The marks, and while expanded the memo 8 below them.
class NodeIdentityRow : public QWidget {
    Q_OBJECT

public:
    NodeIdentityRow(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                    QWidget* parent = nullptr);
    [[nodiscard]] LocalNodeMarksPanel* marks() const { return marks_; }
    [[nodiscard]] LocalNodeMemoHost* memo() const { return memo_; }

private:
    LocalNodeMarksPanel* marks_;
    LocalNodeMemoHost* memo_;
};

}  // namespace node_editor
