#pragma once

#include "admin/demo_seed/demo_deploy_modes.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <cstdint>
#include <optional>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Checkbox;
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
class ReviewDemoSeedOverwriteSection;

// "审核账号 Demo 代操作": demo content put into a review account on its
// behalf. A query previews what a seed would do; the writes (a new demo, or
// an existing one restored to the fixture) carry an audit reason and the
// typed phrase the server checks. Changing the phone, the fixture or the
// mode drops the preview with everything it opened, so a write only ever
// goes to the account that was previewed; the query waits while a write
// runs, so no late answer lands beside another account's preview.
class AdminReviewDemoSeedPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminReviewDemoSeedPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] bool gateOpen() const;
    [[nodiscard]] std::optional<std::int64_t> overwriteTarget() const { return overwriteTarget_; }

    QCoro::Task<> loadFixtures();
    QCoro::Task<> runQuery();
    QCoro::Task<> runApply();
    QCoro::Task<> runOverwrite(protocol::models::DemoDeployMode sectionMode);

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] QString fixtureKey() const;
    [[nodiscard]] bool writeRunning() const { return applying_ || overwriting_ || applyPending_ || overwritePending_; }
    void dropPreview();
    void refresh();

    platform::state::Container& container_;
    platform::ui::TextField* phone_;
    platform::ui::ProgressSpinner* spinner_;
    QWidget* fixtureBox_;
    platform::ui::Select* fixtureSelect_;
    platform::ui::Select* modeSelect_;
    community::feedback::BusyButton* queryButton_;
    platform::ui::Label* previewError_;
    MonoTextPanel* previewPanel_;
    ReviewDemoSeedOverwriteSection* draftSection_;
    ReviewDemoSeedOverwriteSection* publishedSection_;
    QWidget* applySection_;
    platform::ui::TextField* reason_;
    platform::ui::Checkbox* ensureAccount_;
    platform::ui::Select* dedupeSelect_;
    community::feedback::BusyButton* applyButton_;
    platform::ui::Label* applyError_;
    MonoTextPanel* resultPanel_;

    bool started_ = false;
    bool loading_ = true;
    bool previewing_ = false;
    bool applying_ = false;
    bool overwriting_ = false;
    // From a write's press until its dialogs and call end.
    bool applyPending_ = false;
    bool overwritePending_ = false;
    std::optional<DemoFixtures> fixtures_;
    std::optional<QString> selectedKey_;
    protocol::models::DemoDeployMode deployMode_ = protocol::models::DemoDeployMode::draftOnly;
    protocol::models::ReviewDemoSeedDedupePolicy dedupePolicy_ =
        protocol::models::ReviewDemoSeedDedupePolicy::skipIfExists;
    protocol::models::Ptr<protocol::models::AdminReviewDemoSeedPreviewResult> preview_;
    protocol::models::Ptr<protocol::models::AdminReviewDemoSeedApplyResult> applyResult_;
    protocol::models::Ptr<protocol::models::DemoSeedDraftOverwriteResult> draftResult_;
    protocol::models::Ptr<protocol::models::DemoSeedOverwriteResult> publishedResult_;
    std::optional<std::int64_t> overwriteTarget_;
    std::optional<QString> previewErrorText_;
    std::optional<QString> applyErrorText_;
    std::optional<QString> overwriteErrorText_;
};

}  // namespace admin
