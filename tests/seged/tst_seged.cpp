// The shared helpers: text conversions, value conversions, message captions,
// the small prompts, and what the list windows are built from.
#include "common/Teszt.h"
#include "data/Beall.h"
#include "data/Vonalkod.h"
#include "seged/Inp.h"
#include "seged/KulcsosModell.h"
#include "seged/ModellMezo.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"
#include "seged/TagdijFizet.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

using namespace kz;
using namespace kz::data;
using namespace kz::seged;

// Checks the helpers from the plain conversions up to real widgets. The conversion tests run from
// data tables, each row one input with its expected result. The prompts block until they are
// closed, so a test first leaves a function with teszt::modalisan, which works the dialog once it
// is open, and then calls the prompt. Messages are caught by teszt::UzenetFelvevo, which also
// supplies the answers to questions. The grid and model tests use small in-memory models, except
// newRowKey(), which needs a test database.
class TstSeged : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and data row. The expected texts use the decimal comma, and one test
    // switches the default locale to English, so the Hungarian one must be put back each time.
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
    void valueTexts_data();
    void valueTexts();
    void findRow_data();
    void findRow();
    void labelScan_data();
    void labelScan();
    void gridCurrentRow();
    void okMegsem_data();
    void okMegsem();
    void okMegsemRowOfLayout();
    void newRowKey();
    void rowNumbersFitLargestRow();
    void columnToContents_data();
    void columnToContents();
    void listToolBarStyle();
};

void TstSeged::mezo_data()
{
    QTest::addColumn<QString>("sor");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("mezo");
    QTest::newRow("empty middle") << "a;;c" << 2 << "";
    // Fields are counted from 1 and an empty field keeps its place: in a;;c the second is empty,
    // so c is the third.
    QTest::newRow("third") << "a;;c" << 3 << "c";
    QTest::newRow("past the end") << "a;;c" << 4 << "";
    QTest::newRow("below one") << "a;b" << 0 << "";
    // Splitting looks at the separator alone. The quoted text falls apart into "x and y" and z, so
    // field 2 keeps its closing quote.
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
    // Point and comma both count as the decimal mark, so this text holds two of them and is no
    // number. It gives 0 and is not read as 1000.5.
    QTest::newRow("two separators") << "1.000,5" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("control chars trimmed") << "\t7\r\n" << 7.0;
    QTest::newRow("negative") << "-3,25" << -3.25;
    // Qt's own text conversion accepts nan and inf as numbers, so the helper has to turn them into
    // 0 itself. Otherwise a typed word could spoil every sum it enters.
    QTest::newRow("not a number") << "nan" << 0.0;
    QTest::newRow("infinity") << "inf" << 0.0;
}

void TstSeged::szovegValos()
{
    QFETCH(QString, szoveg);
    QFETCH(double, ertek);
    // Doubles are compared with a small relative tolerance. With an expected 0 that tolerance is 0
    // too, so the refused texts must give exactly 0.
    QCOMPARE(SzovegValos(szoveg), ertek);
}

void TstSeged::szovegValosWithDecimalPoint()
{
    // Reading must not depend on the user's locale: with the point as the locale's decimal mark,
    // both spellings still have to give 12.5.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(SzovegValos("12,5"), 12.5);
    QCOMPARE(SzovegValos("12.5"), 12.5);
}

void TstSeged::szovegEgesz_data()
{
    QTest::addColumn<QString>("szoveg");
    QTest::addColumn<int>("ertek");
    QTest::newRow("blanks removed") << "12 345" << 12345;
    // A text counts as a whole or not at all: 12,5 gives 0, not the 12 before the comma.
    QTest::newRow("fraction") << "12,5" << 0;
    QTest::newRow("letters") << "abc" << 0;
    // The largest int is 2147483647, so this value does not fit; it becomes 0 and does not wrap
    // round to some other number.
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
    // SzamSzoveg never groups digits, so a million stays one run of figures; PenzSzoveg below
    // splits the same kind of number into threes.
    QCOMPARE(SzamSzoveg(1000000), QString("1000000"));
    QCOMPARE(PenzSzoveg(1234567), QString("1 234 567"));
    QCOMPARE(PenzSzoveg(-1500), QString("-1 500"));
    QCOMPARE(PenzSzoveg(0), QString("0"));
    // Money is rounded to a whole amount before it is grouped: 999.6 becomes 1000, and only then
    // does the thousands separator appear.
    QCOMPARE(PenzSzoveg(999.6), QString("1 000"));
}

void TstSeged::varConversions()
{
    QCOMPARE(VarSzoveg(QVariant()), QString());
    QCOMPARE(VarEgesz(QVariant()), 0);
    QCOMPARE(VarValos(QVariant()), 0.0);
    QCOMPARE(VarEgesz(QVariant("17")), 17);
    QCOMPARE(VarValos(QVariant(2.5)), 2.5);
    // A missing value counts as zero, but a text that is no number throws. QVariant's own toInt()
    // returns 0 in both cases, which would hide bad data behind a valid looking amount.
    QVERIFY_THROWS_EXCEPTION(KonverziosHiba, VarEgesz(QVariant("abc")));
    QVERIFY_THROWS_EXCEPTION(KonverziosHiba, VarValos(QVariant("x1")));
}

void TstSeged::messageCaptions()
{
    teszt::UzenetFelvevo f;
    // One answer is prepared. The first question uses it up, and the second finds none left, which
    // counts as a no.
    f.valaszok = {true};
    QVERIFY(Kerdez("Biztos?", "Kérdés"));
    QVERIFY(!Kerdez("Még egyszer?", "Kérdés"));
    HibaUzenet("h");
    FigyelmeztetUzenet("f");
    InfoUzenet("i");
    QCOMPARE(f.uzenetek.size(), 5);
    // The two questions are recorded as well and take places 0 and 1, so the three notices start
    // at 2.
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
    // The function must be handed over before SzamBeker is called, because that call returns only
    // after the dialog has closed.
    teszt::modalisan([&](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("Edit1");
        shown = e->text();
        // Every character here may occur in a number, but together they form none. The check made
        // on pressing the button has to catch it, since setText() involves no key presses.
        e->setText("1-2");
        w->findChild<QPushButton*>("Button1")->click(); // refused, stays open
        QVERIFY(w->isVisible());
        e->setText("-0,25");
        w->findChild<QPushButton*>("Button1")->click();
    });
    QVERIFY(SzamBeker("Pótdíj", "Add meg a pótdíj összegét", v));
    QCOMPARE(shown, QString("100"));
    QCOMPARE(v, -0.25);
    // Exactly one message: the refused 1-2 gave it, and the accepted -0,25 added none.
    QCOMPARE(f.szovegek(), QStringList{"Nem megfelelő érték."});

    teszt::modalisan([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QVERIFY(!SzamBeker("Pótdíj", "x", v));
    // A cancelled prompt must leave the caller's variable as it was, here still the value accepted
    // before.
    QCOMPARE(v, -0.25);
}

void TstSeged::szamBekerDiscardsOtherKeys()
{
    double v = 0;
    teszt::modalisan([](QWidget* w) {
        auto* e = w->findChild<QLineEdit*>("Edit1");
        e->clear();
        // Of the seven keys the letters and the point are dropped and 1, 2, comma and 5 stay.
        // Typing is stricter than SzovegValos here, which would take a point as the decimal mark.
        QTest::keyClicks(e, "1a.2,5x");
        QCOMPARE(e->text(), QString("12,5"));
        // Return alone has to accept the prompt, with no click on a button.
        QTest::keyClick(e, Qt::Key_Return);
    });
    QVERIFY(SzamBeker("Összeg megadás", "Add meg az összeget!", v));
    QCOMPARE(v, 12.5);
}

void TstSeged::tagdijValasztShowsFeesAndReturnsChoice()
{
    // The fees have to be in the shop's settings before the dialog opens, because its captions and
    // the returned fee come from them.
    teszt::boltModosit([](data::BoltBeallitas& b) {
        b.dijnegyed = 1500;
        b.dijfel = 2750.5;
        b.dijev = 5000;
    });
    QStringList texts;
    teszt::modalisan([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Tagdíj fizetés"));
        // findChildren() follows the order of the widget tree, so a button's place in the list
        // stands for its place in the choice. The period returned below is that same place.
        const auto buttons = w->findChildren<QRadioButton*>();
        for (auto* b : buttons)
            texts << b->text();
        QVERIFY(buttons.first()->isChecked());
        buttons.at(1)->setChecked(true);
        w->findChild<QPushButton*>("btnOK")->click();
    });
    // The start value -1 is no period, so the 1 compared below can only have been written by the
    // call.
    int idoszak = -1;
    double dij = 0;
    QVERIFY(TagdijValaszt(idoszak, dij));
    QCOMPARE(texts, (QStringList{"Negyedéves: 1500.-", "Féléves: 2750,5.-", "Teljes évre: 5000.-"}));
    QCOMPARE(idoszak, 1);
    QCOMPARE(dij, 2750.5);

    teszt::modalisan([](QWidget* w) { w->findChild<QPushButton*>("btnMegsem")->click(); });
    QVERIFY(!TagdijValaszt(idoszak, dij));
    // Cancelling returns false and keeps the choice of the first call.
    QCOMPARE(idoszak, 1);
}

void TstSeged::nyomtatasTipusValaszt()
{
    teszt::modalisan([](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Nyomtatás típusa"));
        QCOMPARE(w->findChild<QGroupBox*>("RadioGroup1")->title(), QString("Időszak"));
        // The third button has place 2, and that number is what the function returns. A closed
        // dialog gives -1, which cannot be mistaken for a place in the list.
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
        // The limit of 255 counts characters, not bytes. Each of these letters takes two bytes in
        // UTF-8, so the text has 400 bytes yet must come back whole with its 200 characters.
        e->setText(QString(200, QChar(u'ő')));
        static_cast<QDialog*>(w)->accept();
    });
    QVERIFY(BeviteliAblak("Jelszó megadása", "Add meg az új jelszót", "", v));
    QCOMPARE(v, QString(200, QChar(u'ő')));
    teszt::modalisan([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QVERIFY(!BeviteliAblak("Megerősítés", "Add újra az új jelszót", "", v));
    // The cancelled second prompt has left the 200 characters of the first in place.
    QCOMPARE(v.size(), 200);
}

void TstSeged::valueTexts_data()
{
    QTest::addColumn<QString>("mit");
    QTest::addColumn<QVariant>("ertek");
    QTest::addColumn<QString>("szoveg");
    // Codes are filled with zeros to five digits: 12 becomes 00012. Five is a least width, so the
    // six digits of 123456 in the next row are not cut.
    QTest::newRow("code") << "kod" << QVariant(12) << "00012";
    QTest::newRow("long code") << "kod" << QVariant(123456) << "123456";
    // A date may arrive as ISO text or as a QDate, and both must come out in the same form.
    QTest::newRow("stored date") << "datum" << QVariant("2024-05-31") << "2024.05.31";
    QTest::newRow("date value") << "datum" << QVariant(QDate(2026, 1, 2)) << "2026.01.02";
    QTest::newRow("no date") << "datum" << QVariant() << "";
    QTest::newRow("unreadable date") << "datum" << QVariant("31/05/2024") << "";
    // Seconds are cut off, not rounded: 09:05:30 stays 09:05.
    QTest::newRow("stored time") << "ido" << QVariant("09:05:30") << "09:05";
    QTest::newRow("time value") << "ido" << QVariant(QTime(18, 30)) << "18:30";
    QTest::newRow("no time") << "ido" << QVariant() << "";
}

void TstSeged::valueTexts()
{
    QFETCH(QString, mit);
    QFETCH(QVariant, ertek);
    QFETCH(QString, szoveg);
    // Whatever is neither kod nor datum goes to idoSzoveg, so a new kind of value in the table
    // needs its own branch here.
    const QString kapott = mit == "kod" ? kodSzoveg(ertek.toInt()) : mit == "datum" ? datumSzoveg(ertek) : idoSzoveg(ertek);
    QCOMPARE(kapott, szoveg);
}

namespace {

// Codes and names, one row with no code; "Zárt" is the last row.
QStandardItemModel* nevek(QObject* szulo)
{
    auto* m = new QStandardItemModel(0, 2, szulo);
    // The order is part of the tests: findRow() and gridCurrentRow() expect rows by number,
    // counted from 0, so a new row belongs at the end.
    const QList<QPair<QVariant, QString>> sorok{
        {7, "Vígjáték"}, {QVariant(), "Akció"}, {3, "ébredés"}, {12, "Dráma"}, {30, "Zárt"}};
    for (const auto& [kod, nev] : sorok) {
        auto* k = new QStandardItem;
        // Stored through EditRole, the code stays a number instead of becoming text, and the
        // invalid QVariant leaves its cell without a value.
        k->setData(kod, Qt::EditRole);
        m->appendRow({k, new QStandardItem(nev)});
    }
    return m;
}

} // namespace

void TstSeged::findRow_data()
{
    QTest::addColumn<int>("oszlop");
    QTest::addColumn<QString>("eleje"); // by name; empty with a code
    QTest::addColumn<int>("kod");
    QTest::addColumn<int>("sor");
    QTest::newRow("code") << 0 << "" << 12 << 3;
    QTest::newRow("code missing") << 0 << "" << 4 << -1;
    // An empty cell turns into 0 when read as an int, so a plain comparison would find row 1,
    // which has no code. The search must tell the two apart and answer -1.
    QTest::newRow("code 0 is not an empty cell") << 0 << "" << 0 << -1;
    QTest::newRow("name, case ignored") << 1 << "dr" << 0 << 3;
    // Neither case nor accent matters: EBR matches the start of "ébredés" in row 2.
    QTest::newRow("name, accent shared") << 1 << "EBR" << 0 << 2;
    QTest::newRow("name, first of several") << 1 << "" << 0 << 0;
    QTest::newRow("name missing") << 1 << "xyz" << 0 << -1;
    // The model has two columns, so column 5 lies outside it. That counts as not found.
    QTest::newRow("no such column") << 5 << "a" << 0 << -1;
}

void TstSeged::findRow()
{
    QFETCH(int, oszlop);
    QFETCH(QString, eleje);
    QFETCH(int, kod);
    QFETCH(int, sor);
    QStandardItemModel* m = nevek(this);
    // Column 0 is searched by code and the others by the start of the name; the value a row does
    // not need is only a filler.
    const bool nevre = oszlop != 0;
    QCOMPARE(nevre ? sorKezdettel(m, oszlop, eleje) : sorErtekkel(m, oszlop, kod), sor);
}

void TstSeged::labelScan_data()
{
    QTest::addColumn<QString>("beirt");
    QTest::addColumn<qint64>("kod");
    // An eight-digit label is a seven-digit code plus an EAN-8 check digit, weighted 3 and 1 by
    // turns from the left. For 0000012 the sum is 1*1 + 2*3 = 7, and 3 brings it to 10, so the
    // last digit is right and the code is 12.
    QTest::newRow("label of 12") << "00000123" << qint64(12);
    QTest::newRow("label of 123") << "00001236" << qint64(123);
    QTest::newRow("label of 1") << "00000017" << qint64(1);
    QTest::newRow("label of seven digits") << "12345670" << qint64(1234567);
    // The digit that fits 0000012 is 3, not 4. The text is therefore no label, and all of it is
    // read as the number 124.
    QTest::newRow("wrong check digit: the code") << "00000124" << qint64(124);
    QTest::newRow("seven digits: the code") << "0000123" << qint64(123);
    QTest::newRow("nine digits: the code") << "000001236" << qint64(1236);
    QTest::newRow("short code") << "123" << qint64(123);
    // Eight characters, but the first is a sign. Taken as a label it would give 12; as a plain
    // number it gives 123.
    QTest::newRow("sign is no label") << "+0000123" << qint64(123);
    QTest::newRow("not a number") << "12a" << qint64(0);
}

void TstSeged::labelScan()
{
    QFETCH(QString, beirt);
    QFETCH(qint64, kod);
    QCOMPARE(data::beirtKod(beirt), kod);
}

void TstSeged::gridCurrentRow()
{
    QTableView racs;
    racsAlap(&racs);
    QCOMPARE(aktualisSor(&racs), -1); // no model yet
    QStandardItemModel* m = nevek(&racs);
    racs.setModel(m);
    // With the code column hidden, the current cell must land on column 1. A current cell in a
    // hidden column would not be seen.
    racs.setColumnHidden(0, true);
    QCOMPARE(aktualisSor(&racs), 0); // nothing current: the first row
    sorraAll(&racs, 2);
    QCOMPARE(racs.currentIndex(), m->index(2, 1)); // on the first column shown
    QCOMPARE(racs.selectionModel()->selectedRows(1), QModelIndexList{m->index(2, 1)});
    sorraAll(&racs, -1);
    // Rows run from 0 to 4, so -1 and 5 both lie outside. Such a request is ignored and row 2
    // stays current.
    sorraAll(&racs, m->rowCount());
    QCOMPARE(aktualisSor(&racs), 2);
    m->removeRows(0, m->rowCount());
    // A model without rows has no first row to fall back on, so the answer is the same as without
    // a model.
    QCOMPARE(aktualisSor(&racs), -1);
}

void TstSeged::okMegsem_data()
{
    QTest::addColumn<QString>("okNev");
    QTest::addColumn<QString>("megsemNev");
    QTest::addColumn<bool>("alap");    // OK is the default button
    QTest::addColumn<bool>("zarnak");  // both buttons close the dialog
    QTest::addColumn<bool>("jobbra");
    QTest::newRow("desk dialog: the caller connects") << "btnOK" << "btnMegsem" << false << false << true;
    QTest::newRow("period dialog") << "btnOK" << "btnMegsem" << false << true << false;
    QTest::newRow("user editor's cancel name") << "btnOK" << "btnCancel" << false << false << true;
    QTest::newRow("number prompt") << "Button1" << "Button2" << true << true << true;
}

void TstSeged::okMegsem()
{
    QFETCH(QString, okNev);
    QFETCH(QString, megsemNev);
    QFETCH(bool, alap);
    QFETCH(bool, zarnak);
    QFETCH(bool, jobbra);
    // A click may close the dialog, so each button gets a dialog of its own.
    for (const bool okGomb : {true, false}) {
        QDialog d;
        OkMegsem m;
        m.okNev = okNev;
        m.megsemNev = megsemNev;
        m.okAlapertelmezett = alap;
        // The two switches are set together: either both buttons close the dialog, or neither does
        // and the caller has to connect them.
        m.okElfogad = m.megsemElvet = zarnak;
        m.jobbra = jobbra;
        QPushButton* ok = nullptr;
        QPushButton* megsem = nullptr;
        QHBoxLayout* sor = okMegsemGombok(&d, ok, megsem, m);
        auto* l = new QVBoxLayout(&d);
        l->addLayout(sor);
        QCOMPARE(ok->text(), QString("OK"));
        QCOMPARE(megsem->text(), QString("Mégsem"));
        QCOMPARE(d.findChild<QPushButton*>(okNev), ok);
        QCOMPARE(d.findChild<QPushButton*>(megsemNev), megsem);
        QCOMPARE(ok->isDefault(), alap);
        // With jobbra one more item stands before the buttons and pushes them to the right.
        // Counting from the end finds OK and Mégsem in both layouts.
        QCOMPARE(sor->count(), jobbra ? 3 : 2);
        QCOMPARE(sor->itemAt(sor->count() - 2)->widget(), ok);
        QCOMPARE(sor->itemAt(sor->count() - 1)->widget(), megsem);
        // The dialog has to be visible first, or the check after the click could not tell a closed
        // dialog from one never shown.
        d.show();
        (okGomb ? ok : megsem)->click();
        QCOMPARE(d.isVisible(), !zarnak);
        // The result is looked at only after closing, because an open dialog already reports 0,
        // the same number as Rejected.
        if (zarnak)
            QCOMPARE(d.result(), int(okGomb ? QDialog::Accepted : QDialog::Rejected));
    }
}

void TstSeged::okMegsemRowOfLayout()
{
    // The row lands last in the caller's layout, so a caller can add to it.
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QLineEdit(&d));
    QPushButton* ok = nullptr;
    QPushButton* megsem = nullptr;
    okMegsemGombok(&d, l, ok, megsem);
    // An item that holds a widget has no layout, so a wrong last item gives a null pointer here
    // and the next check stops the test.
    auto* sor = qobject_cast<QBoxLayout*>(l->itemAt(l->count() - 1)->layout());
    QVERIFY(sor);
    // Place 0 belongs to the item that pushes the buttons to the right, as in the jobbra rows
    // above.
    QCOMPARE(sor->indexOf(ok), 1);
    QCOMPARE(sor->indexOf(megsem), 2);
    QCOMPARE(ok->objectName(), QString("btnOK"));
    QCOMPARE(megsem->objectName(), QString("btnMegsem"));
    QVERIFY(!ok->isDefault());
}

void TstSeged::newRowKey()
{
    teszt::TesztAdatbazis t;
    // This key fixes the numbering that follows: the two rows inserted through the model get 41
    // and 42.
    t.exec("INSERT INTO tipus (tipus, tipus_nev) VALUES (40, 'VHS')");
    KulcsosModell m(nullptr, t.db());
    m.setTable("tipus");
    m.setEditStrategy(QSqlTableModel::OnManualSubmit);
    QVERIFY(m.select());
    // Before the first insert there is no new key, and an invalid QVariant says so; 0 could be
    // taken for a key.
    QVERIFY(!m.ujKulcs().isValid());
    for (const char* nev : {"DVD", "Blu-ray"}) {
        QVERIFY(m.insertRow(m.rowCount()));
        QVERIFY(m.setData(m.index(m.rowCount() - 1, m.fieldIndex("tipus_nev")), QString(nev)));
        // With manual submit nothing reaches the database before this call. On success it also
        // reads the table again, so the next round appends after the stored row.
        QVERIFY2(m.submitAll(), qPrintable(m.lastError().text()));
        // The expected key is looked up by name in the database, so the model's answer is compared
        // with the row really stored.
        QCOMPARE(m.ujKulcs().toInt(), t.ertek(QString("SELECT tipus FROM tipus WHERE tipus_nev = '%1'").arg(nev)).toInt());
    }
    QCOMPARE(m.ujKulcs().toInt(), 42);

    // A refused insert (a new database has "B") reports the database's reason.
    const int tipusok = t.ertek("SELECT COUNT(*) FROM cassatip").toInt();
    KulcsosModell c(nullptr, t.db());
    c.setTable("cassatip");
    c.setEditStrategy(QSqlTableModel::OnManualSubmit);
    QVERIFY(c.select());
    QVERIFY(c.insertRow(0));
    QVERIFY(c.setData(c.index(0, c.fieldIndex("cassatip")), QString("B")));
    QVERIFY(!c.submitAll());
    QVERIFY(!c.lastError().text().isEmpty());
    // A failed insert must not offer a key, or the caller would go on to use a row that does not
    // exist.
    QVERIFY(!c.ujKulcs().isValid());
    QCOMPARE(t.ertek("SELECT COUNT(*) FROM cassatip").toInt(), tipusok);
}

void TstSeged::rowNumbersFitLargestRow()
{
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    QStandardItemModel m(19, 1);
    QTableView* r = racs(l, &m);
    d.resize(300, 500);
    d.show();
    // Header and layout get their final sizes only when the window is shown, so measuring earlier
    // would give a meaningless width.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QHeaderView* vh = r->verticalHeader();
    // Room for the text of the last row number plus the style's header margin on both sides.
    const int kell = vh->fontMetrics().horizontalAdvance(QStringLiteral("19"))
                     + 2 * vh->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, vh);
    QVERIFY2(vh->width() >= kell, qPrintable(QStringLiteral("%1 < %2").arg(vh->width()).arg(kell)));
}

void TstSeged::columnToContents_data()
{
    QTest::addColumn<QString>("cim");
    QTest::addColumn<QString>("cella");
    QTest::addColumn<int>("legalabb");
    QTest::addColumn<int>("legfeljebb");
    QTest::newRow("narrow texts keep the least width") << "a" << "1" << 64 << 300;
    QTest::newRow("long title widens") << "óra.határidő hosszabb" << "1" << 20 << 300;
    QTest::newRow("long cell widens") << "a" << "2024.05.31 12:00:00 hosszú" << 20 << 300;
    // Two hundred wide letters need far more than 300 pixels, so the upper limit decides the
    // width.
    QTest::newRow("capped at the most") << "a" << QString(200, QLatin1Char('W')) << 64 << 300;
}

void TstSeged::columnToContents()
{
    QFETCH(QString, cim);
    QFETCH(QString, cella);
    QFETCH(int, legalabb);
    QFETCH(int, legfeljebb);
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    QStandardItemModel m(0, 1);
    m.setHorizontalHeaderLabels({cim});
    m.appendRow(new QStandardItem(cella));
    QTableView* r = racs(l, &m);
    d.show();
    oszlopTartalomra(r, 0, legalabb, legfeljebb);
    const int w = r->columnWidth(0);
    QVERIFY(w >= legalabb);
    QVERIFY(w <= legfeljebb);
    // Only a width below the limit must hold the title and the cell in full. At the limit the text
    // may be cut, so measuring it would fail for no reason.
    if (w < legfeljebb) {
        QVERIFY(w >= r->horizontalHeader()->fontMetrics().horizontalAdvance(cim));
        QVERIFY(w >= r->fontMetrics().horizontalAdvance(cella));
    }
}

void TstSeged::listToolBarStyle()
{
    // Both ways of making a list window give the same tool bar: the caption
    // beside a small icon, never icons alone or large ones.
    QDialog a, b;
    QToolBar* ta = nullptr;
    QToolBar* tb = nullptr;
    // One call passes the name as a plain literal and the other as a QString; the loop below holds
    // both results to the same style.
    ablakKeret(&a, "frm_A", QStringLiteral("A"), ta);
    ablakKeret(&b, QStringLiteral("frm_B"), QStringLiteral("B"), tb);
    for (QToolBar* t : {ta, tb}) {
        QCOMPARE(t->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(t->iconSize(), QSize(16, 16));
        QVERIFY(!t->isMovable());
    }
}

QTEST_MAIN(TstSeged)
#include "tst_seged.moc"
