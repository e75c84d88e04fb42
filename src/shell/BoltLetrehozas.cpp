#include "shell/BoltLetrehozas.h"

#include "data/Adatbazis.h"
#include "data/Demo.h"
#include "data/Engine.h"
#include "data/Ini.h"

#include <QDir>
#include <QFileInfo>

namespace kz::shell {

namespace {

bool hibas(QString* hiba, const QString& szoveg)
{
    if (hiba)
        *hiba = szoveg;
    return false;
}

bool jelszoRendben(const ElsoInditasAdat& a, QString* hiba)
{
    if (a.jelszo.isEmpty())
        return hibas(hiba, QStringLiteral("Adja meg a rendszergazda jelszavát."));
    if (a.jelszo != a.jelszo2)
        return hibas(hiba, QStringLiteral("A két jelszó nem egyezik."));
    return true;
}

// The shops the first start makes and opens are data folders.
data::Kapcsolat bolt(const QString& mappa) { return data::Kapcsolat::sqlite(mappa); }

bool vanAdatbazis(const QString& mappa) { return data::Engine::of(bolt(mappa)).exists(bolt(mappa)); }

// A creation that failed leaves no database behind (a later start would
// take it for a shop); a folder it made itself goes too when empty.
void takarit(const QString& mappa, bool ujMappa)
{
    data::Engine::of(bolt(mappa)).discard(bolt(mappa));
    if (ujMappa)
        QDir().rmdir(mappa);
}

} // namespace

QString bemutatoMappa(const QString& programMappa) { return programMappa + QStringLiteral("/Bemutato"); }

bool elsoInditasVegrehajt(const ElsoInditasAdat& a, const ElsoInditasHelyek& h, const QDate& ma,
                          QString* adatMappa, QString* hiba, bool* ujBolt)
{
    QString cel;
    bool uj = false;
    switch (a.valasztas) {
    case ElsoValasztas::UjBolt: {
        const QString nev = a.boltNev.trimmed();
        if (nev.isEmpty())
            return hibas(hiba, QStringLiteral("Adja meg a bolt nevét."));
        if (!jelszoRendben(a, hiba))
            return false;
        cel = h.adatMappa;
        if (vanAdatbazis(cel))
            return hibas(hiba, QStringLiteral("A mappában már van adatbázis: ") + QDir::toNativeSeparators(cel));
        const bool ujMappa = !QFileInfo(cel).isDir();
        data::UjAdatbazis opciok;
        opciok.tulajdonos = nev;
        // The administrator's password typed here guards the shop from its
        // next start on.
        opciok.belepes = true;
        QString h2;
        if (!data::letrehoz(bolt(cel), a.jelszo, &h2, opciok)) {
            takarit(cel, ujMappa);
            return hibas(hiba, QStringLiteral("Az adatbázis nem hozható létre: ") + h2);
        }
        uj = true;
        break;
    }
    case ElsoValasztas::Meglevo: {
        if (a.mappa.trimmed().isEmpty())
            return hibas(hiba, QStringLiteral("Válassza ki az adatmappát."));
        cel = QDir::cleanPath(QDir(a.mappa.trimmed()).absolutePath());
        if (!vanAdatbazis(cel))
            return hibas(hiba, QStringLiteral("A mappában nincs Kazetor adatbázis: ") + QDir::toNativeSeparators(cel));
        break;
    }
    case ElsoValasztas::Bemutato: {
        cel = bemutatoMappa(h.programMappa);
        // A demo shop made at an earlier start is opened as it is.
        if (vanAdatbazis(cel))
            break;
        if (!jelszoRendben(a, hiba))
            return false;
        const bool ujMappa = !QFileInfo(cel).isDir();
        QString h2;
        if (!data::demoLetrehoz(cel, a.jelszo, ma, &h2, true)) {
            takarit(cel, ujMappa);
            return hibas(hiba, QStringLiteral("A bemutató bolt nem hozható létre: ") + h2);
        }
        uj = true;
        break;
    }
    }

    data::IniFajl ini(QDir(h.iniMappa).filePath(data::kIniNev));
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"), cel);
    // A shop made just now has nothing to archive yet.
    if (uj)
        ini.writeDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), ma);
    QString h3;
    if (!ini.save(&h3))
        return hibas(hiba, QStringLiteral("Az adatmappa elkészült (%1), de a beállítások fájlja nem írható: %2")
                               .arg(QDir::toNativeSeparators(cel), h3));
    if (adatMappa)
        *adatMappa = cel;
    if (ujBolt)
        *ujBolt = uj;
    return true;
}

} // namespace kz::shell
