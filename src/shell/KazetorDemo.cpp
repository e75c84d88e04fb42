// Creates a demo shop: kazetor_demo <program folder>
// The folder gets Data/ with a filled database and a Kazetor.ini naming it.
// The administrator password is read from KAZETOR_ADMIN_PASSWORD.

#include "data/Demo.h"
#include "data/Ini.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

// Exit codes: 2 for a wrong call or an empty password variable, 1 when a database is already there
// or a step fails, 0 when both the database and the INI are written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Használat: kazetor_demo <programmappa>\n";
        return 2;
    }
    const QString jelszo = qEnvironmentVariable("KAZETOR_ADMIN_PASSWORD");
    if (jelszo.isEmpty()) {
        err << "A KAZETOR_ADMIN_PASSWORD környezeti változó üres.\n";
        return 2;
    }
    // Made absolute because this path goes into the INI, where a relative one would depend on the
    // folder the reader was started from.
    const QString program = QDir(args.at(1)).absolutePath();
    const QString adat = program + QStringLiteral("/Data");
    if (QFileInfo::exists(adat + QStringLiteral("/kazetor.db"))) {
        err << "Már van adatbázis: " << adat << "\n";
        return 1;
    }
    QString hiba;
    if (!kz::data::demoLetrehoz(adat, jelszo, QDate::currentDate(), &hiba)) {
        err << "Hiba: " << hiba << "\n";
        return 1;
    }
    // The INI is written last, so a failed creation never leaves it pointing at a shop that was
    // not made.
    kz::data::IniFajl ini(QDir(program).filePath(kz::data::kIniNev));
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"), adat);
    // The last archive is dated two days back.
    ini.writeDate(QStringLiteral("Archiv"), QStringLiteral("MentesDatum"), QDate::currentDate().addDays(-2));
    if (!ini.save(&hiba)) {
        err << "Hiba: " << hiba << "\n";
        return 1;
    }
    return 0;
}
