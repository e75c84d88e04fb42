/*
 * Edits one row of the customer table in a dialog. The constructor loads the row into the fields
 * through a mapper, and nothing goes back to the model until atvesz is called.
 * ShowTorzsUgyfel_Szerkeszt runs the whole sequence: on OK it calls atvesz and then submitAll,
 * while on cancel or a database error it reverts the model, which also removes a newly inserted
 * row.
 */
#include "rental/TorzsUgyfel_Szerkeszt.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "seged/RacsSeged.h"
#include "seged/Fokusz.h"
#include "seged/Seged.h"

#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QVBoxLayout>

#include <limits>

namespace kz::rental {

using namespace kz::seged;

namespace {
const QDate kUres(1900, 1, 1); // shown (as a blank) for a missing expiry date
}

Tfrm_TorzsUgyfel_Szerkeszt::Tfrm_TorzsUgyfel_Szerkeszt(QSqlTableModel* tbl, int sor, bool uj, QWidget* parent)
    : QDialog(parent), m_tbl(tbl), m_sor(sor), m_uj(uj)
{
    setObjectName(QStringLiteral("frm_TorzsUgyfel_Szerkeszt"));
    setWindowTitle(QStringLiteral("Ügyfél szerkesztés"));
    auto* l = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    l->addLayout(form);
    // The length limits what the operator can type into the field.
    auto szoveg = [&](const char* nev, int hossz) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nev));
        e->setMaxLength(hossz);
        return e;
    };
    DBEdit1 = szoveg("DBEdit1", 50);
    DBEdit2 = new QSpinBox(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    // The whole range of the field (Long Integer): a code the box cannot
    // hold would be changed on every store.
    DBEdit2->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    DBEdit2->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DBEdit3 = szoveg("DBEdit3", 5);
    DBEdit4 = szoveg("DBEdit4", 25);
    DBEdit5 = szoveg("DBEdit5", 50);
    DBEdit6 = szoveg("DBEdit6", 25);
    DBEdit7 = szoveg("DBEdit7", 25);
    DBEdit8 = szoveg("DBEdit8", 25);
    DBEdit9 = szoveg("DBEdit9", 25);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    // QDateEdit shows the special text only at its minimum date, so kUres must be the minimum. The
    // text is a space because an empty one would switch the feature off.
    DateTimePicker1->setMinimumDate(kUres);
    DateTimePicker1->setSpecialValueText(QStringLiteral(" "));
    form->addRow(QStringLiteral("ügyfél"), DBEdit1);
    form->addRow(QStringLiteral("kód"), DBEdit2);
    form->addRow(QStringLiteral("irsz"), DBEdit3);
    form->addRow(QStringLiteral("város"), DBEdit4);
    form->addRow(QStringLiteral("cím"), DBEdit5);
    form->addRow(QStringLiteral("telefon"), DBEdit6);
    form->addRow(QStringLiteral("mobil"), DBEdit7);
    form->addRow(QStringLiteral("fax"), DBEdit8);
    form->addRow(QStringLiteral("szig.szám"), DBEdit9);
    form->addRow(QStringLiteral("tagdíj fizetve (lejárat)"), DateTimePicker1);
    // Must come before the tab order below, which uses both buttons.
    seged::okMegsemGombok(this, l, btnOK, btnMegsem);
    QWidget* sorrend[] = {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6,
                          DBEdit7, DBEdit8, DBEdit9, DateTimePicker1, btnOK, btnMegsem};
    for (size_t i = 1; i < std::size(sorrend); ++i)
        setTabOrder(sorrend[i - 1], sorrend[i]);

    mapper = new QDataWidgetMapper(this);
    mapper->setModel(tbl);
    // Leaving a field does not write to the model; only mapper->submit() in atvesz does.
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    mapper->addMapping(DBEdit1, tbl->fieldIndex(QStringLiteral("ugyfel_nev")));
    mapper->addMapping(DBEdit2, tbl->fieldIndex(QStringLiteral("azon")));
    mapper->addMapping(DBEdit3, tbl->fieldIndex(QStringLiteral("cim_irsz")));
    mapper->addMapping(DBEdit4, tbl->fieldIndex(QStringLiteral("cim_varos")));
    mapper->addMapping(DBEdit5, tbl->fieldIndex(QStringLiteral("cim_cim")));
    mapper->addMapping(DBEdit6, tbl->fieldIndex(QStringLiteral("telefon")));
    mapper->addMapping(DBEdit7, tbl->fieldIndex(QStringLiteral("mobil")));
    mapper->addMapping(DBEdit8, tbl->fieldIndex(QStringLiteral("fax")));
    mapper->addMapping(DBEdit9, tbl->fieldIndex(QStringLiteral("szigszam")));
    // Loads the fields from the row. It comes before the valueChanged connection below, otherwise
    // loading a code would already count as a change by the operator.
    mapper->setCurrentIndex(sor);
    // Only a code the operator changed is written back: an empty one would
    // come back as 0.
    connect(DBEdit2, &QSpinBox::valueChanged, this, [this] { m_kodValtozott = true; });

    const QDate d = data::toDate(tbl->data(tbl->index(sor, tbl->fieldIndex(QStringLiteral("dijfizetve"))), Qt::EditRole));
    // A missing or unreadable date becomes kUres and appears blank; atvesz turns it back into NULL
    // for a new customer.
    DateTimePicker1->setDate(d.isValid() ? d : kUres);
    // An existing customer's expiry moves only with a fee payment.
    DateTimePicker1->setEnabled(uj);

    DBEdit3->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    dialogusKonvencio(this);
    DBEdit1->setFocus();
}

// Leaving the postcode field triggers the town lookup. The event is passed on, so the field still
// handles the loss of focus itself.
bool Tfrm_TorzsUgyfel_Szerkeszt::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBEdit3 && e->type() == QEvent::FocusOut)
        irszKeres();
    return QDialog::eventFilter(o, e);
}

// Fills in the town for the postcode, but never overwrites one that is already there. An unknown
// postcode or a failed query leaves the field empty without a message.
void Tfrm_TorzsUgyfel_Szerkeszt::irszKeres()
{
    if (!DBEdit4->text().isEmpty() || DBEdit3->text().isEmpty())
        return;
    QSqlQuery q(data::db());
    // If a postcode has several towns, the one with the lowest Id is taken, so the result is the
    // same each time.
    q.prepare(QStringLiteral("SELECT varos FROM irsz WHERE irsz = ? ORDER BY Id LIMIT 1"));
    q.addBindValue(DBEdit3->text());
    if (q.exec() && q.next())
        DBEdit4->setText(VarSzoveg(q.value(0)).left(25));
}

// Copies the fields into the model's pending changes; the database is written only by the
// submitAll that follows. It is meant to run once, after OK, since it may remove a mapping.
void Tfrm_TorzsUgyfel_Szerkeszt::atvesz()
{
    if (!m_kodValtozott)
        mapper->removeMapping(DBEdit2);
    mapper->submit();
    // For an existing customer the date is left out entirely, so saving a changed address cannot
    // alter the expiry.
    if (m_uj) {
        const QDate d = DateTimePicker1->date();
        m_tbl->setData(m_tbl->index(m_sor, m_tbl->fieldIndex(QStringLiteral("dijfizetve"))),
                       d == kUres ? QVariant(QMetaType(QMetaType::QString)) : data::dbDate(d));
    }
}

// Returns true only when the row has been stored. The model must use OnManualSubmit, as otherwise
// changes could be posted before submitAll and revertAll could not undo them.
bool ShowTorzsUgyfel_Szerkeszt(QSqlTableModel* tbl, int sor, bool uj, QWidget* owner)
{
    Tfrm_TorzsUgyfel_Szerkeszt f(tbl, sor, uj, owner);
    if (f.exec() != QDialog::Accepted) {
        tbl->revertAll();
        return false;
    }
    f.atvesz();
    if (!tbl->submitAll()) {
        // The message is taken before revertAll, so reverting cannot affect it, and it is shown
        // only when the model is back in its stored state.
        const QString hiba = data::hibaSzoveg(tbl->lastError());
        tbl->revertAll();
        HibaUzenet(QStringLiteral("SQL hiba:\n") + hiba, owner);
        return false;
    }
    return true;
}

} // namespace kz::rental
