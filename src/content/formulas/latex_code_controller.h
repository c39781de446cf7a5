#pragma once

#include "platform/state/observer_list.h"

#include <QString>

#include <functional>

namespace content::formulas {

// The text of the formula dialog's code field. The field widget binds to it;
// every change of the text is told to the listeners (the dialog raises its
// version with it). Disposed when the dialog closes; afterwards it keeps its
// last text and changes nothing.
class LatexCodeController {
public:
    using Listener = std::function<void()>;

    [[nodiscard]] const QString& text() const { return text_; }
    // Tells the listeners when the text changed.
    void setText(const QString& text);

    // Told of each change until the subscription closes; none after dispose().
    [[nodiscard]] platform::state::Subscription addListener(Listener listener);

    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

private:
    QString text_;
    bool disposed_ = false;
    platform::state::ObserverList<> listeners_;
};

}  // namespace content::formulas
