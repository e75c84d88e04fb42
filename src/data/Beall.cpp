/*
 * Keeps one instance of each settings record, built with its defaults on first use and read
 * through const references.
 */
#include "data/Beall.h"

namespace kz::data {

namespace {
IniErtekek& iniPeldany()
{
    static IniErtekek e;
    return e;
}
BoltBeallitas& boltPeldany()
{
    static BoltBeallitas b;
    return b;
}
Munkamenet& munkamenetPeldany()
{
    static Munkamenet m;
    return m;
}
} // namespace

const IniErtekek& ini() { return iniPeldany(); }
const BoltBeallitas& bolt() { return boltPeldany(); }
const Munkamenet& munkamenet() { return munkamenetPeldany(); }

// Overwrites every field in place, so references already taken from ini() change too; to alter one
// field, pass a modified copy.
void iniBeallit(const IniErtekek& e) { iniPeldany() = e; }
void boltBeallit(const BoltBeallitas& b) { boltPeldany() = b; }
void munkamenetBeallit(const Munkamenet& m) { munkamenetPeldany() = m; }

} // namespace kz::data
