/*
 * Asks for a start and an end day, and builds the button row that the month dialog shares.
 * IdoszakBeker loads the caller's dates into a modal Tfrm_Idoszak and overwrites them after OK, so
 * they serve as both defaults and result. The two days come back as picked, in either order.
 */
#include "reports/Idoszak.h"

#include "seged/Fokusz.h"
#include "seged/RacsSeged.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz::reports {

using namespace kz::seged;

// addMonths also carries the year: 15 January 2024 gives 15 October 2023.
QDate haromHonappalKorabban(const QDate& nap) { return nap.addMonths(-3); }

QHBoxLayout* idoszakGombok(QDialog* d)
{
    QPushButton* ok = nullptr;
    QPushButton* megsem = nullptr;
    OkMegsem m;
    m.okElfogad = m.megsemElvet = true;
    m.jobbra = false;
    return okMegsemGombok(d, ok, megsem, m);
}

Tfrm_Idoszak::Tfrm_Idoszak(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Idoszak"));
    setWindowTitle(QStringLiteral("Időszak megadása"));
    auto datum = [this](const char* nev) {
        auto* e = new QDateEdit(this);
        e->setObjectName(QString::fromLatin1(nev));
        e->setCalendarPopup(false);
        e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        e->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        return e;
    };
    eAlso = datum("eAlso");
    eFelso = datum("eFelso");
    auto* l = new QVBoxLayout(this);
    l->addWidget(eAlso);
    l->addWidget(eFelso);
    l->addLayout(idoszakGombok(this));
    // SetFixedSize holds the dialog at its size hint, so the user cannot resize it.
    l->setSizeConstraint(QLayout::SetFixedSize);
    dialogusKonvencio(this);
}

bool IdoszakBeker(QDate& also, QDate& felso, QWidget* owner)
{
    Tfrm_Idoszak f(owner);
    f.eAlso->setDate(also);
    f.eFelso->setDate(felso);
    if (f.exec() != QDialog::Accepted)
        return false;
    also = f.eAlso->date();
    felso = f.eFelso->date();
    return true;
}

} // namespace kz::reports
