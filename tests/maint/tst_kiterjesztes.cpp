// The loadable extension kazetor_hu in the stock sqlite3 shell: with it the
// shell checks a shop's database, writes to a table with name columns and
// sorts names as the program does; without it the same commands fail.
#include "common/HunNevek.h"
#include "common/Teszt.h"
#include "data/Adatbazis.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace kz;

namespace {

const QString kBeszur = QStringLiteral("INSERT INTO ugyfel (azon, ugyfel_nev) VALUES "
                                       "(1, 'Ödön'), (2, 'Olga'), (3, 'ábel'), (4, 'Zoltán'), (5, 'Oszkár'), "
                                       "(6, 'Ábel');");
const QString kRendben = QStringLiteral("SELECT group_concat(ugyfel_nev, ',') FROM "
                                        "(SELECT ugyfel_nev FROM ugyfel ORDER BY ugyfel_nev);");

// Beside the desk program, in the build tree.
QString kiterjesztes()
{
    return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/shell/libkazetor_hu"))
        .absoluteFilePath();
}

struct Futas {
    int kod = -1;
    QString ki;
    QString hiba;
};

Futas sqlite3(const QString& fajl, const QString& sql, bool betolt)
{
    QStringList arg{QStringLiteral("-bail")};
    if (betolt)
        arg << QStringLiteral("-cmd") << QStringLiteral(".load ") + kiterjesztes();
    arg << fajl << sql;
    QProcess p;
    p.start(QStringLiteral("sqlite3"), arg);
    Futas f;
    if (!p.waitForFinished(30000))
        return f;
    f.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    f.ki = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    f.hiba = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return f;
}

} // namespace

class TstKiterjesztes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shell_data();
    void shell();
};

void TstKiterjesztes::initTestCase()
{
    // The extension is for the stock sqlite3 shell on a shop's database file.
    KZ_CSAK_SQLITE();
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        QFAIL("the sqlite3 shell is missing (scripts/deps.sh installs it)");
    QVERIFY2(QFileInfo::exists(kiterjesztes() + QStringLiteral(".so")), qPrintable(kiterjesztes()));
}

void TstKiterjesztes::shell_data()
{
    QTest::addColumn<bool>("betolt");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("vart"); // empty: the command must fail
    const QString nevsor = QStringLiteral("ábel,Ábel,Olga,Oszkár,Ödön,Zoltán");
    QTest::newRow("integrity check") << true << "PRAGMA integrity_check;" << "ok";
    QTest::newRow("insert and check") << true << kBeszur + "PRAGMA integrity_check;" << "ok";
    QTest::newRow("name order") << true << kBeszur + kRendben << nevsor;
    // Digraphs, doubled digraphs and a combining accent: the shell's order is
    // the program's.
    QStringList sorok;
    for (const QString& n : teszt::hunNevek())
        sorok << QStringLiteral("(%1, '%2')").arg(sorok.size() + 1).arg(n);
    QTest::newRow("name order, digraphs")
        << true << "INSERT INTO ugyfel (azon, ugyfel_nev) VALUES " + sorok.join(", ") + ";" + kRendben
        << teszt::hunNevek().join(",");
    QTest::newRow("integrity check, no extension") << false << "PRAGMA integrity_check;" << "";
    QTest::newRow("insert, no extension") << false << kBeszur << "";
    QTest::newRow("name order, no extension") << false << kRendben << "";
}

void TstKiterjesztes::shell()
{
    QFETCH(bool, betolt);
    QFETCH(QString, sql);
    QFETCH(QString, vart);
    teszt::TesztAdatbazis t;
    QVERIFY(t.ok());
    const Futas f = sqlite3(data::adatbazisFajl(t.mappa()), sql, betolt);
    if (vart.isEmpty()) {
        QVERIFY2(f.kod != 0, qPrintable(f.ki));
        QVERIFY2(f.hiba.contains("HU"), qPrintable(f.hiba));
        return;
    }
    QVERIFY2(f.kod == 0, qPrintable(f.hiba));
    QCOMPARE(f.ki, vart);
    // What the shell wrote, the program reads back in the same order, and
    // the indexes the shell kept pass the program's own check.
    QCOMPARE(t.ertek("PRAGMA integrity_check").toString(), QString("ok"));
    if (sql.contains("ORDER BY"))
        QCOMPARE(t.ertek(kRendben).toString(), vart);
}

QTEST_MAIN(TstKiterjesztes)
#include "tst_kiterjesztes.moc"
