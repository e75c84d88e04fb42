/*
 * Asks the operator what to do at a start without a database and hands the answers on. The
 * constructor builds the form, and allapot() enables the fields the chosen radio button needs,
 * after each switch and once at the start. OK collects the fields into an ElsoInditasAdat and
 * calls elsoInditasVegrehajt(), which does the work. The dialog closes as accepted when that
 * succeeds, so a failure leaves it open for another try. ShowElsoInditas() runs it modally and
 * copies the results out.
 */
#include "shell/ElsoInditas.h"

#include "seged/Parbeszed.h"
#include "seged/Seged.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kz::shell {

using namespace kz::seged;

// Keeps its own copies of the folders and the day, so a caller may pass temporaries, as inditas()
// does.
Tfrm_ElsoInditas::Tfrm_ElsoInditas(const ElsoInditasHelyek& helyek, const QDate& ma, QWidget* parent)
    : QDialog(parent), m_helyek(helyek), m_ma(ma)
{
    setObjectName(QStringLiteral("frm_ElsoInditas"));
    setWindowTitle(QStringLiteral("Kazetor - első indítás"));
    auto* lay = new QVBoxLayout(this);

    Label1 = new QLabel(QStringLiteral("Az adatmappában nincs adatbázis:\n%1\nMit szeretne tenni?")
                            .arg(QDir::toNativeSeparators(helyek.adatMappa)),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lay->addWidget(Label1);

    // The group makes the three choices exclusive, so checking one unchecks the other two. Its
    // signal is also the one place where a switch is noticed.
    auto* csoport = new QButtonGroup(this);
    rbUjBolt = new QRadioButton(QStringLiteral("Új bolt létrehozása"), this);
    rbUjBolt->setObjectName(QStringLiteral("rbUjBolt"));
    rbUjBolt->setChecked(true);
    csoport->addButton(rbUjBolt);
    lay->addWidget(rbUjBolt);
    auto* urlap = new QFormLayout;
    urlap->setContentsMargins(24, 0, 0, 0);
    EditNev = new QLineEdit(this);
    EditNev->setObjectName(QStringLiteral("EditNev"));
    EditNev->setMaxLength(50); // the width of `tulajdonos`
    urlap->addRow(QStringLiteral("A bolt neve:"), EditNev);
    lay->addLayout(urlap);

    rbMeglevo = new QRadioButton(QStringLiteral("Meglévő adatmappa megnyitása"), this);
    rbMeglevo->setObjectName(QStringLiteral("rbMeglevo"));
    csoport->addButton(rbMeglevo);
    lay->addWidget(rbMeglevo);
    auto* sor = new QHBoxLayout;
    sor->setContentsMargins(24, 0, 0, 0);
    EditMappa = new QLineEdit(this);
    EditMappa->setObjectName(QStringLiteral("EditMappa"));
    btnTallozas = new QPushButton(QStringLiteral("Tallózás..."), this);
    btnTallozas->setObjectName(QStringLiteral("btnTallozas"));
    sor->addWidget(EditMappa, 1);
    sor->addWidget(btnTallozas);
    lay->addLayout(sor);

    rbBemutato = new QRadioButton(QStringLiteral("Bemutató bolt"), this);
    rbBemutato->setObjectName(QStringLiteral("rbBemutato"));
    rbBemutato->setToolTip(QStringLiteral("Mintaadatokkal kitöltött bolt a saját mappájában: ")
                           + QDir::toNativeSeparators(bemutatoMappa(helyek.programMappa)));
    csoport->addButton(rbBemutato);
    lay->addWidget(rbBemutato);

    // One pair of password fields serves both the new shop and the demo shop; allapot() decides
    // when it can be typed in.
    auto* jelszavak = new QFormLayout;
    EditJelszo = new QLineEdit(this);
    EditJelszo->setObjectName(QStringLiteral("EditJelszo"));
    EditJelszo->setEchoMode(QLineEdit::Password);
    EditJelszo2 = new QLineEdit(this);
    EditJelszo2->setObjectName(QStringLiteral("EditJelszo2"));
    EditJelszo2->setEchoMode(QLineEdit::Password);
    jelszavak->addRow(QStringLiteral("A \"rendszergazda\" jelszava:"), EditJelszo);
    jelszavak->addRow(QStringLiteral("Jelszó még egyszer:"), EditJelszo2);
    lay->addLayout(jelszavak);

    auto* gombok = new QHBoxLayout;
    gombok->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnMegsem = new QPushButton(QStringLiteral("Mégsem"), this);
    btnMegsem->setObjectName(QStringLiteral("btnMegsem"));
    gombok->addWidget(btnOK);
    gombok->addWidget(btnMegsem);
    lay->addLayout(gombok);

    // A switch toggles two buttons, one off and one on, so allapot() may run twice for it; it
    // works from the current state, and the repeat changes nothing.
    connect(csoport, &QButtonGroup::buttonToggled, this, [this] { allapot(); });
    connect(btnTallozas, &QPushButton::clicked, this, &Tfrm_ElsoInditas::btnTallozasClick);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_ElsoInditas::btnOKClick);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
    // The new shop was checked before the signal was connected, so the fields get their first
    // state from this call.
    allapot();
    resize(480, sizeHint().height());
}

// Derives the enabled state of each field from the radio buttons and from the disk. With the demo
// shop chosen and its kazetor.db already present, both password fields are grey; without that file
// they open.
void Tfrm_ElsoInditas::allapot()
{
    EditNev->setEnabled(rbUjBolt->isChecked());
    EditMappa->setEnabled(rbMeglevo->isChecked());
    btnTallozas->setEnabled(rbMeglevo->isChecked());
    // A demo shop made earlier is opened as it is; it needs no password.
    const bool demoVan = QFileInfo::exists(bemutatoMappa(m_helyek.programMappa) + QStringLiteral("/kazetor.db"));
    const bool jelszo = rbUjBolt->isChecked() || (rbBemutato->isChecked() && !demoVan);
    EditJelszo->setEnabled(jelszo);
    EditJelszo2->setEnabled(jelszo);
}

void Tfrm_ElsoInditas::btnTallozasClick()
{
    // Browsing starts from the folder already typed, or from the home folder when the box is
    // empty. A cancelled choice gives an empty string and leaves the box as it was.
    const QString kezdo = EditMappa->text().isEmpty() ? QDir::homePath() : EditMappa->text();
    const QString m = fajlparbeszed().mappa(this, QStringLiteral("Adatmappa kiválasztása"), kezdo);
    if (!m.isEmpty())
        EditMappa->setText(QDir::toNativeSeparators(m));
}

// Gathers the fields, runs the chosen start and accepts the dialog on success. The fields are
// passed on as typed, without a test here; a refusal comes back as the text in `hiba`.
void Tfrm_ElsoInditas::btnOKClick()
{
    ElsoInditasAdat a;
    a.valasztas = rbUjBolt->isChecked()     ? ElsoValasztas::UjBolt
                  : rbMeglevo->isChecked() ? ElsoValasztas::Meglevo
                                           : ElsoValasztas::Bemutato;
    a.boltNev = EditNev->text();
    a.jelszo = EditJelszo->text();
    a.jelszo2 = EditJelszo2->text();
    // The box shows the system's own separators, so the path is turned back to forward slashes,
    // the form Qt works with.
    a.mappa = QDir::fromNativeSeparators(EditMappa->text());
    QString hiba;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = elsoInditasVegrehajt(a, m_helyek, m_ma, &m_adatMappa, &hiba, &m_ujBolt);
    // The wait cursor is taken off before an error message can appear, otherwise it would stay
    // over the message box.
    QApplication::restoreOverrideCursor();
    // The typed passwords are not kept in the dialog longer than needed.
    EditJelszo->clear();
    EditJelszo2->clear();
    // After an error the name, the folder and the choice are still there, but the passwords have
    // to be typed again.
    if (!ok) {
        HibaUzenet(hiba, this);
        return;
    }
    accept();
}

bool ShowElsoInditas(const ElsoInditasHelyek& helyek, const QDate& ma, QString* adatMappa, QWidget* owner,
                     bool* ujBolt)
{
    Tfrm_ElsoInditas f(helyek, ma, owner);
    if (f.exec() != QDialog::Accepted)
        return false;
    // Both results are optional and are written only after acceptance; a cancelled dialog leaves
    // the caller's variables as they were.
    if (adatMappa)
        *adatMappa = f.adatMappa();
    if (ujBolt)
        *ujBolt = f.ujBolt();
    return true;
}

} // namespace kz::shell
