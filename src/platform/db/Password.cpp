/*
 * Makes and checks the stored form of account passwords. The prefix of the stored text alone
 * decides which check runs: libsodium's own for its strings, a salted SHA-256 compared as hex for
 * the rest. Both work on the password's UTF-8 bytes.
 */
#include "platform/db/Password.h"

#include "platform/runtime/TestHooks.h"

#include <QCryptographicHash>

#include <sodium.h>

namespace db::detail {

namespace {

const QLatin1String kArgon2idPrefix("$argon2id$");

// sodium_init gives 1 when the library was already set up, so only a negative result is a failure;
// it is tried once and the answer kept.
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool MinimumCost() { return rt::TestSetting("KV744_PASSWORD_COST") == QLatin1String("minimum"); }

// Compares every byte whatever the first difference, so the time says nothing.
bool SameBytes(const QByteArray& x, const QByteArray& y)
{
    if (x.size() != y.size())
        return false;
    return sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace

QString HashPassword(const QString& password)
{
    if (!SodiumReady())
        return {};
    const QByteArray pw = password.toUtf8();
    const bool minimum = MinimumCost();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

// Whatever lacks the prefix counts, an empty hash too, which VerifyPassword then refuses.
bool IsLegacyHash(const QString& hash) { return !hash.startsWith(kArgon2idPrefix); }

bool VerifyPassword(const QString& salt, const QString& hash, const QString& password)
{
    const QByteArray pw = password.toUtf8();
    if (!IsLegacyHash(hash)) {
        const QByteArray stored = hash.toLatin1();
        // A libsodium string fits in STRBYTES with its closing zero, so a longer text cannot be
        // one. `salt` plays no part in this form.
        if (!SodiumReady() || stored.size() >= crypto_pwhash_STRBYTES)
            return false;
        return crypto_pwhash_str_verify(stored.constData(), pw.constData(), static_cast<unsigned long long>(pw.size()))
               == 0;
    }
    if (hash.isEmpty())
        return false;
    const QByteArray computed = QCryptographicHash::hash(salt.toUtf8() + pw, QCryptographicHash::Sha256).toHex();
    // toHex writes lower case, so a hash stored in upper case is lowered first.
    return SameBytes(computed, hash.toLower().toLatin1());
}

} // namespace db::detail
