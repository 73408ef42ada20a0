#pragma once

/// What the repair engines return. The host receives these values as they are.
namespace tavrin::RepairStatus {

inline constexpr int ok = 0;
inline constexpr int tooLong = 1;   ///< the audio is untouched
inline constexpr int refused = -2;  ///< the request cannot be carried out; the audio is untouched

}  // namespace tavrin::RepairStatus
