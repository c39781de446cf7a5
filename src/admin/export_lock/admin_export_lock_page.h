#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>

class QAbstractButton;
class QVBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class Card;
class Checkbox;
class Label;
class TextArea;
class TextField;
}  // namespace platform::ui

namespace admin {

class AdminExportLockController;

// Asks "确认强制解锁" for the spectrum; true only for "继续".
[[nodiscard]] QCoro::Task<bool> confirmForceUnlock(QWidget* context, std::int64_t spectrumId);

// "/admin/export-lock": the export options, the single export and the node
// table, the lock tools, the batch export and the outcome line, in one
// scrolling column. The ids are read when an action starts.
class AdminExportLockPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminExportLockPage(platform::state::Container& container, QWidget* parent = nullptr);
    ~AdminExportLockPage() override;

    [[nodiscard]] AdminExportLockController& controller() const { return *controller_; }
    // The confirmation or the node table is open (until its route is done).
    [[nodiscard]] bool isDialogOpen() const { return dialogOpen_; }

private:
    void render();
    void start(QCoro::Task<> task, const QString& what);
    QCoro::Task<> onForceUnlock();
    QCoro::Task<> onNodeTable();

    platform::state::Container& container_;
    AdminExportLockController* controller_ = nullptr;
    platform::ui::Checkbox* options_[4] = {};
    platform::ui::TextField* rootField_ = nullptr;
    platform::ui::TextField* singleField_ = nullptr;
    platform::ui::TextField* reasonField_ = nullptr;
    platform::ui::TextArea* batchField_ = nullptr;
    platform::ui::Button* buttons_[5] = {};
    QVBoxLayout* lockCardSlot_ = nullptr;
    QPointer<QWidget> lockCard_;
    const void* shownStatus_ = nullptr;
    platform::ui::Card* messageCard_ = nullptr;
    platform::ui::Label* messageLabel_ = nullptr;
    // One dialog per press chain: a second press while the confirmation or
    // the node table is open does nothing.
    bool dialogOpen_ = false;
};

}  // namespace admin
