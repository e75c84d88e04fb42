#pragma once
// What the web catalogue reads from the shop's database, and nothing more:
// titles and their copies, whether a copy is in, the due day of one that is
// out, holds (set aside, how many wait), genres, media, rental prices and
// the shop's address. Never a customer, an operator, cash or a purchase
// price. Every statement is prepared once per connection and every value
// bound; every list is read a bounded stretch at a time.

#include "web/Html.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <functional>

namespace kz::web {

// A title in a list: how many copies the shop has and how many are in now.
struct CimSor {
    QString nev;
    int peldany = 0;
    int bent = 0;
    QDate erkezett; // "Új a polcon": the newest copy's purchase day
};

// One page of a list of titles. `tovabb` is the last title of the page when
// another page follows (the next page begins after it), empty otherwise.
struct CimLista {
    QList<CimSor> sorok;
    QString tovabb;
};

enum class PeldanyAllapot { Bent, Kolcsonozve, Felreteve };

struct Peldany {
    PeldanyAllapot allapot = PeldanyAllapot::Bent;
    QDate vissza; // out: the rental's due day
};

struct Dij {
    QString fiztip; // the rental kind's name
    double ar = 0;
};

// The copies of one medium.
struct Hordozo {
    int tipus = 0;
    QString nev;
    QList<Peldany> peldanyok;
    QList<Dij> dijak; // filled only when prices are shown
};

struct CimAdat {
    QString nev; // empty: the shop has no such title
    QStringList mufajok;
    QList<Hordozo> hordozok;
    int varakozok = 0; // customers waiting for the title
};

struct Kod {
    int kulcs = 0;
    QString nev;
};

class Katalogus {
public:
    explicit Katalogus(QSqlDatabase d);

    // The longest title searched for: no title is longer.
    static constexpr int kMaxKeresett = 100;

    bool bolt(Bolt* b);
    // Titles that begin with `szoveg`, in the shop's (Hungarian) order, as
    // the item register finds them: where some carry the accents typed, those;
    // otherwise every title that begins with it with the accents ignored.
    // An empty text lists every title. The page begins after `utan`.
    bool keres(const QString& szoveg, const QString& utan, int db, CimLista* lista);
    // Titles with a copy of the genre (medium) `kulcs`.
    bool mufajCimei(int kulcs, const QString& utan, int db, CimLista* lista);
    bool hordozoCimei(int kulcs, const QString& utan, int db, CimLista* lista);
    // The titles of the newest copies, the newest purchase first (among
    // the copies entered last).
    bool ujak(int db, QList<CimSor>* sorok);
    // A title's copies by medium; `arak`: with the rental prices.
    bool cim(const QString& nev, bool arak, CimAdat* adat);
    bool mufajok(QList<Kod>* kodok);
    bool hordozok(QList<Kod>* kodok);
    // The name of a genre or medium; empty when there is none of that key.
    bool mufajNev(int kulcs, QString* nev);
    bool hordozoNev(int kulcs, QString* nev);

    // The reads from olvasasKezd() to olvasasVege() make one answer: where
    // the engine groups reads (Engine::groupsReads), in one read
    // transaction, so from one state of the database.
    bool olvasasKezd();
    void olvasasVege();

    const QString& hiba() const { return m_hiba; }

private:
    QSqlQuery* lekerdezes(const QString& sql);
    bool futtat(QSqlQuery* q, const QVariantList& ertekek);
    bool tallo(const QString& also, const QString& felso, const QString& utan, const QString& feltetel,
               const QVariant& ertek, const std::function<bool(const QString&)>& megfelel, int kell,
               QStringList* cimek, int maxSor = 0);
    // The titles of a page of a list under one condition on the item (`feltetel`, bound to `kulcs`).
    bool szurtCimek(const QString& feltetel, int kulcs, const QString& utan, int db, CimLista* lista);
    bool lista(const QStringList& cimek, int db, CimLista* lista);
    bool szamok(CimSor* sor);
    bool nevKod(const QString& sql, int kulcs, QString* nev);
    bool kodok(const QString& sql, QList<Kod>* kodok);

    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_kesz;
    QString m_hiba;
    bool m_csoport = false; // a read transaction is open
};

} // namespace kz::web
