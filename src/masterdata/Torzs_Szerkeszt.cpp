/*
 * Builds an edit form from a table description and carries its input back to the model. The
 * constructor makes one control per field, chosen by the field's kind, and maps each to its model
 * column. A manual-submit mapper fills the controls from the edited row and holds typing back
 * until btnOKClick() submits it. The model's rogzit() then checks and writes the row, and its
 * answer decides whether the dialog closes.
 */
#include "masterdata/Torzs_Szerkeszt.h"

#include "masterdata/MezoDelegalt.h"
#include "masterdata/TorzsModell.h"
#include "seged/Fokusz.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

Tfrm_Torzs_Szerkeszt::Tfrm_Torzs_Szerkeszt(TorzsModell* Tbl, int sor, bool uj, QWidget* parent)
    : QDialog(parent), m_tbl(Tbl), m_sor(sor), m_uj(uj)
{
    const TorzsLeiras& l = Tbl->leiras();
    setObjectName(QStringLiteral("frm_%1_Szerkeszt").arg(l.nev));
    setWindowTitle(l.szerkesztoCim);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(Tbl);
    m_mapper->setItemDelegate(new MezoDelegalt(m_mapper));
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);

    auto* racs = new QGridLayout;
    int edit = 0, lista = 0, jelzo = 0;
    for (const TorzsMezo& m : l.mezok) {
        // An empty QGridLayout already counts one row, so the first field lands in row 1 and each
        // later one below it.
        const int sorSzam = racs->rowCount();
        QWidget* w = nullptr;
        switch (m.fajta) {
        case MezoFajta::Szoveg:
        case MezoFajta::Betu:
        case MezoFajta::Egesz:
        case MezoFajta::Szam: {
            auto* le = new QLineEdit(this);
            le->setObjectName(QStringLiteral("DBEdit%1").arg(++edit));
            // A size of 0 or less leaves the line edit's default length limit.
            if (m.meret > 0)
                le->setMaxLength(m.meret);
            if (m.fajta == MezoFajta::Szam)
                MezoDelegalt::szamMezo(le);
            if (m.fajta == MezoFajta::Betu) {
                QFont f = le->font();
                f.setBold(true);
                le->setFont(f);
                le->setMaximumWidth(le->fontMetrics().horizontalAdvance(QStringLiteral("WW")) * 2);
                // textEdited fires for typing but not for setText(), so the handler does not call
                // itself. setText() moves the cursor to the end, hence the saved position.
                connect(le, &QLineEdit::textEdited, le, [le](const QString& t) {
                    const int p = le->cursorPosition();
                    le->setText(t.toUpper());
                    le->setCursorPosition(p);
                });
            }
            w = le;
            break;
        }
        case MezoFajta::Lista: {
            auto* cb = new QComboBox(this);
            cb->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(++lista));
            // The name is shown; the key travels as the item's user data.
            for (const auto& [kulcs, nev] : Tbl->lista(m.mezo))
                cb->addItem(nev, kulcs);
            w = cb;
            break;
        }
        case MezoFajta::Irany:
            w = new IranyCsoport(m.cimke, this);
            break;
        case MezoFajta::Jelzo:
            w = new QCheckBox(m.cimke, this);
            w->setObjectName(QStringLiteral("DBCheckBox%1").arg(++jelzo));
            break;
        }
        if (m.fajta == MezoFajta::Irany || m.fajta == MezoFajta::Jelzo) {
            racs->addWidget(w, sorSzam, 0, 1, 2);
        } else {
            auto* cimke = new QLabel(m.cimke, this);
            cimke->setBuddy(w);
            racs->addWidget(cimke, sorSzam, 0);
            racs->addWidget(w, sorSzam, 1);
        }
        m_vezerlok.insert(m.mezo, w);
        m_mapper->addMapping(w, Tbl->fieldIndex(m.mezo));
    }
    racs->setColumnMinimumWidth(1, 200);

    OkMegsem m;
    m.megsemElvet = true; // "OK" closes only after the row is written
    QHBoxLayout* gombok = okMegsemGombok(this, btnOK, btnMegsem, m);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_Torzs_Szerkeszt::btnOKClick);
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(racs);
    fo->addStretch();
    fo->addLayout(gombok);

    // Comes after all mappings, so this one call fills every control from the row.
    m_mapper->setCurrentIndex(sor);
    if (!l.mezok.isEmpty())
        m_vezerlok.value(l.mezok.first().mezo)->setFocus();
    dialogusKonvencio(this);
    jeloloEnter(this);
}

void Tfrm_Torzs_Szerkeszt::btnOKClick()
{
    // Must run before rogzit(), which works on the model's pending row and would otherwise miss
    // what was typed.
    m_mapper->submit();
    QString hiba;
    if (m_tbl->rogzit(m_sor, m_uj, &hiba))
        accept();
    else
        HibaUzenet(QStringLiteral("Hiányos, vagy hibás adatmegadás\n") + hiba, this);
}

} // namespace kz::masterdata
