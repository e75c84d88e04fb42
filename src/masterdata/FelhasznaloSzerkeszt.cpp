/*
 * Edits one row of the user table. The mapper ties the name and the two rights to the model's row;
 * the password boxes are not mapped, so a stored hash never shows in them. On OK, btnOKClick
 * compares the two passwords, opens a transaction, asks utolsoRendszergazda when the right is
 * being left off, moves the values into the model, has rogzit store the row and commits. Only then
 * does the dialog close.
 */
#include "masterdata/FelhasznaloSzerkeszt.h"
#include "data/Helyreallitas.h"

#include "data/Jelszo.h"
#include "masterdata/MezoDelegalt.h"
#include "masterdata/TorzsModell.h"
#include "seged/Fokusz.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

// One query counts the administrators and, among them, those with this name. With A and B as
// administrators, A gives 1 and 2, so false; with A alone, 1 and 1, so true; a user without the
// right gives 0 and 1, so false. With no administrator SUM is NULL, which reads as 0. `utolso`
// must not be null, `hiba` may be.
bool utolsoRendszergazda(const QString& felhasznalo, bool* utolso, QString* hiba, const QSqlDatabase& d)
{
    *utolso = false;
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT SUM(CASE WHEN felhasznalo = ? THEN 1 ELSE 0 END), COUNT(*) FROM felhasznalo WHERE rendszergazda = 'I'"));
    q.addBindValue(felhasznalo);
    if (!q.exec() || !q.next()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    *utolso = q.value(0).toInt() > 0 && q.value(1).toInt() == 1;
    return true;
}

Tfrm_FelhasznaloSzerkeszt::Tfrm_FelhasznaloSzerkeszt(TorzsModell* Tbl, int sor, bool uj, QWidget* parent)
    : QDialog(parent), m_tbl(Tbl), m_sor(sor), m_uj(uj)
{
    setObjectName(QStringLiteral("frm_FelhasznaloSzerkeszt"));
    setWindowTitle(QStringLiteral("Felhasználó adatainak szerkesztése"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    DBEdit1 = new QLineEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // The same 20 as for this field in FelhasznaloLeiras; change them together.
    DBEdit1->setMaxLength(20);
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setEchoMode(QLineEdit::Password);
    DBEdit2->setMaxLength(255);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMaxLength(255);
    OkMegsem m;
    m.megsemNev = QStringLiteral("btnCancel");
    m.megsemElvet = true; // "OK" closes only after the user is written
    QHBoxLayout* gombok = okMegsemGombok(this, btnOK, btnCancel, m);
    DBCheckBox1 = new QCheckBox(QStringLiteral("Rendszergazda"), this);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox2 = new QCheckBox(QStringLiteral("Törzsadat szerkesztés"), this);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_FelhasznaloSzerkeszt::btnOKClick);

    auto* racs = new QGridLayout;
    racs->addWidget(new QLabel(QStringLiteral("Felhasználó"), this), 0, 0);
    racs->addWidget(DBEdit1, 0, 1);
    racs->addWidget(new QLabel(QStringLiteral("Jelszó"), this), 1, 0);
    racs->addWidget(DBEdit2, 1, 1);
    racs->addWidget(new QLabel(QStringLiteral("Jelszó még egyszer"), this), 2, 0);
    racs->addWidget(Edit1, 2, 1);
    racs->addWidget(DBCheckBox1, 3, 0, 1, 2);
    racs->addWidget(DBCheckBox2, 4, 0, 1, 2);
    racs->setColumnMinimumWidth(1, 180);
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(racs);
    fo->addLayout(gombok);
    // Tab goes from the second password box to the buttons and reaches the two rights last,
    // although they stand above the buttons.
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, Edit1);
    setTabOrder(Edit1, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, DBCheckBox1);
    setTabOrder(DBCheckBox1, DBCheckBox2);

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(Tbl);
    m_mapper->setItemDelegate(new MezoDelegalt(m_mapper));
    // Typed values reach the model only at the submit() in btnOKClick, so Cancel has nothing from
    // these widgets to undo.
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    m_mapper->addMapping(DBEdit1, Tbl->fieldIndex(QStringLiteral("felhasznalo")));
    m_mapper->addMapping(DBCheckBox1, Tbl->fieldIndex(QStringLiteral("rendszergazda")));
    m_mapper->addMapping(DBCheckBox2, Tbl->fieldIndex(QStringLiteral("torzsszerkeszt")));
    // Loads the row into the mapped widgets, so it must come after the mappings.
    m_mapper->setCurrentIndex(sor);

    DBEdit1->setFocus();
    dialogusKonvencio(this);
    jeloloEnter(this);
}

void Tfrm_FelhasznaloSzerkeszt::btnOKClick()
{
    const QString jelszo = DBEdit2->text();
    // A new user must get a password. For an existing one two empty boxes pass both tests and the
    // stored hash is left alone.
    if (m_uj && jelszo.isEmpty()) {
        HibaUzenet(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    if (jelszo != Edit1->text()) {
        HibaUzenet(QStringLiteral("Hibás jelszó megadás"), this);
        return;
    }
    // Must be read before submit(), which puts the typed name into the model while the database
    // still knows the user by the old one.
    const QString eredetiNev =
        m_tbl->data(m_tbl->index(m_sor, m_tbl->fieldIndex(QStringLiteral("felhasznalo"))), Qt::EditRole).toString();
    data::Tranzakcio t(m_tbl->database());
    if (!t.ok()) {
        HibaUzenet(QStringLiteral("Hiba: ") + t.hiba(), this);
        return;
    }
    // Only an existing user saved without the right can reduce the number of administrators: a new
    // row takes none away, and a ticked box keeps the right.
    if (!m_uj && !DBCheckBox1->isChecked()) {
        bool utolso = false;
        QString hiba;
        if (!utolsoRendszergazda(eredetiNev, &utolso, &hiba, m_tbl->database())) {
            HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
            return;
        }
        if (utolso) {
            HibaUzenet(kUtolsoRendszergazda, this);
            return;
        }
    }
    m_mapper->submit();
    const QModelIndex jelszoMezo = m_tbl->index(m_sor, m_tbl->fieldIndex(QStringLiteral("jelszo")));
    // Taken before the new hash replaces it, for putting back if rogzit fails.
    const QVariant regiJelszo = m_tbl->data(jelszoMezo, Qt::EditRole);
    if (!jelszo.isEmpty()) {
        const QString h = data::jelszo::hash(jelszo);
        // Hashing failed; stopping before setData keeps an empty password out of the row.
        if (h.isEmpty()) {
            HibaUzenet(QStringLiteral("Hiányos adat megadás"), this);
            return;
        }
        m_tbl->setData(jelszoMezo, h);
    }
    QString hiba;
    if (!m_tbl->rogzit(m_sor, m_uj, &hiba)) {
        // A password typed for this try must not stay pending for the next.
        if (!jelszo.isEmpty())
            m_tbl->setData(jelszoMezo, regiJelszo);
        HibaUzenet(QStringLiteral("Hiányos adat megadás"), this);
        return;
    }
    // The row written by rogzit becomes lasting only here, so accept() has to wait for it.
    if (!t.commit()) {
        HibaUzenet(QStringLiteral("Hiba: ") + t.hiba(), this);
        return;
    }
    accept();
}

} // namespace kz::masterdata
