// The first start without a database: a new shop, an existing data folder,
// the demo shop, or the end of the program.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Ini.h"
#include "data/Jelszo.h"
#include "items/VideoTabla.h"
#include "masterdata/Login.h"
#include "seged/Seged.h"
#include "shell/BoltLetrehozas.h"
#include "shell/ElsoInditas.h"
#include "shell/Main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kz;
using namespace kz::shell;

namespace {

QString iniErtek(const QString& mappa, const QString& szakasz, const QString& kulcs)
{
    const data::IniFajl ini(QDir(mappa).filePath(data::kIniNev));
    return ini.readString(szakasz, kulcs, QStringLiteral("<nincs>"));
}

} // namespace

class TstElsoInditas : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_program;

    QString program() const { return m_program->path(); }

    // Starts the program again on the shop in the INI and logs in as
    // "rendszergazda" with `jelszo`: the window title after the login, or
    // "nincs belépés" when no login was asked.
    QString belepesKovetkezoInditaskor(const QString& jelszo)
    {
        bool kert = false;
        teszt::modalisan([&](QWidget* d) {
            auto* l = qobject_cast<masterdata::Tfrm_Login*>(d);
            QVERIFY(l);
            kert = true;
            l->edtFelhasznalo->setText("rendszergazda");
            l->edtJelszo->setText(jelszo);
            l->btnOK->click();
        });
        Tfrm_Main w;
        const QString cim = w.windowTitle();
        const bool nyitva = !w.leallitva() && w.Tbl->nyitva();
        w.close();
        if (!kert)
            return QStringLiteral("nincs belépés");
        return nyitva ? cim : QStringLiteral("nem nyílt meg");
    }

private slots:
    void init()
    {
        data::jelszo::useMinimalCost(true);
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_program->isValid());
        qputenv("KAZETOR_HOME", m_program->path().toUtf8());
        seged::setProgramMappa(m_program->path());
    }
    void cleanup()
    {
        data::bezar();
        qunsetenv("KAZETOR_HOME");
        seged::setProgramMappa({});
    }

    // A new shop: the two passwords must match; the shop is made in the data
    // folder, named in the INI at once, and the register opens on it.
    void newShop()
    {
        teszt::UzenetFelvevo u;
        bool maradt = false;
        teszt::modalisan([&](QWidget* d) {
            auto* f = qobject_cast<Tfrm_ElsoInditas*>(d);
            QVERIFY(f);
            QVERIFY(f->Label1->text().contains(QDir::toNativeSeparators(program() + "/Data")));
            QVERIFY(f->rbUjBolt->isChecked());
            f->EditNev->setText("  Sarki Videó  ");
            f->EditJelszo->setText("Titok-1");
            f->EditJelszo2->setText("titok-1");
            f->btnOK->click();
            maradt = f->isVisible();
            f->EditJelszo->setText("Titok-1");
            f->EditJelszo2->setText("Titok-1");
            f->btnOK->click();
        });
        {
            Tfrm_Main w;
            QVERIFY(maradt);
            QCOMPARE(u.szovegek(), QStringList{"A két jelszó nem egyezik."});
            QVERIFY(!w.leallitva());
            QVERIFY(w.Tbl->nyitva());
            QCOMPARE(w.windowTitle(), QString("Kazetor: [Sarki Videó]"));
            QCOMPARE(data::ini().Utvonal, program() + "/Data");
            QCOMPARE(iniErtek(program(), "Adatbazis", "Utvonal"), program() + "/Data");
            QSqlQuery q(data::db());
            QVERIFY(q.exec("SELECT jelszo FROM felhasznalo WHERE felhasznalo = 'rendszergazda'") && q.next());
            QVERIFY(data::jelszo::verify(q.value(0).toString(), "Titok-1"));
            // The administrator who has just typed the password is not asked
            // for it again in this run.
            QVERIFY(data::bolt().vanbelep);
            QVERIFY(data::munkamenet().rendszergazda);
            w.close();
        }
        // The password guards the shop from its next start on.
        QCOMPARE(belepesKovetkezoInditaskor("Titok-1"), QString("Kazetor: [Sarki Videó]"));
        QCOMPARE(u.szovegek().size(), qsizetype(1));
    }

    // An existing data folder, chosen through the folder dialog; a folder
    // without a database is refused.
    void existingFolder()
    {
        QTemporaryDir masik;
        QString hiba;
        data::UjAdatbazis o;
        o.tulajdonos = "Másik Bolt";
        QVERIFY2(data::letrehoz(masik.path() + "/Adat", "x", &hiba, o), qPrintable(hiba));
        teszt::UzenetFelvevo u;
        teszt::ParbeszedValasz p;
        p.valaszok << masik.path() << masik.path() + "/Adat";
        teszt::modalisan([&](QWidget* d) {
            auto* f = qobject_cast<Tfrm_ElsoInditas*>(d);
            QVERIFY(f);
            f->rbMeglevo->click();
            QVERIFY(f->EditMappa->isEnabled());
            QVERIFY(!f->EditJelszo->isEnabled());
            f->btnTallozas->click();
            f->btnOK->click();
            f->btnTallozas->click();
            f->btnOK->click();
        });
        Tfrm_Main w;
        QCOMPARE(u.szovegek().size(), 1);
        QVERIFY(u.szovegek().first().startsWith("A mappában nincs Kazetor adatbázis"));
        QVERIFY(w.Tbl->nyitva());
        QCOMPARE(w.windowTitle(), QString("Kazetor: [Másik Bolt]"));
        QCOMPARE(iniErtek(program(), "Adatbazis", "Utvonal"), masik.path() + "/Adat");
        QVERIFY(!QFile::exists(program() + "/Data/kazetor.db"));
        w.close();
    }

    // The demo shop goes into a folder of its own, and a later start that
    // finds no database opens it again without making it anew.
    void demoShop()
    {
        teszt::UzenetFelvevo u;
        teszt::modalisan([&](QWidget* d) {
            auto* f = qobject_cast<Tfrm_ElsoInditas*>(d);
            QVERIFY(f);
            f->rbBemutato->click();
            f->EditJelszo->setText("demo");
            f->EditJelszo2->setText("demo");
            f->btnOK->click();
        });
        {
            Tfrm_Main w;
            QVERIFY(u.uzenetek.isEmpty());
            QVERIFY(w.Tbl->nyitva());
            QVERIFY(w.Tbl->rowCount() > 0);
            QCOMPARE(iniErtek(program(), "Adatbazis", "Utvonal"), bemutatoMappa(program()));
            w.close();
        }
        QFile::remove(QDir(program()).filePath(data::kIniNev));
        bool belepes = false;
        teszt::modalisan([&](QWidget* d) {
            auto* f = qobject_cast<Tfrm_ElsoInditas*>(d);
            QVERIFY(f);
            f->rbBemutato->click();
            QVERIFY(!f->EditJelszo->isEnabled());
            // Opened, not made now: the password typed at its making is asked.
            teszt::modalisan([&](QWidget* l) {
                auto* login = qobject_cast<masterdata::Tfrm_Login*>(l);
                QVERIFY(login);
                belepes = true;
                login->edtFelhasznalo->setText("rendszergazda");
                login->edtJelszo->setText("demo");
                login->btnOK->click();
            });
            f->btnOK->click();
        });
        Tfrm_Main w;
        QVERIFY(belepes);
        QVERIFY(u.uzenetek.isEmpty());
        QVERIFY(!w.leallitva());
        QVERIFY(w.Tbl->nyitva());
        w.close();
    }

    // "Mégsem" ends the program: no database, no INI, no message.
    void cancelEndsTheProgram()
    {
        teszt::UzenetFelvevo u;
        teszt::modalisan([](QWidget* d) {
            auto* f = qobject_cast<Tfrm_ElsoInditas*>(d);
            QVERIFY(f);
            f->btnMegsem->click();
        });
        {
            Tfrm_Main w;
            QVERIFY(w.leallitva());
            QVERIFY(!w.Tbl->nyitva());
            w.close();
        }
        QVERIFY(u.uzenetek.isEmpty());
        QCOMPARE(QDir(program()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Refusals of the choice itself, and a creation that fails, leave no
    // INI and no database behind.
    void refusedChoices_data()
    {
        QTest::addColumn<int>("valasztas");
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("jelszo");
        QTest::addColumn<QString>("jelszo2");
        QTest::addColumn<QString>("adatMappa"); // relative to the program folder
        QTest::addColumn<QString>("uzenet");
        QTest::newRow("no name") << 0 << "   " << "a" << "a" << "Data" << "Adja meg a bolt nevét.";
        QTest::newRow("no password") << 0 << "Bolt" << "" << "" << "Data" << "Adja meg a rendszergazda jelszavát.";
        QTest::newRow("demo, passwords differ") << 2 << "" << "a" << "b" << "Data" << "A két jelszó nem egyezik.";
        QTest::newRow("folder under a file") << 0 << "Bolt" << "a" << "a" << "fajl/Data"
                                             << "Az adatbázis nem hozható létre";
        QTest::newRow("no folder chosen") << 1 << "" << "" << "" << "Data" << "Válassza ki az adatmappát.";
    }
    void refusedChoices()
    {
        QFETCH(int, valasztas);
        QFile fajl(program() + "/fajl");
        QVERIFY(fajl.open(QIODevice::WriteOnly));
        fajl.close();
        ElsoInditasAdat a;
        a.valasztas = ElsoValasztas(valasztas);
        QFETCH(QString, nev);
        QFETCH(QString, jelszo);
        QFETCH(QString, jelszo2);
        QFETCH(QString, adatMappa);
        QFETCH(QString, uzenet);
        a.boltNev = nev;
        a.jelszo = jelszo;
        a.jelszo2 = jelszo2;
        QString cel;
        QString hiba;
        QVERIFY(!elsoInditasVegrehajt(a, {program(), program(), program() + "/" + adatMappa}, QDate(2026, 5, 4),
                                      &cel, &hiba));
        QVERIFY2(hiba.startsWith(uzenet), qPrintable(hiba));
        QCOMPARE(QDir(program()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"fajl"});
    }
};

QTEST_MAIN(TstElsoInditas)
#include "tst_elsoinditas.moc"
