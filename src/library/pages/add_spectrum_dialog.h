#pragma once

#include "library/state/spectrum_list_functions.h"
#include "platform/ui/dialog.h"

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
}

namespace library::pages {

using OnSpectrumCreated = std::function<void(const state::SpectrumEntry&)>;

// "配置题谱": a new draft from its name, description and cover ("保存"), or
// from one of the built-in demo spectra ("从示范题谱创建草稿"). Either way the
// new draft joins the library and opens in the structure editor under the
// edit lock; the dialog closes once the lock is granted.
class AddSpectrumDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    AddSpectrumDialog(platform::state::Container& container, QWidget* page, OnSpectrumCreated onCreated,
                      QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* saveButton() const { return save_; }
    [[nodiscard]] QWidget* demoLink() const { return demoLink_; }
    [[nodiscard]] bool saving() const { return saving_; }
    [[nodiscard]] bool demoPickerOpen() const { return demoPickerOpen_; }
    [[nodiscard]] bool demoForkBusy() const { return demoForkBusy_; }

    QCoro::Task<> save();
    QCoro::Task<> openDemoPicker();

private:
    [[nodiscard]] bool busy() const { return saving_ || demoPickerOpen_ || demoForkBusy_; }
    void refreshEnabled();

    platform::state::Container& container_;
    QPointer<QWidget> page_;
    OnSpectrumCreated onCreated_;
    platform::ui::Button* save_ = nullptr;
    QWidget* demoRow_ = nullptr;
    QWidget* demoLink_ = nullptr;
    bool saving_ = false;
    bool demoPickerOpen_ = false;
    bool demoForkBusy_ = false;
};

// One built-in demo spectrum the picker offers.
struct DemoSpectrumFixture {
    const char* key;
    const char* title;
    QStringList tags;
    const char* problemText;
    bool recommended;
};
[[nodiscard]] const std::vector<DemoSpectrumFixture>& demoSpectrumFixtures();

// "选择示范题谱": one card per demo; its button forks the demo into a new
// draft of the author and opens it. It cannot be dismissed while a fork runs.
class DemoSpectrumPickerDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    struct Inputs {
        QPointer<QWidget> addDialog;
        QPointer<QWidget> page;
        OnSpectrumCreated onCreated;
        std::function<void(bool)> onBusyChanged;
    };
    DemoSpectrumPickerDialog(platform::state::Container& container, Inputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] bool busy() const { return busy_; }
    [[nodiscard]] const std::optional<QString>& forkingFixtureKey() const { return forkingFixtureKey_; }

    QCoro::Task<> fork(QString fixtureKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void present();

    platform::state::Container& container_;
    Inputs inputs_;
    bool busy_ = false;
    std::optional<QString> forkingFixtureKey_;
};

// The library's "新增题谱": the add dialog over the page, with the new draft
// selected in the library once it exists.
void openAddSpectrumDialog(platform::state::Container& container, QWidget* page);

}  // namespace library::pages
