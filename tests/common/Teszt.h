#pragma once
// Shared test fixtures: a recorder for message boxes, scripted file dialogs,
// a fresh database in a temporary folder, and a way to act on the next modal
// dialog.

#include "data/Beall.h"
#include "data/Kapcsolat.h"
#include "seged/Haladas.h"
#include "seged/Parbeszed.h"
#include "seged/Uzenet.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace kz::teszt {

struct Uzenet {
    seged::UzenetTipus tipus;
    QString szoveg;
    QString cim;
};

// Installed for its lifetime: records every message and answers questions
// from `valaszok` (No when the list is empty).
class UzenetFelvevo final : public seged::Uzenetkezelo {
public:
    UzenetFelvevo();
    ~UzenetFelvevo() override;
    bool mutat(seged::UzenetTipus tipus, const QString& szoveg, const QString& cim, QWidget* owner) override;

    QList<Uzenet> uzenetek;
    QList<bool> valaszok;
    // Texts only, in order.
    QStringList szovegek() const;
};

// Installed for its lifetime: each dialog takes the next answer ("" cancels).
class ParbeszedValasz final : public seged::Fajlparbeszed {
public:
    ParbeszedValasz();
    ~ParbeszedValasz() override;
    QString mentes(QWidget*, const seged::FajlKerdes& k) override;
    QString megnyitas(QWidget*, const seged::FajlKerdes& k) override;
    QString mappa(QWidget*, const QString& cim, const QString& kezdo) override;

    QStringList valaszok;
    QList<seged::FajlKerdes> kerdesek;
};

// The engine the database tests run on: PostgreSQL when the test run's
// private server is given (KAZETOR_TEST_PG names its state file), SQLite
// otherwise. The same tests run on both.
bool pgTeszt();
// Skips the running test on SQLite: for what only a database server has.
#define KZ_CSAK_PG()                                                                                      \
    do {                                                                                                  \
        if (!kz::teszt::pgTeszt())                                                                        \
            QSKIP("a PostgreSQL teszt szerverrel fut");                                                   \
    } while (false)
// Skips the running test on PostgreSQL: for what only an SQLite file has.
#define KZ_CSAK_SQLITE()                                                                                  \
    do {                                                                                                  \
        if (kz::teszt::pgTeszt())                                                                         \
            QSKIP("az SQLite adatbázisfájlra vonatkozik");                                                \
    } while (false)

// Installed for its lifetime: every progress window of a long job is
// recorded; the job is stopped ("Mégsem") at the `megszakitas`-th report of
// progress over all windows (never when negative).
class HaladasValasz final : public seged::Haladaskezelo {
public:
    HaladasValasz();
    ~HaladasValasz() override;
    std::unique_ptr<seged::HaladasAblak> nyit(const QString& cim, QWidget* owner) override;

    int megszakitas = -1;
    QStringList cimek;      // the windows opened, in order
    int lepesek = 0;        // reports of progress so far
    qint64 utolsoOsszes = 0; // the total of the last report
};

// A data folder with a new database, opened as the program's connection
// "Kazetor"; the program folder (KAZETOR_HOME) is the temporary folder. On
// PostgreSQL the database is a new one on the test server, named in the
// program folder's INI, and dropped at the end.
class TesztAdatbazis {
public:
    explicit TesztAdatbazis(bool megnyit = true);
    ~TesztAdatbazis();
    bool ok() const { return m_ok; }
    // Where the database is (engine, server, folder).
    const data::Kapcsolat& kapcsolat() const { return m_kapcsolat; }
    QString programMappa() const { return m_dir.path(); }
    QString mappa() const { return m_dir.path() + QStringLiteral("/Data"); }
    QSqlDatabase db() const;
    // Runs a statement (with `ertekek` bound to its ? marks), failing the
    // running test when it fails.
    bool exec(const QString& sql, const QVariantList& ertekek = {}) const;
    // The first column of the first row (invalid when there is no row); a
    // failing query fails the running test.
    QVariant ertek(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    data::Kapcsolat m_kapcsolat;
    bool m_ok = false;
};

// A database on the test server (PostgreSQL runs only) for the data folder
// `mappa`, not yet created; its name is new in this run.
data::Kapcsolat pgKapcsolat(const QString& mappa);
// Drops a database made on the test server.
void pgEldob(const data::Kapcsolat& k);

// A trigger that refuses a write with `uzenet`, on either engine. `mikor` in
// the words of the embedded engine: "BEFORE UPDATE OF ugyfel ON video",
// optionally followed by "WHEN <condition on NEW/OLD>".
void tiltas(const TesztAdatbazis& t, const QString& nev, const QString& mikor, const QString& uzenet);
void tiltasEldob(const TesztAdatbazis& t, const QString& nev);

// Writes `k` into the [Adatbazis] section of the INI in `programMappa`,
// where the programs look for their database (false when it cannot be saved).
bool iniKapcsolat(const QString& programMappa, const data::Kapcsolat& k);

// Fixture builders shared by the tests.
// Two types (1 VHS, 2 DVD), three price categories (1 Új, 2 Régi, 3 Akció)
// and the price matrix: rental kind 1 with category 1 = 500, category 2 =
// 300 (category 3 has no price), rental kind 3 with category 1 = 200.
void arak(const TesztAdatbazis& t);
// An item in the shop (not out, not deleted); `nev` defaults to "Film
// <azon>", `kolcsonozve` (times rented) to NULL. Its `video` key.
int video(const TesztAdatbazis& t, int azon, const QString& nev = {}, int arkat = 1, int tipus = 1,
          const QVariant& kolcsonozve = {});
// A customer (not deleted) with the fee paid on `dijfizetve`. Its `ugyfel` key.
int ugyfel(const TesztAdatbazis& t, int azon, const QString& nev,
           const QString& dijfizetve = QStringLiteral("2026-01-01"));
// The same with the next free code.
int ugyfel(const TesztAdatbazis& t, const QString& nev);

// Runs statements on the database of the data folder `mappa` through a
// connection of its own, closed again afterwards (so a tool that wants the
// database to itself can run next); a failing statement fails the test.
void sqlFuttat(const QString& mappa, const QStringList& utasitasok);
void sqlFuttat(const data::Kapcsolat& k, const QStringList& utasitasok);

// Runs `f` with the next modal dialog that becomes active, from the event
// loop, so a test can answer a dialog opened by exec().
void modalisan(std::function<void(QWidget*)> f, int timeoutMs = 5000);

// Dialogs acted on through ablakban() so far: a dialog that never opened
// would leave the checks inside its handler unrun.
inline int ablakok = 0;

// Acts on the next modal dialog, which must be a D.
template <class D>
void ablakban(std::function<void(D*)> f)
{
    modalisan([f](QWidget* w) {
        auto* d = qobject_cast<D*>(w);
        QVERIFY2(d, w ? w->metaObject()->className() : "none");
        ++ablakok;
        f(d);
    });
}

// Whether a pixel of `szin` is in the rectangle `r` of `kep`.
bool vanSzin(const QImage& kep, const QRect& r, const QColor& szin);

// For its lifetime, a modal dialog that opens while no modalisan() waits for
// one fails the running test at once (naming `hol`) and is closed: a refusal
// that let a chooser through would otherwise wait for an answer nobody gives.
class NincsModalis {
public:
    explicit NincsModalis(const char* hol);
    ~NincsModalis();

private:
    std::unique_ptr<QTimer> m_ora;
};

// The test server's one user that must give a password (kJelszavasJelszo);
// every other local user is trusted. The role is made when missing, may
// create databases, and gets every right on the tables of `k`'s database
// when that exists. `k` with that user, no password.
inline const char* const kJelszavasJelszo = "Titok-123";
data::Kapcsolat jelszavasFelhasznalo(const data::Kapcsolat& k);

// Ends the server session of the connection `d` from another one, as a
// restart of the server or an administrator would, and waits until it is
// gone (PostgreSQL runs only).
void munkamenetVege(const TesztAdatbazis& t, const QSqlDatabase& d);

// A PostgreSQL server of the test's own (PostgreSQL runs only), started at
// construction and removed with the object, which the test may stop as a
// crash would and start again. While it lives, new TesztAdatbazis objects
// and pgKapcsolat() put their databases on it.
class SajatSzerver {
public:
    SajatSzerver();
    ~SajatSzerver();
    SajatSzerver(const SajatSzerver&) = delete;
    SajatSzerver& operator=(const SajatSzerver&) = delete;
    bool ok() const { return m_ok; }
    // Stops the server at once ("immediate"), its sessions cut off.
    bool leall();
    // Starts the stopped server again on the same data.
    bool indul();

private:
    bool futtat(const QString& parancs);
    QTemporaryDir m_dir;
    QString m_allapot;
    QByteArray m_regi; // the run's server, given back at the end
    bool m_ok = false;
};

// A child counter process of a test: the mode and the connection as its
// first arguments, and the connection read back from them in the child
// (what follows them is the mode's own).
QStringList pultArgumentumok(const QString& mod, const data::Kapcsolat& k);
data::Kapcsolat pultKapcsolata(const QStringList& argumentumok);

// Another counter renting an item meanwhile: a child process with a
// connection of its own takes the write lock, puts the item `video` out to
// the customer `ugyfel`, and commits half a second later. The constructor
// returns once the lock is held, so a write the caller starts next waits for
// that commit; vege() waits for the child (0 when it committed).
class MasikPultKiad {
public:
    MasikPultKiad(const TesztAdatbazis& t, int video, int ugyfel);
    ~MasikPultKiad();
    MasikPultKiad(const MasikPultKiad&) = delete;
    MasikPultKiad& operator=(const MasikPultKiad&) = delete;
    bool ok() const { return m_ok; }
    int vege();

private:
    long m_pid = -1;
    bool m_ok = false;
};

// Fixes the clock for the lifetime of the object.
class OraRogzit {
public:
    explicit OraRogzit(const QDateTime& pillanat);
    ~OraRogzit();
};

// A setting changed as its owner would change it: `f` edits a copy of the
// piece, which then replaces it.
inline void iniModosit(const std::function<void(data::IniErtekek&)>& f)
{
    data::IniErtekek e = data::ini();
    f(e);
    data::iniBeallit(e);
}
inline void boltModosit(const std::function<void(data::BoltBeallitas&)>& f)
{
    data::BoltBeallitas b = data::bolt();
    f(b);
    data::boltBeallit(b);
}
inline void munkamenetModosit(const std::function<void(data::Munkamenet&)>& f)
{
    data::Munkamenet m = data::munkamenet();
    f(m);
    data::munkamenetBeallit(m);
}

} // namespace kz::teszt
