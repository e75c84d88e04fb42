// Barcode labels: the EAN-8 digits, the dialog and its work table, the
// label page geometry, and a real reader reading back every printed code.
#include "data/Beall.h"
#include "reports/Nyomtato.h"
#include "reports/VKod.h"
#include "reports/rptVKod.h"
#include "common/Teszt.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::reports;
using namespace kz::reports;

// Most tests go through `futtat`, which drives the dialog and returns the resulting document, and
// then use `vkod` to see what the run left in the work table.
class TstVKod : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> m_db;

    // A query that fails gives an empty list, the same as an empty table.
    QStringList vkod() const
    {
        QStringList l;
        QSqlQuery q(m_db->db());
        q.exec("SELECT azon FROM vkod ORDER BY vkod");
        while (q.next())
            l << q.value(0).toString();
        return l;
    }

    // Runs the dialog's action with the given range and check box.
    Dokumentum futtat(const QString& tol, const QString& ig, bool szammal, bool nyomtat = true)
    {
        // A new recorder for each call means the result belongs to this run alone. The dialog is
        // never shown: its fields are filled and the action is triggered directly.
        NyomtatoFelvevo felvevo;
        Tfrm_VKod f;
        f.CheckBox1->setChecked(szammal);
        f.Edit1->setText(tol);
        f.Edit2->setText(ig);
        (nyomtat ? f.aNyomtat : f.aNyomtatKep)->trigger();
        const auto& l = nyomtat ? felvevo.nyomtatott : felvevo.elonezett;
        // A document without pages means that nothing was sent. It differs from a run over an
        // empty range, which does send a document, with one blank page.
        return l.isEmpty() ? Dokumentum() : l.first();
    }

private slots:
    void init()
    {
        m_db = std::make_unique<teszt::TesztAdatbazis>();
        QVERIFY(m_db->ok());
    }
    void cleanup() { m_db.reset(); }

    // Codes are padded to seven digits and a check digit follows. For 123 the digits 0000123 are
    // weighted 3, 1, 3, 1 and so on: 1×3 + 2×1 + 3×3 = 14, and 6 more reach the next ten, giving
    // 00001236. More than seven digits, or anything but digits, gives an empty string.
    void ean8_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("szamjegyek");
        QTest::newRow("1") << "00001" << "00000017";
        QTest::newRow("123") << "123" << "00001236";
        QTest::newRow("hét jegy") << "1234567" << "12345670";
        QTest::newRow("hat jegy") << "100000" << "01000009";
        QTest::newRow("túl hosszú") << "12345678" << "";
        QTest::newRow("nem szám") << "12a" << "";
    }
    void ean8()
    {
        QFETCH(QString, kod);
        QFETCH(QString, szamjegyek);
        QCOMPARE(ean8Szamjegyek(kod), szamjegyek);
        // An EAN-8 symbol has three guard patterns and eight digits with two bars each, 22 bars in
        // all.
        const QList<Elem> vonalak = ean8Rajz(kod, QRectF(1.06, 1.32, 20.4, 9.5));
        if (szamjegyek.isEmpty()) {
            QVERIFY(vonalak.isEmpty());
            return;
        }
        // 22 bars spanning 67 modules, centred in the box.
        QCOMPARE(vonalak.size(), 22);
        // The start values lie outside any real position, so the first bar replaces both.
        double bal = 1e9, jobb = 0;
        for (const Elem& e : vonalak) {
            bal = std::min(bal, e.hely.left());
            jobb = std::max(jobb, e.hely.right());
            QCOMPARE(e.hely.height(), 7.1);
        }
        // 67 modules of 0.264 make 17.688. In a box 20.4 wide that leaves 1.356 free on either
        // side, and the centre falls at 11.26.
        QCOMPARE(jobb - bal, 67 * 0.264);
        QCOMPARE((bal + jobb) / 2, 1.06 + 20.4 / 2);
    }

    // `sorok` is the number of labels in a column: 17 of 15.6 take up 265.2, and 24 of 11.4 take
    // up 273.6. Labels without digits are lower, so more of them fit.
    void cimkeLap_data()
    {
        QTest::addColumn<bool>("szammal");
        QTest::addColumn<double>("magassag");
        QTest::addColumn<int>("sorok");
        QTest::newRow("számmal") << true << 15.6 << 17;
        QTest::newRow("szám nélkül") << false << 11.4 << 24;
    }
    void cimkeLap()
    {
        QFETCH(bool, szammal);
        QFETCH(double, magassag);
        QFETCH(int, sorok);
        const Dokumentum d = futtat("00001", "00119", szammal);
        QCOMPARE(vkod().size(), 119);
        QCOMPARE(vkod().mid(0, 2), (QStringList{"00001", "00002"}));
        QCOMPARE(d.oldalak.size(), 1);
        // Only the dotted rectangles are label frames. The filter on the line style keeps any
        // other element of the page out of the count.
        QList<QRectF> keretek;
        for (const Elem& e : d.oldalak[0].elemek)
            if (e.tipus == ElemTipus::Teglalap && e.stilus == Qt::DotLine)
                keretek << e.hely;
        QCOMPARE(keretek.size(), 119);
        // Column by column from the top left margin corner, no gaps.
        for (int i = 0; i < keretek.size(); ++i) {
            // The index runs down a column first. With 17 rows, label 18 (i = 18) has 18 / 17 = 1
            // and 18 % 17 = 1, so its corner is at 10 + 27 = 37 across and 10 + 15.6 = 25.6 down.
            QCOMPARE(keretek[i].size(), QSizeF(27, magassag));
            QCOMPARE(keretek[i].topLeft(), QPointF(10 + (i / sorok) * 27, 10 + (i % sorok) * magassag));
        }
        const QStringList szovegek = d.oldalak[0].szovegek();
        if (szammal) {
            QCOMPARE(szovegek.size(), 119);
            QCOMPARE(szovegek.first(), QStringLiteral("00001"));
            // Code 00018 has index 17 and so opens the second column. The digits stand 1.21 to the
            // right of and 10.85 below the label's corner, at 38.21 and 20.85.
            const Elem* e = d.oldalak[0].szoveg(QStringLiteral("00018"));
            QCOMPARE(e->hely.topLeft(), QPointF(10 + 27 + 1.21, 10 + 10.85));
            QCOMPARE(e->betu.meret, 8.0);
        } else {
            QVERIFY(szovegek.isEmpty());
        }
        // A full page with digits: the 120th label starts a new page.
        if (szammal)
            QCOMPARE(futtat("1", "120", true).oldalak.size(), 2);
    }

    // The first range goes through the preview, the second through the printer, so both actions of
    // the dialog are used.
    void tartomanyok()
    {
        // A range above 99999 keeps every digit; to < from gives one empty page.
        QCOMPARE(futtat("99999", "100001", true, false).oldalak[0].szovegek(),
                 (QStringList{"99999", "100000", "100001"}));
        const Dokumentum ures = futtat("00010", "00009", true);
        QCOMPARE(ures.oldalak.size(), 1);
        QVERIFY(ures.oldalak[0].elemek.isEmpty());
        // The run before left three codes in the table. An empty range still clears them.
        QVERIFY(vkod().isEmpty());
    }

    void hibasSzam()
    {
        // Fills the table with five codes first, so the last check shows that a bad number empties
        // it and not merely that it was empty all along.
        futtat("1", "5", true);
        teszt::UzenetFelvevo uzenetek;
        const Dokumentum d = futtat("1", "x5", true);
        QVERIFY(d.oldalak.isEmpty()); // nothing printed
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Hiba);
        QVERIFY(uzenetek.uzenetek[0].szoveg.contains("x5"));
        QVERIFY(vkod().isEmpty());
    }

    void commitHibaSajatSzovege()
    {
        // A deferred foreign key lets every insert pass and fails only the commit.
        futtat("1", "2", true);
        const bool pg = teszt::pgTeszt();
        // SQLite enforces foreign keys only when this is switched on for the connection, and
        // ignores the switch inside a transaction, so it is set between two fills.
        if (!pg)
            QVERIFY(m_db->exec("PRAGMA foreign_keys = ON"));
        QVERIFY(m_db->exec("CREATE TABLE szulo (id INTEGER PRIMARY KEY)"));
        // The trigger created next adds 999 here for each new label. `szulo` stays empty, so the
        // key is broken from the first insert, but being deferred it is checked only at the
        // commit.
        QVERIFY(m_db->exec("CREATE TABLE gyerek (sz INTEGER REFERENCES szulo (id) DEFERRABLE INITIALLY DEFERRED)"));
        if (pg) {
            QVERIFY(m_db->exec("CREATE FUNCTION vk_f() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN INSERT INTO gyerek VALUES (999); RETURN NULL; END $$"));
            QVERIFY(m_db->exec("CREATE TRIGGER vk AFTER INSERT ON vkod FOR EACH ROW EXECUTE FUNCTION vk_f()"));
        } else {
            QVERIFY(m_db->exec("CREATE TRIGGER vk AFTER INSERT ON vkod BEGIN INSERT INTO gyerek VALUES (999); END"));
        }
        // The engine's own words for the broken key.
        const QString sajat = pg ? "ERROR:  insert or update on table \"gyerek\" violates foreign key constraint"
                                 : "FOREIGN KEY";
        QString hiba;
        // The fill replaces the old codes in one transaction. When the commit fails, the removal
        // of 00001 and 00002 is undone along with the three inserts.
        QVERIFY(!vkodFeltolt(1, 3, &hiba));
        QVERIFY2(hiba.startsWith(sajat), qPrintable(hiba));
        QCOMPARE(vkod(), (QStringList{"00001", "00002"})); // rolled back

        teszt::UzenetFelvevo uzenetek;
        // The same failure through the dialog: no document is sent, and the engine's words are
        // shown after "Hiba: ".
        QVERIFY(futtat("1", "3", true).oldalak.isEmpty());
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QVERIFY2(uzenetek.uzenetek[0].szoveg.startsWith("Hiba: " + sajat), qPrintable(uzenetek.uzenetek[0].szoveg));
    }

    // 5000 labels pass without a question and 5001 ask for confirmation. `valaszok` holds the
    // answers to give, so it is empty where no question is expected.
    void nagyTartomanyKerdez_data()
    {
        QTest::addColumn<QString>("ig");
        QTest::addColumn<QList<bool>>("valaszok");
        QTest::addColumn<QStringList>("kerdesek");
        QTest::addColumn<int>("cimkek"); // rows of `vkod` afterwards, -1: untouched
        QTest::newRow("at the limit: no question") << "5000" << QList<bool>{} << QStringList{} << 5000;
        QTest::newRow("above, No") << "5001" << QList<bool>{false}
                                  << QStringList{"Valóban nyomtasson 5001 címkét?"} << -1;
        QTest::newRow("above, Yes") << "5001" << QList<bool>{true}
                                   << QStringList{"Valóban nyomtasson 5001 címkét?"} << 5001;
        QTest::newRow("a typo") << "9999999" << QList<bool>{false}
                                << QStringList{"Valóban nyomtasson 9999999 címkét?"} << -1;
    }

    void nagyTartomanyKerdez()
    {
        QFETCH(QString, ig);
        QFETCH(QList<bool>, valaszok);
        QFETCH(QStringList, kerdesek);
        QFETCH(int, cimkek);
        // Leaves 00007 and 00008 in the table. After a No they must still be there, which shows
        // that the question comes before the table is touched.
        futtat("7", "8", true);
        teszt::UzenetFelvevo uzenetek;
        uzenetek.valaszok = valaszok;
        const Dokumentum d = futtat("1", ig, false, false);
        QCOMPARE(uzenetek.szovegek(), kerdesek);
        for (const teszt::Uzenet& u : std::as_const(uzenetek.uzenetek))
            QCOMPARE(u.tipus, UzenetTipus::Kerdes);
        if (cimkek < 0) {
            QVERIFY(d.oldalak.isEmpty()); // nothing printed
            QCOMPARE(vkod(), (QStringList{"00007", "00008"}));
        } else {
            QVERIFY(!d.oldalak.isEmpty());
            QCOMPARE(vkod().size(), cimkek);
        }
    }

    void dialogusEsBeallitas()
    {
        // The setting is turned on first, so that the ticked check box and the later change to
        // false both prove something.
        teszt::iniModosit([](data::IniErtekek& e) { e.VK_Kazetor = true; });
        teszt::modalisan([](QWidget* w) {
            auto* f = qobject_cast<Tfrm_VKod*>(w);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), QStringLiteral("Vonalkód nyomtatás"));
            QVERIFY(f->CheckBox1->isChecked());
            QCOMPARE(f->Edit1->text(), QStringLiteral("00001"));
            QCOMPARE(f->Edit2->text(), QStringLiteral("00119"));
            QCOMPARE(f->aNyomtat->shortcut(), QKeySequence("Ctrl+P"));
            QCOMPARE(f->aNyomtatKep->shortcut(), QKeySequence("Ctrl+K"));
            if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the window
                f->grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/vkod.png"));
            // Closing without printing is enough to store the check box: the setting is read back
            // as false after `ShowVKod` returns.
            f->CheckBox1->setChecked(false);
            f->aBezar->trigger();
        });
        ShowVKod();
        QCOMPARE(data::ini().VK_Kazetor, false);
    }

    void olvasoVisszaolvassa()
    {
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbar.isEmpty())
            QSKIP("zbarimg is not installed");
        const Dokumentum d = futtat("00001", "00119", true);
        if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the page
            pdfbe(d, qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/cimkek.pdf"));
        QTemporaryDir tmp;
        const QString png = tmp.filePath(QStringLiteral("cimkek.png"));
        // The reader gets a picture of the first page, which holds all 119 labels.
        QVERIFY(oldalKep(d, 0, 300).save(png));
        QProcess p;
        p.start(zbar, {QStringLiteral("-q"), png});
        QVERIFY(p.waitForFinished(120000));
        QStringList olvasott = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The reader's order need not follow the labels, so both lists are sorted before they are
        // compared.
        olvasott.sort();
        QStringList vart;
        // Plain numbers such as "1" serve as well as the padded "00001": both give 00000017.
        for (int i = 1; i <= 119; ++i)
            vart << QStringLiteral("EAN-8:") + ean8Szamjegyek(QString::number(i));
        vart.sort();
        QCOMPARE(olvasott, vart);
    }
};

QTEST_MAIN(TstVKod)
#include "tst_vkod.moc"
