#include "items/Szerkeszt.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "seged/Fokusz.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlRelationalDelegate>
#include <QSqlRelationalTableModel>
#include <QVBoxLayout>

namespace kz::items {

using namespace kz::seged;

namespace {

QString datumSzoveg(const QVariant& v)
{
    const QDate d = data::toDate(v);
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

} // namespace

Tfrm_Szerkeszt::Tfrm_Szerkeszt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Szerkeszt"));
    setWindowTitle(QStringLiteral("Szerkesztés"));

    Tbl = new QSqlRelationalTableModel(this, data::db());
    Tbl->setTable(QStringLiteral("video"));
    Tbl->setEditStrategy(QSqlTableModel::OnManualSubmit);
    Tbl->setJoinMode(QSqlRelationalTableModel::LeftJoin);
    const int cTipus = Tbl->fieldIndex(QStringLiteral("tipus"));
    const int cArkat = Tbl->fieldIndex(QStringLiteral("arkat"));
    const int cMufaj = Tbl->fieldIndex(QStringLiteral("mufaj"));
    Tbl->setRelation(cTipus, QSqlRelation(QStringLiteral("tipus"), QStringLiteral("tipus"), QStringLiteral("tipus_nev")));
    Tbl->setRelation(cArkat, QSqlRelation(QStringLiteral("arkat"), QStringLiteral("arkat"), QStringLiteral("arkat_nev")));
    Tbl->setRelation(cMufaj, QSqlRelation(QStringLiteral("mufaj"), QStringLiteral("mufaj"), QStringLiteral("mufaj_nev")));

    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lay->addLayout(form);
    auto edit = [&](const QString& nev) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nev);
        return e;
    };
    auto lookup = [&](const QString& nev, int oszlop, const QString& nevMezo) {
        auto* c = new QComboBox(this);
        c->setObjectName(nev);
        QSqlTableModel* rel = Tbl->relationModel(oszlop);
        rel->setSort(rel->fieldIndex(nevMezo), Qt::AscendingOrder);
        rel->select();
        c->setModel(rel);
        c->setModelColumn(rel->fieldIndex(nevMezo));
        return c;
    };
    DBEdit1 = edit(QStringLiteral("DBEdit1"));
    QFont vastag = DBEdit1->font();
    vastag.setBold(true);
    DBEdit1->setFont(vastag);
    DBEdit1->setValidator(new QIntValidator(-2147483647, 2147483647, DBEdit1));
    DBEdit2 = edit(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(100);
    DBLookupComboBox1 = lookup(QStringLiteral("DBLookupComboBox1"), cTipus, QStringLiteral("tipus_nev"));
    DBLookupComboBox2 = lookup(QStringLiteral("DBLookupComboBox2"), cArkat, QStringLiteral("arkat_nev"));
    DBLookupComboBox3 = lookup(QStringLiteral("DBLookupComboBox3"), cMufaj, QStringLiteral("mufaj_nev"));
    DBEdit3 = edit(QStringLiteral("DBEdit3"));
    DBEdit3->setMaxLength(255);
    DBEdit4 = edit(QStringLiteral("DBEdit4"));
    DBEdit4->setReadOnly(true);
    DBEdit4->setFocusPolicy(Qt::NoFocus);
    DBEdit5 = edit(QStringLiteral("DBEdit5"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("kiadva"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    DBCheckBox1->setFocusPolicy(Qt::NoFocus);
    DBEdit6 = edit(QStringLiteral("DBEdit6"));
    DBEdit6->setReadOnly(true);
    DBEdit6->setFocusPolicy(Qt::NoFocus);

    form->addRow(QStringLiteral("kód"), DBEdit1);
    form->addRow(QStringLiteral("cím"), DBEdit2);
    form->addRow(QStringLiteral("típus"), DBLookupComboBox1);
    form->addRow(QStringLiteral("árkat."), DBLookupComboBox2);
    form->addRow(QStringLiteral("műfaj"), DBLookupComboBox3);
    form->addRow(QStringLiteral("szöveg"), DBEdit3);
    form->addRow(QStringLiteral("besz.dátum"), DBEdit4);
    form->addRow(QStringLiteral("besz.ár"), DBEdit5);
    form->addRow(QString(), DBCheckBox1);
    form->addRow(QStringLiteral("selejt dátum"), DBEdit6);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnMegsem = new QPushButton(QStringLiteral("Mégsem"), this);
    btnMegsem->setObjectName(QStringLiteral("btnMegsem"));
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(btnOK);
    gombok->addWidget(btnMegsem);
    lay->addLayout(gombok);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_Szerkeszt::btnOKClick);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, DBLookupComboBox2);
    setTabOrder(DBLookupComboBox2, DBLookupComboBox3);
    setTabOrder(DBLookupComboBox3, DBEdit3);
    setTabOrder(DBEdit3, DBEdit5);
    setTabOrder(DBEdit5, btnOK);
    setTabOrder(btnOK, btnMegsem);

    ds = new QDataWidgetMapper(this);
    ds->setModel(Tbl);
    ds->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    ds->setItemDelegate(new QSqlRelationalDelegate(ds));
    ds->addMapping(DBEdit2, Tbl->fieldIndex(QStringLiteral("video_nev")));
    ds->addMapping(DBLookupComboBox1, cTipus);
    ds->addMapping(DBLookupComboBox2, cArkat);
    ds->addMapping(DBLookupComboBox3, cMufaj);
    ds->addMapping(DBEdit3, Tbl->fieldIndex(QStringLiteral("szoveg")));
    dialogusKonvencio(this);
}

void Tfrm_Szerkeszt::mezokbol()
{
    ds->setCurrentIndex(0);
    const QSqlRecord r = Tbl->record(0);
    DBEdit1->setText(r.value(QStringLiteral("azon")).isNull() ? QString()
                                                              : QString::number(r.value(QStringLiteral("azon")).toLongLong()));
    DBEdit4->setText(datumSzoveg(r.value(QStringLiteral("dat_besz"))));
    DBEdit5->setText(r.value(QStringLiteral("beszar")).isNull() ? QString()
                                                                : SzamSzoveg(r.value(QStringLiteral("beszar")).toDouble()));
    DBCheckBox1->setChecked(data::igen(r.value(QStringLiteral("kint"))));
    DBEdit6->setText(datumSzoveg(r.value(QStringLiteral("dat_selejt"))));
    // A code that names no row of the look-up table shows as empty.
    for (QComboBox* c : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3}) {
        const int oszlop = ds->mappedSection(c);
        if (Tbl->data(Tbl->index(0, oszlop)).toString().isEmpty())
            c->setCurrentIndex(-1);
    }
}

bool Tfrm_Szerkeszt::szerkeszt(int video)
{
    m_uj = false;
    Tbl->setFilter(QStringLiteral("video.video = %1").arg(video));
    if (!Tbl->select() || Tbl->rowCount() != 1)
        return false;
    mezokbol();
    return true;
}

bool Tfrm_Szerkeszt::uj(bool alapertekek)
{
    m_uj = true;
    Tbl->setFilter(QStringLiteral("0 = 1"));
    Tbl->select();
    if (!Tbl->insertRow(0))
        return false;
    if (alapertekek) {
        QSqlQuery Qry(data::db());
        int azon = 1;
        if (Qry.exec(QStringLiteral("SELECT MAX(azon) AS maxazon FROM video;")) && Qry.next())
            azon = VarEgesz(Qry.value(0)) + 1;
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("torolve"))), QStringLiteral("N"));
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("kint"))), QStringLiteral("N"));
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("dat_besz"))), data::dbDate(ora::ma()));
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("azon"))), azon);
    }
    mezokbol();
    return true;
}

int Tfrm_Szerkeszt::ment(QString* hiba)
{
    ds->submit();
    const QString azon = DBEdit1->text().trimmed();
    Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("azon"))),
                 azon.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(azon.toLongLong()));
    const QString beszar = DBEdit5->text().trimmed();
    Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("beszar"))),
                 beszar.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(SzovegValos(beszar)));
    const int regi = m_uj ? 0 : Tbl->record(0).value(QStringLiteral("video")).toInt();
    if (!Tbl->submitAll()) {
        if (hiba)
            *hiba = Tbl->lastError().text();
        return 0;
    }
    if (!m_uj)
        return regi;
    QSqlQuery q(data::db());
    return q.exec(QStringLiteral("SELECT last_insert_rowid()")) && q.next() ? q.value(0).toInt() : 0;
}

void Tfrm_Szerkeszt::btnOKClick()
{
    QString hiba;
    m_mentett = ment(&hiba);
    if (m_mentett) {
        accept();
        return;
    }
    // The row stays as typed, so the operator can correct it or cancel.
    HibaUzenet(hiba, this);
}

int ShowSzerkeszt(bool uj, int video, QWidget* owner)
{
    Tfrm_Szerkeszt f(owner);
    bool ok = false;
    if (!uj && video > 0)
        ok = f.szerkeszt(video);
    else
        ok = f.uj(uj);
    if (!ok)
        return 0;
    f.DBEdit1->setFocus();
    if (f.exec() != QDialog::Accepted) {
        f.Tbl->revertAll();
        return 0;
    }
    return f.mentett();
}

} // namespace kz::items
