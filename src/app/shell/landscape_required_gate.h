#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace app::shell {

class LandscapeNotice;

// Whether the client runs as a web application on a phone: never on the
// desktop.
[[nodiscard]] bool isMobileWebClient();

struct LandscapeGateOptions {
    std::function<QCoro::Task<>()> onExit;
    QString exitLabel;
    // Both hosts pass the same two texts, which the notice always shows.
    QString title;
    QString message;
    // The page stays built (and inert) under the notice.
    bool keepPageBehind = true;
    bool enabled = true;
};

// Wraps a page that only works in landscape: held upright on a phone, the
// page is covered by LandscapeNotice. On the desktop the platform check is
// false and the page shows unchanged, in any window shape.
class LandscapeRequiredGate : public QWidget {
    Q_OBJECT

public:
    LandscapeRequiredGate(QWidget* child, LandscapeGateOptions options, QWidget* parent = nullptr);
    ~LandscapeRequiredGate() override;

    [[nodiscard]] bool isActive() const { return active_; }
    [[nodiscard]] bool isExiting() const { return exiting_; }
    [[nodiscard]] LandscapeNotice* notice() const { return notice_; }
    [[nodiscard]] QWidget* child() const { return child_; }

    // Replaces the platform check (tests that play a phone).
    void setPlatformCheck(std::function<bool()> check);

    // What the notice's button runs: leaves once, however often pressed.
    QCoro::Task<> exit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void evaluate();

    QWidget* child_;
    LandscapeGateOptions options_;
    std::function<bool()> platformCheck_ = isMobileWebClient;
    LandscapeNotice* notice_ = nullptr;
    bool active_ = false;
    bool wasActive_ = false;
    bool exiting_ = false;
};

}  // namespace app::shell
