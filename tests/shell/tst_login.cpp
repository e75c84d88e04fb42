// Operator login, the password change, the login gate at start and the
// rights of the commands.

#include "common/Teszt.h"

#include "data/Beall.h"
#include "data/Ini.h"
#include "data/Jelszo.h"
#include "masterdata/Torzs.h"
#include "masterdata/Login.h"
#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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

namespace {

// Answers the next one-line prompt with `szoveg`; a null text cancels it.
// `cimek` collects the caption and prompt seen.
void promptValasz(const QString& szoveg, QStringList* cimek)
{
    // The handler runs later, when the prompt opens and promptValasz() has already returned. So
    // `szoveg` is held by copy, and the list behind `cimek` must outlive the prompt.
    teszt::modalisan([szoveg, cimek](QWidget* w) {
        cimek->append(w->windowTitle() + QLatin1Char('/') + w->findChild<QLabel*>()->text());
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Edit"));
        // A failing QVERIFY or QCOMPARE in a lambda leaves only the lambda. The failure is
        // recorded, but the dialog is then not answered by the lines below.
        QVERIFY(edit);
        // The prompt has to open empty: nothing of an earlier answer or of the current password
        // may show in it.
        QCOMPARE(edit->text(), QString());
        edit->setText(szoveg);
        // The button is picked by its caption. Only a null text presses "Mégsem"; an empty but
        // non-null text would press "OK" with an empty box.
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->text() == (szoveg.isNull() ? QStringLiteral("Mégsem") : QStringLiteral("OK")))
                b->click();
    });
}

// Sets the two boxes directly, without key events, so no Enter handling or focus change comes into
// play. Pressing a button is left to the caller.
void beir(Tfrm_Login* d, const QString& nev, const QString& jelszo)
{
    d->edtFelhasznalo->setText(nev);
    d->edtJelszo->setText(jelszo);
}

// Reads the stored password straight from the table, past the dialog, so that a test can tell what
// was saved apart from what was accepted.
QString tarolt(const teszt::TesztAdatbazis& db, const QString& nev)
{
    return db.ertek(QStringLiteral("SELECT jelszo FROM felhasznalo WHERE felhasznalo = '%1'").arg(nev)).toString();
}

// One text serves for an unknown name, a wrong password, empty boxes and a wrong old password at
// the password change, so the operator is not told which of them was wrong.
const QString kErvenytelen = QStringLiteral("Érvénytelen felhasználó, vagy jelszó");

} // namespace

// Each test works on a database of its own and on the session shared by the whole process, which
// init() therefore sets to known values. The account "rendszergazda" comes with the test database;
// "Pista" is added by init().
class TstLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> db;

private slots:
    // Runs once, before the first test: the default locale applies only to QLocale objects made
    // after it is set.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }
    // QtTest calls this before each data row too, not just before each test function. A row of
    // jelszoValtas() that changes the password therefore leaves the next row with "Jelszo1" again.
    void init()
    {
        db = std::make_unique<teszt::TesztAdatbazis>();
        // When a check fails in init(), QtTest does not run the test that was to follow.
        QVERIFY(db->ok());
        QSqlQuery q(db->db());
        // Pista may edit the base tables but is no administrator, so a mix-up of the two rights
        // shows in the results.
        q.prepare("INSERT INTO felhasznalo (felhasznalo, felhasznalo_nev, jelszo, rendszergazda, torzsszerkeszt) "
                  "VALUES ('Pista', 'Kovács István', ?, 'N', 'I')");
        // Stored as a hash, so these logins take the normal way; the password kept as typed has
        // its own test, tisztaSzovegesJelszoFrissul().
        q.addBindValue(data::jelszo::hash("Jelszo1"));
        QVERIFY(q.exec());
        // Both rights off and a name no account has: if a refused login touched the session,
        // "előző" or the two flags would no longer be there.
        teszt::munkamenetModosit([](data::Munkamenet& m) {
            m.rendszergazda = false;
            m.torzsszerkeszt = false;
            m.felhasznalo_nev = "előző";
        });
    }
    // Runs after the test function has returned, when its dialogs, windows and local queries are
    // gone, so nothing of the test still uses the database.
    void cleanup() { db.reset(); }

    // For the refused rows the last three columns repeat the values set by init(), since a refused
    // login must leave the session alone.
    void belepes_data()
    {
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("jelszo");
        QTest::addColumn<bool>("jo");
        QTest::addColumn<bool>("rendszergazda");
        QTest::addColumn<bool>("torzsszerkeszt");
        QTest::addColumn<QString>("teljesNev");
        QTest::newRow("rendszergazda") << "rendszergazda" << "titok" << true << true << true << "Rendszergazda";
        QTest::newRow("csak törzsadat") << "Pista" << "Jelszo1" << true << false << true << "Kovács István";
        // The case of the name counts as well as that of the password: "pista" does not find
        // "Pista", though the password is right.
        QTest::newRow("név más betűmérettel") << "pista" << "Jelszo1" << false << false << false << "előző";
        QTest::newRow("jelszó más betűmérettel") << "Pista" << "jelszo1" << false << false << false << "előző";
        QTest::newRow("ismeretlen") << "Jóska" << "Jelszo1" << false << false << false << "előző";
        // Empty boxes are refused with the message like any wrong login; they do not count as a
        // cancel.
        QTest::newRow("üres") << "" << "" << false << false << false << "előző";
    }
    // A refused login can be tried again any number of times; only a right
    // name and password closes the dialog with OK.
    void belepes()
    {
        QFETCH(QString, nev);
        QFETCH(QString, jelszo);
        QFETCH(bool, jo);
        QFETCH(bool, rendszergazda);
        QFETCH(bool, torzsszerkeszt);
        QFETCH(QString, teljesNev);
        teszt::UzenetFelvevo u;
        // Capturing by reference works here because ShowLogin() below returns only when the dialog
        // has closed, so the handler runs while the locals still exist.
        teszt::modalisan([&](QWidget* w) {
            auto* d = qobject_cast<Tfrm_Login*>(w);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Belépés azonosítás"));
            // With "OK" as the default button, Enter in the name box would press it at once
            // instead of moving on to the password; enterrelBelep() relies on this.
            QVERIFY(!d->btnOK->isDefault());
            beir(d, nev, jelszo);
            // Right data closes the dialog at the first click, so the loop ends after one round
            // with no message. Wrong data keeps it open for all three rounds, which gives the
            // three messages expected below.
            for (int i = 0; i < 3 && d->isVisible(); ++i)
                d->btnOK->click();
            // A refused login leaves the dialog open, and ShowLogin() would not return without
            // this cancel.
            if (d->isVisible())
                d->btnMegsem->click();
        });
        QCOMPARE(ShowLogin(), jo);
        // The extra parentheses are needed: the preprocessor would take the commas inside the
        // braces as separators of macro arguments.
        QCOMPARE(u.szovegek(), (jo ? QStringList() : QStringList{kErvenytelen, kErvenytelen, kErvenytelen}));
        // Checked only after a refusal, because first() must not be called on an empty list.
        if (!jo)
            QCOMPARE(u.uzenetek.first().cim, QStringLiteral("Hiba"));
        // After a refusal these three still compare against what init() put into the session, so
        // they also prove that nothing was written.
        QCOMPARE(data::munkamenet().rendszergazda, rendszergazda);
        QCOMPARE(data::munkamenet().torzsszerkeszt, torzsszerkeszt);
        QCOMPARE(data::munkamenet().felhasznalo_nev, teljesNev);
    }

    // Enter moves from the name to the password and on to "OK", which it presses.
    void enterrelBelep()
    {
        teszt::UzenetFelvevo u;
        teszt::modalisan([](QWidget* w) {
            auto* d = qobject_cast<Tfrm_Login*>(w);
            QTest::keyClicks(d->edtFelhasznalo, "Pista");
            // The key goes to whichever widget has the focus, as a real key press would, so the
            // next line can check where the focus went.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), d->edtJelszo);
            QTest::keyClicks(d->edtJelszo, "Jelszo1");
            QTest::keyClick(d->edtJelszo, Qt::Key_Return);
            // Return in the password box only moves the focus; the dialog has to be still open. It
            // is the next Return, sent to the focused button, that logs in.
            QVERIFY(d->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QVERIFY(ShowLogin());
        QVERIFY(u.uzenetek.isEmpty());
    }

    void megsemEsc()
    {
        // Escape goes to the dialog itself and must count as a cancel, so ShowLogin() returns
        // false.
        teszt::modalisan([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!ShowLogin());
    }

    // A password an older database kept as typed works once exactly as
    // typed, and is a hash from then on.
    void tisztaSzovegesJelszoFrissul()
    {
        // The password is put in as plain text, without hash(), the way the older database would
        // hold it.
        QVERIFY(db->exec("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, torzsszerkeszt) "
                         "VALUES ('Régi', 'Abc', 'I', 'N')"));
        teszt::UzenetFelvevo u;
        // One whole login attempt: the handler is set up for a single dialog, presses "OK" once
        // and cancels if that was refused. Each call sets up its own handler, so attempts can
        // follow one another.
        auto probal = [](const QString& jelszo) {
            teszt::modalisan([jelszo](QWidget* w) {
                auto* d = qobject_cast<Tfrm_Login*>(w);
                beir(d, QStringLiteral("Régi"), jelszo);
                d->btnOK->click();
                if (d->isVisible())
                    d->btnMegsem->click();
            });
            return ShowLogin();
        };
        // The case counts for a plain password too, and a refused attempt must not convert it: the
        // table still holds "Abc" afterwards.
        QVERIFY(!probal("abc"));
        QCOMPARE(tarolt(*db, "Régi"), QStringLiteral("Abc"));
        // The first right login swaps the stored text for a hash of the same password, which the
        // next lines read back from the table.
        QVERIFY(probal("Abc"));
        const QString hash = tarolt(*db, "Régi");
        QVERIFY(data::jelszo::isHash(hash));
        QVERIFY(data::jelszo::verify(hash, "Abc"));
        // The same password once more, this time checked against the hash instead of the plain
        // text.
        QVERIFY(probal("Abc"));
        // A stored hash typed as the password is no way in.
        QVERIFY(!probal(hash));
        // Of the four attempts only "abc" and the typed hash were refused, hence two messages.
        QCOMPARE(u.szovegek(), (QStringList{kErvenytelen, kErvenytelen}));
    }

    // The number of answers in `ujak` is also the number of prompts that must open: an empty list
    // means that the change is refused before the first prompt.
    void jelszoValtas_data()
    {
        QTest::addColumn<QString>("regi");      // typed as the current password
        QTest::addColumn<QStringList>("ujak");  // answers to the prompts (null: cancel)
        QTest::addColumn<QStringList>("uzenetek");
        QTest::addColumn<QString>("vegul");     // the password that works afterwards
        // 254 letters and one "É" make 255 characters but 256 bytes in UTF-8, so a length limit
        // that counted bytes would cut this password.
        const QString hosszu = QString(254, QLatin1Char('x')) + QStringLiteral("É");
        QTest::newRow("kész, 255 karakter") << "Jelszo1" << QStringList{hosszu, hosszu}
                                             << QStringList{"Jelszó változtatás kész."} << hosszu;
        // The two entries differ only in case; they count as different, and the old password
        // stays.
        QTest::newRow("kis- és nagybetű számít") << "Jelszo1" << QStringList{"Uj", "uj"}
                                                 << QStringList{"A megadott jelszavak nem egyezőek"} << "Jelszo1";
        QTest::newRow("első kérdés mégsem") << "Jelszo1" << QStringList{QString()} << QStringList{} << "Jelszo1";
        QTest::newRow("második kérdés mégsem") << "Jelszo1" << QStringList{"Uj", QString()} << QStringList{}
                                               << "Jelszo1";
        // The old password is checked before anything is asked. The refused change gives the first
        // message, and the "OK" after it, with the same wrong password, gives a second one.
        QTest::newRow("rossz régi jelszó") << "rossz" << QStringList{} << QStringList{kErvenytelen} << "Jelszo1";
    }
    void jelszoValtas()
    {
        QFETCH(QString, regi);
        QFETCH(QStringList, ujak);
        QFETCH(QStringList, uzenetek);
        QFETCH(QString, vegul);
        teszt::UzenetFelvevo u;
        QStringList cimek;
        // Set by the handler from the state of the dialog, because the closing cancel would hide
        // whether "OK" was accepted.
        bool elfogadva = false;
        teszt::modalisan([&](QWidget* w) {
            auto* d = qobject_cast<Tfrm_Login*>(w);
            beir(d, QStringLiteral("Pista"), regi);
            // Each prompt is answered when it opens, the second from within the first's answer.
            if (!ujak.isEmpty()) {
                // A copy for the inner handler, which then depends on none of the outer handler's
                // locals; `cimek` belongs to the test function and can go by reference.
                const QStringList valaszok = ujak;
                teszt::modalisan([&cimek, valaszok](QWidget* p) {
                    // Both prompts open within the one click on btnUjJelszo, and no code of the
                    // test runs between them. The answer to the second must therefore be ready
                    // before the first is confirmed.
                    if (valaszok.size() > 1)
                        promptValasz(valaszok[1], &cimek);
                    // The title is noted before the button is pressed, so the first prompt stands
                    // in the list ahead of the second.
                    cimek.append(p->windowTitle() + QLatin1Char('/') + p->findChild<QLabel*>()->text());
                    p->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(valaszok[0]);
                    for (auto* b : p->findChildren<QPushButton*>())
                        if (b->text() == (valaszok[0].isNull() ? QStringLiteral("Mégsem") : QStringLiteral("OK")))
                            b->click();
                });
            }
            // The click returns only when the prompts and the closing message are done, so the
            // checks below see the finished change.
            d->btnUjJelszo->click();
            QVERIFY(d->isVisible());
            // Whatever came of the change, the box keeps the password typed before it; the click
            // on "OK" that follows uses that text.
            QCOMPARE(d->edtJelszo->text(), regi);
            // OK with the password box as it was.
            d->btnOK->click();
            // Must be read before the cancel below, which hides the dialog in any case.
            elfogadva = !d->isVisible();
            if (d->isVisible())
                d->btnMegsem->click();
        });
        ShowLogin();
        // Cut to the number of answers: with one answer only "Jelszó megadása" may have opened,
        // with none no prompt at all.
        const QStringList vartCimek = QStringList{"Jelszó megadása/Add meg az új jelszót",
                                                  "Megerősítés/Add újra az új jelszót"}
                                          .mid(0, ujak.size());
        QCOMPARE(cimek, vartCimek);
        // The old password in the box logs in only when it is still the password.
        QCOMPARE(elfogadva, regi == vegul);
        // The refusal of the final "OK" comes after the messages of the change itself. After the
        // successful change the list is "Jelszó változtatás kész." followed by the refusal, since
        // "Jelszo1" is no longer valid.
        QStringList vart = uzenetek;
        if (!elfogadva)
            vart << kErvenytelen;
        QCOMPARE(u.szovegek(), vart);
        // Checked in each row: a new password is stored as a hash just as the old one was, and the
        // hash fits the password expected at the end.
        const QString hash = tarolt(*db, "Pista");
        QVERIFY(data::jelszo::isHash(hash));
        QVERIFY(data::jelszo::verify(hash, vegul));
    }

    // The login gate of the start-up: refused or cancelled ends the run
    // without writing the INI file; a login fixes the rights.
    void belepesiKapu_data()
    {
        // `belep` chooses between "OK" and "Mégsem" and with it what is expected of the run and of
        // the INI file.
        QTest::addColumn<QString>("nev");
        QTest::addColumn<bool>("belep");
        QTest::newRow("mégsem") << "" << false;
        QTest::newRow("jogok nélkül") << "Pista" << true;
    }
    void belepesiKapu()
    {
        QFETCH(QString, nev);
        QFETCH(bool, belep);
        // 'I' switches on the login at start, so constructing the main window opens the dialog.
        QVERIFY(db->exec("UPDATE beallit SET vanbelep = 'I'"));
        // Takes away the one right init() gave to Pista, which leaves an account with neither.
        QVERIFY(db->exec("UPDATE felhasznalo SET torzsszerkeszt = 'N' WHERE felhasznalo = 'Pista'"));
        // Both rights are switched on first, so finding them off later proves that start-up
        // withdrew them, in the cancelled row as well.
        teszt::munkamenetModosit([](data::Munkamenet& m) { m.rendszergazda = m.torzsszerkeszt = true; });
        // The INI as it was before the start (on a server it already names
        // the database); a run written out adds the window's place to it.
        const QString iniFajl = QDir(db->programMappa()).filePath(data::kIniNev);
        // Returns an empty array both for a missing and for an empty file, so whether the file
        // existed is kept separately in `iniVolt`.
        const auto iniTartalom = [&iniFajl] {
            QFile f(iniFajl);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const bool iniVolt = QFileInfo::exists(iniFajl);
        const QByteArray iniElotte = iniTartalom();
        // The section must be missing beforehand, or finding it at the end would not prove that
        // this run wrote it.
        QVERIFY(!iniElotte.contains("[Alapertek]"));
        teszt::UzenetFelvevo u;
        teszt::modalisan([&](QWidget* w) {
            auto* d = qobject_cast<Tfrm_Login*>(w);
            QVERIFY(d);
            beir(d, nev, QStringLiteral("Jelszo1"));
            if (belep)
                d->btnOK->click();
            else
                d->btnMegsem->click();
        });
        {
            // The login runs inside this constructor, so its handler had to be set up above. The
            // block destroys the window before the INI file is examined.
            Tfrm_Main w;
            QCOMPARE(w.leallitva(), !belep);
            QCOMPARE(data::munkamenet().rendszergazda, false);
            QCOMPARE(data::munkamenet().torzsszerkeszt, false);
            if (belep) {
                QCOMPARE(data::munkamenet().felhasznalo_nev, QStringLiteral("Kovács István"));
                // Without rights: the administrator's commands refuse, the
                // cash entry types open but refuse to change; other tables work.
                w.aBeallit->trigger();
                // No window handler is set up for this command or for the one before it: both have
                // to stop at the message.
                w.aFelhasznalo->trigger();
                // The window opens even without the right; only its "Új sor" refuses, and aBezar
                // then closes it so that the trigger below can return.
                teszt::modalisan([](QWidget* l) {
                    auto* f = qobject_cast<Tfrm_Torzs*>(l);
                    QVERIFY(f);
                    QCOMPARE(f->objectName(), QStringLiteral("frm_TorzsCassatip"));
                    f->aUj->trigger();
                    f->aBezar->trigger();
                });
                w.aKasszaTip->trigger();
                teszt::modalisan([](QWidget* l) {
                    QCOMPARE(l->objectName(), QStringLiteral("frm_TorzsTipus"));
                    l->close();
                });
                w.aTipusok->trigger();
                // One refusal each from aBeallit, aFelhasznalo and the aUj inside the cash entry
                // types; aTipusok adds none.
                const QString nincs = QStringLiteral("Nincs jogosultság a művelethez.");
                QCOMPARE(u.szovegek(), (QStringList{nincs, nincs, nincs}));
            }
            w.close();
        }
        // A cancelled login ends the run without a word, and closing the window does not bring up
        // a question either.
        if (!belep)
            QVERIFY(u.uzenetek.isEmpty());
        // After a cancelled login the file may exist only if it was there before; a run that went
        // on must leave one in any case.
        QCOMPARE(QFileInfo::exists(iniFajl), belep || iniVolt);
        if (belep)
            QVERIFY(iniTartalom().contains("[Alapertek]"));
        else
            QCOMPARE(iniTartalom(), iniElotte);
    }

    // The rights table: without its right each command refuses with its own
    // text (the cash book's without the full stop), the other right does not
    // stand in for it; with the right the command goes on. Commands outside
    // the table work without either right.
    void jogok_data()
    {
        QTest::addColumn<QString>("akcio");   // main window action
        QTest::addColumn<QString>("belso");   // action of the window it opens; empty: none
        QTest::addColumn<QString>("jogNev");  // the right the command needs; empty: none
        QTest::addColumn<bool>("jog");
        QTest::addColumn<QStringList>("vart"); // messages, then "#name" of a window the command opened
        QTest::newRow("Ügyfelek jogok nélkül") << "aUgyfelek" << "" << "" << false
                                              << QStringList{"#frm_TorzsUgyfel"};
        QTest::newRow("Árak: Új sor jogok nélkül") << "aArBeallit" << "aUj" << "" << false
                                                  << QStringList{"#frm_TorzsArkat_Fiztip_Szerkeszt"};
        const QString nincs = QStringLiteral("Nincs jogosultság a művelethez.");
        // Each entry becomes two rows of the test, one without the right expecting `elutasitas`,
        // one with it expecting `ablak`.
        const struct {
            const char* cim;
            const char* akcio;
            const char* belso;
            const char* jog;
            const char* ablak; // opened with the right; a message when it has no "frm_"
            QString elutasitas;
        } parancsok[] = {
            {"Felhasználók", "aFelhasznalo", "", "rendszergazda", "frm_Felhasznalo", nincs},
            {"Szabad lekérdezés", "aSQL", "", "rendszergazda", "frm_SQL", nincs},
            {"Beállítások", "aBeallit", "", "rendszergazda", "frm_Beallit", nincs},
            {"Tételek importja", "aImport", "", "rendszergazda", "frm_TetelImport", nincs},
            {"Kassza: Új sor", "aKassza", "aUj", "rendszergazda", "frm_TorzsCassatip",
             QStringLiteral("Nincs jogosultság a művelethez")},
            {"Cassa típusok: Új sor", "aKasszaTip", "aUj", "torzsszerkeszt", "frm_TorzsCassatip_Szerkeszt", nincs},
            {"Cassa típusok: Szerkeszt", "aKasszaTip", "aSzerkeszt", "torzsszerkeszt", "frm_TorzsCassatip_Szerkeszt",
             nincs},
            {"Cassa típusok: Sor törlése", "aKasszaTip", "aTorol", "torzsszerkeszt", "Valóban töröljem a sort?",
             nincs},
        };
        for (const auto& p : parancsok) {
            const QString ablak = QString::fromUtf8(p.ablak);
            // "frm_SQL" becomes "#frm_SQL", a window to be seen, while "Valóban töröljem a sort?"
            // stays as it is and is looked for among the messages.
            const QString nyilt = ablak.startsWith(QLatin1String("frm_")) ? QLatin1Char('#') + ablak : ablak;
            QTest::newRow(qPrintable(QString::fromUtf8(p.cim) + QStringLiteral(" jog nélkül")))
                << p.akcio << p.belso << p.jog << false << QStringList{p.elutasitas};
            QTest::newRow(qPrintable(QString::fromUtf8(p.cim) + QStringLiteral(" joggal")))
                << p.akcio << p.belso << p.jog << true << QStringList{nyilt};
        }
    }
    void jogok()
    {
        QFETCH(QString, akcio);
        QFETCH(QString, belso);
        QFETCH(QString, jogNev);
        QFETCH(bool, jog);
        QFETCH(QStringList, vart);
        teszt::UzenetFelvevo u;
        // Answers the question about deleting the row with no, so the test gets as far as the
        // question but the deletion is not confirmed.
        u.valaszok = {false};
        Tfrm_Main w;
        // Has to follow the construction of the main window, since start-up sets the rights itself
        // and would overwrite these.
        teszt::munkamenetModosit([&](data::Munkamenet& m) {
            // The other right is always set the opposite way. A command needing "rendszergazda"
            // with `jog` false gets (true == false), no administrator, and (false == false), table
            // editing allowed; with `jog` true both turn round. Without a needed right both simply
            // take `jog`.
            m.rendszergazda = jogNev.isEmpty() ? jog : (jogNev == QLatin1String("rendszergazda")) == jog;
            m.torzsszerkeszt = jogNev.isEmpty() ? jog : (jogNev == QLatin1String("torzsszerkeszt")) == jog;
        });
        // Each row has one expected entry, so its first character tells whether a window or a
        // message is to come.
        const bool nyilik = vart.first().startsWith(QLatin1Char('#'));
        QStringList ablakok;
        auto bezar = [&ablakok](QWidget* d) {
            ablakok << QLatin1Char('#') + d->objectName();
            d->close();
        };
        if (belso.isEmpty()) {
            if (nyilik)
                teszt::modalisan(bezar);
        } else {
            // The outer window opens with or without the right, since the right guards the command
            // inside it. That is why this handler is set up even for the refused rows.
            teszt::modalisan([&](QWidget* ablak) {
                QAction* a = ablak->findChild<QAction*>(belso);
                QVERIFY(a);
                // Set up before the trigger, which does not return while the window it opens is
                // up.
                if (nyilik)
                    teszt::modalisan(bezar);
                a->trigger();
                ablak->close();
            });
        }
        w.findChild<QAction*>(akcio)->trigger();
        // Collected before the main window closes, so a question asked at closing does not count.
        // Messages come first and windows after, the order used in `vart`.
        const QStringList lathato = u.szovegek() + ablakok;
        u.uzenetek.clear();
        w.close();
        // Compared last, because a failing QCOMPARE returns at once; by now the window has been
        // closed properly.
        QCOMPARE(lathato, vart);
    }

    // With the administrator right the commands open their windows.
    void rendszergazdaParancsai_data()
    {
        QTest::addColumn<QString>("akcio");
        QTest::addColumn<QString>("ablak");
        QTest::newRow("Felhasználók") << "aFelhasznalo" << "frm_Felhasznalo";
        QTest::newRow("Beállítások") << "aBeallit" << "frm_Beallit";
        QTest::newRow("Árak beállítása") << "aArBeallit" << "frm_TorzsArkat_Fiztip";
        QTest::newRow("Kölcsönzési idők") << "aTorzsFiztip" << "frm_TorzsFizTip";
        QTest::newRow("Műfajok") << "aMufaj" << "frm_TorzsMufaj";
        QTest::newRow("Árkategóriák") << "aArkat" << "frm_TorzsArkat";
    }
    void rendszergazdaParancsai()
    {
        QFETCH(QString, akcio);
        QFETCH(QString, ablak);
        teszt::UzenetFelvevo u;
        Tfrm_Main w;
        // init() has switched this right off, so it is start-up that must have granted it here.
        QVERIFY(data::munkamenet().rendszergazda);
        QString megnyilt;
        teszt::modalisan([&](QWidget* d) {
            megnyilt = d->objectName();
            d->close();
        });
        w.findChild<QAction*>(akcio)->trigger();
        // If no window opened, `megnyilt` is still empty and the comparison fails.
        QCOMPARE(megnyilt, ablak);
        QVERIFY(u.uzenetek.isEmpty());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
