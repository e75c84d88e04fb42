#pragma once
// Passwords are kept as salted, slow Argon2id hashes (libsodium's string
// form, which carries its own parameters and salt), never as typed.

#include <QString>

namespace kz::data::jelszo {

// Hash of a password; empty on failure (out of memory).
QString hash(const QString& password);
// True when `stored` is a hash of `password`.
bool verify(const QString& stored, const QString& password);
// True when `stored` looks like a hash this module wrote (as opposed to a
// password kept in clear text by an older database).
bool isHash(const QString& stored);

// The tests lower the work factor to the library's minimum.
void useMinimalCost(bool minimal);

} // namespace kz::data::jelszo
