/*
 * Makes and checks password hashes with libsodium. Both hash() and verify() encode the password as
 * UTF-8, and verify() refuses a stored text that isHash() does not recognise.
 */
#include "data/Jelszo.h"

#include <sodium.h>

namespace kz::data::jelszo {

namespace {

bool g_minimal = false;

bool init()
{
    // Runs once, at the first use; sodium_init() returns 1 when the library is already
    // initialised, which is no failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

void useMinimalCost(bool minimal) { g_minimal = minimal; }

QString hash(const QString& password)
{
    if (!init())
        return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops = g_minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = g_minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, pw.constData(), size_t(pw.size()), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString& stored, const QString& password)
{
    if (!init() || !isHash(stored))
        return false;
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), size_t(pw.size())) == 0;
}

bool isHash(const QString& stored)
{
    // The size limit leaves room for the closing NUL that crypto_pwhash_STRBYTES counts.
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace kz::data::jelszo
