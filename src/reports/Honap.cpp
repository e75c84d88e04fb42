/*
 * Asks the user for a month range and hands it back as two texts. HonapBeker fills both boxes of a
 * modal Tfrm_Honap from cassaHonapok and preselects the first and last entries. It writes to the
 * caller's strings after OK; a cancel leaves them untouched.
 */
#include "reports/Honap.h"

#include "data/Adatbazis.h"
#include "reports/Idoszak.h"
#include "seged/Fokusz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSqlQuery>

namespace kz::reports {

using namespace kz::seged;

QStringList cassaHonapok()
{
    QStringList out;
    QSqlQuery q(data::db());
    q.setForwardOnly(true);
    // A null idoszak sorts first and becomes an empty text; a failed query leaves the list empty.
    if (q.exec(QStringLiteral("SELECT DISTINCT idoszak FROM cassa ORDER BY 1 NULLS FIRST;")))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

Tfrm_Honap::Tfrm_Honap(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Honap"));
    setWindowTitle(QStringLiteral("Időszak megadása"));
    auto doboz = [this](const char* nev) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nev));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(110);
        return c;
    };
    cbTol = doboz("ComboBox1");
    cbIg = doboz("ComboBox2");

    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(QStringLiteral("tól"), this), 0, 1);
    l->addWidget(cbTol, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("ig"), this), 1, 1);
    l->addWidget(cbIg, 1, 0);
    l->addLayout(idoszakGombok(this), 2, 0, 1, 2);
    l->setSizeConstraint(QLayout::SetFixedSize);
    dialogusKonvencio(this);
}

bool HonapBeker(QString& tol, QString& ig, QWidget* owner)
{
    Tfrm_Honap f(owner);
    const QStringList honapok = cassaHonapok();
    f.cbTol->addItems(honapok);
    f.cbIg->addItems(honapok);
    f.cbTol->setEditText(honapok.value(0));
    // last() needs a non-empty list, while value(0) gives an empty text for an empty one. Entries
    // 202401, 202402 and 202403 preselect 202401 and 202403.
    f.cbIg->setEditText(honapok.isEmpty() ? QString() : honapok.last());
    if (f.exec() != QDialog::Accepted)
        return false;
    tol = f.cbTol->currentText();
    ig = f.cbIg->currentText();
    return true;
}

} // namespace kz::reports
