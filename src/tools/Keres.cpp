/*
 * Searches the items by a text in a two-page dialog and hands the chosen item's key to the caller.
 * Button1Click() binds the pattern from keresoMinta() into the statement from keresLekerdezes(),
 * loads the rows into Qry and turns to the result page; Button5Click() prints with the same
 * statement and the parameters kept in m_parameterek. Accepting the dialog only closes it:
 * ShowKeres() then reads the key with kivalasztott() and passes it on.
 */
#include "tools/Keres.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/TetelSor.h"
#include "reports/rptLista.h"
#include "seged/Fokusz.h"
#include "seged/ModellMezo.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kz::tools {

using namespace kz::reports;
using namespace kz::seged;

QString keresLekerdezes()
{
    namespace ts = data::tetelsor;
    // Every field of `video` first, then the names: the result's columns,
    // and those of its printed list's export, in that order.
    const QStringList mezok = ts::videoMezok()
                              + QStringList{QStringLiteral("tipus_nev"), QStringLiteral("mufaj_nev"),
                                            QStringLiteral("arkat_nev"), QStringLiteral("ugyfel_nev"),
                                            QStringLiteral("fiztip_nev")};
    // The one parameter :p stands in all three conditions and is bound once by name. A NULL field
    // does not match, but the row is still found through either of the others. Items without a
    // title come first.
    return ts::lekerdezes(mezok,
                          QStringLiteral("(UPPER(video_nev) LIKE :p) OR (UPPER(szoveg) LIKE :p) "
                                         "OR (UPPER (mufaj_nev) LIKE :p)"),
                          QStringLiteral("video.video_nev NULLS FIRST"));
}

QString keresoMinta(const QString& szoveg)
{
    // The statement compares with UPPER(...), so a lower-case letter left in the pattern would
    // never match. "kék" becomes "%KÉK%"; an empty text becomes "%%", which finds every item with
    // at least one of the three fields not NULL.
    return QLatin1Char('%') + szoveg.toUpper() + QLatin1Char('%');
}

Tfrm_Keres::Tfrm_Keres(QWidget* fo) : QDialog(fo), m_fo(fo)
{
    setObjectName(QStringLiteral("frm_Keres"));
    setWindowTitle(QStringLiteral("Tétel keresése"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    PageControl1->addTab(ts1, QStringLiteral("Keresés"));
    PageControl1->addTab(ts2, QStringLiteral("Eredmény"));

    auto* lbl1 = new QLabel(QStringLiteral("Keresendő szöveg"), ts1);
    Edit1 = new QLineEdit(ts1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    fokuszSzin(Edit1);
    auto* lbl2 = new QLabel(QStringLiteral("A keresés a megnevezés, a szöveg, és a műfaj mezőkben történik"), ts1);
    lbl2->setWordWrap(true);
    Button1 = new QPushButton(QStringLiteral("Keres"), ts1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Bezár"), ts1);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* g1 = new QVBoxLayout(ts1);
    g1->addWidget(lbl1);
    g1->addWidget(Edit1);
    g1->addWidget(lbl2);
    g1->addStretch(1);
    auto* gombok1 = new QHBoxLayout;
    gombok1->addStretch(1);
    gombok1->addWidget(Button1);
    gombok1->addWidget(Button2);
    g1->addLayout(gombok1);

    Qry = new QSqlQueryModel(this);
    Qry->setObjectName(QStringLiteral("Qry"));
    DBGrid1 = new QTableView(ts2);
    DBGrid1->setModel(Qry);
    racsAlap(DBGrid1);
    DBGrid1->horizontalHeader()->setSectionsClickable(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    Button3 = new QPushButton(QStringLiteral("Megvan"), ts2);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Button3 and Button5 wait for the first search that finds rows.
    Button3->setEnabled(false);
    Button4 = new QPushButton(QStringLiteral("Bezár"), ts2);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Nyomtat"), ts2);
    Button5->setObjectName(QStringLiteral("Button5"));
    Button5->setEnabled(false);
    auto* g2 = new QVBoxLayout(ts2);
    g2->addWidget(DBGrid1, 1);
    auto* gombok2 = new QHBoxLayout;
    gombok2->addWidget(Button5);
    gombok2->addStretch(1);
    gombok2->addWidget(Button3);
    gombok2->addWidget(Button4);
    g2->addLayout(gombok2);

    auto* l = new QVBoxLayout(this);
    l->addWidget(PageControl1);

    // Each page has its own default button; only the shown one can be it.
    auto alapGomb = [this] {
        const bool elso = PageControl1->currentWidget() == ts1;
        Button1->setDefault(elso);
        Button3->setDefault(!elso);
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, alapGomb);
    // The first addTab() chose the current page before the signal was connected, so the opening
    // state has to be set by hand.
    alapGomb();

    connect(Button1, &QPushButton::clicked, this, &Tfrm_Keres::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button5, &QPushButton::clicked, this, &Tfrm_Keres::Button5Click);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    resize(520, 360);
    setFixedSize(size());
}

// Lets go of the result here, before the child objects are destroyed.
Tfrm_Keres::~Tfrm_Keres() { Qry->clear(); }

void Tfrm_Keres::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_fo) {
        const QPoint cel = m_fo->window()->frameGeometry().bottomRight() - QPoint(25, 25);
        // The move is the distance between the two frames' bottom right corners, less 25 pixels
        // each way, so the dialog's own size and title bar need no separate sum. With the owner's
        // corner at (1000, 800) and the dialog's at (700, 600), it shifts by (275, 175).
        move(pos() + (cel - frameGeometry().bottomRight()));
    }
    Edit1->setFocus();
}

void Tfrm_Keres::Button1Click()
{
    // The old rows go first, so a failed search leaves an empty grid and not the previous result.
    Qry->clear();
    // Kept for Button5Click(): the printed list then follows the last search, even when Edit1 has
    // been changed since. The key has no colon, while the placeholder bound below has one.
    m_parameterek = {{QStringLiteral("p"), keresoMinta(Edit1->text())}};
    QSqlQuery q(data::db());
    bool ok = q.prepare(keresLekerdezes());
    if (ok) {
        q.bindValue(QStringLiteral(":p"), m_parameterek.value(QStringLiteral("p")));
        ok = q.exec();
    }
    // A failed prepare and a failed run both arrive here, with the reason in q.lastError().
    if (!ok) {
        HibaUzenet(data::hibaSzoveg(q.lastError()), this);
        return;
    }
    Qry->setQuery(std::move(q));
    const QSqlRecord r = Qry->record();
    const QStringList lathato{QStringLiteral("azon"), QStringLiteral("video_nev"), QStringLiteral("tipus_nev")};
    const QStringList felirat{QStringLiteral("kód"), QStringLiteral("név"), QStringLiteral("típus")};
    // The position in lathato also picks the caption, so both lists must keep the same order:
    // "tipus_nev" gives 2 and the caption "típus", while "mufaj_nev" gives -1 and is hidden.
    // Hidden columns stay in the model, which is how kivalasztott() can read the `video` key.
    for (int i = 0; i < r.count(); ++i) {
        const int hol = lathato.indexOf(r.fieldName(i));
        DBGrid1->setColumnHidden(i, hol < 0);
        if (hol >= 0)
            Qry->setHeaderData(i, Qt::Horizontal, felirat.at(hol));
    }
    // All rows at once: Ctrl+End then reaches the last one in one press, and
    // the code column and the row numbers fit the widest of them.
    mindBetolt(Qry);
    DBGrid1->setColumnWidth(r.indexOf(QStringLiteral("video_nev")), 280);
    oszlopTartalomra(DBGrid1, r.indexOf(QStringLiteral("azon")), 60, 120);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    if (Qry->rowCount() > 0) {
        Button3->setEnabled(true);
        Button5->setEnabled(true);
        DBGrid1->selectRow(0);
        // The page change also runs alapGomb, making Button3 the default button. The grid takes
        // the focus only after its page is the shown one.
        PageControl1->setCurrentWidget(ts2);
        DBGrid1->setFocus();
    } else {
        HibaUzenet(QStringLiteral("Nincs ilyen sor, keresés sikertelen"), this);
    }
}

void Tfrm_Keres::Button5Click()
{
    // The printed list runs the same statement with the same search text.
    PrintRptListaSQL(keresLekerdezes(), m_parameterek, this);
}

int Tfrm_Keres::kivalasztott() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // There is no current row before the first search, or after one that found nothing.
    if (!i.isValid())
        return 0;
    // Reads the key by field name from the whole row, so it does not matter which cell is current.
    // A NULL key also turns into 0.
    return Qry->record(i.row()).value(QStringLiteral("video")).toInt();
}

void ShowKeres(QWidget* fo, const std::function<bool(int video)>& megvan)
{
    Tfrm_Keres f(fo);
    if (f.exec() != QDialog::Accepted)
        return;
    // The dialog is closed but still exists here, so its model can be read. The callback is called
    // only with a positive key and only when one was given; its answer is not used.
    const int video = f.kivalasztott();
    if (video > 0 && megvan)
        megvan(video);
}

} // namespace kz::tools
