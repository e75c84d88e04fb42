#pragma once
// The web catalogue's answers: one request (method, path, query) in, one
// answer (status, type, body) out, with no socket in sight. Pages in
// Hungarian rendered here, the same data as JSON under /api/. Only known
// paths answer; every other is a 404 page. Nothing here writes.

#include <QByteArray>
#include <QString>

namespace kz::web {

class Olvaso;

struct Keres {
    QByteArray modszer;     // "GET", "HEAD", ...
    QByteArray ut;          // the path as the request wrote it, percent-escapes kept
    QByteArray lekerdezes;  // the query after '?', percent-escapes kept
};

struct Valasz {
    int allapot = 200;
    QByteArray tipus;     // Content-Type
    QByteArray torzs;
    QByteArray gyorsitas; // Cache-Control
    QByteArray engedett;  // Allow (405 only)
    int ujra = 0;         // Retry-After in seconds (503 only)
};

// Page sizes of the lists.
inline constexpr int kAlapLap = 20;
inline constexpr int kMaxLap = 50;

class Oldalak {
public:
    // `arak`: the title page shows the rental prices.
    Oldalak(Olvaso& olvaso, bool arak);

    Valasz valasz(const Keres& k);
    // The answers that need no database (a method not allowed, the style
    // sheet, an unknown path, a malformed query): true with `v` set.
    static bool azonnal(const Keres& k, Valasz* v);

private:
    Olvaso& m_olvaso;
    bool m_arak;
};

} // namespace kz::web
