// The desk program on a server that wants a password neither the password
// file nor the service gives: asked at the start, a wrong one asked again;
// giving up ends the start with nothing opened. A session the server ends
// under the desk is opened again with the password typed at the start.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/Ini.h"
#include "items/VideoTabla.h"
#include "seged/Seged.h"
#include "shell/Main.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kz;
using namespace kz::shell;

class TstKiszolgalo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        KZ_CSAK_PG();
    }
    void startAsksForTheServerPassword_data();
    void startAsksForTheServerPassword();
    void lostSessionIsOpenedAgainWithTheTypedPassword();
};

void TstKiszolgalo::startAsksForTheServerPassword_data()
{
    QTest::addColumn<QStringList>("valaszok"); // a null text gives up
    QTest::addColumn<bool>("nyitva");
    QTest::newRow("right at once") << QStringList{teszt::kJelszavasJelszo} << true;
    QTest::newRow("wrong, then right") << QStringList{"rossz", teszt::kJelszavasJelszo} << true;
    QTest::newRow("given up") << QStringList{QString()} << false;
}

void TstKiszolgalo::startAsksForTheServerPassword()
{
    QFETCH(QStringList, valaszok);
    QFETCH(bool, nyitva);
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    teszt::sqlFuttat(t.kapcsolat(), {"UPDATE beallit SET vanbelep = 'N'"});
    const data::Kapcsolat k = teszt::jelszavasFelhasznalo(t.kapcsolat());
    QVERIFY(teszt::iniKapcsolat(t.programMappa(), k));
    QStringList kerdesek;
    std::function<void(QWidget*)> valasz = [&](QWidget* dlg) {
        QCOMPARE(dlg->windowTitle(), QString("Adatbázis-kiszolgáló"));
        kerdesek << dlg->findChild<QLabel*>()->text();
        const QString szoveg = valaszok.value(kerdesek.size() - 1);
        if (szoveg.isNull()) {
            static_cast<QDialog*>(dlg)->reject();
            return;
        }
        if (kerdesek.size() < valaszok.size())
            teszt::modalisan(valasz);
        dlg->findChild<QLineEdit*>("Edit")->setText(szoveg);
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    };
    teszt::modalisan(valasz);
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    const QString kerdes = QString("A(z) kazetor_jelszavas jelszava (%1):").arg(k.leiras());
    QStringList vart{kerdes};
    for (int i = 1; i < valaszok.size(); ++i)
        vart << "Hibás jelszó. " + kerdes;
    QCOMPARE(kerdesek, vart);
    QCOMPARE(w.Tbl->nyitva(), nyitva);
    QCOMPARE(w.leallitva(), !nyitva);
    QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('\n')));
}

void TstKiszolgalo::lostSessionIsOpenedAgainWithTheTypedPassword()
{
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    teszt::sqlFuttat(t.kapcsolat(), {"UPDATE beallit SET vanbelep = 'N'",
                                     "INSERT INTO video (azon, video_nev, tipus, arkat, kint, ugyfel, kolcsid) "
                                     "VALUES (1, 'Film 1', 1, 1, 'N', 0, 0)"});
    const data::Kapcsolat k = teszt::jelszavasFelhasznalo(t.kapcsolat());
    QVERIFY(teszt::iniKapcsolat(t.programMappa(), k));
    int kerdesek = 0;
    teszt::modalisan([&](QWidget* dlg) {
        ++kerdesek;
        dlg->findChild<QLineEdit*>("Edit")->setText(teszt::kJelszavasJelszo);
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    });
    teszt::UzenetFelvevo u;
    Tfrm_Main w;
    QCOMPARE(kerdesek, 1);
    QVERIFY(w.Tbl->nyitva());
    teszt::munkamenetVege(t, QSqlDatabase::database(data::kKapcsolat, false));

    // The operator types a code into the register's search: it reads on a
    // session opened again without asking for the password, and the
    // operator is told once.
    w.Edit1->setFocus();
    QTest::keyClicks(w.Edit1, "1");
    QTRY_COMPARE(u.szovegek(), QStringList{"Megszakadt, majd helyreállt a kapcsolat az adatbázis-kiszolgálóval."});
    QCOMPARE(u.uzenetek.first().tipus, seged::UzenetTipus::Figyelmeztetes);
    QCOMPARE(kerdesek, 1);
    QVERIFY(w.Tbl->nyitva());
    QCOMPARE(w.Tbl->rowCount(), 1);
    QTest::keyClicks(w.Edit1, "2");
    QTest::qWait(50);
    QCOMPARE(u.uzenetek.size(), 1);
}

QTEST_MAIN(TstKiszolgalo)
#include "tst_kiszolgalo.moc"
