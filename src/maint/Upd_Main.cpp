/*
 * Builds the maintenance window and runs the database jobs behind its buttons on the window's own
 * thread. The INI settings read at start stay in m_szerver, and kapcsolat() joins them with the
 * folder currently in Edit1, so a job sees the field as it stands when its button is pressed.
 * Where a server may be involved, kiszolgaloJelszo() has to come before kapcsolat(), which copies
 * m_szerver. The jobs with a futtat() report through the callbacks of visszajelzes(), which move
 * the bar, set the status line and open messages; alaphelyzet() clears bar and status afterwards.
 * The Paradox take-over uses its own two callbacks and keeps the window live.
 */
#include "maint/Upd_Main.h"

#include "data/Adatbazis.h"
#include "data/Engine.h"
#include "data/Ini.h"
#include "maint/Athelyezes.h"
#include "maint/IndexUjraepites.h"
#include "maint/ParadoxAtvetel.h"
#include "maint/Verziovaltas.h"
#include "maint/Visszaallitas.h"
#include "seged/Fokusz.h"
#include "seged/Haladas.h"
#include "seged/Parbeszed.h"
#include "seged/Seged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QStyle>
#include <QVBoxLayout>

namespace kz::maint {

using namespace kz::seged;

namespace {

const QString kVerzio = QStringLiteral("1.4.0.59");
const QString kCrLf = QStringLiteral("\r\n");

QString natv(const QString& fajl) { return QDir::toNativeSeparators(fajl); }

} // namespace

// True means that nothing is left under this name, so a file that was missing from the start
// counts as deleted. On failure the user has already been told when false comes back, and the
// caller need not show a second message.
bool FajlTorol(const QString& fajl, QWidget* owner)
{
    // exists() follows a symbolic link and says false when its target is gone. The second test
    // catches such a dangling link, so that the link itself is still removed below.
    if (!QFileInfo::exists(fajl) && !QFileInfo(fajl).isSymLink())
        return true;
    if (QFile::remove(fajl))
        return true;
    HibaUzenet(QStringLiteral("A következő file nem törölhető, valószínüleg használatban van:") + kCrLf + natv(fajl),
               owner);
    return false;
}

// Creates the widgets, lays them out and connects the buttons before FormCreate() runs, because
// that method writes into Edit1 and Label1.
Tfrm_Upd_Main::Tfrm_Upd_Main(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Upd_Main"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));

    Label1 = new QLabel(QStringLiteral("Adatbázis elérési útvonala"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QFont vastag = Edit1->font();
    vastag.setBold(true);
    Edit1->setFont(vastag);
    Label1->setBuddy(Edit1);

    Button1 = new QPushButton(QStringLiteral("Karbantartás"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("Verzióváltás"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    btnUjAdatbazis = new QPushButton(QStringLiteral("Új adatbázis"), this);
    btnUjAdatbazis->setObjectName(QStringLiteral("btnUjAdatbazis"));
    btnUjAdatbazis->setToolTip(QStringLiteral("Üres adatbázis létrehozása a megadott mappában"));
    btnParadox = new QPushButton(QStringLiteral("Paradox adatok átvétele"), this);
    btnParadox->setObjectName(QStringLiteral("btnParadox"));
    btnParadox->setToolTip(QStringLiteral("A régi (Paradox) táblák adatainak átvétele új adatbázisba a megadott mappában"));
    btnVisszaallit = new QPushButton(QStringLiteral("Visszaállítás archívumból"), this);
    btnVisszaallit->setObjectName(QStringLiteral("btnVisszaallit"));
    btnVisszaallit->setToolTip(QStringLiteral("A megadott mappa adatbázisának cseréje egy archívum (ZIP) adatbázisára"));
    btnAthelyez = new QPushButton(QStringLiteral("Áthelyezés PostgreSQL-re"), this);
    btnAthelyez->setObjectName(QStringLiteral("btnAthelyez"));
    btnAthelyez->setToolTip(QStringLiteral("A megadott mappa adatbázisának átmásolása a Kazetor.ini-ben megadott "
                                           "PostgreSQL adatbázisba, több pulthoz"));
    Button2 = new QPushButton(QStringLiteral("Bezárás"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::ClickFocus); // not in the Tab chain
    QFont courier(QStringLiteral("Courier New"), 9);
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    // QFont holds the wish, QFontInfo the font really found. Where Courier New is missing and a
    // proportional font was put in its place, the system's fixed-width font is taken instead.
    if (!QFontInfo(courier).fixedPitch())
        courier = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Memo1->setFont(courier);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QStringList sorok = {
        QStringLiteral("Lépések, ha új verziót kíván telepíteni:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se fusson a Kazetor program."),
        QStringLiteral("2. Nyomja meg a verzióváltás gombot a frissítéshez."),
        QStringLiteral("3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."),
        QString(),
        QStringLiteral("Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se működjön a Kazetor program."),
        QStringLiteral("2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, optimalizálásához."),
    };
    Memo1->setPlainText(sorok.join(QLatin1Char('\n')));
    // The memo does not wrap, so its size is computed from the text: the widest line, and one line
    // height more than there are lines, here 11 for 10. keret adds the frame and the document
    // margin of both sides and 8 spare pixels, which keeps scroll bars away. The font must be set
    // before this.
    const QFontMetrics fm(Memo1->font());
    int szeles = 0;
    for (const QString& s : sorok)
        szeles = qMax(szeles, fm.horizontalAdvance(s));
    const int keret = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())) + 8;
    Memo1->setFixedSize(szeles + keret, fm.lineSpacing() * int(sorok.size() + 1) + keret);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar starts at 1, not 0. To be full after n steps it therefore needs a maximum of 1 + n,
    // which is why several slots below set minimum() + n.
    ProgressBar1->setRange(1, 100);
    ProgressBar1->setValue(1);
    ProgressBar1->setTextVisible(false);

    auto* fej = new QHBoxLayout;
    fej->addWidget(Image1, 0, Qt::AlignTop);
    auto* utvonal = new QVBoxLayout;
    utvonal->addWidget(Label1);
    utvonal->addWidget(Edit1);
    fej->addLayout(utvonal, 1);

    auto* gombok = new QHBoxLayout;
    gombok->addWidget(Button1);
    gombok->addWidget(Button3);
    gombok->addWidget(btnUjAdatbazis);
    gombok->addWidget(btnParadox);
    gombok->addWidget(btnVisszaallit);
    gombok->addWidget(btnAthelyez);
    gombok->addStretch(1);
    gombok->addWidget(Button2);

    auto* fo = new QVBoxLayout(this);
    fo->addLayout(fej);
    fo->addLayout(gombok);
    fo->addWidget(Memo1);
    fo->addWidget(Label2);
    fo->addWidget(ProgressBar1);
    // The window takes its size from the layout and the user cannot change it. A longer Label1 or
    // button caption set later resizes the window by itself.
    fo->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes from Button1 to Button2 and then to Button3, which differs from the order on the
    // screen, where Button2 stands last.
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, btnUjAdatbazis);
    setTabOrder(btnUjAdatbazis, btnParadox);
    setTabOrder(btnParadox, btnVisszaallit);
    setTabOrder(btnVisszaallit, btnAthelyez);

    connect(Button1, &QPushButton::clicked, this, &Tfrm_Upd_Main::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &Tfrm_Upd_Main::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &Tfrm_Upd_Main::Button2Click);
    connect(btnUjAdatbazis, &QPushButton::clicked, this, &Tfrm_Upd_Main::btnUjAdatbazisClick);
    connect(btnParadox, &QPushButton::clicked, this, &Tfrm_Upd_Main::btnParadoxClick);
    connect(btnVisszaallit, &QPushButton::clicked, this, &Tfrm_Upd_Main::btnVisszaallitClick);
    connect(btnAthelyez, &QPushButton::clicked, this, &Tfrm_Upd_Main::btnAthelyezClick);

    FormCreate();
    dialogusKonvencio(this);
    Edit1->setFocus();
}

Tfrm_Upd_Main::~Tfrm_Upd_Main() { data::bezar(kKapcsolat); }

// Fills Edit1 and m_szerver from the INI; without an entry for the folder, Edit1 gets Data under
// the program's folder. Nothing is written back here.
void Tfrm_Upd_Main::FormCreate()
{
    // Read only: a folder typed into Edit1 serves until the tool ends.
    const data::IniFajl ini(QDir(IniMappa()).filePath(data::kIniNev));
    Edit1->setText(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("Utvonal"),
                                  ProgramMappa() + QStringLiteral("/Data")));
    m_szerver = data::kapcsolatBeolvas(ini);
    // For an engine that keeps its database outside the folder, Label1 names the server, so that
    // the path in Edit1 is not taken for the place of the data.
    if (!data::Engine::of(m_szerver).inFolder())
        Label1->setText(QStringLiteral("Adatbázis: %1, %2 (a mappa az archívumoké)")
                            .arg(data::motorNev(m_szerver.motor), m_szerver.leiras()));
    setWindowTitle(QStringLiteral("Kazetor program adatbázis karbantartás V") + kVerzio);
}

void Tfrm_Upd_Main::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The window is centred at its first showing, when the layout has settled its size. The flag
    // is then cleared, so a later show leaves the window where the user moved it.
    if (m_kozepre) {
        m_kozepre = false;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

// Edit1's text without outer spaces and without one closing separator: "/srv/bolt/" gives
// "/srv/bolt". The length test keeps a lone "/" from turning into an empty string, which the
// callers take as no folder given.
QString Tfrm_Upd_Main::adatMappa() const
{
    QString m = Edit1->text().trimmed();
    if (m.size() > 1 && (m.endsWith(QLatin1Char('\\')) || m.endsWith(QLatin1Char('/'))))
        m.chop(1);
    return m;
}

// Built anew at each call and handed out as a copy: changing the result does not touch m_szerver,
// and a password stored there later is missing from copies taken earlier.
data::Kapcsolat Tfrm_Upd_Main::kapcsolat() const
{
    data::Kapcsolat k = m_szerver;
    k.mappa = adatMappa();
    return k;
}

// False means that the calling slot must stop without starting its job.
bool Tfrm_Upd_Main::kiszolgaloJelszo()
{
    return KiszolgaloJelszo(m_szerver, this);
}

void Tfrm_Upd_Main::allapot(const QString& szoveg)
{
    Label2->setText(szoveg);
    // The jobs run on the window's thread, and setText() alone would wait for the event loop to
    // paint. repaint() shows the text at once, before the next long step begins.
    Label2->repaint();
}

void Tfrm_Upd_Main::lepes()
{
    // The limit matters where the maximum is n itself, as in Button3Click: with n = 2 the first
    // step goes from 1 to 2 and the second stays at 2.
    ProgressBar1->setValue(qMin(ProgressBar1->value() + 1, ProgressBar1->maximum()));
}

// The maximum stays as the last job left it, so a job that counts steps has to set its own before
// the first one.
void Tfrm_Upd_Main::alaphelyzet()
{
    Label2->clear();
    ProgressBar1->setValue(ProgressBar1->minimum());
}

// The callbacks the jobs have in common. lepesSzam is left to the slots, since they scale the bar
// differently, and folytat is set by Button1Click alone. The lambdas hold this window's pointer
// and must not outlive it.
Visszajelzes Tfrm_Upd_Main::visszajelzes()
{
    Visszajelzes v;
    v.lepes = [this] { lepes(); };
    v.allapot = [this](const QString& szoveg) { allapot(szoveg); };
    v.uzenet = [this](UzenetTipus tipus, const QString& szoveg) {
        if (tipus == UzenetTipus::Hiba)
            HibaUzenet(szoveg, this);
        else if (tipus == UzenetTipus::Figyelmeztetes)
            FigyelmeztetUzenet(szoveg, this);
        else
            InfoUzenet(szoveg, this);
    };
    return v;
}

void Tfrm_Upd_Main::Button1Click()
{
    if (!kiszolgaloJelszo())
        return;
    Visszajelzes v = visszajelzes();
    // The bar starts at its minimum and is full after the last table; the
    // progress window offers "Mégsem" between two tables.
    Haladas h(QStringLiteral("Indexek újraépítése"), 0, this);
    // Tables done so far, counted apart from the bar because the bar starts at 1. The callbacks
    // below hold h and kesz by reference, so v is good only until this method returns.
    int kesz = 0;
    v.lepesSzam = [this, &h](int n) {
        ProgressBar1->setMaximum(ProgressBar1->minimum() + n);
        h.setOsszes(n);
    };
    // Replaces the step callback of visszajelzes(), so it has to call lepes() itself to keep the
    // bar moving along with the count.
    v.lepes = [this, &kesz] {
        lepes();
        ++kesz;
    };
    v.allapot = [this, &h](const QString& szoveg) {
        allapot(szoveg);
        h.setSzoveg(szoveg);
    };
    v.folytat = [&h, &kesz] { return h.lep(kesz); };
    IndexUjraepites(kapcsolat()).futtat(v);
    alaphelyzet();
}

void Tfrm_Upd_Main::Button3Click()
{
    if (!kiszolgaloJelszo())
        return;
    Visszajelzes v = visszajelzes();
    // Two short checks: the bar is full after the first.
    v.lepesSzam = [this](int n) { ProgressBar1->setMaximum(n); };
    Verziovaltas(kapcsolat()).futtat(v);
    alaphelyzet();
}

void Tfrm_Upd_Main::Button2Click() { close(); }

// The folder for a new database, or an empty string when there must be none; the user has then
// already seen the reason. A database that exists is refused here, before any further question is
// asked.
QString Tfrm_Upd_Main::ujAdatbazisMappa()
{
    const QString mappa = adatMappa();
    const data::Kapcsolat k = kapcsolat();
    const data::Engine& e = data::Engine::of(k);
    if (e.inFolder() && mappa.isEmpty()) {
        HibaUzenet(QStringLiteral("Adja meg az új adatbázis mappáját."), this);
        return {};
    }
    if (e.exists(k)) {
        HibaUzenet(e.alreadyThere() + kCrLf + k.leiras(), this);
        return {};
    }
    // A database on a server needs no folder of its own.
    return mappa.isEmpty() ? QStringLiteral(".") : mappa;
}

// A new, empty data folder with the initial contents the desk program needs.
void Tfrm_Upd_Main::btnUjAdatbazisClick()
{
    // Asked first because ujAdatbazisMappa() looks for an existing database through kapcsolat(),
    // which takes the password from m_szerver.
    if (!kiszolgaloJelszo())
        return;
    const QString mappa = ujAdatbazisMappa();
    if (mappa.isEmpty())
        return;
    const QString fajl = kapcsolat().leiras();
    const QString cim = QStringLiteral("Új adatbázis");
    QString jelszo, ujra;
    if (!BeviteliAblak(cim, QStringLiteral("A rendszergazda jelszava:"), QString(), jelszo, this))
        return;
    if (jelszo.isEmpty()) {
        HibaUzenet(QStringLiteral("A jelszó nem lehet üres; az adatbázis nem jött létre."), this);
        return;
    }
    if (!BeviteliAblak(cim, QStringLiteral("A rendszergazda jelszava még egyszer:"), QString(), ujra, this))
        return;
    // A mistyped password would otherwise come to light only at the first login to the finished
    // database.
    if (jelszo != ujra) {
        HibaUzenet(QStringLiteral("A két jelszó nem egyezik; az adatbázis nem jött létre."), this);
        return;
    }
    allapot(QStringLiteral("Adatbázis létrehozása"));
    QString hiba;
    // The administrator's password typed here guards the shop: the desk
    // asks for a login from its first start on this database.
    data::UjAdatbazis opciok;
    opciok.belepes = true;
    const bool ok = data::letrehoz(kapcsolat(), jelszo, &hiba, opciok);
    // Cleared before the message opens, so the status line does not still speak of creating while
    // the box waits.
    alaphelyzet();
    if (!ok)
        HibaUzenet(QStringLiteral("Az adatbázis nem hozható létre:") + kCrLf + hiba, this);
    else
        InfoUzenet(QStringLiteral("Az új adatbázis elkészült:") + kCrLf + natv(fajl) + kCrLf
                       + QStringLiteral("Felhasználó: rendszergazda"),
                   this);
}

// The Paradox tables of a chosen folder into a new database in Edit1's folder.
void Tfrm_Upd_Main::btnParadoxClick()
{
    // During a run this slot is entered a second time, from processEvents() inside the first call.
    // It sets the flag and returns, and the first call reads it on its way out of that same
    // callback. Without this test the click would start a second take-over inside the first.
    if (m_atvetelFut) {
        // "Mégsem" while the take-over runs: it stops at the next block.
        m_atvetelMegszakit = true;
        return;
    }
    const QString mappa = ujAdatbazisMappa();
    if (mappa.isEmpty())
        return;
    const QString fajl = data::Kapcsolat::sqlite(mappa).leiras();
    const QString kezdo = QFileInfo(mappa).isDir() ? mappa : ProgramMappa();
    const QString forras = fajlparbeszed().mappa(this, QStringLiteral("A Paradox táblák mappája"), kezdo);
    if (forras.isEmpty())
        return;

    // Sixteen tables on a bar that starts at 1: the steps lead from 1 to 17. As a step is made
    // before its table is read, the bar is full when the last table begins.
    ProgressBar1->setMaximum(17);
    // The window stays live between blocks so that "Mégsem" can be pressed;
    // every other button waits, since it would work on the same folder.
    QList<QPushButton*> tiltott;
    // Buttons that were already disabled stay out of tiltott, so the loop after the run does not
    // enable them by mistake. Edit1 remains open to typing, but the run keeps the folder read into
    // mappa above.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b != btnParadox && b->isEnabled()) {
            b->setEnabled(false);
            tiltott << b;
        }
    const QString felirat = btnParadox->text();
    btnParadox->setText(QStringLiteral("Mégsem"));
    m_atvetelFut = true;
    // Cleared before the start; a true left from an earlier stopped run would end this one at its
    // first check.
    m_atvetelMegszakit = false;
    const AtvetelEredmeny e = ParadoxAtvesz(
        forras, mappa,
        [this](const QString& tabla) {
            lepes();
            allapot(QStringLiteral("Átvétel: ") + tabla);
        },
        [this, lathato = isVisible()] {
            // Events are processed before the flags are read, so a click or a close counts in this
            // very answer. lathato holds the state at the start: a window that was not visible
            // then is not taken for one closed meanwhile.
            QCoreApplication::processEvents();
            // Closing the window stops the run as "Mégsem" does.
            return m_atvetelMegszakit || (lathato && !isVisible());
        });
    m_atvetelFut = false;
    btnParadox->setText(felirat);
    for (QPushButton* b : tiltott)
        b->setEnabled(true);
    alaphelyzet();
    const QString jelentes = AtvetelJelentes(e);
    // Tested before ok, so that a run the user stopped is reported as information and not as an
    // error.
    if (e.megszakitva)
        InfoUzenet(QStringLiteral("A Paradox adatok átvétele megszakítva, új adatbázis nem jött létre."), this);
    else if (e.ok)
        InfoUzenet(QStringLiteral("A Paradox adatok átvétele kész:") + kCrLf + natv(fajl) + kCrLf + kCrLf + jelentes,
                   this);
    else
        HibaUzenet(QStringLiteral("A Paradox adatok átvétele nem sikerült, új adatbázis nem jött létre.") + kCrLf
                       + e.hiba + (jelentes.isEmpty() ? QString() : kCrLf + kCrLf + jelentes),
                   this);
}

// The database of a chosen archive in place of the folder's database.
void Tfrm_Upd_Main::btnVisszaallitClick()
{
    FajlKerdes k;
    k.cim = QStringLiteral("Visszaállítás archívumból");
    k.javaslat = ProgramMappa() + QStringLiteral("/Archiv");
    k.szuro = QStringLiteral("ZIP archívumok (*.zip)");
    k.kiterjesztes = QStringLiteral("zip");
    const QString archiv = fajlparbeszed().megnyitas(this, k);
    // The order of the two tests matters: whoever cancels the file dialog is not asked for the
    // server's password.
    if (archiv.isEmpty() || !kiszolgaloJelszo())
        return;
    Visszajelzes v = visszajelzes();
    v.lepesSzam = [this](int n) { ProgressBar1->setMaximum(ProgressBar1->minimum() + n); };
    Visszaallitas(kapcsolat(), archiv).futtat(v);
    alaphelyzet();
}

// The SQLite shop of Edit1's folder copied to the PostgreSQL database the
// INI names; afterwards the INI sends every program to the server.
void Tfrm_Upd_Main::btnAthelyezClick()
{
    // The target takes its server settings from m_szerver with the engine switched to PostgreSQL,
    // while the source is the SQLite database of Edit1's folder, whatever engine the INI names.
    data::Kapcsolat cel = kapcsolat();
    cel.motor = data::Motor::PostgreSQL;
    const QString mappa = adatMappa();
    const data::Kapcsolat forras = data::Kapcsolat::sqlite(mappa);
    if (m_szerver.motor == cel.motor) {
        HibaUzenet(QStringLiteral("A Kazetor.ini szerint a bolt már PostgreSQL adatbázist használ:") + kCrLf
                       + m_szerver.leiras(),
                   this);
        return;
    }
    if (mappa.isEmpty() || !data::Engine::of(forras).exists(forras)) {
        HibaUzenet(QStringLiteral("A mappában nincs Kazetor adatbázis:") + kCrLf + forras.leiras(), this);
        return;
    }
    // Called with cel and not through kiszolgaloJelszo(), which would work on m_szerver, still set
    // to the old engine at this point.
    if (!KiszolgaloJelszo(cel, this))
        return;
    // Kept even if the user then says no or the copy fails: the next attempt builds cel from
    // m_szerver and so starts with this password.
    m_szerver.jelszo = cel.jelszo;
    if (!Kerdez(QStringLiteral("A bolt adatai átkerülnek ide: %1\r\nForrás: %2\r\n"
                               "A forrás nem változik. Utána minden program a kiszolgálót használja. Folytatja?")
                    .arg(cel.leiras(), forras.leiras()),
                QStringLiteral("Áthelyezés PostgreSQL-re"), this))
        return;
    Visszajelzes v = visszajelzes();
    v.lepesSzam = [this](int n) { ProgressBar1->setMaximum(ProgressBar1->minimum() + n); };
    const Athelyezes::Eredmeny e = Athelyezes(mappa, cel).futtat(v);
    alaphelyzet();
    // After a failed copy the INI and m_szerver are left as they were, so the programs go on with
    // the folder's database.
    if (!e.ok)
        return;
    // The INI is switched last, after the copy has succeeded; done earlier, a failed copy would
    // leave the programs pointed at an incomplete database.
    data::IniFajl ini(QDir(IniMappa()).filePath(data::kIniNev));
    data::kapcsolatIr(ini, cel);
    QString hiba;
    if (!ini.save(&hiba)) {
        HibaUzenet(QStringLiteral("A Kazetor.ini nem írható, a programok a régi adatbázist használják: ") + hiba, this);
        return;
    }
    // Reached only once the INI is saved, so this window and the INI name the same database. The
    // folder is cleared because kapcsolat() fills it from Edit1 at each call.
    m_szerver = cel;
    m_szerver.mappa.clear();
    Label1->setText(QStringLiteral("Adatbázis: PostgreSQL, %1 (a mappa az archívumoké)").arg(m_szerver.leiras()));
}

} // namespace kz::maint
