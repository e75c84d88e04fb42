#include "shell/Inditas.h"

#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Engine.h"
#include "data/Helyreallitas.h"
#include "data/Ini.h"
#include "masterdata/Login.h"
#include "seged/Ora.h"
#include "seged/Seged.h"
#include "shell/ElsoInditas.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace kz::shell {

using namespace kz::seged;

namespace {

void IniBetolt(QWidget* ablak)
{
    // Without an INI file (the first start) the default folder is no setting
    // that failed: the first-start dialog follows instead of an error.
    const bool iniVan = QFileInfo::exists(QDir(IniMappa()).filePath(data::kIniNev));
    data::IniErtekek e;
    const bool utvonalJo = data::iniBeolvas(e, ProgramMappa(), ora::ma(), IniMappa());
    data::iniBeallit(e);
    if (!utvonalJo && iniVan)
        HibaUzenet(QStringLiteral("Nem létező adatbázis mappa, alapértelmezés visszaállítva."), ablak);
    if (!e.MentesUtvonalIni.isEmpty())
        FigyelmeztetUzenet(QStringLiteral("Nem létező archiválási mappa: %1\r\nHelyette az alapértelmezett mappa: "
                                          "%2\r\nA beállítás megmarad; a Beállítások ablakban módosítható.")
                               .arg(QDir::toNativeSeparators(e.MentesUtvonalIni),
                                    QDir::toNativeSeparators(e.MentesUtvonal)),
                           ablak);
    // Said now, not at the close when the settings are lost.
    if (data::iniCsakOlvashato(IniMappa()))
        FigyelmeztetUzenet(QStringLiteral("A beállítások fájlja csak olvasható: %1. A beállítások nem menthetők.")
                               .arg(QDir::toNativeSeparators(QDir(IniMappa()).filePath(data::kIniNev))),
                           ablak);
}

// False when the database could not be opened; `leallit` when the operator
// gave up the server's password.
bool AdatbazisMegnyit(QWidget* ablak, bool* leallit)
{
    QString hiba;
    data::Kapcsolat k = data::ini().kapcsolat();
    bool ok = data::megnyit(k, &hiba);
    // A server that wants a password neither the password file nor the
    // service gave: asked here, kept for this run only. Giving up ends the
    // program, as the login's "Mégsem" does.
    while (!ok && data::Engine::of(k.motor).needsPassword(hiba)) {
        if (!KiszolgaloJelszotKer(k, ablak)) {
            *leallit = true;
            return false;
        }
        ok = data::megnyit(k, &hiba);
    }
    if (!ok) {
        HibaUzenet(hiba, ablak);
        return false;
    }
    // Reading works; the first write would fail after the operator's work.
    if (data::csakOlvashato())
        FigyelmeztetUzenet(QStringLiteral("Az adatbázis csak olvasható: %1. Módosítás nem menthető.")
                               .arg(data::ini().kapcsolat().leiras()),
                           ablak);
    return true;
}

} // namespace

Inditas inditas(QWidget* ablak)
{
    Inditas e;
    // From empty settings: no rights until the login (or its absence)
    // grants them.
    data::iniBeallit({});
    data::boltBeallit({});
    data::munkamenetBeallit({});
    IniBetolt(ablak);
    // No database in the data folder: the first start leads to a shop (or
    // ends the program when the operator cancels).
    bool elsoInditasMegszakitva = false;
    // A shop made just now asks for a login from its next start: its
    // administrator has just typed the password.
    bool ujBolt = false;
    // (A shop on a database server has no file in the folder.)
    if (data::Engine::of(data::ini().kapcsolat()).folderWithoutDatabase(data::ini().kapcsolat())) {
        QString adatMappa;
        if (ShowElsoInditas({ProgramMappa(), IniMappa(), data::ini().Utvonal}, ora::ma(), &adatMappa, ablak,
                            &ujBolt)) {
            // The INI now names the folder (and a new shop's archive day).
            data::IniErtekek ini;
            data::iniBeolvas(ini, ProgramMappa(), ora::ma(), IniMappa());
            ini.Utvonal = adatMappa;
            data::iniBeallit(ini);
        } else {
            elsoInditasMegszakitva = true;
            e.leallit = true;
        }
    }
    bool ok = !elsoInditasMegszakitva && AdatbazisMegnyit(ablak, &e.leallit);
    if (ok) {
        QSqlQuery q(data::db());
        if (q.exec(QStringLiteral("SELECT tulajdonos FROM tulajdonos LIMIT 1"))) {
            e.cim = QStringLiteral("Kazetor: [") + (q.next() ? VarSzoveg(q.value(0)) : QString())
                    + QStringLiteral("]");
        } else {
            HibaUzenet(data::hibaSzoveg(q.lastError()), ablak);
            ok = false;
        }
    }
    if (ok) {
        QString hiba;
        data::BoltBeallitas bolt;
        if (data::beallitBeolvas(bolt, data::db(), &hiba)) {
            data::boltBeallit(bolt);
        } else {
            HibaUzenet(hiba, ablak);
            ok = false;
        }
    }
    if (ok) {
        if (data::bolt().vanbelep && !ujBolt) {
            try {
                if (!masterdata::ShowLogin(ablak))
                    e.leallit = true;
            } catch (const std::exception& ex) {
                HibaUzenet(QStringLiteral("Ismeretlen hiba, indítsa újra a programot.\r\n")
                               + QString::fromLocal8Bit(ex.what()),
                           ablak);
                e.leallit = true;
            }
        } else {
            data::Munkamenet m;
            m.rendszergazda = true;
            m.torzsszerkeszt = true;
            data::munkamenetBeallit(m);
        }
    }
    e.megnyitva = ok;
    return e;
}

} // namespace kz::shell
