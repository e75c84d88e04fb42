#include "reports/Idoszak.h"

#include "shell/Fokusz.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz {

QDate haromHonappalKorabban(const QDate& nap) { return nap.addMonths(-3); }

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
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* megsem = new QPushButton(QStringLiteral("Mégsem"), this);
    megsem->setObjectName(QStringLiteral("btnMegsem"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(megsem, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(eAlso);
    l->addWidget(eFelso);
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(ok);
    gombok->addWidget(megsem);
    l->addLayout(gombok);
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

} // namespace kz
