#include "platform/math/atom_spacing.h"

namespace platform::math {
namespace {

// The TeXbook's table (chapter 18): 0 none, 1 thin, 2 medium, 3 thick; a
// negative entry is set only outside the script styles. Bin against bin and
// the like cannot occur once bins have been turned into ords, and count as none.
constexpr int kTable[8][8] = {
    //        ord  op bin rel open close punct inner
    /*ord*/  {0,   1, -2, -3, 0,   0,    0,    -1},
    /*op*/   {1,   1, 0,  -3, 0,   0,    0,    -1},
    /*bin*/  {-2, -2, 0,  0,  -2,  0,    0,    -2},
    /*rel*/  {-3, -3, 0,  0,  -3,  0,    0,    -3},
    /*open*/ {0,   0, 0,  0,  0,   0,    0,    0},
    /*close*/{0,   1, -2, -3, 0,   0,    0,    -1},
    /*punct*/{-1, -1, 0,  -1, -1,  -1,   -1,   -1},
    /*inner*/{-1,  1, -2, -3, -1,  0,    -1,   -1},
};

}  // namespace

int interAtomSpaceMu(AtomType left, AtomType right, bool scriptStyle) {
    const int entry = kTable[static_cast<int>(left)][static_cast<int>(right)];
    if (entry < 0 && scriptStyle) return 0;
    switch (entry < 0 ? -entry : entry) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    default: return 0;
    }
}

}  // namespace platform::math
