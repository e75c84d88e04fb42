/*
 * Describes the database's tables as plain data and answers look-ups into that description. Short
 * helpers turn a column name into a Field, build() puts the fields, keys and indexes together
 * table by table, and schema() runs build() once and keeps the result. table() and Table::field()
 * then search that one list by name, ignoring case, and hand out pointers into it rather than
 * copies. The shared list is const, so those pointers stay good while the program runs.
 */
#include "data/Schema.h"

namespace kz::data {

namespace {

// Size stays 0 and nameOrder false here, as in the other helpers that do not set them.
Field autoinc(const char* n) { return {QString::fromUtf8(n), FieldType::Autoincrement}; }
Field longint(const char* n) { return {QString::fromUtf8(n), FieldType::LongInteger}; }
Field alpha(const char* n, int size) { return {QString::fromUtf8(n), FieldType::Alpha, size}; }
// Differs from alpha() only in nameOrder. In SqliteEngine::columnType() that adds a COLLATE
// clause: alpha("fax", 25) gives VARCHAR(25), while name("arkat_nev", 25) gives VARCHAR(25)
// COLLATE and the name collation.
Field name(const char* n, int size) { return {QString::fromUtf8(n), FieldType::Alpha, size, true}; }
Field number(const char* n) { return {QString::fromUtf8(n), FieldType::Number}; }
Field date(const char* n) { return {QString::fromUtf8(n), FieldType::Date}; }
Field time(const char* n) { return {QString::fromUtf8(n), FieldType::Time}; }

// Each entry reads name, fields, key, indexes; a closing {} means no secondary index. Keys and
// indexes refer to fields by bare strings that nothing here checks, so renaming a field means
// changing them too. The order of tables and of fields carries meaning: it is the processing order
// and the physical column order.
QList<Table> build()
{
    QList<Table> t;
    // Because arkat_nev is a name() field, SqliteEngine::indexesBuiltAfterLoad() can pick this
    // index to be built after a large load.
    t << Table{"arkat", {autoinc("arkat"), name("arkat_nev", 25)}, {"arkat"},
               {{"idx_arkat_nev", {"arkat_nev"}}}};
    t << Table{"beallit",
               {autoinc("beallit"), alpha("vanbelep", 1), number("dijnegyed"), number("dijfel"),
                number("dijev"), alpha("autonyom", 1), alpha("kolcsszoveg", 255),
                alpha("elorefizet", 1), alpha("ugyfeljelzes", 1), alpha("lejarttilt", 1),
                alpha("kesdijjavasol", 1), longint("kesdijturelem"), alpha("olvasovissza", 1),
                longint("foglalasnap")},
               {"beallit"}, {}};
    t << Table{"cassa",
               {autoinc("cassa"), alpha("cassatip", 1), date("datum"), longint("ugyfel"),
                number("osszeg"), number("penzvan"), alpha("idoszak", 6)},
               {"cassa"}, {}};
    // The key is a one-character text, declared just like cassa.cassatip, so the two must keep the
    // same type and size.
    t << Table{"cassatip", {alpha("cassatip", 1), alpha("cassatip_nev", 25), longint("szorzo")},
               {"cassatip"}, {}};
    // jelszo holds an Argon2id hash string, which needs far more than ten characters.
    t << Table{"felhasznalo",
               {alpha("felhasznalo", 20), alpha("felhasznalo_nev", 20), alpha("jelszo", 255),
                alpha("rendszergazda", 1), alpha("torzsszerkeszt", 1)},
               {"felhasznalo"}, {}};
    t << Table{"fiztip", {autoinc("fiztip"), alpha("fiztip_nev", 25), longint("ora")}, {"fiztip"}, {}};
    // The key is the pair, so there is one price per fiztip and arkat together, and a fiztip may
    // recur with another arkat.
    t << Table{"fiztip_arkat", {longint("fiztip"), longint("arkat"), number("ar")},
               {"fiztip", "arkat"}, {}};
    // A customer's hold on a title: tipus 0 when any medium will do; allapot
    // V (waiting), F (set aside: video holds the copy), T (fulfilled),
    // L (cancelled), E (expired); dat_lezar/ido_lezar: when it became T, L or E.
    t << Table{"foglalas",
               {autoinc("foglalas"), longint("ugyfel"), name("video_nev", 100), longint("tipus"),
                date("dat_foglal"), time("ido_foglal"), alpha("felhasznalo_nev", 20), alpha("allapot", 1),
                longint("video"), date("dat_felrete"), time("ido_felrete"), date("dat_hatarido"),
                alpha("megjegyzes", 255), date("dat_lezar"), time("ido_lezar")},
               {"foglalas"},
               // The take-back and the rental look up the open holds of a title.
               {{"idx_foglalas_nev", {"video_nev", "allapot"}}, {"idx_foglalas_video", {"video", "allapot"}}}};
    // Id is a longint, not an autoinc, so hasAutoincrement() is false for this table.
    t << Table{"irsz", {longint("Id"), alpha("irsz", 5), alpha("varos", 25)}, {"Id"}, {}};
    t << Table{"mufaj", {autoinc("mufaj"), name("mufaj_nev", 25)}, {"mufaj"},
               {{"idx_mufaj_nev", {"mufaj_nev"}}}};
    t << Table{"tipus", {autoinc("tipus"), name("tipus_nev", 25)}, {"tipus"},
               {{"idx_tipus_nev", {"tipus_nev"}}}};
    // A tax number and a bank account number are written with their hyphens
    // ("12345678-1-06", "11735005-20512345-00000000").
    t << Table{"tulajdonos",
               {alpha("tulajdonos", 50), alpha("telefon", 25), alpha("mobil", 25), alpha("fax", 25),
                alpha("irsz", 5), alpha("varos", 25), alpha("cim", 50), alpha("adoszam", 13),
                alpha("bankszamlaszam", 26)},
               {"tulajdonos"}, {}};
    // An Index has no mark for uniqueness, so idx_ugyfel_azon does not state that azon is unique;
    // the key is ugyfel.
    t << Table{"ugyfel",
               {autoinc("ugyfel"), longint("azon"), name("ugyfel_nev", 50), alpha("telefon", 25),
                alpha("fax", 25), alpha("mobil", 25), alpha("emil", 75), alpha("cim_irsz", 5),
                alpha("cim_varos", 25), alpha("cim_cim", 50), date("dijfizetve"),
                alpha("torolve", 1), alpha("szigszam", 25)},
               {"ugyfel"},
               {{"idx_ugyfel_nev", {"ugyfel_nev"}}, {"idx_ugyfel_azon", {"azon"}}}};
    // Nothing reads or writes this table; it keeps a fee history layout.
    t << Table{"ugyfel_dij",
               {autoinc("ugyfel_dij"), longint("ugyfel"), date("datum"), number("osszeg")},
               {"ugyfel_dij"}, {}};
    t << Table{"ugyfel_video",
               {autoinc("ugyfel_video"), longint("ugyfel"), longint("video"), date("datum")},
               {"ugyfel_video"}, {}};
    t << Table{"video",
               {autoinc("video"), longint("azon"), longint("tipus"), longint("arkat"),
                name("video_nev", 100), alpha("szoveg", 255), longint("ugyfel"), longint("fiztip"),
                date("dat_kiadva"), time("ido_kiadva"), date("dat_visszakell"),
                time("ido_visszakell"), date("dat_vissza"), time("ido_vissza"), number("ar"),
                alpha("kint", 1), alpha("torolve", 1), date("dat_besz"), date("dat_selejt"),
                longint("kolcsid"), longint("kolcsonozve"), longint("mufaj"), number("beszar")},
               {"video"},
               // The take-back reads a customer's items: without the index on
               // the customer it would read the whole table.
               {{"idx_video_nev", {"video_nev"}}, {"idx_video_azon", {"azon"}}, {"idx_video_ugyfel", {"ugyfel", "kint"}}}};
    t << Table{"vkod", {autoinc("vkod"), alpha("azon", 10)}, {"vkod"}, {}};
    return t;
}

} // namespace

// Scans in physical order and returns a pointer into this Table's own list, or null for an unknown
// name. The pointer must not outlive the Table or a change to its fields.
const Field* Table::field(const QString& n) const
{
    for (const Field& f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Looks at the field types, not at the key: true for arkat, false for fiztip_arkat, whose two key
// fields are longints.
bool Table::hasAutoincrement() const
{
    for (const Field& f : fields)
        if (f.type == FieldType::Autoincrement)
            return true;
    return false;
}

const QList<Table>& schema()
{
    // Built on the first call; C++ makes this initialization happen once even when several threads
    // arrive together.
    static const QList<Table> tables = build();
    return tables;
}

// Both "video" and "VIDEO" find the same entry. An unknown name gives null, which the caller must
// test for.
const Table* table(const QString& name)
{
    for (const Table& t : schema())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace kz::data
