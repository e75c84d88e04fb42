#pragma once
// The engines a timing program runs on, from its first argument: "sqlite",
// "pg" or "mind" (both, the default). PostgreSQL runs on a private server
// started for the run in a temporary folder (scripts/pg_teszt.sh) and
// stopped at the end, unless KAZETOR_TEST_PG names one already running.

#include "data/Kapcsolat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>

#include <sys/resource.h>

namespace kz::bench {

// CPU milliseconds of this process (RUSAGE_SELF), or of its finished
// children (RUSAGE_CHILDREN: take the difference around the one child
// measured, as others, the PostgreSQL server's setup among them, count there
// too); steadier than wall time on a busy machine.
inline double cpuMs(int kie)
{
    rusage r{};
    getrusage(kie, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

class Motorok {
public:
    Motorok(int argc, char** argv)
    {
        const QString mit = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("mind");
        m_sqlite = mit != QLatin1String("pg");
        m_pg = mit != QLatin1String("sqlite");
        if (!m_pg)
            return;
        m_allapot = qEnvironmentVariable("KAZETOR_TEST_PG");
        if (m_allapot.isEmpty()) {
            m_allapot = m_dir.filePath(QStringLiteral("pg.allapot"));
            m_sajat = QProcess::execute(QStringLiteral("bash"), {QStringLiteral(KZ_FORRAS "/scripts/pg_teszt.sh"),
                                                                 QStringLiteral("start"), m_allapot})
                      == 0;
            m_pg = m_sajat;
            if (!m_pg)
                std::fprintf(stderr, "a PostgreSQL szerver nem indult; csak SQLite\n");
        }
    }
    ~Motorok()
    {
        if (m_sajat)
            QProcess::execute(QStringLiteral("bash"),
                              {QStringLiteral(KZ_FORRAS "/scripts/pg_teszt.sh"), QStringLiteral("stop"), m_allapot});
    }

    // The databases to measure, one per engine, for the data folder `mappa`.
    QList<data::Kapcsolat> kapcsolatok(const QString& mappa) const
    {
        QList<data::Kapcsolat> out;
        if (m_sqlite)
            out << data::Kapcsolat::sqlite(mappa);
        if (m_pg) {
            QFile f(m_allapot);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                const QStringList sorok = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
                data::Kapcsolat k = data::Kapcsolat::sqlite(mappa);
                k.motor = data::Motor::PostgreSQL;
                k.kiszolgalo = sorok.value(0).trimmed();
                k.felhasznalo = sorok.value(1).trimmed();
                k.adatbazis = QStringLiteral("kzbench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_sorszam);
                out << k;
            }
        }
        return out;
    }

    // The engine's name in a figure's name.
    static QString nev(const data::Kapcsolat& k) { return k.pg() ? QStringLiteral("pg") : QStringLiteral("sqlite"); }

private:
    QTemporaryDir m_dir;
    QString m_allapot;
    bool m_sqlite = true;
    bool m_pg = true;
    bool m_sajat = false;
    mutable int m_sorszam = 0;
};

} // namespace kz::bench
