#pragma once

// The character codes that key filters receive and return for the keys that are not characters.

namespace rt::key {

constexpr int Backspace = 8;
constexpr int Enter = 13;
// Returned by a key filter for a decimal mark typed into a box that keeps whole units, after it told
// the user so: the box drops the mark and the digits typed straight after it (the fraction), so that
// they never join the whole units.
constexpr int DecimalMarkRefused = -1;

} // namespace rt::key
