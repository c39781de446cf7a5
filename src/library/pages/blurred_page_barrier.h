#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsBlurEffect;

namespace platform::ui {
class Animation;
}

namespace library::pages {

// A blurred picture of a page laid over it while a dialog stands in front:
// the page is grabbed once, and the blur grows with the dialog's entrance
// (5 × its value, as a Gaussian's sigma) and shrinks again on its exit.
// The modal barrier's colour lies over it as usual.
class BlurredPageBarrier : public QWidget {
    Q_OBJECT
public:
    // Covers `page` (its child) and starts the entrance.
    explicit BlurredPageBarrier(QWidget* page);
    ~BlurredPageBarrier() override;

    // The exit: the blur fades, then the barrier deletes itself.
    void dismiss();

    [[nodiscard]] double blurRadius() const;

    static constexpr double kSigmaPerEntrance = 5;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEntrance(double value);

    QGraphicsBlurEffect* blur_;
    std::unique_ptr<platform::ui::Animation> entrance_;
};

}  // namespace library::pages
