/*
 * Asks for one date in a small modal dialog. DatumBeker() puts the caller's date into the picker,
 * runs the dialog and copies the picked date back on OK.
 */
#include "rental/Datumbe.h"

#include "seged/RacsSeged.h"
#include "seged/Fokusz.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz::rental {

using namespace kz::seged;

Tfrm_Datumbe::Tfrm_Datumbe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Datumbe"));
    setWindowTitle(QStringLiteral("Dátum megadása"));
    auto* l = new QVBoxLayout(this);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    l->addWidget(DateTimePicker1);
    seged::okMegsemGombok(this, l, btnOK, btnMegsem);
    // The tab order starts at OK and reaches the date last, matching the initial focus set at the
    // end.
    setTabOrder(btnOK, btnMegsem);
    setTabOrder(btnMegsem, DateTimePicker1);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
    dialogusKonvencio(this);
    // With the focus on OK, the offered date can be accepted without touching the picker.
    btnOK->setFocus();
}

bool DatumBeker(QDate& datum, QWidget* owner)
{
    Tfrm_Datumbe f(owner);
    f.DateTimePicker1->setDate(datum);
    // Cancelling leaves the caller's `datum` as it was.
    if (f.exec() != QDialog::Accepted)
        return false;
    datum = f.DateTimePicker1->date();
    return true;
}

} // namespace kz::rental
