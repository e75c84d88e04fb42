// The item lists: each variant's rows, groups, titles and identifiers, the
// chooser's four answers and the frame on an empty table.
#include "csv/Hatarolt.h"
#include "reports/Nyomtato.h"
#include "reports/rptLista.h"
#include "reports/rptLista2.h"
#include "reports/rptLista3.h"
#include "reports/rptLista4.h"
#include "seged/ModellMezo.h"
#include "seged/TagdijFizet.h"
#include "common/Teszt.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QtTest>

#include <map>

using namespace kz;
using namespace kz::seged;
using namespace kz::csv;
using namespace kz::reports;

namespace {

// Answers the print-type chooser with `valasz` (-1 cancels).
void valaszt(int valasz)
{
    // The callback has to be in place before the print call, because the chooser runs modally and
    // that call does not return until the dialog is closed. This is why `valaszt` stands ahead of
    // each print call in the tests below.
    teszt::modalisan([valasz](QWidget* w) {
        auto* d = qobject_cast<Tfrm_TagdijFizet*>(w);
        QVERIFY(d);
        if (valasz < 0) {
            d->reject();
            return;
        }
        // The index decides where the document goes: 0 to the printer, 1 to the preview and 2 to
        // the CSV export, as the tests below expect.
        d->setItemIndex(valasz);
        d->accept();
    });
}

// The page's body (between the captions and the foot) as lines: the texts
// standing at one height joined by "|".
QStringList torzs(const Oldal& o, double fejAlja = 35.9)
{
    // The foot is found by its text "Kazetor". The result is dereferenced unchecked, so a page
    // passed in here must contain that text. The margin of 1 keeps the foot's own line out of the
    // body.
    const double labTeteje = o.szoveg(QStringLiteral("Kazetor"))->hely.top() - 1;
    // The key is the top edge in tenths, cut to an integer, so tops of 41.23 and 41.27 both become
    // 412 and share a line. The map's ascending keys give the lines from top to bottom, while the
    // texts inside a line keep the order of `elemek`.
    std::map<int, QStringList> sorok;
    for (const Elem& e : o.elemek)
        if (e.tipus == ElemTipus::Szoveg && e.hely.top() > fejAlja && e.hely.top() < labTeteje)
            sorok[int(e.hely.top() * 10)] << e.szoveg;
    QStringList l;
    // Empty texts are joined too. A tape without a note therefore ends in a bare "|", and a group
    // with an empty name becomes an empty line.
    for (auto& [y, s] : sorok)
        l << s.join(QLatin1Char('|'));
    return l;
}

// Height is what tells foot from head here: for the lists of rented items the report title and the
// heading are the same text, so finding the text alone would prove nothing.
bool labban(const Oldal& o, const QString& s)
{
    for (const Elem& e : o.elemek)
        if (e.szoveg == s && e.hely.top() > 270)
            return true;
    return false;
}

} // namespace

// Qt Test runs `init` and `cleanup` around each test function and each data row, so every case
// starts from the same five tapes and may delete or add rows freely.
class TstRptLista : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> m_db;

private slots:
    void init()
    {
        // Expected prices carry a decimal comma (299,5), so the locale is fixed here instead of
        // being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        m_db = std::make_unique<teszt::TesztAdatbazis>();
        QVERIFY(m_db->ok());
        QVERIFY(m_db->exec(
            "UPDATE tulajdonos SET tulajdonos='Videó Bolt', varos='Győr', cim='Fő u. 1.', telefon='96/123'"));
        // Type 9 is left out on purpose. Tape 4 refers to it, which gives the lists a group whose
        // type has no name.
        QVERIFY(m_db->exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (1, 'Film'), (2, 'Mese')"));
        QVERIFY(m_db->exec("INSERT INTO arkat (arkat, arkat_nev) VALUES (1, 'Új')"));
        QVERIFY(m_db->exec("INSERT INTO mufaj (mufaj, mufaj_nev) VALUES (1, 'Dráma')"));
        // The customer must match `ugyfel` = 1 on tapes 2 and 3, the two that are out. Tape 5 is
        // in but marked deleted, so it shows which lists leave deleted tapes out.
        QVERIFY(m_db->exec("INSERT INTO ugyfel (ugyfel, azon, ugyfel_nev, torolve) VALUES (1, 1, 'Kiss Éva', 'N')"));
        // azon, tipus, name, out, deleted, rentals, due day
        QVERIFY(m_db->exec(
            "INSERT INTO video (azon, tipus, arkat, mufaj, video_nev, szoveg, kint, torolve, kolcsonozve, "
            "ugyfel, ar, dat_kiadva, ido_kiadva, dat_visszakell, ido_visszakell) VALUES "
            "(1, 1, 1, 1, 'Alfa', 'jó', 'N', 'N', 3, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(2, 1, 1, 1, 'Béta', '', 'I', 'N', 7, 1, 450, '2024-03-04', '09:05:00', '2024-03-05', '09:05:00'),"
            "(3, 2, 1, 1, 'Cecil', '', 'I', 'N', 1, 1, 299.5, '2024-03-03', '18:30:10', '2024-03-04', '18:30:10'),"
            "(4, 9, 1, 1, 'Delta', '', 'N', 'N', 0, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(5, 1, 1, 1, 'Epszilon', '', 'N', 'I', 0, NULL, NULL, NULL, NULL, NULL, NULL)"));
    }
    void cleanup() { m_db.reset(); }

    // `valtozat` selects the print function in the switch of `valtozatok`. `fejlec` holds the
    // italic captions in page order, and `sorok` the body in the form `torzs` returns: group name,
    // items, then a total line for the group.
    void valtozatok_data()
    {
        QTest::addColumn<int>("valtozat");
        QTest::addColumn<QString>("cim");
        QTest::addColumn<QString>("alcim");
        QTest::addColumn<QString>("riportCim");
        QTest::addColumn<QString>("azonosito");
        QTest::addColumn<QStringList>("fejlec");
        QTest::addColumn<QStringList>("sorok");
        const QStringList lista{"kód", "megnevezés", "árkat", "műfaj", "kiadva", "szöveg"};
        // The full list keeps the deleted tape 5 and puts it in Film's total of 3. Groups follow
        // the type number: 1, 2, then the nameless 9.
        QTest::newRow("teljes") << 0 << "Teljes lista" << "" << "Lista nyomtatás" << "qrLista" << lista
                                << QStringList{"Film", "1|Alfa|Új|Dráma|N|jó", "2|Béta|Új|Dráma|I|",
                                               "5|Epszilon|Új|Dráma|N|", "Összesen|3|tétel", "Mese",
                                               "3|Cecil|Új|Dráma|I|", "Összesen|1|tétel",
                                               // a deleted type: a group with an empty name
                                               "", "4|Delta|Új|Dráma|N|", "Összesen|1|tétel"};
        // Two captions read "idő", so only their position tells the rental time from the due time.
        // Seconds are dropped in the rows: 18:30:10 is printed as 18:30.
        const QStringList kiadott{"kód", "megnevezés", "ügyfél", "ár", "dat.kiadva", "idő", "dat.várható", "idő"};
        QTest::newRow("kiadott") << 1 << "Kiadott tételek" << "" << "Kiadott tételek" << "qrLista2" << kiadott
                                 << QStringList{"Film", "2|Béta|Kiss Éva|450|2024.03.04|09:05|2024.03.05|09:05",
                                                "Összesen|1|tétel", "Mese",
                                                "3|Cecil|Kiss Éva|299,5|2024.03.03|18:30|2024.03.04|18:30",
                                                "Összesen|1|tétel"};
        // Béta is due today: not yet overdue.
        QTest::newRow("lejárt") << 2 << "Kiadott tételek" << "1 napja lejártak" << "Kiadott tételek" << "qrLista2"
                                << kiadott
                                << QStringList{"Mese", "3|Cecil|Kiss Éva|299,5|2024.03.03|18:30|2024.03.04|18:30",
                                               "Összesen|1|tétel"};
        // Mese has no group here because its only tape is out, and the deleted tape 5 is missing
        // as well. That leaves Alfa and Delta with a total of 1 each.
        QTest::newRow("bentlévő") << 3 << "Bentlévő tételek" << "" << "Bentlévő tételek" << "qrLista3"
                                  << QStringList{"kód", "megnevezés", "árkat", "műfaj", "szöveg"}
                                  << QStringList{"Film", "1|Alfa|Új|Dráma|jó", "Összesen|1|tétel", "",
                                                 "4|Delta|Új|Dráma|", "Összesen|1|tétel"};
        // Within a group the most rented tape comes first, so Film runs 7, 3, 0 and Béta stands
        // before Alfa. The rental count takes the place of the note, and the column for being out
        // is gone.
        QTest::newRow("kölcsönzések") << 4 << "Teljes lista" << "" << "Lista nyomtatás" << "qrLista"
                                      << QStringList{"kód", "megnevezés", "árkat", "műfaj", "kölcsönzések"}
                                      << QStringList{"Film", "2|Béta|Új|Dráma|7", "1|Alfa|Új|Dráma|3",
                                                     "5|Epszilon|Új|Dráma|0", "Összesen|3|tétel", "Mese",
                                                     "3|Cecil|Új|Dráma|1", "Összesen|1|tétel", "",
                                                     "4|Delta|Új|Dráma|0", "Összesen|1|tétel"};
        // Ordered by title, the search result breaks at every change of type.
        QTest::newRow("keresés") << 5 << "Keresés eredménye" << "" << "Lista nyomtatás" << "qrLista" << lista
                                 << QStringList{"Film", "1|Alfa|Új|Dráma|N|jó", "2|Béta|Új|Dráma|I|",
                                                "Összesen|2|tétel", "Mese", "3|Cecil|Új|Dráma|I|",
                                                "Összesen|1|tétel", "", "4|Delta|Új|Dráma|N|",
                                                "Összesen|1|tétel", "Film", "5|Epszilon|Új|Dráma|N|",
                                                "Összesen|1|tétel"};
    }
    void valtozatok()
    {
        QFETCH(int, valtozat);
        QFETCH(QString, cim);
        QFETCH(QString, alcim);
        QFETCH(QString, riportCim);
        QFETCH(QString, azonosito);
        QFETCH(QStringList, fejlec);
        QFETCH(QStringList, sorok);
        // The fixed clock decides both the foot's timestamp and what counts as overdue. Béta was
        // due at 09:05 on this very day, hours before 23:59, yet is not expected among the overdue
        // items: only the day counts. Cecil was due the day before and is one day late.
        teszt::OraRogzit ora(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 0)));
        // The recorder has to exist before the print call. It collects the documents sent to the
        // printer or the preview, so the test can examine their pages.
        NyomtatoFelvevo felvevo;
        valaszt(0);
        switch (valtozat) {
        case 0: PrintRptLista(); break;
        case 1: PrintRptLista2(false); break;
        case 2: PrintRptLista2(true); break;
        case 3: PrintRptLista3(); break;
        case 4: PrintRptLista4(); break;
        case 5:
            // The outer joins matter: Delta's type 9 has no row in `tipus`, and an inner join
            // would drop the tape from the result.
            PrintRptListaSQL(QStringLiteral("SELECT video.*, tipus.tipus_nev, arkat.arkat_nev, ugyfel.ugyfel_nev, "
                                            "fiztip.fiztip_nev, mufaj.mufaj_nev FROM video "
                                            "LEFT OUTER JOIN tipus ON (video.tipus = tipus.tipus) "
                                            "LEFT OUTER JOIN arkat ON (video.arkat = arkat.arkat) "
                                            "LEFT OUTER JOIN ugyfel ON (video.ugyfel = ugyfel.ugyfel) "
                                            "LEFT OUTER JOIN fiztip ON (video.fiztip = fiztip.fiztip) "
                                            "LEFT OUTER JOIN mufaj ON (video.mufaj = mufaj.mufaj) "
                                            "ORDER BY video.video_nev"));
            break;
        }
        // Checked before the element is read, since a failed comparison leaves the test function
        // here and `nyomtatott[0]` is not touched on an empty list.
        QCOMPARE(felvevo.nyomtatott.size(), 1);
        QVERIFY(felvevo.elonezett.isEmpty());
        const Dokumentum& d = felvevo.nyomtatott[0];
        QCOMPARE(d.cim, riportCim);
        QCOMPARE(d.oldalak.size(), 1);
        const Oldal& o = d.oldalak[0];
        const QStringList t = o.szovegek();
        QCOMPARE(t.first(), cim);
        // The comparison above has already shown that this text is on the page, so the pointer can
        // be used without a null check.
        const Elem* c = o.szoveg(cim);
        QCOMPARE(c->betu.meret, 16.0);
        QVERIFY(c->betu.felkover);
        // Variant 1 has no subtitle to check, yet its owner block is read from index 2 below, just
        // like variant 2. Both come from `PrintRptLista2`, whose head holds one more text than the
        // other lists.
        if (!alcim.isEmpty())
            QCOMPARE(o.szoveg(alcim)->betu.meret, 12.0);
        // Owner block, then the italic captions along the bottom of the head.
        QCOMPARE(t.mid(alcim.isEmpty() && valtozat != 1 ? 1 : 2, 4),
                 (QStringList{"Videó Bolt", "Győr", "Fő u. 1.", "96/123"}));
        // Italics are the only mark by which captions are picked, so an italic text anywhere else
        // on the page would end up in this list and fail the comparison.
        QStringList feliratok;
        for (const Elem& e : o.elemek)
            if (e.betu.dolt)
                feliratok << e.szoveg;
        QCOMPARE(feliratok, fejlec);
        QCOMPARE(torzs(o), sorok);
        // The same pages as a PDF file (KAZETOR_PDF_MAPPA keeps them for a look).
        QTemporaryDir tmp;
        // Without the variable the file goes into `tmp`, which is deleted at the end of the case.
        // The data tag in the name keeps the variants from overwriting one another in a shared
        // folder.
        const QString mappa = qEnvironmentVariable("KAZETOR_PDF_MAPPA", tmp.path());
        const QString pdf = mappa + QStringLiteral("/%1.pdf").arg(QTest::currentDataTag());
        QVERIFY(pdfbe(d, pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        for (const QString& s : {QStringLiteral("Kazetor"), QStringLiteral("2024.03.05 23:59:00"), riportCim,
                                 QStringLiteral("oldal: 1"), QStringLiteral("www.kelmor.hu"), azonosito})
            QVERIFY2(labban(o, s), qPrintable(s));
    }

    // Works on the report object directly, with no chooser: `megnyit` opens the data, then
    // `tordel` lays out the pages. With no tapes there is still one page with title, captions and
    // foot, but neither a group nor a total line.
    void uresTablaEgyOldal()
    {
        QVERIFY(m_db->exec("DELETE FROM video"));
        TqrLista r;
        QVERIFY(r.megnyit(nullptr));
        const Dokumentum d = r.tordel();
        QCOMPARE(d.oldalak.size(), 1);
        QVERIFY(d.oldalak[0].szoveg(QStringLiteral("Teljes lista")));
        QVERIFY(d.oldalak[0].szoveg(QStringLiteral("megnevezés")));
        QVERIFY(d.oldalak[0].szoveg(QStringLiteral("qrLista")));
        QVERIFY(torzs(d.oldalak[0]).isEmpty());
    }

    void sokTetelTobbOldalon()
    {
        // The recursion yields 10 to 209, which is 200 tapes of type 1. Starting at 10 avoids the
        // identifiers 1 to 5 used by `init`.
        QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 209) "
                           "INSERT INTO video (azon, tipus, video_nev, kint, torolve) "
                           "SELECT i, 1, 'Film ' || i, 'N', 'N' FROM n"));
        TqrLista3 r;
        QVERIFY(r.megnyit(nullptr));
        const Dokumentum d = r.tordel();
        QVERIFY(d.oldalak.size() >= 4);
        // An item has five fields and thus four "|". Group names have none and total lines have
        // two, so counting the bars picks out the items alone.
        int sorok = 0;
        for (int i = 0; i < d.oldalak.size(); ++i) {
            QVERIFY(d.oldalak[i].szoveg(QStringLiteral("Bentlévő tételek")));
            QVERIFY(d.oldalak[i].szoveg(QStringLiteral("oldal: %1").arg(i + 1)));
            for (const QString& s : torzs(d.oldalak[i]))
                sorok += s.count(QLatin1Char('|')) == 4 ? 1 : 0;
        }
        // The 200 new tapes plus Alfa and Delta. Béta and Cecil are out, and Epszilon is deleted.
        QCOMPARE(sorok, 202);
        // Film's total is 201, the new tapes and Alfa. It is looked for anywhere on the last page
        // because Delta's group still follows it.
        QVERIFY(torzs(d.oldalak.last()).contains(QStringLiteral("Összesen|201|tétel")));
    }

    // A long list shows its progress; "Mégsem" while it is laid out sends
    // nothing to the printer, and a PDF save stopped half-way leaves no file
    // (an older file of the name keeps its contents).
    void hosszuListaMegszakithato()
    {
        QVERIFY(m_db->exec("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 100009) "
                           "INSERT INTO video (azon, tipus, video_nev, kint, torolve) "
                           "SELECT i, 1, 'Film ' || i, 'N', 'N' FROM n"));
        NyomtatoFelvevo felvevo;
        {
            // The inner block ends this progress recorder before the next one is created. With
            // `megszakitas` at 10 the job is stopped at its tenth step.
            teszt::HaladasValasz h;
            h.megszakitas = 10;
            valaszt(0);
            PrintRptLista3();
            QCOMPARE(h.cimek, QStringList{"Lista készítése: Bentlévő tételek"});
            QCOMPARE(h.lepesek, 10);
            // The total is the full item count, 100000 new tapes plus Alfa and Delta, even though
            // the job stops after ten steps.
            QCOMPARE(h.utolsoOsszes, 100002);
            QVERIFY(felvevo.nyomtatott.isEmpty());
            QVERIFY(felvevo.elonezett.isEmpty());
        }
        TqrLista3 r;
        QVERIFY(r.megnyit(nullptr));
        Dokumentum d;
        {
            // No `megszakitas` is set this time, so the layout runs to its end and gives the PDF
            // part below a complete document.
            teszt::HaladasValasz h;
            Haladas haladas(QStringLiteral("Lista"));
            d = r.tordel(&haladas);
            QVERIFY(!haladas.megszakitva());
            QVERIFY(h.lepesek > 1000);
        }
        // 100002 items on 2041 pages is about 49 items a page. A change to row height or margins
        // moves this number.
        QCOMPARE(d.oldalak.size(), 2041);

        QTemporaryDir tmp;
        const QString pdf = tmp.filePath("lista.pdf");
        {
            // The block closes the file, and so flushes the old contents, before `pdfbe` works on
            // the same path.
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("régi");
        }
        teszt::HaladasValasz h;
        h.megszakitas = 5;
        // The text starts as "x" so that the check below proves it was cleared. A result of false
        // with an empty message means the user stopped the save, as opposed to an error.
        QString hiba = QStringLiteral("x");
        QVERIFY(!pdfbe(d, pdf, &hiba));
        QVERIFY(hiba.isEmpty());
        QCOMPARE(h.cimek, QStringList{"Mentés PDF-be: lista.pdf"});
        // The folder may hold nothing but the old file, so a partly written file under another
        // name would fail here too.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"lista.pdf"});
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("régi"));
    }

    void elonezetEsMegse()
    {
        NyomtatoFelvevo felvevo;
        valaszt(1);
        PrintRptLista3();
        QCOMPARE(felvevo.elonezett.size(), 1);
        QCOMPARE(felvevo.elonezett[0].cim, QStringLiteral("Bentlévő tételek"));
        // The second call is cancelled in the chooser. The preview count stays at 1 from the first
        // call, and nothing reaches the printer either.
        valaszt(-1);
        PrintRptLista3();
        QCOMPARE(felvevo.elonezett.size(), 1);
        QVERIFY(felvevo.nyomtatott.isEmpty());
    }

    // The proposed file name is the report title with ".csv". The search row expects 4 because
    // "%L%" matches Alfa, Cecil, Delta and Epszilon but not Béta.
    void csvExportFajlNevvel_data()
    {
        QTest::addColumn<int>("valtozat");
        QTest::addColumn<QString>("fajl");
        QTest::addColumn<int>("sorok");
        QTest::newRow("teljes") << 0 << "Lista nyomtatás.csv" << 5;
        QTest::newRow("keresés") << 5 << "Lista nyomtatás.csv" << 4;
        QTest::newRow("kiadott") << 1 << "Kiadott tételek.csv" << 2;
        QTest::newRow("bentlévő") << 3 << "Bentlévő tételek.csv" << 2;
    }
    void csvExportFajlNevvel()
    {
        QFETCH(int, valtozat);
        QFETCH(QString, fajl);
        QFETCH(int, sorok);
        QString kapott;
        // The start value -1 cannot be a row count, so the test fails if the export dialog never
        // opens and the callback never runs.
        int kapottSorok = -1;
        QStringList mezok;
        NyomtatoFelvevo felvevo;
        teszt::modalisan([&](QWidget* w) {
            auto* v = qobject_cast<Tfrm_TagdijFizet*>(w);
            QVERIFY(v);
            v->setItemIndex(2);
            // Accepting the chooser leads to the export dialog, so the answer to that second
            // dialog is registered before `accept` is called on the first.
            teszt::modalisan([&](QWidget* w) {
                auto* d = qobject_cast<Tfrm_Hatarolt*>(w);
                QVERIFY(d);
                kapott = d->Edit1->text();
                QAbstractItemModel* m = d->adat();
                // Qt's SQL models may load rows in batches, and `rowCount` counts only what has
                // been loaded. Fetching to the end makes the count complete.
                while (m->canFetchMore({}))
                    m->fetchMore({});
                kapottSorok = m->rowCount();
                for (int c = 0; c < m->columnCount(); ++c)
                    mezok << modellMezoNev(m, c);
                static_cast<QDialog*>(d)->reject();
            });
            v->accept();
        });
        // The numbers mean the same as in `valtozatok`. The search text is passed as a bound value
        // under the name "p", without the colon, and fills both places where `:p` occurs.
        if (valtozat == 0)
            PrintRptLista();
        else if (valtozat == 1)
            PrintRptLista2(false);
        else if (valtozat == 3)
            PrintRptLista3();
        else // a bound search text, as the detailed search passes it
            PrintRptListaSQL(listaLekerdezes()
                                 + QStringLiteral("WHERE (UPPER(video_nev) LIKE :p) OR (UPPER(szoveg) LIKE :p) "
                                                  "ORDER BY video.video_nev"),
                             {{QStringLiteral("p"), QStringLiteral("%L%")}});
        QCOMPARE(kapott, fajl);
        QCOMPARE(kapottSorok, sorok);
        // The export works on database fields and not on the printed columns, so these four names
        // lead in each variant tested.
        QCOMPARE(mezok.mid(0, 4), (QStringList{"video", "azon", "tipus", "tipus_nev"}));
        QVERIFY(felvevo.nyomtatott.isEmpty());
    }

    // No answer is registered for the chooser, so the failed query has to be reported before any
    // chooser would open. The one error message must name the unknown column, and nothing may be
    // printed.
    void hibasLekerdezes()
    {
        teszt::UzenetFelvevo uzenetek;
        NyomtatoFelvevo felvevo;
        PrintRptListaSQL(QStringLiteral("SELECT nincsilyen FROM video"));
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Hiba);
        QVERIFY(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("nincsilyen")));
        QVERIFY(felvevo.nyomtatott.isEmpty());
    }
};

// The dialogs need a widget application, which this macro creates when Qt Widgets is in use. The
// moc file is included because the `Q_OBJECT` class is declared in a .cpp file.
QTEST_MAIN(TstRptLista)
#include "tst_rptlista.moc"
