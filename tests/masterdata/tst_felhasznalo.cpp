// The user register and its edit dialog: passwords kept as hashes, the
// password boxes empty for "unchanged", the refusals that keep the dialog open.

#include "common/Teszt.h"

#include "data/Jelszo.h"
#include "masterdata/TorzsModell.h"
#include "masterdata/Felhasznalo.h"
#include "masterdata/FelhasznaloSzerkeszt.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolBar>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;
using namespace kz::masterdata;

namespace {

// Opens the register and runs `f` on it.
void regiszterben(std::function<void(Tfrm_Felhasznalo*)> f)
{
    teszt::modalisan([f](QWidget* w) {
        auto* r = qobject_cast<Tfrm_Felhasznalo*>(w);
        QVERIFY(r);
        f(r);
        // Closes the register if `f` left it open. `f` may open the edit dialog through
        // szerkesztoben(); that call has to be over before the register is closed here.
        if (r->isVisible())
            r->aBezar->trigger();
    });
    ShowFelhasznalo();
}

// Triggers `a`, which opens the edit dialog, and runs `f` on it. Call it from inside
// regiszterben(), as the actions belong to the open register. `f` is handed over before the
// trigger so that it is in place when the dialog appears.
void szerkesztoben(QAction* a, std::function<void(Tfrm_FelhasznaloSzerkeszt*)> f)
{
    teszt::modalisan([f](QWidget* w) {
        auto* d = qobject_cast<Tfrm_FelhasznaloSzerkeszt*>(w);
        QVERIFY(d);
        f(d);
        // A refused OK leaves the dialog open, and it is cancelled here. Tests that need to know
        // whether it stayed open must therefore look at isVisible() inside `f`.
        if (d->isVisible())
            d->btnCancel->click();
    });
    a->trigger();
}

// Gives the menu's captions in order, with "-" for a separator, so one list comparison covers
// texts, order and grouping.
QStringList menu(QMenu* m)
{
    QStringList out;
    for (QAction* a : m->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Each test opens the register on a new database, works the edit dialog from inside it, and then
// reads the outcome from the table with sor() instead of trusting what the windows show.
class TstFelhasznalo : public QObject {
    Q_OBJECT
    std::unique_ptr<teszt::TesztAdatbazis> db;

    // Returns the stored password, '|' and the two rights, for example "x|IN" for Pista with
    // password 'x', administrator without master data. An unknown user gives an empty string, and
    // so does a failed query. Callers split at the first '|', so the stored password must not
    // contain one.
    QString sor(const QString& nev) const
    {
        QSqlQuery q(db->db());
        q.prepare("SELECT jelszo, rendszergazda, torzsszerkeszt FROM felhasznalo WHERE felhasznalo = ?");
        q.addBindValue(nev);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0).toString() + '|' + q.value(1).toString() + q.value(2).toString();
    }

private slots:
    // The tests count on a new test database already holding the user "rendszergazda" with the
    // password "titok", both rights, and no other administrator.
    void init()
    {
        db = std::make_unique<teszt::TesztAdatbazis>();
        QVERIFY(db->ok());
    }
    void cleanup() { db.reset(); }

    void ablak()
    {
        regiszterben([](Tfrm_Felhasznalo* r) {
            QCOMPARE(r->windowTitle(), QStringLiteral("Felhasználók adatai"));
            QCOMPARE(r->aUj->text(), QStringLiteral("Új"));
            QCOMPARE(r->aTorol->text(), QStringLiteral("Töröl"));
            QCOMPARE(menu(r->PopupMenu1), (QStringList{"Új Felhasználó", "Szerkeszt", "Töröl", "-", "Bezár"}));
            QStringList billentyuk;
            // Separators are left out, so the four shortcuts line up with the four captions
            // checked above.
            for (QAction* a : r->PopupMenu1->actions())
                if (!a->isSeparator())
                    billentyuk << a->shortcut().toString();
            QCOMPARE(billentyuk, (QStringList{"Ins", "F2", "Ctrl+Del", "Esc"}));
            QStringList gombok;
            for (QAction* a : r->ToolBar1->actions())
                if (!a->isSeparator() && a->isVisible())
                    gombok << a->text() + '/' + a->statusTip();
            QCOMPARE(gombok, (QStringList{"Új/Új", "Szerkeszt/Szerkeszt", "Töröl/Töröl", "Bezár/Bezár"}));
            // The column is looked up by field name, so the check does not depend on the order of
            // the columns.
            QCOMPARE(r->Tbl->headerData(r->Tbl->fieldIndex("felhasznalo"), Qt::Horizontal).toString(),
                     QStringLiteral("Felhasználó"));
        });
    }

    void ujFelhasznalo()
    {
        teszt::UzenetFelvevo u;
        regiszterben([](Tfrm_Felhasznalo* r) {
            szerkesztoben(r->aUj, [](Tfrm_FelhasznaloSzerkeszt* d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Felhasználó adatainak szerkesztése"));
                QCOMPARE(d->DBEdit2->echoMode(), QLineEdit::Password);
                d->DBEdit1->setText("Kata");
                d->DBEdit2->setText("Titkos Jelszó");
                d->Edit1->setText("Titkos Jelszó");
                d->DBCheckBox2->setChecked(true);
                d->btnOK->click();
                QVERIFY(!d->isVisible());
            });
        });
        QVERIFY(u.uzenetek.isEmpty());
        const QString s = sor("Kata");
        QVERIFY(s.endsWith("|NI"));
        const QString hash = s.section('|', 0, 0);
        QVERIFY(data::jelszo::isHash(hash));
        QVERIFY(data::jelszo::verify(hash, "Titkos Jelszó"));
        QVERIFY(!data::jelszo::verify(hash, "titkos jelszó"));
    }

    void szerkesztes_data()
    {
        QTest::addColumn<bool>("uj");
        QTest::addColumn<QString>("nev");
        QTest::addColumn<QString>("jelszo");
        QTest::addColumn<QString>("ujra");
        QTest::addColumn<QString>("uzenet"); // empty: stored
        QTest::newRow("új jelszó nélkül") << true << "Kata" << "" << "" << "Hiányos adat megadás";
        QTest::newRow("új eltérő jelszóval") << true << "Kata" << "a" << "A" << "Hibás jelszó megadás";
        QTest::newRow("új meglévő névvel") << true << "rendszergazda" << "a" << "a" << "Hiányos adat megadás";
        // An empty name and a name already taken share their message with the missing password of
        // a new user. The differing passwords have a text of their own.
        QTest::newRow("új név nélkül") << true << "" << "a" << "a" << "Hiányos adat megadás";
        QTest::newRow("csak jog változik") << false << "rendszergazda" << "" << "" << "";
        QTest::newRow("csak a második jelszó") << false << "rendszergazda" << "" << "x" << "Hibás jelszó megadás";
        QTest::newRow("átnevezés meglévőre") << false << "Pista" << "" << "" << "Hiányos adat megadás";
        QTest::newRow("új jelszó") << false << "rendszergazda" << "Másik" << "Másik" << "";
        // 254 letters and one "Ő" make 255 characters, but 256 bytes in UTF-8, so a limit counted
        // in bytes would show up here.
        const QString hosszu = QString(254, QLatin1Char('j')) + QStringLiteral("Ő");
        QTest::newRow("255 karakteres jelszó") << false << "rendszergazda" << hosszu << hosszu << "";
        // The two texts differ in the last character alone. A box that cut its text at 254
        // characters would make them equal, and the password would be stored instead of refused.
        QTest::newRow("254 karakter a másodikban") << false << "rendszergazda" << hosszu << hosszu.left(254)
                                                  << "Hibás jelszó megadás";
    }
    void szerkesztes()
    {
        QFETCH(bool, uj);
        QFETCH(QString, nev);
        QFETCH(QString, jelszo);
        QFETCH(QString, ujra);
        QFETCH(QString, uzenet);
        // Pista is an administrator too, so "rendszergazda" may lose the right.
        QVERIFY(db->exec("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, torzsszerkeszt) "
                         "VALUES ('Pista', 'x', 'I', 'N')"));
        // Both users are remembered, because a refused rename to "Pista" must leave the edited row
        // and the existing one alone.
        const QString elotte = sor("rendszergazda") + sor("Pista");
        teszt::UzenetFelvevo u;
        regiszterben([&](Tfrm_Felhasznalo* r) {
            // Moves the register to the user that aSzerkeszt will edit. For a new user the
            // position does not matter: the name box must come up empty, as checked below.
            r->lokal("rendszergazda");
            szerkesztoben(uj ? r->aUj : r->aSzerkeszt, [&](Tfrm_FelhasznaloSzerkeszt* d) {
                // The boxes start empty: the stored password is never shown.
                QCOMPARE(d->DBEdit2->text(), QString());
                QCOMPARE(d->Edit1->text(), QString());
                QCOMPARE(d->DBEdit1->text(), uj ? QString() : QStringLiteral("rendszergazda"));
                d->DBEdit1->setText(nev);
                d->DBEdit2->setText(jelszo);
                d->Edit1->setText(ujra);
                d->DBCheckBox1->setChecked(false);
                d->btnOK->click();
                // An expected message and a dialog still open go together: a refusal keeps it for
                // another try, a successful save closes it.
                QCOMPARE(d->isVisible(), !uzenet.isEmpty());
            });
        });
        QCOMPARE(u.szovegek(), uzenet.isEmpty() ? QStringList() : QStringList{uzenet});
        if (!uzenet.isEmpty()) {
            QCOMPARE(sor("rendszergazda") + sor("Pista"), elotte);
            // The rows that try to add "Kata" must not leave a half-made user behind.
            QCOMPARE(sor("Kata"), QString());
            return;
        }
        // The rows that get this far all edit "rendszergazda" under its own name. The unticked
        // administrator right gives N, while the untouched master data right stays I.
        const QString s = sor("rendszergazda");
        QCOMPARE(s.section('|', 1), QStringLiteral("NI"));
        // With empty boxes the old password "titok" must still fit. For the 255-character row the
        // whole text is verified, so a password cut before hashing would fail.
        QVERIFY(data::jelszo::verify(s.section('|', 0, 0), jelszo.isEmpty() ? QStringLiteral("titok") : jelszo));
    }

    // Deleting and unticking are both tried on the last administrator, on one of two, and on a
    // plain user. `szabad` tells whether the change must go through.
    void utolsoRendszergazdaMarad_data()
    {
        QTest::addColumn<QString>("pista");  // Pista's rights: administrator, master data
        QTest::addColumn<QString>("kit");     // the user acted on
        QTest::addColumn<bool>("torles");     // delete, or untick "Rendszergazda" and OK
        QTest::addColumn<bool>("szabad");
        QTest::newRow("delete the last one") << "NI" << "rendszergazda" << true << false;
        QTest::newRow("untick the last one") << "NI" << "rendszergazda" << false << false;
        QTest::newRow("delete one of two") << "IN" << "rendszergazda" << true << true;
        QTest::newRow("untick one of two") << "IN" << "rendszergazda" << false << true;
        QTest::newRow("delete a plain user") << "NI" << "Pista" << true << true;
        QTest::newRow("edit a plain user") << "NI" << "Pista" << false << true;
    }

    void utolsoRendszergazdaMarad()
    {
        QFETCH(QString, pista);
        QFETCH(QString, kit);
        QFETCH(bool, torles);
        QFETCH(bool, szabad);
        QVERIFY(db->exec("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, torzsszerkeszt) "
                         "VALUES ('Pista', 'x', ?, ?)",
                         {pista.left(1), pista.mid(1)}));
        const QString elotte = sor(kit);
        teszt::UzenetFelvevo u;
        // Answers yes to the delete question. Unticking asks nothing, so the answer stays unused
        // there.
        u.valaszok = {true};
        bool nyitva = false;
        regiszterben([&](Tfrm_Felhasznalo* r) {
            r->lokal(kit);
            if (torles) {
                r->aTorol->trigger();
                return;
            }
            szerkesztoben(r->aSzerkeszt, [&](Tfrm_FelhasznaloSzerkeszt* d) {
                d->DBCheckBox1->setChecked(false);
                d->btnOK->click();
                // Noted here because szerkesztoben() cancels an open dialog as soon as this lambda
                // returns; afterwards a refusal could no longer be told from a save.
                nyitva = d->isVisible();
            });
        });
        const QStringList kerdes = torles ? QStringList{"Valóban töröljem a sort?"} : QStringList{};
        if (szabad) {
            QCOMPARE(u.szovegek(), kerdes);
            QVERIFY(!nyitva);
            // A deleted user gives an empty string. After an edit the stored password must be the
            // same text as before and the last letter unchanged: Pista's "x|NI" stays "x|NI",
            // while "rendszergazda" goes from "|II" to "|NI".
            QCOMPARE(sor(kit), torles ? QString() : elotte.section('|', 0, 0) + "|N" + elotte.right(1));
        } else {
            // When deleting, the question comes first and the refusal follows the yes, so two
            // texts are expected; unticking gives the refusal alone.
            QCOMPARE(u.szovegek(), kerdes + QStringList{"Legalább egy rendszergazda jogú felhasználónak maradnia kell."});
            QCOMPARE(u.uzenetek.last().tipus, UzenetTipus::Hiba);
            // Deleting opens no edit dialog, so `nyitva` is checked for unticking only.
            QVERIFY(torles || nyitva); // the dialog stays for another choice
            QCOMPARE(sor(kit), elotte);
        }
    }

    // A password typed for a refused try is not stored by a later OK that
    // leaves the boxes empty.
    void elutasitottJelszoNemMarad()
    {
        QVERIFY(db->exec("INSERT INTO felhasznalo (felhasznalo, jelszo) VALUES ('Pista', 'x')"));
        teszt::UzenetFelvevo u;
        regiszterben([&](Tfrm_Felhasznalo* r) {
            r->lokal("rendszergazda");
            szerkesztoben(r->aSzerkeszt, [&](Tfrm_FelhasznaloSzerkeszt* d) {
                // The name is taken, while the two passwords match, so the try is refused for the
                // name with a valid new password already typed.
                d->DBEdit1->setText("Pista");
                d->DBEdit2->setText("uj");
                d->Edit1->setText("uj");
                d->btnOK->click();
                QVERIFY(d->isVisible());
                d->DBEdit1->setText("Admin");
                d->DBEdit2->clear();
                d->Edit1->clear();
                d->btnOK->click();
                QVERIFY(!d->isVisible());
            });
        });
        QCOMPARE(u.szovegek(), QStringList{"Hiányos adat megadás"});
        // Finding "Admin" shows that the second OK did store the rename; that "titok" still fits
        // shows that "uj" was dropped.
        QVERIFY(data::jelszo::verify(sor("Admin").section('|', 0, 0), "titok"));
    }
};

QTEST_MAIN(TstFelhasznalo)
#include "tst_felhasznalo.moc"
