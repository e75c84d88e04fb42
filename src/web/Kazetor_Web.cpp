// Kazetor_Web: the shop's catalogue on the web. Finds "Kazetor.ini" as the
// desk program does, reads the database through a read-only connection and
// answers on the address and port of the INI's [Web] section.

#include "data/Adatbazis.h"
#include "data/Helyek.h"
#include "data/Ini.h"
#include "web/Olvaso.h"
#include "web/WebBeall.h"
#include "web/WebSzerver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHostAddress>

#include <cstdio>

namespace {

// The message is passed as an argument and not as the format, so a percent sign in a path or a
// database error is printed as it stands.
void kiir(const QString& s) { std::fprintf(stderr, "Kazetor_Web: %s\n", qPrintable(s)); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kazetor_Web"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Kazetor_Web: a kölcsönző filmjei és elérhetőségük a weben (csak olvas)."));
    p.addHelpOption();
    const QCommandLineOption mappa({QStringLiteral("m"), QStringLiteral("mappa")},
                                   QStringLiteral("A programmappa (a Kazetor.ini helye); ugyanaz, mint a KAZETOR_HOME."),
                                   QStringLiteral("mappa"));
    const QCommandLineOption cim(QStringLiteral("cim"), QStringLiteral("A figyelt cím (felülírja a [Web] Cim értékét)."),
                                 QStringLiteral("cim"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("A figyelt port (felülírja a [Web] Port értékét; 0: bármely szabad)."),
                                  QStringLiteral("port"));
    p.addOptions({mappa, cim, port});
    p.process(app);

    kz::data::HelyBemenet be = kz::data::helyBemenet();
    // A relative folder is taken from the current directory and made absolute before the places
    // are worked out from it.
    if (p.isSet(mappa))
        be.megadott = QDir(p.value(mappa)).absolutePath();
    const kz::data::Helyek h = kz::data::helyekSzamit(be);
    const QString iniFajl = QDir(h.iniMappa).filePath(kz::data::kIniNev);
    kz::data::IniErtekek e;
    // A false result does not stop the start: the message names the path `e` holds after the call,
    // and the program goes on with it.
    if (!kz::data::iniBeolvas(e, h.adatGyoker, QDate::currentDate(), h.iniMappa))
        kiir(QStringLiteral("Nem létező adatbázis mappa, az alapértelmezett: %1").arg(QDir::toNativeSeparators(e.Utvonal)));
    const kz::data::Kapcsolat k = e.kapcsolat();
    kz::web::WebBeallitas w = kz::web::webBeallitas(kz::data::IniFajl(iniFajl));
    if (p.isSet(cim))
        w.Cim = p.value(cim);
    if (p.isSet(port)) {
        bool ok = false;
        w.Port = p.value(port).toInt(&ok);
        // toInt() gives 0 for text that is no number, and 0 is a valid port here (any free one).
        // With -1 instead, "--port abc" fails the range check below and does not start the server
        // on a random port.
        if (!ok)
            w.Port = -1;
    }
    // Only a numeric IPv4 or IPv6 address is parsed; a host name gives a null address and ends the
    // program with exit code 1.
    const QHostAddress cimzes(w.Cim);
    if (cimzes.isNull()) {
        kiir(QStringLiteral("Érvénytelen cím: %1").arg(w.Cim));
        return 1;
    }
    // The range has to be checked before the cast to quint16 below, which would turn 65536 into 0
    // and so into "any free port".
    if (w.Port < 0 || w.Port > 65535) {
        kiir(QStringLiteral("Érvénytelen port: %1").arg(w.Port));
        return 1;
    }

    QString hiba;
    {
        // A database that cannot be opened now is said, and the server still
        // starts: its pages ask to try later until the database is there.
        kz::web::Olvaso proba(k, QStringLiteral("KazetorWebProba"));
        // The result only decides whether a warning is printed. The block ends the probe's life
        // before the server is made.
        if (!proba.kezd(&hiba))
            kiir(QStringLiteral("Az adatbázis most nem nyitható meg (%1): %2").arg(k.leiras(), hiba));
    }
    kz::web::WebSzerver szerver(k, w.Arak);
    // The port returned is the one to show, since the one asked for may be 0; a returned 0 means
    // the server did not start.
    const quint16 figyelt = szerver.indit(cimzes, static_cast<quint16>(w.Port), &hiba);
    if (!figyelt) {
        kiir(hiba);
        return 1;
    }
    kiir(QStringLiteral("http://%1:%2/ (%3)")
             .arg(cimzes.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(w.Cim) : w.Cim)
             .arg(figyelt)
             .arg(k.leiras()));
    std::fflush(stderr);
    return app.exec();
}
