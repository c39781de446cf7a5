#pragma once

#include "admin/demo_seed/demo_deploy_modes.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
class ProgressSpinner;
class Select;
class TextField;
}  // namespace platform::ui
namespace community::feedback {
class BusyButton;
}

namespace admin {

class MonoTextPanel;

// "示例题谱 Seed": writes a named demo fixture into the operator's own
// account, as a draft or as a free published product (which asks first).
// The fixtures come from the server; without them a typed key is sent.
class AdminDemoSpectrumSeedPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminDemoSpectrumSeedPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] protocol::models::DemoDeployMode deployMode() const { return deployMode_; }
    [[nodiscard]] const std::optional<QString>& selectedKey() const { return selectedKey_; }
    // The key a seed sends: the selected one trimmed, else the typed one.
    [[nodiscard]] QString keyToSend() const;

    QCoro::Task<> loadFixtures();
    QCoro::Task<> runSeed();
    void chooseFixture(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] bool listUsable() const;
    void refresh();

    platform::state::Container& container_;
    platform::ui::ProgressSpinner* spinner_;
    QWidget* dropdownBox_;
    platform::ui::Select* fixtureSelect_;
    platform::ui::Label* fixtureDescription_;
    QWidget* manualBox_;
    platform::ui::Label* loadErrorLine_;
    platform::ui::TextField* keyField_;
    platform::ui::Select* modeSelect_;
    community::feedback::BusyButton* seedButton_;
    MonoTextPanel* resultPanel_;

    bool started_ = false;
    bool loading_ = true;
    bool seeding_ = false;
    // From a press of "执行 Seed" until its dialog and seed end.
    bool pending_ = false;
    std::optional<DemoFixtures> fixtures_;
    std::optional<QString> selectedKey_;
    std::optional<QString> loadError_;
    protocol::models::DemoDeployMode deployMode_ = protocol::models::DemoDeployMode::draftOnly;
    protocol::models::Ptr<protocol::models::AdminNamedDemoSpectrumSeedResult> result_;
    std::optional<QString> error_;
};

}  // namespace admin
