/*
 * Builds a small modal dialog with a group of radio buttons above OK and cancel, and two functions
 * that use it to ask for a fee period or an output type. A caller adds the choices, preselects
 * one, runs the dialog and reads back the index. That index is the order in which the choices were
 * added, so it is the link between a caption and its meaning.
 */
#include "seged/TagdijFizet.h"

#include "data/Beall.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kz::seged {

Tfrm_TagdijFizet::Tfrm_TagdijFizet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_TagdijFizet"));
    setWindowTitle(QStringLiteral("Tagdíj fizetés"));
    RadioGroup1 = new QGroupBox(QStringLiteral("Időszak"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The layout installs itself on the group box, where addItem() later finds it through
    // layout().
    new QVBoxLayout(RadioGroup1);
    m_csoport = new QButtonGroup(this);
    OkMegsem m;
    m.okAlapertelmezett = m.okElfogad = m.megsemElvet = true;
    QHBoxLayout* gombok = okMegsemGombok(this, btnOK, btnMegsem, m);
    auto* l = new QVBoxLayout(this);
    l->addWidget(RadioGroup1);
    l->addLayout(gombok);
    setMinimumWidth(260);
}

void Tfrm_TagdijFizet::addItem(const QString& szoveg)
{
    auto* rb = new QRadioButton(szoveg, RadioGroup1);
    // The number of buttons so far becomes the id, so ids run 0, 1, 2 in the order of adding;
    // itemIndex() returns -1 while none is checked.
    m_csoport->addButton(rb, m_csoport->buttons().size());
    RadioGroup1->layout()->addWidget(rb);
}

int Tfrm_TagdijFizet::itemIndex() const { return m_csoport->checkedId(); }

void Tfrm_TagdijFizet::setItemIndex(int i)
{
    // An index without a button leaves the selection unchanged.
    if (auto* b = m_csoport->button(i))
        b->setChecked(true);
}

// On cancel, `idoszak` and `dij` keep the caller's values.
bool TagdijValaszt(int& idoszak, double& dij, QWidget* owner)
{
    Tfrm_TagdijFizet f(owner);
    f.addItem(QStringLiteral("Negyedéves: ") + SzamSzoveg(data::bolt().dijnegyed) + QStringLiteral(".-"));
    f.addItem(QStringLiteral("Féléves: ") + SzamSzoveg(data::bolt().dijfel) + QStringLiteral(".-"));
    f.addItem(QStringLiteral("Teljes évre: ") + SzamSzoveg(data::bolt().dijev) + QStringLiteral(".-"));
    f.setItemIndex(0);
    if (f.exec() != QDialog::Accepted)
        return false;
    idoszak = f.itemIndex();
    // The order must match the addItem() calls above: index 1 is the half-year choice and picks
    // `dijfel`. The clamp keeps the array access within 0 to 2.
    const double dijak[3] = {data::bolt().dijnegyed, data::bolt().dijfel, data::bolt().dijev};
    dij = dijak[qBound(0, idoszak, 2)];
    return true;
}

int NyomtatasTipusValaszt(QWidget* owner)
{
    Tfrm_TagdijFizet f(owner);
    f.setWindowTitle(QStringLiteral("Nyomtatás típusa"));
    f.addItem(QStringLiteral("Nyomtatás"));
    f.addItem(QStringLiteral("Nyomtatási kép"));
    f.addItem(QStringLiteral("CSV export"));
    f.setItemIndex(0);
    return f.exec() == QDialog::Accepted ? f.itemIndex() : -1;
}

} // namespace kz::seged
