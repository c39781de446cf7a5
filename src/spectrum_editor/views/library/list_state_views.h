#pragma once

#include "platform/ui/button.h"
#include "platform/ui/themed.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::ui {
class Checkbox;
class ListTile;
}  // namespace platform::ui

// Small views of the library and its dialogs in particular states: the
// empty published list, the loading placeholders, the merge dialog's tiles
// and the demo spectra's link and cards. None holds state.
namespace spectrum_editor::views::library {

// "暂无已发布题谱" under an empty-list icon.
class PublishedSpectrumsEmptyState : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PublishedSpectrumsEmptyState(QWidget* parent = nullptr);
};

// A draft of the merge dialog's sources with its check box.
class MergeSpectrumSourceTile : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        std::optional<std::int64_t> entrySpectrumId;
        std::optional<std::int64_t> carriedSpectrumId;
        // None when the entry carries no spectrum.
        std::optional<QString> carriedTitle;
        bool selected = false;
        std::function<void(std::int64_t spectrumId, bool selected)> onToggle;
    };
    explicit MergeSpectrumSourceTile(Inputs inputs, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::ListTile* tile() const { return tile_; }
    [[nodiscard]] platform::ui::Checkbox* checkbox() const { return checkbox_; }
    [[nodiscard]] std::int64_t spectrumId() const { return id_; }

private:
    platform::ui::ListTile* tile_;
    platform::ui::Checkbox* checkbox_;
    std::int64_t id_ = 0;
};

// One of "合并方式"'s choices: primary when chosen, else outline.
class MergeLayoutOptionButton : public platform::ui::Button {
    Q_OBJECT

public:
    MergeLayoutOptionButton(const QString& label, bool selected, std::function<void()> action,
                            QWidget* parent = nullptr);
};

// "从示范题谱创建草稿" as an underlined muted link with a small arrow.
class CreateFromDemoButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    CreateFromDemoButton(bool disabled, std::function<void()> action, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool disabled_;
    std::function<void()> action_;
};

// A demo spectrum: title (with "推荐" when recommended), tags, description
// and "以此创建草稿" (a spinner while it is being created).
class DemoSpectrumFixtureCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        QString title;
        QStringList tags;
        QString description;
        bool recommended = false;
        bool primary = true;
        bool loading = false;
        bool disabled = false;
        std::function<void()> action;
    };
    explicit DemoSpectrumFixtureCard(Inputs inputs, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* button() const { return button_; }

private:
    platform::ui::Button* button_;
};

}  // namespace spectrum_editor::views::library
