#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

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

    std::uint64_t addListener(Listener listener);
    void removeListener(std::uint64_t id);

    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

private:
    QString text_;
    bool disposed_ = false;
    std::uint64_t nextId_ = 1;
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
};

}  // namespace content::formulas
