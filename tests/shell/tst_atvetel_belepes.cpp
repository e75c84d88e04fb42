// The first start of the desk program on data taken over from the Paradox
// tables: the operators' passwords are there as they were typed (accented
// letters decoded, an empty field as no value), each works once at the
// login gate and is a hash from then on.

#include "common/Teszt.h"

#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Jelszo.h"
#include "masterdata/Login.h"
#include "shell/Main.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::masterdata;
using namespace kz::shell;

class TstAtvetelBelepes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }

    void elsoBelepesHasheli_data()
    {
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QVariant>("tarolt"); // as the take-over wrote it
        QTest::addColumn<QString>("jelszo");
        QTest::addColumn<QString>("rossz");
        QTest::newRow("ékezetes") << "Árpád" << QVariant("Tűzőgép-Ő") << "Tűzőgép-Ő" << "Tuzogep-O";
        QTest::newRow("üres mező") << "pult" << QVariant() << "" << " ";
    }
    void elsoBelepesHasheli()
    {
        QFETCH(QString, nev);
        QFETCH(QVariant, tarolt);
        QFETCH(QString, jelszo);
        QFETCH(QString, rossz);
        teszt::TesztAdatbazis db;
        QVERIFY(db.ok());
        QVERIFY(db.exec("UPDATE beallit SET vanbelep = 'I'"));
        QSqlQuery q(db.db());
        q.prepare("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda, torzsszerkeszt) "
                  "VALUES (?, 'Régi kezelő', ?, 'N', 'I')");
        q.addBindValue(nev);
        q.addBindValue(tarolt.isValid() ? tarolt : QVariant(QMetaType(QMetaType::QString)));
        QVERIFY(q.exec());
        const QString lekerdez = QStringLiteral("SELECT jelszo FROM felhasznalo WHERE felhasznalo = '%1'").arg(nev);

        teszt::UzenetFelvevo u;
        QVariant rosszUtan;
        auto belep = [&](bool rosszal) {
            teszt::modalisan([&, rosszal](QWidget* w) {
                auto* d = qobject_cast<Tfrm_Login*>(w);
                QVERIFY(d);
                d->edtFelhasznalo->setText(nev);
                if (rosszal) {
                    d->edtJelszo->setText(rossz);
                    d->btnOK->click();
                    rosszUtan = db.ertek(lekerdez);
                }
                d->edtJelszo->setText(jelszo);
                d->btnOK->click();
                if (d->isVisible())
                    d->btnMegsem->click();
            });
        };

        // The start-up gate: a wrong password leaves the stored one alone,
        // the old one lets the operator in.
        belep(true);
        {
            Tfrm_Main w;
            QVERIFY(!w.leallitva());
            QCOMPARE(data::munkamenet().felhasznalo_nev, QStringLiteral("Régi kezelő"));
            w.close();
        }
        // Closing the main window closed the connection too.
        QString hiba;
        QVERIFY2(data::megnyit(db.kapcsolat(), &hiba), qPrintable(hiba));
        // (Closing asks about the archive as well.)
        QCOMPARE(u.szovegek().value(0), QStringLiteral("Érvénytelen felhasználó, vagy jelszó"));
        QCOMPARE(u.szovegek().count(u.szovegek().value(0)), 1);
        QCOMPARE(rosszUtan.isNull(), tarolt.isNull());
        QCOMPARE(rosszUtan.toString(), tarolt.toString());
        const QString hash = db.ertek(lekerdez).toString();
        QVERIFY(data::jelszo::isHash(hash));
        QVERIFY(data::jelszo::verify(hash, jelszo));

        // From then on the hash is checked, with the same password.
        u.uzenetek.clear();
        belep(false);
        QVERIFY(ShowLogin());
        QVERIFY(u.uzenetek.isEmpty());
        QCOMPARE(db.ertek(lekerdez).toString(), hash);
    }
};

QTEST_MAIN(TstAtvetelBelepes)
#include "tst_atvetel_belepes.moc"
