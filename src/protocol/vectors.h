#pragma once

#include <cstdint>
#include <vector>

// The vector kinds of the serialization layer. No record of the system uses
// them; they exist so that every base kind has a value and a wire form:
//   Vector, HalfVector   [1.5, -2.0]      (a JSON array of numbers)
//   SparseVector         {"dimensions": 8, "indices": [1, 5], "values": [0.5, 2.0]}
//   Bit                  "10110"          (a text of 0 and 1)
namespace protocol {

struct Vector {
    std::vector<float> values;
    friend bool operator==(const Vector&, const Vector&) = default;
};

// Held at single precision; the wire form is the same as Vector's.
struct HalfVector {
    std::vector<float> values;
    friend bool operator==(const HalfVector&, const HalfVector&) = default;
};

// Indices strictly ascending and below `dimensions`, one value per index.
struct SparseVector {
    std::int64_t dimensions = 0;
    std::vector<std::int64_t> indices;
    std::vector<float> values;
    friend bool operator==(const SparseVector&, const SparseVector&) = default;
};

struct Bit {
    std::vector<bool> bits;
    friend bool operator==(const Bit&, const Bit&) = default;
};

}  // namespace protocol
