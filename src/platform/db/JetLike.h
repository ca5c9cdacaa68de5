#pragma once

#include <QString>

namespace db {

// The classic Like operator: "*" any run of characters, "?" one character, "#" one digit,
// "[abc]" / "[a-z]" one of a set, "[!abc]" one outside it ("[*]" is a literal "*"). The whole
// text must match; letters compare without regard to case.
//
// Every connection also offers it to SQL as jetlike(text, pattern), Null when either is Null:
// "SELECT ... WHERE jetlike(Argumento, ?)" with the pattern bound.
[[nodiscard]] bool JetLike(const QString& text, const QString& pattern);

} // namespace db
