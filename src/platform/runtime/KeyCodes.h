#pragma once

// The character codes that key filters receive and return for the keys that are not characters.

namespace rt::key {

constexpr int Backspace = 8;
constexpr int Enter = 13;
// Returned by a key filter for a decimal mark typed into a box that keeps whole units, once the user
// has answered its message: the box drops the mark; what is typed after the answer is typed anew
// (while the message is up, the keys go to it, never into the box).
constexpr int DecimalMarkRefused = -1;
// Returned by the key filter of an amount box for ",": the box takes it as typed; whether it is a
// thousands separator is told from the whole text when the box is left (rt::CommasAreThousandsSeparators).
constexpr int GroupSeparator = -2;
// Given to that filter by the box when it is left holding a comma that is none (a decimal comma:
// "2500,50", "1,5000", "1,50"): the filter tells the user so and gives 0; the box keeps its text as it was.
constexpr int DecimalComma = -3;
// Given to that filter by the box in place of a key the filter kept that would take the amount past
// the box's limit (its characters counted without thousands separators): the filter tells the user
// the limit and gives 0; the box keeps its text as it was.
constexpr int AmountPastLimit = -4;

} // namespace rt::key
