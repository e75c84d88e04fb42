// Kazetor_Upd on a server that wants a password neither the password file
// nor the service gives: asked once, a wrong one asked again, kept for the
// run; giving up runs nothing.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Ini.h"
#include "data/Jelszo.h"
#include "maint/Upd_Main.h"
#include "seged/Seged.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kz;
using namespace kz::maint;

namespace {

// Types `szoveg` into the one-line dialog and presses OK (Mégsem when
// `szoveg` is null); the dialog's prompt goes to `kerdesek`.
std::function<void(QWidget*)> valaszol(const QString& szoveg, QStringList* kerdesek)
{
    // The text is captured by value because the returned function runs later, when the dialog is
    // up. The list is only pointed to, so it must outlive that dialog; a null pointer records
    // nothing.
    return [szoveg, kerdesek](QWidget* dlg) {
        if (kerdesek)
            for (QLabel* l : dlg->findChildren<QLabel*>())
                *kerdesek << l->text();
        // Null and empty differ here: QString() cancels the dialog, while "" would be typed in and
        // confirmed with OK.
        if (szoveg.isNull()) {
            static_cast<QDialog*>(dlg)->reject();
            return;
        }
        dlg->findChild<QLineEdit*>("Edit")->setText(szoveg);
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK")
                b->click();
    };
}

} // namespace

class TstUpdKiszolgalo : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs init before each test function, so both tests pass through this check and
        // use the reduced password cost.
        KZ_CSAK_PG();
        data::jelszo::useMinimalCost(true);
    }
    void asksOnceAndKeepsIt();
    void givingUpRunsNothing();
};

void TstUpdKiszolgalo::asksOnceAndKeepsIt()
{
    QTemporaryDir program;
    seged::setProgramMappa(program.path());
    const data::Kapcsolat alap = teszt::pgKapcsolat(program.path() + "/Data");
    const data::Kapcsolat k = teszt::jelszavasFelhasznalo(alap);
    // The same connection is tested both ways: as it stands it needs a password, and with the
    // right one filled in it no longer does. Without this the questions below would prove nothing.
    QVERIFY(data::jelszoKell(k));
    data::Kapcsolat megadva = k;
    megadva.jelszo = teszt::kJelszavasJelszo;
    QVERIFY(!data::jelszoKell(megadva));
    QVERIFY(teszt::iniKapcsolat(program.path(), k));

    teszt::UzenetFelvevo u;
    Tfrm_Upd_Main w;
    // The server's password, first a wrong one; then the new database's
    // administrator password twice.
    QStringList kerdesek;
    // Each handler arms the next one before it answers its own dialog, since pressing OK brings up
    // the next question. The answers therefore go in from the outside inwards: "rossz", the right
    // password, then "Admin-1" twice, which gives the four prompts compared below.
    teszt::modalisan([&](QWidget* dlg) {
        teszt::modalisan([&](QWidget* dlg2) {
            teszt::modalisan([&](QWidget* dlg3) {
                teszt::modalisan(valaszol("Admin-1", &kerdesek));
                valaszol("Admin-1", &kerdesek)(dlg3);
            });
            valaszol(teszt::kJelszavasJelszo, &kerdesek)(dlg2);
        });
        QCOMPARE(dlg->windowTitle(), QString("Adatbázis-kiszolgáló"));
        valaszol("rossz", &kerdesek)(dlg);
    });
    w.btnUjAdatbazis->click();
    const QString kerdes = QString("A(z) kazetor_jelszavas jelszava (%1):").arg(k.leiras());
    QCOMPARE(kerdesek, QStringList({kerdes, "Hibás jelszó. " + kerdes, "A rendszergazda jelszava:",
                                    "A rendszergazda jelszava még egyszer:"}));
    QCOMPARE(u.uzenetek.size(), 1);
    QVERIFY2(u.uzenetek.first().szoveg.startsWith("Az új adatbázis elkészült:"), qPrintable(u.uzenetek.first().szoveg));
    QVERIFY(data::Engine::of(data::Motor::PostgreSQL).exists(alap));

    // The version upgrade works with the kept password: no question.
    bool kerdezett = false;
    teszt::modalisan(
        [&](QWidget* dlg) {
            kerdezett = true;
            static_cast<QDialog*>(dlg)->reject();
        },
        1000);
    u.uzenetek.clear();
    w.Button3->click();
    // Waits longer than the 1000 given to modalisan above, so a question that comes up late still
    // sets the flag before it is checked.
    QTest::qWait(1100);
    QVERIFY(!kerdezett);
    QVERIFY2(!u.uzenetek.isEmpty() && u.uzenetek.last().tipus != seged::UzenetTipus::Hiba,
             qPrintable(u.szovegek().join('\n')));
    teszt::pgEldob(alap);
}

void TstUpdKiszolgalo::givingUpRunsNothing()
{
    teszt::TesztAdatbazis t(false);
    QVERIFY(t.ok());
    const data::Kapcsolat k = teszt::jelszavasFelhasznalo(t.kapcsolat());
    QVERIFY(teszt::iniKapcsolat(t.programMappa(), k));
    teszt::UzenetFelvevo u;
    Tfrm_Upd_Main w;
    QStringList kerdesek;
    // Cancelling is not remembered: each button asks again, and exactly once. Three buttons with
    // one label per dialog make the three prompts expected below.
    for (QPushButton* gomb : {w.Button1, w.Button3, w.btnUjAdatbazis}) {
        teszt::modalisan(valaszol(QString(), &kerdesek));
        gomb->click();
    }
    QCOMPARE(kerdesek.size(), 3);
    QVERIFY2(u.uzenetek.isEmpty(), qPrintable(u.szovegek().join('\n')));
    QVERIFY(w.Label2->text().isEmpty());
}

QTEST_MAIN(TstUpdKiszolgalo)
#include "tst_upd_kiszolgalo.moc"
