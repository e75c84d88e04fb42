#include "common/HunNevek.h"

namespace kz::teszt {

QStringList hunNevek()
{
    // Each digraph is a letter after its first letter (c < cs < d, d < dz <
    // dzs < e, l < ly, n < ny, s < sz, t < ty, z < zs), so "cS", which is no
    // digraph, stays among the c's, and a doubled digraph counts twice
    // (meccs = mecs-cs before mecset, asszony = asz-szony after aszály).
    // Accents and then case break ties of letters; ö/ő and ü/ű are letters
    // of their own. The two Pécs compare equal and are kept apart by their
    // bytes, the combining accent (e, U+0301) first.
    return {
        "", "007", "12 majom", "2001", "9", "A ha", "A-ha", "alma", "Alma", "Álmos", "aszály", "asszony",
        "c", "C", "cS", "Cukor", "Czakó", "cs", "Cs", "CS", "Csillag", "d", "Dezső", "Dobos", "dz", "Dz",
        "Dzéta", "ddzs", "Dzsungel", "Eva", "Éva", "ÉVA", "Gyöngy", "Győr", "Győző", "Kaszás", "Kossuth",
        "Lukács", "Lyuk", "meccs", "mecset", "Nagy", "Ny", "Nyár", "o", "ó", "olló", "Otto", "Ottó", "ö",
        "ő", "Ő", "Ödön", "Ön", "Öt", "Őz", "Pe\u0301cs", "Pécs", "Sas", "Szabó", "Tóth", "Ty", "Ügyes",
        "Ünnep", "Ür", "Űr", "Űrhajó", "Zoltán", "Zsák", "Zsolt", "Zsuzsa", "Zzs",
    };
}

} // namespace kz::teszt
