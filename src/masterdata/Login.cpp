#include "masterdata/Login.h"

#include "data/Adatbazis.h"
#include "data/Beall.h"
#include "data/Ertek.h"
#include "data/Jelszo.h"
#include "seged/Fokusz.h"
#include "seged/Seged.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

namespace {

const int kJelszoHossz = 255;

// None of the buttons is the default one, yet Enter on a focused button presses it.
class GombEnter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        auto* b = qobject_cast<QPushButton*>(o);
        if (!b || (k != Qt::Key_Return && k != Qt::Key_Enter))
            return false;
        b->click();
        return true;
    }
};

bool jelszoBeir(const QString& felhasznalo, const QString& jelszo, QString* hiba)
{
    const QString h = data::jelszo::hash(jelszo);
    if (h.isEmpty()) {
        *hiba = QStringLiteral("A jelszó titkosítása nem sikerült.");
        return false;
    }
    QSqlQuery q(data::db());
    q.prepare(QStringLiteral("UPDATE felhasznalo SET jelszo = ? WHERE felhasznalo = ?"));
    q.addBindValue(h);
    q.addBindValue(felhasznalo);
    if (!q.exec()) {
        *hiba = q.lastError().text();
        return false;
    }
    return true;
}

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

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnUjJelszo = new QPushButton(QStringLiteral("Új jelszó"), this);
    btnUjJelszo->setObjectName(QStringLiteral("btnUjJelszo"));
    btnMegsem = new QPushButton(QStringLiteral("Mégsem"), this);
    btnMegsem->setObjectName(QStringLiteral("btnMegsem"));
    // No default button: Enter in the edits moves to the next control.
    auto* gombEnter = new GombEnter(this);
    for (QPushButton* b : {btnOK, btnUjJelszo, btnMegsem}) {
        b->setAutoDefault(false);
        b->installEventFilter(gombEnter);
    }
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_Login::btnOKClick);
    connect(btnUjJelszo, &QPushButton::clicked, this, &Tfrm_Login::btnUjJelszoClick);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);

    auto* racs = new QGridLayout;
    racs->addWidget(new QLabel(QStringLiteral("Felhasználó"), this), 0, 0);
    racs->addWidget(edtFelhasznalo, 0, 1);
    racs->addWidget(new QLabel(QStringLiteral("Jelszó"), this), 1, 0);
    racs->addWidget(edtJelszo, 1, 1);
    racs->setColumnMinimumWidth(1, 180);
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(btnOK);
    gombok->addWidget(btnUjJelszo);
    gombok->addWidget(btnMegsem);
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(racs);
    fo->addLayout(gombok);

    setTabOrder(edtFelhasznalo, edtJelszo);
    setTabOrder(edtJelszo, btnOK);
    setTabOrder(btnOK, btnUjJelszo);
    setTabOrder(btnUjJelszo, btnMegsem);
    edtFelhasznalo->setFocus();
    dialogusKonvencio(this);
}

bool Tfrm_Login::BelepesEllenoriz()
{
    const QString nev = edtFelhasznalo->text();
    const QString jelszo = edtJelszo->text();
    QSqlQuery q(data::db());
    q.prepare(QStringLiteral("SELECT jelszo, rendszergazda, torzsszerkeszt, felhasznalo_nev FROM felhasznalo "
                             "WHERE felhasznalo = ?"));
    q.addBindValue(nev);
    if (!q.exec()) {
        HibaUzenet(QStringLiteral("Hiba: ") + q.lastError().text(), this);
        return false;
    }
    bool jo = false;
    bool tisztaSzoveg = false;
    if (q.next()) {
        const QString tarolt = VarSzoveg(q.value(0));
        if (data::jelszo::isHash(tarolt)) {
            jo = data::jelszo::verify(tarolt, jelszo);
        } else {
            // An older database keeps the password as typed: accepted once
            // when it matches exactly, then stored as a hash.
            jo = tarolt == jelszo;
            tisztaSzoveg = jo;
        }
    }
    if (!jo) {
        HibaUzenet(QStringLiteral("Érvénytelen felhasználó, vagy jelszó"), this);
        return false;
    }
    Beallitasok.torzsszerkeszt = data::igen(q.value(2));
    Beallitasok.rendszergazda = data::igen(q.value(1));
    Beallitasok.felhasznalo_nev = VarSzoveg(q.value(3));
    m_felhasznalo = nev;
    q.finish();
    if (tisztaSzoveg) {
        QString hiba;
        if (!jelszoBeir(nev, jelszo, &hiba))
            HibaUzenet(QStringLiteral("Hiba: ") + hiba, this);
    }
    return true;
}

void Tfrm_Login::btnOKClick()
{
    if (BelepesEllenoriz())
        accept();
}

void Tfrm_Login::btnUjJelszoClick()
{
    if (!BelepesEllenoriz())
        return;
    QString uj, ujra;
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
    InfoUzenet(QStringLiteral("Jelszó változtatás kész."), this);
}

bool ShowLogin(QWidget* owner)
{
    Tfrm_Login d(owner);
    // Centred on the desktop: the main window is not shown yet at start.
    if (QScreen* kepernyo = QGuiApplication::primaryScreen()) {
        d.adjustSize();
        d.move(kepernyo->availableGeometry().center() - d.rect().center());
    }
    return d.exec() == QDialog::Accepted;
}

} // namespace kz::masterdata
