#pragma once

#include "platform/ui/animation.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace account::sign_in {

// Shows one child at a time, keyed: a new key fades the old child out and
// the new one in over 300 ms on the process-wide clock; the same key keeps
// the child as it is.
class CrossFade : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDuration{300};

    explicit CrossFade(QWidget* parent = nullptr);
    ~CrossFade() override;

    // Builds the child only when `key` differs from the shown one.
    void show(const QString& key, const std::function<QWidget*()>& build);
    [[nodiscard]] QWidget* current() const { return current_; }
    [[nodiscard]] const QString& key() const { return key_; }
    [[nodiscard]] bool isFading() const { return static_cast<bool>(leaving_); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(double value);
    void finish();

    QString key_;
    QPointer<QWidget> current_;
    QPointer<QWidget> leaving_;
    std::unique_ptr<platform::ui::Animation> animation_;
};

}  // namespace account::sign_in
