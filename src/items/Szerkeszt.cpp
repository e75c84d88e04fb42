/*
 * Edits one row of `video` in a dialog whose table model only holds the pending row and never
 * writes it to the database itself. szerkeszt() or uj() leaves exactly one row in the model, at
 * index 0, and points the mapper at it, which fills the controls. On OK the mapper writes the
 * controls back through the delegate, and ment() picks the changed fields out of the row and
 * passes them to TetelMuvelet. A failed save keeps the dialog open; ShowSzerkeszt() runs the whole
 * sequence and returns the stored key or 0.
 */
#include "items/Szerkeszt.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "items/TetelMuvelet.h"
#include "seged/Fokusz.h"
#include "seged/Ora.h"
#include "seged/Seged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlRelationalDelegate>
#include <QSqlRelationalTableModel>
#include <QVBoxLayout>

#include <cmath>

namespace kz::items {

using namespace kz::seged;

namespace {

// A price as the number prompt reads it: blanks dropped, then the locale's
// own number format. Unlike the forgiving reading of imports, a point is no
// decimal separator here: with the decimal comma "1.500" may well mean one
// thousand five hundred, so it is refused rather than stored as 1,5.
bool szamOlvas(const QString& szoveg, double* ertek)
{
    bool ok = false;
    const double d = QLocale().toDouble(SzokozTorol(szoveg), &ok);
    // Texts such as "inf" or "nan" can parse as numbers but are no price. On refusal `*ertek` is
    // left untouched.
    if (!ok || !std::isfinite(d))
        return false;
    *ertek = d;
    return true;
}

// Carries the row between `Tbl` and the controls: the look-ups through their
// relations, the code and the price as typed numbers, the dates and the
// "kiadva" flag only shown.
class TetelDelegalt final : public QSqlRelationalDelegate {
public:
    enum Fajta { Egesz, Szam, Datum, Jelzo };
    using QSqlRelationalDelegate::QSqlRelationalDelegate;

    // Registers a column for special handling; one that is not registered goes to the base
    // delegate in both directions, as the look-ups and plain texts do.
    void fajta(int oszlop, Fajta f) { m_fajtak.insert(oszlop, f); }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const auto f = m_fajtak.constFind(index.column());
        if (f == m_fajtak.cend()) {
            // A code that names no row of the look-up table shows as empty.
            auto* c = qobject_cast<QComboBox*>(editor);
            if (c && index.data(Qt::DisplayRole).toString().isEmpty())
                c->setCurrentIndex(-1);
            else
                QSqlRelationalDelegate::setEditorData(editor, index);
            return;
        }
        const QVariant v = index.data(Qt::EditRole);
        if (*f == Jelzo) {
            // The casts here are unchecked: a column registered as Jelzo must be mapped to a
            // QCheckBox, and the other kinds to a QLineEdit.
            static_cast<QCheckBox*>(editor)->setChecked(data::igen(v));
            return;
        }
        QString szoveg;
        if (*f == Datum) {
            szoveg = rovidDatum(v);
        } else if (!v.isNull()) {
            // A null leaves the text empty, so a missing price does not look like a price of 0.
            szoveg = *f == Egesz ? QString::number(v.toLongLong()) : SzamSzoveg(v.toDouble());
        }
        static_cast<QLineEdit*>(editor)->setText(szoveg);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto f = m_fajtak.constFind(index.column());
        if (f == m_fajtak.cend()) {
            // For a look-up the base delegate writes the key of the chosen row, not the name the
            // combo box shows.
            QSqlRelationalDelegate::setModelData(editor, model, index);
            return;
        }
        // Without this return the display text made by rovidDatum() would be written over the
        // stored date.
        if (*f == Datum || *f == Jelzo)
            return;
        const QString szoveg = static_cast<QLineEdit*>(editor)->text().trimmed();
        // An empty box becomes a typed null, not 0. A price that cannot be read writes nothing at
        // all and reports nothing, so ment() has to refuse it before it submits the mapper.
        if (*f == Egesz)
            model->setData(index, szoveg.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(szoveg.toLongLong()));
        else if (double d = 0; szoveg.isEmpty() || szamOlvas(szoveg, &d))
            model->setData(index, szoveg.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(d));
    }

protected:
    // Enter, Tab and Esc stay with the dialog (next control, Mégsem); nothing
    // reaches the row before OK.
    bool eventFilter(QObject*, QEvent*) override { return false; }

private:
    QHash<int, Fajta> m_fajtak;
};

} // namespace

// Builds the dialog without loading an item. The order matters: column names before relations,
// relations before the combo boxes that use their models, and the model before the mappings.
Tfrm_Szerkeszt::Tfrm_Szerkeszt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Szerkeszt"));
    setWindowTitle(QStringLiteral("Szerkesztés"));

    Tbl = new QSqlRelationalTableModel(this, data::db());
    Tbl->setTable(QStringLiteral("video"));
    // Edits stay in the model's cache until submitAll(), which this dialog does not call; ment()
    // reads them from there.
    Tbl->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // With an inner join an item whose type, price category or genre is null or unknown would drop
    // out of the result, and szerkeszt() would take it for gone.
    Tbl->setJoinMode(QSqlRelationalTableModel::LeftJoin);
    // Taken before the relations are set, because the joined query names a look-up column after
    // its display field. The positions stay the same, so ment() can turn an index into the stored
    // name.
    const QSqlRecord oszlopok = Tbl->record();
    for (int i = 0; i < oszlopok.count(); ++i)
        m_oszlopok << oszlopok.fieldName(i);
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
        if (!rel)
            return c; // `video` cannot be read: opening the row reports it
        // The sort is set before select(), so that one read fills the list in name order.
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
    // The bounds are those of a 32-bit int without its lowest value.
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
    // A check box has no read-only mode. Shutting out the mouse here and the focus below keeps the
    // flag from being changed while it is still drawn as enabled.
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

    // The chain leaves out the two date boxes and the check box, which take no focus.
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, DBLookupComboBox2);
    setTabOrder(DBLookupComboBox2, DBLookupComboBox3);
    setTabOrder(DBLookupComboBox3, DBEdit3);
    setTabOrder(DBEdit3, DBEdit5);
    setTabOrder(DBEdit5, btnOK);
    setTabOrder(btnOK, btnMegsem);

    ds = new QDataWidgetMapper(this);
    // The model goes in before the mappings, since setting a model clears them.
    ds->setModel(Tbl);
    // Under the automatic policy a control would write to the row as soon as it lost focus, before
    // OK.
    ds->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    // The mapper does not take ownership of a delegate set on it, so the delegate is made its
    // child.
    auto* delegalt = new TetelDelegalt(ds);
    const int cAzon = Tbl->fieldIndex(QStringLiteral("azon"));
    const int cDatBesz = Tbl->fieldIndex(QStringLiteral("dat_besz"));
    const int cBeszar = Tbl->fieldIndex(QStringLiteral("beszar"));
    const int cKint = Tbl->fieldIndex(QStringLiteral("kint"));
    const int cDatSelejt = Tbl->fieldIndex(QStringLiteral("dat_selejt"));
    delegalt->fajta(cAzon, TetelDelegalt::Egesz);
    delegalt->fajta(cDatBesz, TetelDelegalt::Datum);
    delegalt->fajta(cBeszar, TetelDelegalt::Szam);
    delegalt->fajta(cKint, TetelDelegalt::Jelzo);
    delegalt->fajta(cDatSelejt, TetelDelegalt::Datum);
    ds->setItemDelegate(delegalt);
    ds->addMapping(DBEdit1, cAzon);
    ds->addMapping(DBEdit2, Tbl->fieldIndex(QStringLiteral("video_nev")));
    ds->addMapping(DBLookupComboBox1, cTipus);
    ds->addMapping(DBLookupComboBox2, cArkat);
    ds->addMapping(DBLookupComboBox3, cMufaj);
    ds->addMapping(DBEdit3, Tbl->fieldIndex(QStringLiteral("szoveg")));
    ds->addMapping(DBEdit4, cDatBesz);
    ds->addMapping(DBEdit5, cBeszar);
    ds->addMapping(DBCheckBox1, cKint);
    ds->addMapping(DBEdit6, cDatSelejt);
    dialogusKonvencio(this);
}

bool Tfrm_Szerkeszt::szerkeszt(int video)
{
    m_uj = false;
    // The column is qualified because the look-up tables are joined into the same statement. For
    // item 12 the filter reads "video.video = 12".
    Tbl->setFilter(QStringLiteral("video.video = %1").arg(video));
    // A failed read and a missing row both end here, and neither leaves an error text.
    if (!Tbl->select() || Tbl->rowCount() != 1)
        return false;
    ds->setCurrentIndex(0);
    return true;
}

bool Tfrm_Szerkeszt::uj(bool alapertekek, QString* hiba)
{
    m_uj = true;
    qint64 azon = 0;
    if (alapertekek) {
        // A code that cannot be read is no reason to propose 1.
        azon = TetelMuvelet().kovetkezoAzon(hiba);
        // 0 is kovetkezoAzon()'s sign of failure, and the error text is then already in `hiba`.
        if (!azon)
            return false;
    }
    // A condition no row meets: the model gets its columns but no rows, so the inserted row is the
    // only one and sits at index 0.
    Tbl->setFilter(QStringLiteral("0 = 1"));
    Tbl->select();
    if (!Tbl->insertRow(0)) {
        if (hiba)
            *hiba = data::hibaSzoveg(Tbl->lastError());
        return false;
    }
    // setData() flags these fields as generated, which is how ment() comes to send them. `torolve`
    // has no control, and the delegate never writes `kint` or `dat_besz` back, so their values can
    // only come from here.
    if (alapertekek) {
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("torolve"))), QStringLiteral("N"));
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("kint"))), QStringLiteral("N"));
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("dat_besz"))), data::dbDate(ora::ma()));
        Tbl->setData(Tbl->index(0, Tbl->fieldIndex(QStringLiteral("azon"))), azon);
    }
    ds->setCurrentIndex(0);
    return true;
}

int Tfrm_Szerkeszt::ment(QString* hiba)
{
    // Checked before submit() because the delegate skips an unreadable price silently: "abc" typed
    // over 500 would otherwise be saved as a success with 500 still in place.
    if (double d = 0; !DBEdit5->text().trimmed().isEmpty() && !szamOlvas(DBEdit5->text().trimmed(), &d)) {
        DBEdit5->setFocus();
        if (hiba)
            *hiba = QStringLiteral("Nem megfelelő érték.");
        return 0;
    }
    // This only moves the controls' values into the model's pending row; under OnManualSubmit
    // nothing is stored yet.
    ds->submit();
    // Only what the row holds that the database does not: on an edited row
    // the fields changed, on a new row the fields given a value (the record
    // of a pending row flags those as generated).
    const int cVideo = m_oszlopok.indexOf(QStringLiteral("video"));
    const QSqlRecord r = Tbl->record(0);
    QVariantMap mezok;
    for (int i = 0; i < m_oszlopok.size(); ++i) {
        // An untouched look-up field reads as the joined name, not as its code, so the dirty test
        // also keeps names from being sent as codes.
        const bool ir = m_uj ? r.isGenerated(i) : Tbl->isDirty(Tbl->index(0, i));
        if (ir && i != cVideo)
            mezok.insert(m_oszlopok.at(i), r.value(i));
    }
    // The key is left out of `mezok` and travels as the first argument instead, with 0 standing
    // for a new row.
    return TetelMuvelet().ment(m_uj ? 0 : r.value(cVideo).toInt(), mezok, hiba);
}

void Tfrm_Szerkeszt::btnOKClick()
{
    QString hiba;
    // ment() returns 0 on failure, so mentett() holds a key only after a successful save. Pressing
    // OK again submits the controls afresh.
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
    QString hiba;
    // A new item ignores `video`: (true, 5) starts a row with the default values and the next
    // code. (false, 0) starts one without them, and (false, 5) edits item 5.
    const bool ok = !uj && video > 0 ? f.szerkeszt(video) : f.uj(uj, &hiba);
    if (!ok) {
        // szerkeszt() gives no text, so an item that cannot be opened returns 0 without a message.
        if (!hiba.isEmpty())
            HibaUzenet(hiba, owner);
        return 0;
    }
    f.DBEdit1->setFocus();
    if (f.exec() != QDialog::Accepted) {
        // Only the pending row in the model is dropped; a cancelled dialog has stored nothing.
        f.Tbl->revertAll();
        return 0;
    }
    return f.mentett();
}

} // namespace kz::items
