#pragma once

#include <array>
#include <cmath>

// A 4×4 transform of doubles, column-major (entry 12, 13, 14 are the x, y, z
// translation; entry 0 the x scale). The canvases hold their viewport in
// one; QMatrix4x4 keeps floats, which drift at large pans. Header only.
namespace platform::geometry {

class Transform4 {
public:
    // The identity.
    constexpr Transform4() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

    [[nodiscard]] static constexpr Transform4 identity() { return {}; }
    [[nodiscard]] static constexpr Transform4 fromEntries(const std::array<double, 16>& entries) {
        Transform4 t;
        t.m_ = entries;
        return t;
    }
    // A uniform scale, then a translation.
    [[nodiscard]] static constexpr Transform4 scaleTranslate(double scale, double dx, double dy, double dz = 0) {
        Transform4 t;
        t.m_[0] = t.m_[5] = t.m_[10] = scale;
        t.m_[12] = dx;
        t.m_[13] = dy;
        t.m_[14] = dz;
        return t;
    }
    [[nodiscard]] static constexpr Transform4 translation(double dx, double dy, double dz = 0) {
        return scaleTranslate(1, dx, dy, dz);
    }

    [[nodiscard]] constexpr double entry(int index) const { return m_[static_cast<std::size_t>(index)]; }
    constexpr void setEntry(int index, double value) { m_[static_cast<std::size_t>(index)] = value; }
    [[nodiscard]] constexpr const std::array<double, 16>& entries() const { return m_; }

    [[nodiscard]] constexpr double scale() const { return m_[0]; }
    [[nodiscard]] constexpr double translateX() const { return m_[12]; }
    [[nodiscard]] constexpr double translateY() const { return m_[13]; }

    // Two transforms count as equal when no entry differs by more than
    // kTolerance: viewport animations end within rounding of their target.
    static constexpr double kTolerance = 0.001;
    friend bool operator==(const Transform4& a, const Transform4& b) {
        for (std::size_t i = 0; i < 16; ++i)
            if (!(std::abs(a.m_[i] - b.m_[i]) <= kTolerance)) return false;
        return true;
    }

private:
    std::array<double, 16> m_;
};

}  // namespace platform::geometry
