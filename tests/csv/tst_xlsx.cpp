// The workbook form of the export: written from the export dialog when the
// file is named .xlsx, read back with a spreadsheet library (openpyxl) and
// compared with the database cell by cell and type by type.
#include "common/Teszt.h"
#include "csv/Hatarolt.h"
#include "csv/XlsxIro.h"
#include "data/Adatbazis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QGroupBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QtTest>

using namespace kz;

namespace {

// Every cell of the first sheet as [type, value], with the header's
// boldness, the frozen cell and the column widths.
const char* kOlvaso = R"PY(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def cella(c):
    v = c.value
    if v is None: return ["none", None]
    if isinstance(v, bool): return ["bool", v]
    if isinstance(v, (int, float)): return ["number", v]
    if isinstance(v, datetime.datetime):
        if v.hour or v.minute or v.second: return ["datetime", v.isoformat()]
        return ["date", v.date().isoformat()]
    if isinstance(v, datetime.time): return ["time", v.isoformat()]
    return ["text", str(v)]
from openpyxl.utils import get_column_letter
print(json.dumps({
    "rows": [[cella(c) for c in row] for row in ws.iter_rows()],
    "bold": [c.font.b for c in ws[1]],
    "freeze": ws.freeze_panes,
    "widths": [ws.column_dimensions[get_column_letter(i + 1)].width for i in range(ws.max_column)],
}, ensure_ascii=False))
)PY";

// The Debian interpreter, which the packaged openpyxl belongs to.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3");
}

QJsonObject olvas(const QString& fajl)
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QString::fromUtf8(kOlvaso), fajl});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

class TstXlsx : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readBackMatchesDatabase_data();
    void readBackMatchesDatabase();
};

void TstXlsx::initTestCase()
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0, "python3-openpyxl is needed (scripts/deps.sh)");
}

void TstXlsx::readBackMatchesDatabase_data()
{
    QTest::addColumn<QString>("fajlNev");
    QTest::newRow("lower-case suffix") << "Video.xlsx";
    QTest::newRow("upper-case suffix, accented name") << "Kölcsönzések.XLSX";
}

void TstXlsx::readBackMatchesDatabase()
{
    QFETCH(QString, fajlNev);
    teszt::TesztAdatbazis t;
    teszt::UzenetFelvevo u;
    teszt::arak(t);
    const int a = teszt::video(t, 7, "Őszi szonáta – Ingmar Bergman", 1);
    const int b = teszt::video(t, 12345, "Árvíztűrő tükörfúrógép", 2, 2, 41);
    teszt::video(t, 3); // never rented: empty dates and price
    t.exec("UPDATE video SET ar = 1234.5, dat_visszakell = '2026-05-21', ido_visszakell = '18:30:15', kint = 'I' "
           "WHERE video = ?", {a});
    t.exec("UPDATE video SET ar = 500, dat_visszakell = '1899-12-30', ido_visszakell = '00:00:00' WHERE video = ?", {b});

    QSqlQueryModel m;
    m.setQuery(QStringLiteral("SELECT video, azon, video_nev, ar, kolcsonozve, dat_visszakell, ido_visszakell, kint "
                              "FROM video ORDER BY video"),
               t.db());
    const QString fajl = QDir(t.programMappa()).filePath(fajlNev);

    // The dialog: a workbook name switches off separator and quote; the
    // export writes the workbook and says so.
    csv::Tfrm_Hatarolt d(&m);
    d.Edit1->setText(fajl);
    QVERIFY(!d.RadioGroup1->isEnabled());
    QVERIFY(!d.RadioGroup2->isEnabled());
    QSignalSpy vege(&d, &csv::Tfrm_Hatarolt::exportVege);
    d.Button1->click();
    QVERIFY(vege.wait(20000) || vege.count() == 1);
    QCOMPARE(u.szovegek(), QStringList{fajl + " file export kész."});

    const QJsonObject x = olvas(fajl);
    QVERIFY(!x.isEmpty());
    const QJsonArray sorok = x["rows"].toArray();
    QCOMPARE(sorok.size(), 4);
    const auto cella = [&](int s, int c) { return sorok[s].toArray()[c].toArray(); };
    const auto ez = [&](int s, int c, const char* tipus, const QJsonValue& v) {
        const QJsonArray e = cella(s, c);
        QCOMPARE(e[0].toString(), QString(tipus));
        if (!v.isNull())
            QCOMPARE(e[1], v);
    };
    // Header: the field names as the model names them, bold, frozen.
    QStringList fejlec;
    for (const QJsonValue& v : sorok[0].toArray())
        fejlec << v.toArray()[1].toString();
    QCOMPARE(fejlec, (QStringList{"video", "azon", "video_nev", "ar", "kolcsonozve", "dat_visszakell", "ido_visszakell",
                                  "kint"}));
    for (const QJsonValue& v : x["bold"].toArray())
        QVERIFY(v.toBool());
    QCOMPARE(x["freeze"].toString(), QString("A2"));

    // Each row against the database, type by type.
    QSqlQuery q(t.db());
    QVERIFY(q.exec("SELECT video, azon, video_nev, ar, kolcsonozve FROM video ORDER BY video"));
    for (int s = 1; q.next(); ++s) {
        ez(s, 0, "number", q.value(0).toDouble());
        ez(s, 1, "number", q.value(1).toDouble());
        ez(s, 2, "text", q.value(2).toString());
        if (q.value(3).isNull())
            ez(s, 3, "none", {});
        else
            ez(s, 3, "number", q.value(3).toDouble());
        if (q.value(4).isNull())
            ez(s, 4, "none", {});
        else
            ez(s, 4, "number", q.value(4).toDouble());
    }
    ez(1, 5, "date", "2026-05-21");
    ez(1, 6, "time", "18:30:15");
    ez(1, 7, "text", "I");
    ez(2, 5, "text", "1899.12.30"); // before the workbook's first day: kept as text
    ez(2, 6, "time", "00:00:00");
    ez(3, 5, "none", {});
    // The title column fits its longest title.
    QVERIFY(x["widths"].toArray()[2].toDouble() >= QString("Őszi szonáta – Ingmar Bergman").size());
    // Nothing left beside it.
    QCOMPARE(QDir(t.programMappa()).entryList({"*.xlsx"}, QDir::Files | QDir::Hidden).size(), 1);
}

QTEST_MAIN(TstXlsx)
#include "tst_xlsx.moc"
