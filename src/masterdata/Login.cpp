/*
 * Asks for a name and a password in a modal dialog and makes that user the session's operator. OK
 * and the password change both start with BelepesEllenoriz, which has belepes check the two edits,
 * applies an accepted result to the session and remembers the name. OK then closes the dialog,
 * while the password change stores a new password for the remembered name and leaves it open.
 * ShowLogin places the window and reports whether it was accepted.
 */
#include "masterdata/Login.h"

#include "data/Beall.h"
#include "masterdata/Belepes.h"
#include "seged/Fokusz.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

namespace {

const int kJelszoHossz = 255;

// None of the buttons is the default one, yet Enter on a focused button presses it.
class GombEnter final : public QObject {
public:
    using QObject::QObject;
    // One object serves the three buttons, since the button concerned arrives as `o`. Returning
    // true keeps the key from the dialog, and click() emits the same signal as the mouse, so the
    // connected slots need no key handling of their own.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        // The cast is valid only because the test above let nothing but key presses through.
        const int k = static_cast<QKeyEvent*>(e)->key();
        auto* b = qobject_cast<QPushButton*>(o);
        if (!b || (k != Qt::Key_Return && k != Qt::Key_Enter))
            return false;
        b->click();
        return true;
    }
};

} // namespace

Tfrm_Login::Tfrm_Login(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Login"));
    setWindowTitle(QStringLiteral("Belépés azonosítás"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    edtFelhasznalo = new QLineEdit(this);
    edtFelhasznalo->setObjectName(QStringLiteral("edtFelhasznalo"));
    edtFelhasznalo->setMaxLength(20);
    edtJelszo = new QLineEdit(this);
    edtJelszo->setObjectName(QStringLiteral("edtJelszo"));
    edtJelszo->setEchoMode(QLineEdit::Password);
    edtJelszo->setMaxLength(kJelszoHossz);

    auto* racs = new QGridLayout;
    racs->addWidget(new QLabel(QStringLiteral("Felhasználó"), this), 0, 0);
    racs->addWidget(edtFelhasznalo, 0, 1);
    racs->addWidget(new QLabel(QStringLiteral("Jelszó"), this), 1, 0);
    racs->addWidget(edtJelszo, 1, 1);
    racs->setColumnMinimumWidth(1, 180);
    OkMegsem m;
    m.megsemElvet = true;
    m.jobbra = false; // the three buttons share the row's width
    QHBoxLayout* gombok = okMegsemGombok(this, btnOK, btnMegsem, m);
    // "Új jelszó" stands between the two.
    btnUjJelszo = new QPushButton(QStringLiteral("Új jelszó"), this);
    btnUjJelszo->setObjectName(QStringLiteral("btnUjJelszo"));
    // Inserting at the index of btnMegsem pushes that button one place on: if it stood at 1, the
    // new button gets 1 and btnMegsem 2.
    gombok->insertWidget(gombok->indexOf(btnMegsem), btnUjJelszo);
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(racs);
    fo->addLayout(gombok);
    // No default button: Enter in the edits moves to the next control.
    auto* gombEnter = new GombEnter(this);
    for (QPushButton* b : {btnOK, btnUjJelszo, btnMegsem}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
        // would then press one of them.
        b->setAutoDefault(false);
        b->installEventFilter(gombEnter);
    }
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_Login::btnOKClick);
    connect(btnUjJelszo, &QPushButton::clicked, this, &Tfrm_Login::btnUjJelszoClick);

    setTabOrder(edtFelhasznalo, edtJelszo);
    setTabOrder(edtJelszo, btnOK);
    setTabOrder(btnOK, btnUjJelszo);
    setTabOrder(btnUjJelszo, btnMegsem);
    edtFelhasznalo->setFocus();
    dialogusKonvencio(this);
}

// The message is tested apart from ok, because an accepted login can carry one too. The name is
// remembered only on success, so m_felhasznalo is a name whose password was accepted.
bool Tfrm_Login::BelepesEllenoriz()
{
    const BelepesEredmeny e = belepes(edtFelhasznalo->text(), edtJelszo->text());
    if (e.ok) {
        e.alkalmaz();
        m_felhasznalo = edtFelhasznalo->text();
    }
    if (!e.uzenet.isEmpty())
        HibaUzenet(e.uzenet, this);
    return e.ok;
}

void Tfrm_Login::btnOKClick()
{
    // After a refusal the dialog stays open with its edits as typed, ready for another try.
    if (BelepesEllenoriz())
        accept();
}

void Tfrm_Login::btnUjJelszoClick()
{
    // The current password has to be accepted before a new one can be given.
    if (!BelepesEllenoriz())
        return;
    QString uj, ujra;
    // A false from either input box ends the change with the old password still stored.
    if (!BeviteliAblak(QStringLiteral("Jelszó megadása"), QStringLiteral("Add meg az új jelszót"), QString(), uj,
                       this))
        return;
    if (!BeviteliAblak(QStringLiteral("Megerősítés"), QStringLiteral("Add újra az új jelszót"), QString(), ujra,
                       this))
        return;
    if (uj != ujra) {
        HibaUzenet(QStringLiteral("A megadott jelszavak nem egyezőek"), this);
        return;
    }
    QString hiba;
    if (!jelszoBeir(m_felhasznalo, uj, &hiba)) {
        HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
        return;
    }
    // The password edit still holds the old text, so the new password has to be typed there before
    // OK.
    InfoUzenet(QStringLiteral("Jelszó változtatás kész."), this);
}

bool ShowLogin(QWidget* owner)
{
    Tfrm_Login d(owner);
    // Centred on the desktop: the main window is not shown yet at start.
    if (QScreen* kepernyo = QGuiApplication::primaryScreen()) {
        // Sets the final size first, since the centre is worked out from it. On a free area of
        // 1920 x 1040 at the origin the centre is (959, 519); a 300 x 140 dialog has its own at
        // (149, 69), so it moves to (810, 450).
        d.adjustSize();
        d.move(kepernyo->availableGeometry().center() - d.rect().center());
    }
    return d.exec() == QDialog::Accepted;
}

} // namespace kz::masterdata
