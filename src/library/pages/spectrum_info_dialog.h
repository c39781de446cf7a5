#pragma once

#include "platform/ui/dialog.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace platform::state {
class Container;
class ProviderWatcher;
}
namespace platform::ui {
class Button;
}

namespace library::pages {

// A draft's "编辑基本信息" ("配置题谱", "保存") and "制作分身" ("确认制作分身",
// the name proposed as the source's + "（副本）"), over the dialog state of
// the draft's entry id.
class SpectrumInfoDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    enum class Mode { edit, copy };
    SpectrumInfoDialog(platform::state::Container& container, Mode mode, std::int64_t spectrumId, QWidget* page,
                       QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    QCoro::Task<> confirm();

private:
    QCoro::Task<> saveInfo();
    QCoro::Task<> makeCopy();
    void proposeCopyName();

    platform::state::Container& container_;
    Mode mode_;
    std::int64_t spectrumId_;
    QPointer<QWidget> page_;
    platform::ui::Button* confirm_ = nullptr;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    bool running_ = false;
    // The copy's name is proposed once per opening.
    bool named_ = false;
};

QCoro::Task<> showSpectrumInfoDialog(QWidget* page, platform::state::Container& container,
                                     SpectrumInfoDialog::Mode mode, std::int64_t spectrumId);

}  // namespace library::pages
