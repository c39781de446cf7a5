#pragma once

#include <QWidget>

#include <cstdint>
#include <optional>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace workspace {

// "题谱 " and a grey bar where the name goes, while it loads or is empty.
class SpectrumTitleSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit SpectrumTitleSkeleton(QWidget* parent = nullptr);
};

// The back button of the workspace's headers: leaving goes through
// confirmLeaveWorkspace.
[[nodiscard]] QWidget* makeWorkspaceBackButton(platform::state::Container& container);

// "发布勘误" over the errata's readiness, with its caption under it.
class PublishErrataButton : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        std::optional<std::int64_t> spectrumId;
        bool syncing = false;
        int historyLength = 1;
        bool hasUnsavedChanges = false;
        bool hasPendingNodeDrafts = false;
    };
    PublishErrataButton(platform::state::Container& container, Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    [[nodiscard]] platform::ui::Label* caption() const { return caption_; }

private:
    platform::state::ProviderWatcher* watcher_;
    Inputs inputs_;
    platform::ui::Button* button_;
    platform::ui::Label* caption_;
    std::optional<std::int64_t> productId_;
    bool opening_ = false;
};

// A fact of the errata dialog: the label in bold in a box 84 wide, the value
// beside it.
class ErrataInfoRow : public QWidget {
    Q_OBJECT

public:
    ErrataInfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);
};

// The tab at the panel's left edge that opens the drawer: 28 × 138, square on
// the left, rounded on the right, a chevron pointing right.
class MindmapDrawerHandle : public QWidget {
    Q_OBJECT

public:
    explicit MindmapDrawerHandle(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {28, 138}; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace workspace
