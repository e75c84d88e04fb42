/*
 * Builds a sample shop in a new database, inside one transaction that is committed only if every
 * statement succeeded. Lookup rows and prices go in first, then customers and items, then about
 * four months of past rentals with their cash entries, and last the rentals still open. Later
 * steps refer to earlier rows by number, so the insert order of the lookup tables and customers
 * matters. Item keys, categories and rental counts are kept in memory and carried from the history
 * into the open rentals. Random choices come from one generator with a fixed seed.
 */
#include "data/Demo.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Szamlalo.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVector>

namespace kz::data {

namespace {

const char* const kMufajok[] = {"vígjáték", "dráma",     "akció",    "thriller", "horror",
                                "sci-fi",   "romantikus", "animációs", "családi",  "western",
                                "krimi",    "háborús",   "kaland",   "zenés",    "dokumentum"};
// Each value is an index into kMufajok, so both lists must keep the same order. An item stores the
// value plus one, because the genres are inserted in this order and are expected to get keys from
// 1: KRIMI is 10 here and 11 in the database.
enum { VIG, DRAMA, AKCIO, THRILLER, HORROR, SCIFI, ROMAN, ANIM, CSALAD, WESTERN, KRIMI, HABORU, KALAND, ZENES, DOKU };

struct Film {
    const char* cim;
    int mufaj;
    // Decides more than a label: a classic gets fewer copies, a VHS first copy and the price
    // category 4.
    bool klasszikus;
};

const Film kFilmek[] = {
    {"A tanú", VIG, true}, {"Egri csillagok", KALAND, true}, {"Szegénylegények", DRAMA, true},
    {"Az ötödik pecsét", DRAMA, true}, {"Macskafogó", ANIM, true}, {"Vuk", ANIM, true},
    {"Hugó, a víziló", ANIM, true}, {"A Pál utcai fiúk", CSALAD, true}, {"Indul a bakterház", VIG, true},
    {"Valahol Európában", DRAMA, true}, {"Körhinta", ROMAN, true}, {"Hyppolit, a lakáj", VIG, true},
    {"A kőszívű ember fiai", KALAND, true}, {"Kincskereső kisködmön", CSALAD, true}, {"Lúdas Matyi", ANIM, true},
    {"Dögkeselyű", KRIMI, true}, {"A Tenkes kapitánya", KALAND, true}, {"Régi idők focija", VIG, true},
    {"Szindbád", DRAMA, true}, {"Mephisto", DRAMA, true}, {"Megáll az idő", DRAMA, false},
    {"Kontroll", THRILLER, false}, {"Üvegtigris", VIG, false}, {"Csinibaba", ZENES, false},
    {"Moszkva tér", VIG, false}, {"Hukkle", KRIMI, false}, {"Made in Hungaria", ZENES, false},
    {"Valami Amerika", VIG, false}, {"Meseautó", ROMAN, true}, {"Saul fia", HABORU, false},
    {"Testről és lélekről", ROMAN, false}, {"Csak semmi pánik", VIG, false}, {"Kojak Budapesten", VIG, true},
    {"Magyar vándor", VIG, false}, {"Szabadság, szerelem", DRAMA, false}, {"Üvegtigris 2.", VIG, false},
    {"Keresztapa", KRIMI, true}, {"Keresztapa II.", KRIMI, true}, {"Ponyvaregény", KRIMI, false},
    {"Forrest Gump", DRAMA, false}, {"A remény rabjai", DRAMA, false}, {"Titanic", ROMAN, false},
    {"Vissza a jövőbe", SCIFI, false}, {"Reszkessetek, betörők!", CSALAD, false},
    {"Reszkessetek, betörők! 2.", CSALAD, false}, {"Csillagok háborúja", SCIFI, true},
    {"A Birodalom visszavág", SCIFI, true}, {"A Jedi visszatér", SCIFI, true},
    {"Indiana Jones és az elveszett frigyláda", KALAND, true}, {"Cápa", THRILLER, true},
    {"E.T., a földönkívüli", CSALAD, true}, {"Jurassic Park", KALAND, false},
    {"Terminátor 2. – Az ítélet napja", AKCIO, false}, {"Drágán add az életed!", AKCIO, false},
    {"Halálos fegyver", AKCIO, false}, {"Rambo", AKCIO, true}, {"Rocky", DRAMA, true}, {"Top Gun", AKCIO, false},
    {"Szellemirtók", VIG, false}, {"Micsoda nő!", ROMAN, false}, {"Piszkos tánc", ZENES, false},
    {"Négy esküvő és egy temetés", VIG, false}, {"Sztárom a párom", ROMAN, false},
    {"Igazából szerelem", ROMAN, false}, {"Bridget Jones naplója", VIG, false}, {"Az oroszlánkirály", ANIM, false},
    {"Aladdin", ANIM, false}, {"A szépség és a szörnyeteg", ANIM, false}, {"Toy Story – Játékháború", ANIM, false},
    {"Shrek", ANIM, false}, {"Némó nyomában", ANIM, false}, {"Jégkorszak", ANIM, false},
    {"Szörny Rt.", ANIM, false}, {"A kis hableány", ANIM, false}, {"Mátrix", SCIFI, false},
    {"Gladiátor", KALAND, false}, {"A Gyűrűk Ura: A Gyűrű Szövetsége", KALAND, false},
    {"A Gyűrűk Ura: A két torony", KALAND, false}, {"A Gyűrűk Ura: A király visszatér", KALAND, false},
    {"Harry Potter és a bölcsek köve", CSALAD, false}, {"A bárányok hallgatnak", THRILLER, false},
    {"Hetedik", THRILLER, false}, {"A közönséges gyanúsított", KRIMI, false}, {"Ragadozó", AKCIO, false},
    {"A nyolcadik utas: a Halál", HORROR, true}, {"A ragyogás", HORROR, true}, {"Psycho", HORROR, true},
    {"Az ördögűző", HORROR, true}, {"A kör", HORROR, false}, {"Sikoly", HORROR, false},
    {"Halloween", HORROR, true}, {"Volt egyszer egy Vadnyugat", WESTERN, true},
    {"A Jó, a Rossz és a Csúf", WESTERN, true}, {"Farkasokkal táncoló", WESTERN, false},
    {"Nincs bocsánat", WESTERN, false}, {"Délidő", WESTERN, true}, {"Schindler listája", HABORU, false},
    {"Ryan közlegény megmentése", HABORU, false}, {"Apokalipszis most", HABORU, true},
    {"A szakasz", HABORU, false}, {"Casablanca", ROMAN, true}, {"Elfújta a szél", ROMAN, true},
    {"Van, aki forrón szereti", VIG, true}, {"Római vakáció", ROMAN, true}, {"Álom luxuskivitelben", ROMAN, true},
    {"Modern idők", VIG, true}, {"A diktátor", VIG, true}, {"Amadeus", ZENES, true},
    {"Kapj el, ha tudsz!", KRIMI, false}, {"Harcosok klubja", THRILLER, false}, {"Amerikai szépség", DRAMA, false},
    {"Men in Black – Sötét zsaruk", SCIFI, false}, {"A függetlenség napja", SCIFI, false},
    {"Armageddon", AKCIO, false}, {"Az ötödik elem", SCIFI, false}, {"Mad Max", AKCIO, true},
    {"Robotzsaru", SCIFI, true}, {"Total Recall – Az emlékmás", SCIFI, false}, {"Pókember", AKCIO, false},
    {"Batman", AKCIO, false}, {"A Karib-tenger kalózai: A Fekete Gyöngy átka", KALAND, false},
    {"A múmia", KALAND, false}, {"Kill Bill 1.", AKCIO, false}, {"Ágyúgolyófutam", VIG, true},
    {"Blöff", KRIMI, false}, {"Beethoven", CSALAD, false}, {"Apáca show", VIG, false},
    {"Dumbo", ANIM, true}, {"Hófehérke és a hét törpe", ANIM, true}, {"101 kiskutya", ANIM, true},
    {"A dzsungel könyve", ANIM, true}, {"Pinokkió", ANIM, true}, {"Mary Poppins", ZENES, true},
    {"Óz, a csodák csodája", CSALAD, true}, {"Karate kölyök", AKCIO, false}, {"Grease", ZENES, true},
    {"Flashdance", ZENES, false}, {"Mamma Mia!", ZENES, false}, {"Chicago", ZENES, false},
    {"A muzsika hangja", ZENES, true}, {"West Side Story", ZENES, true}, {"Hair", ZENES, true},
    {"Mikrokozmosz", DOKU, false}, {"A pingvinek vonulása", DOKU, false}, {"Kék bolygó", DOKU, false},
    {"A sebhelyesarcú", KRIMI, true}, {"Nagymenők", KRIMI, false}, {"Aki legyőzte Al Caponét", KRIMI, false},
    {"Szemtől szemben", KRIMI, false}, {"A tégla", KRIMI, false}, {"Kínai negyed", KRIMI, true},
    {"Ghost – Szellem", ROMAN, false}, {"Nyolc és fél", DRAMA, true}, {"Az utolsó mohikán", KALAND, false},
};

const char* const kUgyfelek[] = {
    "Kovács Péter",   "Nagy Erzsébet",   "Szabó László",    "Tóth Katalin",    "Horváth Zoltán",
    "Varga Éva",      "Kiss István",     "Molnár Judit",    "Németh Gábor",    "Farkas Ildikó",
    "Balogh Attila",  "Papp Andrea",     "Takács Ferenc",   "Juhász Mária",    "Lakatos Tamás",
    "Mészáros Zsuzsanna", "Oláh Sándor", "Simon Krisztina", "Rácz József",     "Fekete Anikó",
    "Szilágyi Balázs", "Török Edit",     "Fehér Csaba",     "Balázs Noémi",    "Gál Róbert",
    "Kis Gabriella",  "Szűcs Imre",      "Kocsis Melinda",  "Orsós Dániel",    "Pintér Ágnes",
    "Fodor Levente",  "Szalai Tünde",    "Sipos Gergely",   "Magyar Viktória", "Lukács Márton",
    "Gulyás Beáta",   "Bíró Ákos",       "Király Dóra",     "Katona Miklós",   "Jakab Réka",
};

// Customers pick a street with i % 10, so the list must not get shorter than ten entries.
const char* const kUtcak[] = {"Kárász utca", "Tisza Lajos körút", "Petőfi Sándor sugárút", "Kossuth Lajos sugárút",
                              "Dugonics tér", "Mars tér", "Csongrádi sugárút", "Szentháromság utca",
                              "Római körút", "Boldogasszony sugárút"};

// Runs statements on one connection and remembers the first failure. Once `ok` is false, both
// methods return at once, which lets the long fill below go without a check after each call and
// keeps the first error message from being overwritten.
struct Kolcsonzo {
    QSqlDatabase d;
    QString hiba;
    bool ok = true;

    void exec(const QString& sql, const QVariantList& ertekek = {})
    {
        if (!ok)
            return;
        QSqlQuery q(d);
        q.prepare(sql);
        // Values are bound by position, so their order must follow the question marks in `sql`.
        for (const QVariant& v : ertekek)
            q.addBindValue(v);
        if (!q.exec()) {
            ok = false;
            // The statement is added to the engine's text, since many calls share this one error
            // path.
            hiba = q.lastError().text() + QStringLiteral("\n") + sql;
        }
    }

    // Stores a row of `tabla` and gives its new key.
    QVariant uj(const QString& tabla, const QStringList& mezok, const QVariantList& ertekek)
    {
        if (!ok)
            return {};
        QSqlQuery q(d);
        QVariant kulcs;
        if (!beszur(q, tabla, mezok, ertekek, &kulcs)) {
            ok = false;
            hiba = q.lastError().text() + QStringLiteral("\n") + tabla;
        }
        // Stays a null QVariant if the insert failed before a key was given; callers have to look
        // at `ok`.
        return kulcs;
    }
};

} // namespace

bool demoLetrehoz(const QString& mappa, const QString& adminJelszo, const QDate& ma, QString* hiba, bool belepes)
{
    UjAdatbazis opciok;
    opciok.tulajdonos = QStringLiteral("Mozifalva Videotéka");
    opciok.belepes = belepes;
    if (!letrehoz(mappa, adminJelszo, hiba, opciok))
        return false;
    const QString nev = QStringLiteral("Kazetor_demo");
    if (!megnyit(mappa, hiba, nev))
        return false;

    // Declared outside the block because it is returned after the connection is closed. The block
    // itself ends the life of the transaction and the connection copy in `k` before bezar() runs;
    // Qt wants no copies or queries in use when a connection is removed.
    bool ok = false;
    {
        Kolcsonzo k{QSqlDatabase::database(nev, false)};
        // The fixed seed makes the sequence of draws repeat. An extra or missing draw shifts the
        // ones after it, so even a small change here alters the rest of the sample data.
        QRandomGenerator r(19930415u);
        Tranzakcio tr(k.d);
        // A transaction that could not start is taken over as the first failure, so none of the
        // statements below is run outside it.
        k.ok = tr.ok();
        k.hiba = tr.hiba();

        // There is no WHERE clause in this update or the next, so both change whatever rows the
        // new database already holds in these tables.
        k.exec(QStringLiteral("UPDATE tulajdonos SET telefon = ?, mobil = ?, irsz = ?, varos = ?, cim = ?, "
                              "adoszam = ?, bankszamlaszam = ?"),
               {QStringLiteral("+36 62 555 014"), QStringLiteral("+36 30 555 0142"), QStringLiteral("6720"),
                QStringLiteral("Szeged"), QStringLiteral("Kárász utca 12."), QStringLiteral("12345678-1-06"),
                QStringLiteral("11735005-20512345-00000000")});
        k.exec(QStringLiteral("UPDATE beallit SET dijnegyed = 1500, dijfel = 2800, dijev = 5000, "
                              "autonyom = 'N', elorefizet = 'I', kolcsszoveg = ?, ugyfeljelzes = 'I', lejarttilt = 'N', "
                              "kesdijjavasol = 'I', kesdijturelem = 15, olvasovissza = 'I'"),
               {QStringLiteral("Kérjük, a kazettákat visszatekerve hozza vissza! Késés esetén pótdíjat számolunk fel.")});

        // The order fixes the numbers used for items further down: 1 is VHS, 2 is DVD and 3 is
        // Blu-ray.
        for (const char* t : {"VHS", "DVD", "Blu-ray"})
            k.exec(QStringLiteral("INSERT INTO tipus (tipus_nev) VALUES (?)"), {QString::fromUtf8(t)});
        for (const char* m : kMufajok)
            k.exec(QStringLiteral("INSERT INTO mufaj (mufaj_nev) VALUES (?)"), {QString::fromUtf8(m)});
        // Numbered from 1 in this order; the rows of `arak` and the category chosen for each item
        // depend on it.
        const char* const arkatok[] = {"Új", "Normál", "Akciós", "Klasszikus"};
        for (const char* a : arkatok)
            k.exec(QStringLiteral("INSERT INTO arkat (arkat_nev) VALUES (?)"), {QString::fromUtf8(a)});
        // The 72 hours have to agree with the last entry of `orak`. The prices below also use
        // kinds 1 to 3, which this function does not insert.
        k.exec(QStringLiteral("INSERT INTO fiztip (fiztip, fiztip_nev, ora) VALUES (4, ?, 72)"), {QStringLiteral("Hétvége")});
        // Rental prices: rows are the price categories, columns the rental kinds 1..4.
        const double arak[4][4] = {{800, 400, 500, 1500}, {500, 250, 350, 1000}, {300, 150, 200, 600}, {400, 200, 300, 800}};
        // Length of each rental kind in hours, indexed by kind minus one; due times and return
        // dates are worked out from it.
        const int orak[4] = {24, 4, 8, 72};
        // Both indexes start at 0 and the keys at 1: a = 1 and f = 3 store the price 1000 for
        // category 2 and kind 4.
        for (int a = 0; a < 4; ++a)
            for (int f = 0; f < 4; ++f)
                k.exec(QStringLiteral("INSERT INTO fiztip_arkat (fiztip, arkat, ar) VALUES (?, ?, ?)"),
                       {f + 1, a + 1, arak[a][f]});
        k.exec(QStringLiteral("INSERT INTO cassatip (cassatip, cassatip_nev, szorzo) VALUES ('K', ?, -1)"),
               {QStringLiteral("Kiadás")});
        k.exec(QStringLiteral("INSERT INTO cassatip (cassatip, cassatip_nev, szorzo) VALUES ('E', ?, 1)"),
               {QStringLiteral("Egyéb bevétel")});

        // Customers; every fifth one's membership ran out.
        const int ugyfelSzam = int(std::size(kUgyfelek));
        for (int i = 0; i < ugyfelSzam; ++i) {
            // Customer i = 3 paid up to 13 days before `ma`, while i = 4 is covered for another 58
            // days. With 40 names, 8 memberships have lapsed.
            const QDate fizetve = i % 5 == 3 ? ma.addDays(-10 - i) : ma.addDays(30 + 7 * i);
            k.exec(QStringLiteral("INSERT INTO ugyfel (azon, ugyfel_nev, telefon, mobil, emil, cim_irsz, cim_varos, "
                                  "cim_cim, dijfizetve, torolve, szigszam) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)"),
                   {i + 1, QString::fromUtf8(kUgyfelek[i]), QStringLiteral("62/555-%1").arg(1000 + i * 37),
                    QStringLiteral("+36 20 555 %1").arg(2000 + i * 53), QString(), QStringLiteral("6720"),
                    QStringLiteral("Szeged"),
                    QStringLiteral("%1 %2.").arg(QString::fromUtf8(kUtcak[i % 10])).arg(3 + (i * 7) % 60),
                    dbDate(fizetve), QStringLiteral("%1%2AB").arg(100000 + i * 4111).arg(i % 10)});
        }

        // Items: each title in one to four copies.
        struct Tetel {
            int video;
            int arkat;
            int kolcsonozve = 0;
            QDate utolsoVissza;
        };
        // Mirrors the stored items, so the rental loops can pick one by index and write its new
        // count without reading it back from the database.
        QVector<Tetel> tetelek;
        int azon = 0;
        for (const Film& f : kFilmek) {
            // The division comes before the addition and drops the remainder: a draw of 0 to 3
            // gives a classic one or two copies and other titles one to four.
            const int peldany = 1 + int(r.bounded(4u)) / (f.klasszikus ? 2 : 1);
            for (int p = 0; p < peldany && k.ok; ++p) {
                // A classic has its first copy on VHS and the second on DVD; other titles are
                // drawn between DVD and Blu-ray.
                const int tipus = f.klasszikus ? (p == 0 ? 1 : 2) : 2 + int(r.bounded(2u));
                // For titles that are not classics, one in five is new. One in four of the rest is
                // on offer, which is also a fifth of the whole, and about three fifths remain at
                // the normal price. The second draw happens only when the first was not 0.
                const int arkat = f.klasszikus ? 4 : (r.bounded(5u) == 0 ? 1 : (r.bounded(4u) == 0 ? 3 : 2));
                const QDate besz = ma.addDays(-30 - int(r.bounded(900u)));
                const QVariant id = k.uj(
                    QStringLiteral("video"),
                    {QStringLiteral("azon"), QStringLiteral("tipus"), QStringLiteral("arkat"), QStringLiteral("video_nev"),
                     QStringLiteral("szoveg"), QStringLiteral("ugyfel"), QStringLiteral("kint"), QStringLiteral("torolve"),
                     QStringLiteral("dat_besz"), QStringLiteral("kolcsid"), QStringLiteral("kolcsonozve"),
                     QStringLiteral("mufaj"), QStringLiteral("beszar")},
                    {++azon, tipus, arkat, QString::fromUtf8(f.cim),
                     p == 0 ? QString() : QStringLiteral("%1. példány").arg(p + 1), 0, QStringLiteral("N"),
                     QStringLiteral("N"), dbDate(besz), 0, 0, f.mufaj + 1,
                     double(tipus == 1 ? 2490 : tipus == 2 ? 3990 : 5990)});
                // After a failed insert the key added here is 0, but `ok` is then false and no
                // later statement runs with it.
                tetelek.append({id.toInt(), arkat});
            }
        }

        // The cash book and the history of the past four months, in booking order.
        double penzvan = 0;
        // Adds the amount to the running balance and stores both in the same row. Calls must
        // therefore come in booking order: with 20000 in the till, a rental of 800 is stored with
        // the balance 20800. The period is the year and month as six digits.
        auto penztar = [&](const QString& tip, const QDate& nap, int ugyfel, double osszeg) {
            penzvan += osszeg;
            k.exec(QStringLiteral("INSERT INTO cassa (cassatip, datum, ugyfel, osszeg, penzvan, idoszak) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {tip, dbDate(nap), ugyfel, osszeg, penzvan, nap.toString(QStringLiteral("yyyyMM"))});
        };
        // Must equal the amount and balance written in the opening entry below, which bypasses
        // penztar(). That entry is dated one day before the first rental of the history.
        penzvan = 20000;
        k.exec(QStringLiteral("INSERT INTO cassa (cassatip, datum, osszeg, penzvan, idoszak) VALUES ('E', ?, 20000, 20000, '')"),
               {dbDate(ma.addDays(-121))});
        const int tetelSzam = int(tetelek.size());
        // Runs from 120 days to 4 days before `ma`, leaving the last days to the open rentals
        // below. The longest kind takes 3 days, so the latest return falls on the day before `ma`
        // and nothing in the history is still out. Testing `ok` also keeps the loop from drawing
        // out of an empty item list.
        for (QDate nap = ma.addDays(-120); nap < ma.addDays(-3) && k.ok; nap = nap.addDays(1)) {
            const int kolcsonzesek = 2 + int(r.bounded(5u));
            for (int c = 0; c < kolcsonzesek; ++c) {
                const int ugyfel = 1 + int(r.bounded(quint32(ugyfelSzam)));
                const int fiztip = 1 + int(r.bounded(4u));
                const int db = 1 + int(r.bounded(3u));
                double osszeg = 0;
                for (int i = 0; i < db; ++i) {
                    // The reference stays valid because the vector no longer grows here. The same
                    // item can be drawn again, so its count is raised for each draw.
                    Tetel& t = tetelek[int(r.bounded(quint32(tetelSzam)))];
                    k.exec(QStringLiteral("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (?, ?, ?)"),
                           {ugyfel, t.video, dbDate(nap)});
                    ++t.kolcsonozve;
                    // Rounds the hours up to whole days: 4 hours give 27 / 24 = 1 day, 24 hours
                    // give 47 / 24 = 1 and 72 hours give 95 / 24 = 3.
                    t.utolsoVissza = nap.addDays((orak[fiztip - 1] + 23) / 24);
                    osszeg += arak[t.arkat - 1][fiztip - 1];
                    // Each rental overwrites these columns, so the item row ends up with its
                    // latest drawn rental, while ugyfel_video keeps one row for each.
                    k.exec(QStringLiteral("UPDATE video SET kolcsonozve = ?, ar = ?, dat_vissza = ?, ido_vissza = ? "
                                          "WHERE video = ?"),
                           {t.kolcsonozve, arak[t.arkat - 1][fiztip - 1], dbDate(t.utolsoVissza),
                            dbTime(QTime(10 + int(r.bounded(9u)), int(r.bounded(60u)))), t.video});
                }
                // One cash entry covers the whole rental, with the prices of its items added up.
                penztar(QStringLiteral("B"), nap, ugyfel, osszeg);
            }
            // Membership fees come in on the 6th, 12th, 18th, 24th and 30th of a month.
            if (nap.day() % 6 == 0) {
                const int ugyfel = 1 + int(r.bounded(quint32(ugyfelSzam)));
                // The same three amounts as dijnegyed, dijfel and dijev in the settings above;
                // change them together.
                const double dijak[3] = {1500, 2800, 5000};
                penztar(QStringLiteral("T"), nap, ugyfel, dijak[r.bounded(3u)]);
            }
        }

        // Items out now: rentals of the last four days, several of them late.
        int kolcsid = 0;
        const int kintlevok = 12;
        // No random draws from here on: customer, kind, day and time all follow from c. Testing
        // `ok` matters for the remainder by `tetelSzam` too, which would be a division by zero if
        // no item had been stored.
        for (int c = 0; c < kintlevok && k.ok; ++c) {
            // 7 and 40 have no common divisor, so the twelve rentals go to twelve different
            // customers: 1, 8, 15 and so on.
            const int ugyfel = 1 + (c * 7) % ugyfelSzam;
            // Gives the kinds 4, 2, 3 in turn; kind 1 does not occur among the open rentals.
            const int fiztip = c % 3 == 0 ? 4 : 1 + c % 3;
            const QDate nap = ma.addDays(-(c % 4));
            const QTime ido(9 + c % 9, (c * 13) % 60);
            const QDateTime ki(nap, ido);
            // For c = 1 the kind is 2, taken out the day before `ma` at 10:13 and due 4 hours
            // later at 14:13, so it is already late on `ma`.
            const QDateTime vissza = ki.addSecs(qint64(orak[fiztip - 1]) * 3600);
            // One number is shared by all items of a rental. It starts at 1, since items in the
            // shop were stored with 0.
            ++kolcsid;
            double osszeg = 0;
            const int db = 1 + c % 3;
            for (int i = 0; i < db; ++i) {
                // Steps of 23 between rentals and 5 within one spread the picks over the list: c =
                // 2 and i = 1 give 54 before the remainder.
                Tetel& t = tetelek[(c * 23 + i * 5 + 3) % tetelSzam];
                const double ar = arak[t.arkat - 1][fiztip - 1];
                osszeg += ar;
                ++t.kolcsonozve;
                // Marks the item as out and clears the return date and time left by the history;
                // the rental count continues from there.
                k.exec(QStringLiteral("UPDATE video SET kint = 'I', ugyfel = ?, fiztip = ?, kolcsid = ?, dat_kiadva = ?, "
                                      "ido_kiadva = ?, dat_visszakell = ?, ido_visszakell = ?, ar = ?, kolcsonozve = ?, "
                                      "dat_vissza = NULL, ido_vissza = NULL WHERE video = ?"),
                       {ugyfel, fiztip, kolcsid, dbDate(nap), dbTime(ido), dbDate(vissza.date()), dbTime(vissza.time()),
                        ar, t.kolcsonozve, t.video});
                k.exec(QStringLiteral("INSERT INTO ugyfel_video (ugyfel, video, datum) VALUES (?, ?, ?)"),
                       {ugyfel, t.video, dbDate(nap)});
            }
            penztar(QStringLiteral("B"), nap, ugyfel, osszeg);
        }
        // The commit is tried only if every statement succeeded; otherwise the transaction is left
        // uncommitted.
        ok = k.ok && tr.commit();
        // With `k.ok` still true it was the commit that failed, so the message is taken from the
        // transaction.
        if (!ok && hiba)
            *hiba = k.ok ? tr.hiba() : k.hiba;
    }
    // Reached on success and failure alike once megnyit() has opened the connection.
    bezar(nev);
    return ok;
}

} // namespace kz::data
