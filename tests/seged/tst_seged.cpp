// The shared helpers: text conversions, value conversions, message captions
// and the small prompts.
#include "common/Teszt.h"
#include "data/Beall.h"
#include "seged/Inp.h"
#include "seged/Seged.h"
#include "seged/TagdijFizet.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;

class TstSeged : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary)); }

    void mezo_data();
    void mezo();
    void szovegValos_data();
    void szovegValos();
    void szovegValosWithDecimalPoint();
    void szovegEgesz_data();
    void szovegEgesz();
    void numberTexts();
    void varConversions();
    void messageCaptions();
    void szamBekerAcceptsAndRefuses();
    void szamBekerDiscardsOtherKeys();
    void tagdijValasztShowsFeesAndReturnsChoice();
    void nyomtatasTipusValaszt();
    void beviteliAblak();
};

void TstSeged::mezo_data()
{
    QTest::addColumn<QString>("sor");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("mezo");
    QTest::newRow("empty middle") << "a;;c" << 2 << "";
    QTest::newRow("third") << "a;;c" << 3 << "c";
    QTest::newRow("past the end") << "a;;c" << 4 << "";
    QTest::newRow("below one") << "a;b" << 0 << "";
    QTest::newRow("quotes do not protect") << "\"x;y\";z" << 2 << "y\"";
}

void TstSeged::mezo()
{
    QFETCH(QString, sor);
    QFETCH(int, n);
    QFETCH(QString, mezo);
    QCOMPARE(Mezo(';', sor, n), mezo);
}

void TstSeged::szovegValos_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<double>("ertek");
    QTest::newRow("comma") << "12,5" << 12.5;
    QTest::newRow("point becomes comma") << "12.5" << 12.5;
    QTest::newRow("blanks") << "  1 000 " << 1000.0;
    QTest::newRow("two separators") << "1.000,5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("control chars trimmed") << "\t7\r\n" << 7.0;
    QTest::newRow("negative") << "-3,25" << -3.25;
    QTest::newRow("not a number") << "nan" << 0.0;
    QTest::newRow("infinity") << "inf" << 0.0;
}

void TstSeged::szovegValos()
{
    QFETCH(QString, szoveg);
    QFETCH(double, ertek);
    QCOMPARE(SzovegValos(szoveg), ertek);
}

void TstSeged::szovegValosWithDecimalPoint()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(SzovegValos("12,5"), 12.5);
    QCOMPARE(SzovegValos("12.5"), 12.5);
}

void TstSeged::szovegEgesz_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<int>("ertek");
    QTest::newRow("blanks removed") << "12 345" << 12345;
    QTest::newRow("fraction") << "12,5" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("out of range") << "99999999999" << 0;
    QTest::newRow("negative") << " -42 " << -42;
}

void TstSeged::szovegEgesz()
{
    QFETCH(QString, szoveg);
    QFETCH(int, ertek);
    QCOMPARE(SzovegEgesz(szoveg), ertek);
}

void TstSeged::numberTexts()
{
    QCOMPARE(SzamSzoveg(1500), QString("1500"));
    QCOMPARE(SzamSzoveg(2750.5), QString("2750,5"));
    QCOMPARE(SzamSzoveg(1000000), QString("1000000"));
    QCOMPARE(PenzSzoveg(1234567), QString("1 234 567"));
    QCOMPARE(PenzSzoveg(-1500), QString("-1 500"));
    QCOMPARE(PenzSzoveg(0), QString("0"));
    QCOMPARE(PenzSzoveg(999.6), QString("1 000"));
}

void TstSeged::varConversions()
{
    QCOMPARE(VarSzoveg(QVariant()), QString());
    QCOMPARE(VarEgesz(QVariant()), 0);
    QCOMPARE(VarValos(QVariant()), 0.0);
    QCOMPARE(VarEgesz(QVariant("17")), 17);
    QCOMPARE(VarValos(QVariant(2.5)), 2.5);
    QVERIFY_THROWS_EXCEPTION(KonverziosHiba, VarEgesz(QVariant("abc")));
    QVERIFY_THROWS_EXCEPTION(KonverziosHiba, VarValos(QVariant("x1")));
}

void TstSeged::messageCaptions()
{
    teszt::UzenetFelvevo f;
    f.valaszok = {true};
    QVERIFY(Kerdez("Biztos?", "Kérdés"));
    QVERIFY(!Kerdez("Még egyszer?", "Kérdés"));
    HibaUzenet("h");
    FigyelmeztetUzenet("f");
    InfoUzenet("i");
    QCOMPARE(f.uzenetek.size(), 5);
    QCOMPARE(f.uzenetek[2].cim, QString("Hiba"));
    QCOMPARE(f.uzenetek[3].cim, QString("Figyelmeztetés"));
    QCOMPARE(f.uzenetek[4].cim, QString("Üzenet"));
    QVERIFY(f.uzenetek[4].tipus == UzenetTipus::Info);
}

void TstSeged::szamBekerAcceptsAndRefuses()
{
    teszt::UzenetFelvevo f;
    double v = 100;
    QString shown;
    teszt::modalisan([&](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("Edit1");
        shown = e->text();
        e->setText("1-2");
        w->findChild<QPushButton*>("Button1")->click(); // refused, stays open
        QVERIFY(w->isVisible());
        e->setText("-0,25");
        w->findChild<QPushButton*>("Button1")->click();
    });
    QVERIFY(SzamBeker("Pótdíj", "Add meg a pótdíj összegét", v));
    QCOMPARE(shown, QString("100"));
    QCOMPARE(v, -0.25);
    QCOMPARE(f.szovegek(), QStringList{"Nem megfelelő érték."});

    teszt::modalisan([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QVERIFY(!SzamBeker("Pótdíj", "x", v));
    QCOMPARE(v, -0.25);
}

void TstSeged::szamBekerDiscardsOtherKeys()
{
    double v = 0;
    teszt::modalisan([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("Edit1");
        e->clear();
        QTest::keyClicks(e, "1a.2,5x");
        QCOMPARE(e->text(), QString("12,5"));
        QTest::keyClick(e, Qt::Key_Return);
    });
    QVERIFY(SzamBeker("Összeg megadás", "Add meg az összeget!", v));
    QCOMPARE(v, 12.5);
}

void TstSeged::tagdijValasztShowsFeesAndReturnsChoice()
{
    Beallitasok.dijnegyed = 1500;
    Beallitasok.dijfel = 2750.5;
    Beallitasok.dijev = 5000;
    QStringList texts;
    teszt::modalisan([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Tagdíj fizetés"));
        const auto buttons = w->findChildren<QRadioButton*>();
        for (auto* b : buttons)
            texts << b->text();
        QVERIFY(buttons.first()->isChecked());
        buttons.at(1)->setChecked(true);
        w->findChild<QPushButton*>("btnOK")->click();
    });
    int idoszak = -1;
    double dij = 0;
    QVERIFY(TagdijValaszt(idoszak, dij));
    QCOMPARE(texts, (QStringList{"Negyedéves: 1500.-", "Féléves: 2750,5.-", "Teljes évre: 5000.-"}));
    QCOMPARE(idoszak, 1);
    QCOMPARE(dij, 2750.5);

    teszt::modalisan([](QWidget* w) { w->findChild<QPushButton*>("btnMegsem")->click(); });
    QVERIFY(!TagdijValaszt(idoszak, dij));
    QCOMPARE(idoszak, 1);
}

void TstSeged::nyomtatasTipusValaszt()
{
    teszt::modalisan([](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Nyomtatás típusa"));
        QCOMPARE(w->findChild<QGroupBox*>("RadioGroup1")->title(), QString("Időszak"));
        w->findChildren<QRadioButton*>().at(2)->setChecked(true);
        w->findChild<QPushButton*>("btnOK")->click();
    });
    QCOMPARE(NyomtatasTipusValaszt(), 2);
    teszt::modalisan([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QCOMPARE(NyomtatasTipusValaszt(), -1);
}

void TstSeged::beviteliAblak()
{
    QString v = "régi";
    teszt::modalisan([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("Edit");
        QCOMPARE(e->echoMode(), QLineEdit::Password);
        QCOMPARE(e->maxLength(), 255);
        e->setText(QString(200, QChar(u'ő')));
        static_cast<QDialog*>(w)->accept();
    });
    QVERIFY(BeviteliAblak("Jelszó megadása", "Add meg az új jelszót", "", v));
    QCOMPARE(v, QString(200, QChar(u'ő')));
    teszt::modalisan([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QVERIFY(!BeviteliAblak("Megerősítés", "Add újra az új jelszót", "", v));
    QCOMPARE(v.size(), 200);
}

QTEST_MAIN(TstSeged)
#include "tst_seged.moc"
