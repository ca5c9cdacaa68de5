#pragma once

// The character codes that key filters receive and return for the keys that are not characters.

namespace rt::key {

constexpr int Backspace = 8;
constexpr int Enter = 13;

} // namespace rt::key
