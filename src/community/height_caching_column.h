#pragma once

#include <QVBoxLayout>

#include <vector>

namespace community {

// A column that remembers its height for each width asked since it last
// changed. A scroll area that fits its scroll bar asks its content's height
// at one width after another, a pixel apart; a Qt box layout keeps one
// width, so every such question would lay out every row again. With a
// long list in chunks of these, only the chunks that changed are asked
// through to their rows.
class HeightCachingColumn final : public QVBoxLayout {
public:
    explicit HeightCachingColumn(QWidget* parent = nullptr) : QVBoxLayout(parent) {}

    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] int minimumHeightForWidth(int width) const override;
    void invalidate() override;

private:
    struct Heights {
        int width;
        int height;
        int minimum;
    };
    const Heights& heightsFor(int width) const;

    mutable std::vector<Heights> heights_;
};

}  // namespace community
