#pragma once

#include "platform/ui/label.h"

#include <utility>
#include <vector>

namespace account::sign_in {

// A centred, wrapping text whose lines end, where they can, after a clause's
// punctuation ("；", "，", "。") rather than inside a word: Qt's line
// breaking with the Chinese rules picks the longest line that fits, and the
// line is cut back to its last punctuation when that keeps at least a third
// of it. A clause longer than a line still breaks where Qt says. The text
// itself stays as given.
class ClauseWrapLabel : public platform::ui::Label {
    Q_OBJECT

public:
    using platform::ui::Label::Label;

    // The lines at `width`, as (start, length) in the text.
    [[nodiscard]] std::vector<std::pair<int, int>> lineSpans(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace account::sign_in
