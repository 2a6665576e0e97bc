#pragma once
// How many levels a die can have: a bought die starts at the builder's level, two dice of
// one level merge into one of the next, up to the top level. Pictures, weapon objects and
// turret stats are authored for each of them.

namespace dw {

inline constexpr int kDieLevels = 12;                ///< levels 0 to 11
inline constexpr int kTopDieLevel = kDieLevels - 1;  ///< the highest level a merge can make

}  // namespace dw
