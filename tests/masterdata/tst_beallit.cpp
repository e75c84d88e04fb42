// The settings dialog: the `beallit` row stored on OK (or started when the
// table has none), the three INI values copied only on OK, number checks.

#include "common/Teszt.h"

#include "data/Beall.h"
#include "data/Ini.h"
#include "masterdata/Beallit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::masterdata;

namespace {

// Flattens the table into one string, fields split by '/' and rows by '#', so a single comparison
// covers seven fields and also shows a second row. Without ifnull a NULL field would make its
// whole row NULL, and group_concat would skip it; here it appears as '-'.
const char* kSor = "SELECT group_concat(ifnull(vanbelep, '-') || '/' || ifnull(dijnegyed, '-') || '/' || "
                   "ifnull(dijfel, '-') || '/' || ifnull(dijev, '-') || '/' || ifnull(autonyom, '-') || '/' || "
                   "ifnull(elorefizet, '-') || '/' || ifnull(kolcsszoveg, '-'), '#') FROM beallit";

// Hands `f` over before ShowBeallit() is called, because the checks have to run while the dialog
// is open. A failed QVERIFY or QCOMPARE inside `f` returns from `f` alone, so the closing step
// below still runs.
void dialogban(std::function<void(Tfrm_Beallit*)> f)
{
    teszt::modalisan([f](QWidget* w) {
        auto* d = qobject_cast<Tfrm_Beallit*>(w);
        QVERIFY(d);
        f(d);
        // A dialog that `f` leaves open is cancelled here. megsem() depends on this: its lambda
        // clicks neither OK nor Cancel.
        if (d->isVisible())
            d->btnMegsem->click();
    });
    ShowBeallit();
}

const QString kUjraindit = QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez.");

} // namespace

// Each test starts from the row and INI values written by init(), drives the dialog through
// dialogban(), then compares the stored row (kSor) and data::ini() with what was expected. Checks
// on the dialog itself belong inside the lambda; those on stored values follow after it has
// closed.
class TstBeallit : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> db;

private slots:
    // The tests type and expect numbers in Hungarian form, such as "2750,5" for 2750.5. Without a
    // fixed default locale the result would depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    void init()
    {
        db = std::make_unique<teszt::TesztAdatbazis>();
        QVERIFY(db->ok());
        QVERIFY(db->exec("UPDATE beallit SET vanbelep = 'I', dijnegyed = 1500, dijfel = 2750.5, dijev = 5000, "
                         "autonyom = 'N', elorefizet = 'I', kolcsszoveg = 'Köszönjük!'"));
        // The INI values are reached through data::ini() and not through `db`, so a new database
        // does not reset them. okValtozasNelkul() leaves "/uj/adat" behind, for example.
        // MentesUtvonalIni is cleared so that Edit1 shows MentesUtvonal.
        teszt::iniModosit([](data::IniErtekek& e) {
            e.TeljesKep = false;
            e.Utvonal = "/adat";
            e.MentesUtvonal = "/mentes";
            e.MentesUtvonalIni.clear();
        });
    }
    // Dropping the database here means the old one is gone before init() builds the next;
    // assigning over a live pointer would construct the new one first.
    void cleanup() { db.reset(); }

    // OK without any change stores the row as it was and still asks for a
    // restart; the INI values are copied from the dialog.
    void okValtozasNelkul()
    {
        const QVariant elotte = db->ertek(kSor);
        teszt::UzenetFelvevo u;
        teszt::ParbeszedValasz p;
        // The answers are used up in order: the first goes to SpeedButton2, the second to
        // SpeedButton1, where the empty string stands for a cancelled choice. Swapping the clicks
        // below would swap the results.
        p.valaszok = {"/uj/adat", ""};
        dialogban([](Tfrm_Beallit* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Beállítások"));
            QStringList lapok;
            for (int i = 0; i < d->PageControl1->count(); ++i)
                lapok << d->PageControl1->tabText(i);
            QCOMPARE(lapok, (QStringList{"Általános", "Tagdíjak", "Kölcsönzés", "Pult"}));
            // The counter additions are off in a new database.
            for (QCheckBox* c : {d->DBCheckBox4, d->DBCheckBox5, d->DBCheckBox6, d->DBCheckBox7})
                QVERIFY(!c->isChecked());
            QCOMPARE(d->DBEdit4->text(), QStringLiteral("0"));
            QCOMPARE(d->Edit2->text(), QStringLiteral("/adat"));
            QCOMPARE(d->Edit1->text(), QStringLiteral("/mentes"));
            QVERIFY(d->DBCheckBox1->isChecked());
            QCOMPARE(d->DBEdit2->text(), QStringLiteral("2750,5"));
            QVERIFY(!d->DBCheckBox2->isChecked());
            QVERIFY(d->DBCheckBox3->isChecked());
            QCOMPARE(d->DBMemo1->toPlainText(), QStringLiteral("Köszönjük!"));
            d->SpeedButton2->click(); // a folder is chosen
            d->SpeedButton1->click(); // cancelled: the edit keeps its text
            d->CheckBox1->setChecked(true);
            d->btnOK->click();
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(p.kerdesek.size(), 2);
        QCOMPARE(p.kerdesek[0].cim, QStringLiteral("Adatbázis útvonal"));
        QCOMPARE(u.szovegek(), QStringList{kUjraindit});
        QCOMPARE(u.uzenetek[0].tipus, UzenetTipus::Figyelmeztetes);
        // The row must survive the trip through the edits unchanged, including 2750.5, which was
        // shown as "2750,5" and had to be read back.
        QCOMPARE(db->ertek(kSor), elotte);
        QCOMPARE(data::ini().Utvonal, QStringLiteral("/uj/adat"));
        QCOMPARE(data::ini().MentesUtvonal, QStringLiteral("/mentes"));
        QVERIFY(data::ini().TeljesKep);
    }

    void megsem()
    {
        const QVariant elotte = db->ertek(kSor);
        teszt::UzenetFelvevo u;
        teszt::ParbeszedValasz p;
        p.valaszok = {"/uj/adat"};
        dialogban([](Tfrm_Beallit* d) {
            d->SpeedButton2->click();
            // The new folder is already in the edit at this point, so the "/adat" found in the INI
            // values afterwards shows that Cancel threw it away, not that the button did nothing.
            QCOMPARE(d->Edit2->text(), QStringLiteral("/uj/adat"));
            d->CheckBox1->setChecked(true);
            d->DBEdit1->setText("9999");
            d->DBCheckBox1->setChecked(false);
        });
        QVERIFY(u.uzenetek.isEmpty());
        QCOMPARE(db->ertek(kSor), elotte);
        QCOMPARE(data::ini().Utvonal, QStringLiteral("/adat"));
        QVERIFY(!data::ini().TeljesKep);
    }

    // An archive folder missing at start: the dialog shows it as set, OK
    // keeps it so, a folder typed in its place replaces it.
    void hianyzoMentesiMappa_data()
    {
        // `beirt` is the text typed into Edit1, empty to leave it alone; `mentes` and `ini` are
        // the MentesUtvonal and MentesUtvonalIni expected after OK.
        QTest::addColumn<QString>("beirt");
        QTest::addColumn<QString>("mentes");
        QTest::addColumn<QString>("ini");
        QTest::newRow("változatlan") << QString() << "/alap/Archiv" << "/pendrive";
        QTest::newRow("másik mappa") << "/uj/mentes" << "/uj/mentes" << QString();
        // Typing the very folder already in use still counts as a change, since the edit showed
        // "/pendrive". MentesUtvonal stays "/alap/Archiv", but MentesUtvonalIni must be emptied.
        QTest::newRow("az alapértelmezett") << "/alap/Archiv" << "/alap/Archiv" << QString();
    }
    void hianyzoMentesiMappa()
    {
        QFETCH(QString, beirt);
        QFETCH(QString, mentes);
        QFETCH(QString, ini);
        teszt::iniModosit([](data::IniErtekek& e) {
            e.MentesUtvonal = "/alap/Archiv";
            e.MentesUtvonalIni = "/pendrive";
        });
        teszt::UzenetFelvevo u;
        dialogban([&beirt](Tfrm_Beallit* d) {
            // A non-empty MentesUtvonalIni takes precedence over MentesUtvonal in the edit.
            QCOMPARE(d->Edit1->text(), QStringLiteral("/pendrive"));
            if (!beirt.isEmpty())
                d->Edit1->setText(beirt);
            d->btnOK->click();
        });
        QCOMPARE(data::ini().MentesUtvonal, mentes);
        QCOMPARE(data::ini().MentesUtvonalIni, ini);
    }

    void nincsSor()
    {
        QVERIFY(db->exec("DELETE FROM beallit"));
        teszt::UzenetFelvevo u;
        dialogban([](Tfrm_Beallit* d) {
            QCOMPARE(d->DBEdit1->text(), QString());
            // The space is a thousands separator: the text must be accepted and stored as 1200.
            d->DBEdit1->setText("1 200");
            d->DBEdit2->setText("2000,5");
            d->DBEdit3->setText("4000");
            d->DBCheckBox3->setChecked(true);
            d->DBMemo1->setPlainText("Viszontlátásra");
            d->btnOK->click();
        });
        QCOMPARE(u.szovegek(), QStringList{kUjraindit});
        // The two check boxes left alone are stored as N, not as NULL, which would show as '-'.
        // The missing '#' shows that a single row was started.
        QCOMPARE(db->ertek(kSor).toString(), QStringLiteral("N/1200.0/2000.5/4000.0/N/I/Viszontlátásra"));
    }

    // The counter additions: stored on OK and read at the next start; a
    // grace time that is no whole number of minutes is refused.
    void pultBeallitasok()
    {
        teszt::UzenetFelvevo u;
        dialogban([&](Tfrm_Beallit* d) {
            d->DBCheckBox4->setChecked(true);
            d->DBCheckBox6->setChecked(true);
            d->DBCheckBox7->setChecked(true);
            // "2,5" is a valid number in this locale, so the refusal comes from the whole-number
            // rule and not from failed parsing.
            d->DBEdit4->setText("2,5");
            d->btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(u.szovegek(), QStringList{QStringLiteral("Hiányos, vagy hibás adatmegadás\n"
                                                              "A(z) „türelmi idő (perc)” mezőbe csak egész szám írható.")});
            d->DBEdit4->setText("20");
            d->btnOK->click();
            QVERIFY(!d->isVisible());
        });
        // Reads as I, N, I, 20, I: the untouched DBCheckBox5 stays N between its ticked
        // neighbours. A NULL in one of the fields would turn the whole expression into NULL and
        // fail the comparison.
        QCOMPARE(db->ertek("SELECT ugyfeljelzes || lejarttilt || kesdijjavasol || kesdijturelem || olvasovissza "
                           "FROM beallit").toString(),
                 QStringLiteral("INI20I"));
        // Reads the same row back through beallitBeolvas(), so that the stored letters are also
        // checked as the flags and the number the program works with.
        BoltBeallitas b;
        QString hiba;
        QVERIFY2(beallitBeolvas(b, db->db(), &hiba), qPrintable(hiba));
        QVERIFY(b.ugyfeljelzes && !b.lejarttilt && b.kesdijjavasol && b.olvasovissza);
        QCOMPARE(b.kesdijturelem, 20);
    }

    // A database of the previous version lacks the fields: the start is
    // refused with the way out, not run with made-up values.
    void regiAdatbazis()
    {
        QVERIFY(db->exec("ALTER TABLE beallit DROP COLUMN olvasovissza"));
        BoltBeallitas b;
        QString hiba;
        QVERIFY(!beallitBeolvas(b, db->db(), &hiba));
        // The message has to name the missing column as well as the way out, so a refusal for some
        // other reason does not pass.
        QVERIFY2(hiba.contains("olvasovissza") && hiba.contains("Verzióváltás"), qPrintable(hiba));
    }

    // Enter on a check box moves to the next control; it does not end the dialog.
    void enterJelolon()
    {
        teszt::UzenetFelvevo u;
        dialogban([](Tfrm_Beallit* d) {
            d->CheckBox1->setFocus();
            QTest::keyClick(d->CheckBox1, Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->DBCheckBox1));
        });
        // OK would have brought up the restart message, so an empty list confirms that the key did
        // not trigger it.
        QVERIFY(u.uzenetek.isEmpty());
    }

    // `mezo` is the object name of the control to fill. The rows take different routes to a
    // refusal: "ezer" is no number, "-5" is one but below zero, and 256 characters are one more
    // than the memo may hold.
    void hibasErtek_data()
    {
        QTest::addColumn<QString>("mezo");
        QTest::addColumn<QString>("ertek");
        QTest::addColumn<QString>("uzenet");
        const QString elo = QStringLiteral("Hiányos, vagy hibás adatmegadás\n");
        QTest::newRow("betű a díjban") << "DBEdit1" << "ezer" << elo + "A(z) „negyedéves” mezőbe csak szám írható.";
        QTest::newRow("negatív díj") << "DBEdit3" << "-5" << elo + "A(z) „éves” nem lehet negatív.";
        QTest::newRow("túl hosszú megjegyzés") << "DBMemo1" << QString(256, 'm')
                                              << elo + "A(z) „Megjegyzés a kölcsönzési jegyen” legfeljebb 255 "
                                                       "karakter lehet.";
    }
    // The dialog stays open with the message; corrected, OK stores.
    void hibasErtek()
    {
        QFETCH(QString, mezo);
        QFETCH(QString, ertek);
        QFETCH(QString, uzenet);
        teszt::UzenetFelvevo u;
        dialogban([&](Tfrm_Beallit* d) {
            // DBMemo1 is no QLineEdit, so findChild() gives null for it and the text goes to the
            // memo. A mistyped name in the data would end up there too.
            auto beir = [d, &mezo](const QString& s) {
                if (auto* le = d->findChild<QLineEdit*>(mezo))
                    le->setText(s);
                else
                    d->DBMemo1->setPlainText(s);
            };
            beir(ertek);
            d->btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(u.szovegek(), QStringList{uzenet});
            // "300" is valid both as a fee and as a note, so one correction serves every row. It
            // occurs nowhere in the values set by init(), which is why finding it in the stored
            // row proves the save.
            beir("300");
            d->btnOK->click();
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(u.szovegek(), (QStringList{uzenet, kUjraindit}));
        QVERIFY(db->ertek(kSor).toString().contains("300"));
    }
};

// The widgets need the QApplication that this macro creates. The moc file is included below
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstBeallit)
#include "tst_beallit.moc"
