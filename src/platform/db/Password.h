#pragma once

// Passwords of the workgroup file's accounts; for the layer's own sources.
//
// New passwords are kept as libsodium's Argon2id string ("$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>"),
// which holds the random salt and the cost beside the hash, so every account is checked with the cost it was
// written with. The cost is libsodium's "interactive" one (2 passes over 64 MiB, about a tenth of a second);
// KV744_PASSWORD_COST=minimum takes its minimum (1 pass over 8 KiB) in a test build (platform/runtime/TestHooks.h).
// Accounts written before keep the hex SHA-256 of their salt text followed by the password, and still verify.

#include <QString>

namespace db::detail {

// The stored form of a new password; empty when the library fails (no memory).
[[nodiscard]] QString HashPassword(const QString& password);
// True when `password` matches an account's stored salt and hash (either form).
[[nodiscard]] bool VerifyPassword(const QString& salt, const QString& hash, const QString& password);
// True for an account still in the SHA-256 form.
[[nodiscard]] bool IsLegacyHash(const QString& hash);

} // namespace db::detail
