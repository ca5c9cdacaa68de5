#pragma once

// The character codes that key filters receive and return for the keys that are not characters.

namespace rt::key {

constexpr int Backspace = 8;
constexpr int Enter = 13;
// Returned by a key filter for a decimal mark typed into a box that keeps whole units, once the user
// has answered its message: the box drops the mark; what is typed after the answer is typed anew
// (while the message is up, the keys go to it, never into the box).
constexpr int DecimalMarkRefused = -1;
// Returned by the key filter of an amount box for ",": the box keeps it where it can be a thousands
// separator (one to three digits before the first, three between two, three after the last).
constexpr int GroupSeparator = -2;
// Given to that filter by the box for a comma that turns out to be none (a decimal comma: "2500,50",
// "1,5000", "1,50" left with Tab or Enter): the filter tells the user so and gives 0; the box keeps
// its text as it was.
constexpr int DecimalComma = -3;

} // namespace rt::key
