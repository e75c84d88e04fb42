/*
 * Builds a modal about box and shows it. The constructor lays out a raised panel with a picture, a
 * heading and fixed captions above a centred OK button, then freezes the size. ShowNevjegy fills
 * in the heading, which the constructor leaves empty, and blocks until the dialog closes.
 */
#include "shell/Nevjegy.h"

#include "seged/Fokusz.h"
#include "shell/logo.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz::shell {

using namespace kz::seged;

Tfrm_Nevjegy::Tfrm_Nevjegy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Nevjegy"));
    setWindowTitle(QStringLiteral("Névjegy"));
    auto* lay = new QVBoxLayout(this);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    auto* pl = new QVBoxLayout(panel);

    auto* felso = new QHBoxLayout;
    auto* kep = new QLabel(panel);
    // 120 by 72 is a bounding box, not the final size: a 400 by 200 picture would become 120 by
    // 60.
    kep->setPixmap(Tfrm_Logo::kep().scaled(120, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    felso->addWidget(kep);
    ProductName = new QLabel(panel);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont pf(QStringLiteral("Arial"));
    pf.setPixelSize(15);
    pf.setBold(true);
    ProductName->setFont(pf);
    ProductName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    felso->addWidget(ProductName, 1);
    pl->addLayout(felso);

    // Captions stack in call order, because each call appends to the panel's layout. Copying the
    // label's own font changes only the weight and keeps family and size.
    auto felirat = [&](const QString& s, bool vastag, Qt::Alignment igazit) {
        auto* l = new QLabel(s, panel);
        QFont f = l->font();
        f.setBold(vastag);
        l->setFont(f);
        l->setAlignment(igazit);
        pl->addWidget(l);
        return l;
    };
    felirat(QStringLiteral("Kazetor"), true, Qt::AlignLeft);
    felirat(QStringLiteral("Videotéka és kölcsönző nyilvántartó program"), false, Qt::AlignLeft);
    pl->addSpacing(8);
    felirat(QStringLiteral("Elérhetőség"), true, Qt::AlignLeft);
    felirat(QStringLiteral("Kelmor Szoftver\nLevél: info@kelmor.hu\nHonlap: www.kelmor.hu"), false,
            Qt::AlignHCenter);
    pl->addSpacing(8);
    felirat(QStringLiteral("Készítette: Kelmor Szoftver"), false, Qt::AlignLeft);
    lay->addWidget(panel);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* gombok = new QHBoxLayout;
    gombok->addStretch();
    gombok->addWidget(btnOK);
    gombok->addStretch();
    lay->addLayout(gombok);
    // Must follow the last widget, since the hint is taken once. The heading is still empty here,
    // so text set later has to fit the room already reserved.
    setFixedSize(sizeHint());
    dialogusKonvencio(this);
}

void ShowNevjegy(QWidget* owner)
{
    // On the stack, so the dialog and its child widgets are destroyed on return and do not pile up
    // under the owner.
    Tfrm_Nevjegy f(owner);
    f.ProductName->setText(QStringLiteral("Kazetor\nV1.4.0.59"));
    f.exec();
}

} // namespace kz::shell
