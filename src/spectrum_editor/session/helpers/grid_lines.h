#pragma once

#include <cstddef>
#include <iterator>

namespace editor {

// The positions of a square grid's lines along one axis, every 40 units from
// the offset taken modulo 40 (never negative), below the extent. A lazy
// range: positions are computed while iterating.
class GridLinePositions {
public:
    static constexpr double kSpacing = 40;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = const double*;
        using reference = double;

        Iterator() = default;
        Iterator(double position, double extent) : position_(position), extent_(extent) {}

        double operator*() const { return position_; }
        Iterator& operator++() {
            position_ += kSpacing;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Any iterator past the extent is the end.
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.done() == b.done() && (a.done() || a.position_ == b.position_);
        }

    private:
        [[nodiscard]] bool done() const { return !(position_ < extent_); }

        double position_ = 0;
        double extent_ = 0;
    };

    GridLinePositions(double extent, double offset);

    [[nodiscard]] Iterator begin() const { return {start_, extent_}; }
    [[nodiscard]] Iterator end() const { return {}; }

private:
    double extent_;
    double start_;
};

// The positions for an extent and an offset; nothing when the extent is not
// above 0.
[[nodiscard]] GridLinePositions gridLinePositions(double extent, double offset);

}  // namespace editor
