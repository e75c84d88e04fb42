/*
 * Runs the shop's main window: the item register with its search box, filter and commands, from
 * start-up to the closing sequence. Each command is a QAction, shared by menus, bars and
 * shortcuts, that ends in a method here or in another window's entry routine. Commands on an item
 * take the grid's current row through aktualisVideo(); those that change data then re-read the
 * table through frissit() or ujraOlvas(), which put the cursor back. Settings live in data::ini():
 * changes go there at once and reach the disk in IniMent() at the close. The table must be closed
 * before the database connection.
 */
#include "shell/Main.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/Valtozasok.h"
#include "data/Archivum.h"
#include "data/Beall.h"
#include "data/Ini.h"
#include "data/Vonalkod.h"
#include "reports/Honap.h"
#include "reports/VKod.h"
#include "reports/Idoszak.h"
#include "reports/chBevKiad.h"
#include "reports/chMegoszlas.h"
#include "reports/rptLista.h"
#include "reports/rptLista2.h"
#include "reports/rptKesedelmes.h"
#include "reports/rptLista3.h"
#include "reports/rptLista4.h"
#include "masterdata/TorzsArkat.h"
#include "masterdata/TorzsArkat_Fiztip.h"
#include "masterdata/TorzsCassatip.h"
#include "masterdata/TorzsFizTip.h"
#include "masterdata/TorzsMufaj.h"
#include "masterdata/TorzsTipus.h"
#include "masterdata/Beallit.h"
#include "masterdata/Felhasznalo.h"
#include "seged/Haladas.h"
#include "seged/Inp.h"
#include "seged/Jog.h"
#include "shell/Inditas.h"
#include "shell/Nevjegy.h"
#include "seged/Ora.h"
#include "seged/Parbeszed.h"
#include "shell/Readme.h"
#include "seged/Seged.h"
#include "items/Szerkeszt.h"
#include "items/TetelMuvelet.h"
#include "items/VideoTabla.h"
#include "shell/logo.h"
#include "seged/Kepek.h"
#include "masterdata/TorzsFizTip.h"
#include "rental/Cassa.h"
#include "rental/FoglalasFelvesz.h"
#include "rental/Foglalasok.h"
#include "rental/Kolcsonzes.h"
#include "rental/Kiadas.h"
#include "rental/Tortenet.h"
#include "rental/TorzsUgyfel.h"
#include "rental/VisszaVesz.h"
#include "csv/Hatarolt.h"
#include "tools/Keres.h"
#include "tools/SQL.h"
#include "tools/TetelImport.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSqlQueryModel>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>

namespace kz::shell {

using namespace kz::rental;
using namespace kz::items;
using namespace kz::masterdata;
using namespace kz::tools;
using namespace kz::reports;
using namespace kz::csv;
using namespace kz::seged;

namespace {

// Holds the replaceable launcher for outside targets. It is empty until setKulsoIndito() fills it,
// and KulsoIndit() then uses the desktop's own opener. As a local static it exists from the first
// call, whichever source file makes it.
KulsoInditoFv& indito()
{
    static KulsoInditoFv f;
    return f;
}

// Windows-style geometry of a column width from the window width.
const double kTortek[] = {0.05, 0.23, 0.10, 0.10, 0.10, 0.08, 0.10, 0.08, 0.11, 0.05};

} // namespace

// Replaces the launcher for the whole program; passing an empty function brings the desktop's
// opener back.
void setKulsoIndito(KulsoInditoFv f) { indito() = std::move(f); }

// The order of the building steps matters. The actions come first, because the window connects the
// grid's double click to aSzerkeszt and the menus take the action pointers. The bars, the search
// box and the grid must stand before menukLetrehozasa() fills and connects them.
Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Kazetor"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    akciokLetrehozasa();
    ablakFelepitese();
    menukLetrehozasa();
    parancsokBekotese();

    // Runs with the window built but not yet shown, so its dialogs have a parent. It also loads
    // the settings, which is why BetumeretAlkalmaz() and TblMegnyit() come after it.
    const Inditas indulas = inditas(this);
    if (indulas.leallit)
        Leallit();
    if (!indulas.cim.isEmpty())
        setWindowTitle(indulas.cim);
    // Hints go to the status bar (event()); every hint window gets the light orange.
    QPalette tipp = QToolTip::palette();
    tipp.setColor(QPalette::ToolTipBase, QColor(255, 218, 181));
    tipp.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tipp);
    // Installed on the application, so eventFilter() sees the events of every widget, dialogs
    // included. This is why the destructor takes it off first.
    qApp->installEventFilter(this);
    BetumeretAlkalmaz();
    if (indulas.megnyitva)
        TblMegnyit();
}

// Closes the table and the connection itself only when ZaroSorrend() has not done so, for example
// after a start that was given up. In that case no settings are written.
Tfrm_Main::~Tfrm_Main()
{
    qApp->removeEventFilter(this);
    if (!m_lezarva) {
        Tbl->bezar();
        data::bezar();
    }
}

void Tfrm_Main::akciokLetrehozasa()
{
    // Makes one action and stores it in the given member. The caption doubles as status tip and
    // tool tip; event() later shows the status tip in the second status panel. A negative picture
    // number means no icon, and `nincs` means no shortcut.
    auto a = [this](QAction*& akcio, const char* nev, const char* kategoria, const char* felirat,
                    const QKeySequence& billentyu, int kep) {
        akcio = new QAction(QString::fromUtf8(felirat), this);
        akcio->setObjectName(QString::fromLatin1(nev));
        akcio->setStatusTip(akcio->text());
        akcio->setToolTip(akcio->text());
        akcio->setShortcut(billentyu);
        akcio->setProperty("kategoria", QString::fromUtf8(kategoria));
        if (kep >= 0)
            akcio->setIcon(ImageList1(kep));
    };
    const QKeySequence nincs;
    a(aUj, "aUj", "Rekordok", "Új sor", QKeySequence(Qt::Key_Insert), 0);
    a(aUjMasol, "aUjMasol", "Rekordok", "Új sor másolással", QKeySequence(Qt::SHIFT | Qt::Key_Insert), 1);
    a(aSzerkeszt, "aSzerkeszt", "Rekordok", "Szerkesztés", QKeySequence(Qt::Key_F2), 2);
    a(aTorol, "aTorol", "Rekordok", "Törlés", QKeySequence(Qt::CTRL | Qt::Key_Delete), 3);
    a(aKeres, "aKeres", "Rekordok", "Keresés", QKeySequence(Qt::CTRL | Qt::Key_F), 4);
    a(aKeresReszletes, "aKeresReszletes", "Rekordok", "Részletes keresés", QKeySequence(Qt::CTRL | Qt::Key_T), 5);
    a(aNyomtat, "aNyomtat", "Rekordok", "Nyomtat", QKeySequence(Qt::CTRL | Qt::Key_P), 6);
    a(aExcelbe, "aExcelbe", "Rekordok", "Excelbe", QKeySequence(Qt::CTRL | Qt::Key_E), 7);
    a(aTortenet, "aTortenet", "Rekordok", "Történet", QKeySequence(Qt::Key_F8), 8);
    a(aImport, "aImport", "Rekordok", "Tételek importja", nincs, 9);
    a(aBezar, "aBezar", "Rekordok", "Kilépés a programból", nincs, 10);
    a(aFelhasznalo, "aFelhasznalo", "Rendszer", "Felhasználók", nincs, 11);
    a(aSQL, "aSQL", "Rendszer", "Szabad lekérdezés", nincs, 12);
    a(aArchival, "aArchival", "Rendszer", "Adatbázis archiválás", nincs, 13);
    a(aBeallit, "aBeallit", "Rendszer", "Beállítások", nincs, 18);
    a(aSugo, "aSugo", "Súgó", "Súgó", QKeySequence(Qt::Key_F1), 19);
    a(aFontos, "aFontos", "Súgó", "Fontos információk", nincs, 20);
    a(aLevel, "aLevel", "Súgó", "Levélküldés Kelmornak", nincs, 21);
    a(aHonlap, "aHonlap", "Súgó", "Kelmor honlapja", nincs, 22);
    a(aUjdonsag, "aUjdonsag", "Súgó", "Újdonságok az Interneten", nincs, 23);
    a(aNevjegy, "aNevjegy", "Súgó", "Névjegy", QKeySequence(Qt::ALT | Qt::Key_F1), 24);
    a(aBetumeretNovel, "aBetumeretNovel", "Nézet", "Betűméret növelés", QKeySequence(Qt::CTRL | Qt::Key_F12), 25);
    a(aBetumeretCsokkent, "aBetumeretCsokkent", "Nézet", "Betűméret csökkentés",
      QKeySequence(Qt::SHIFT | Qt::Key_F12), 26);
    a(aKolcsonoz, "aKolcsonoz", "Kölcsönzés", "Kölcsönöz", QKeySequence(Qt::Key_F3), 14);
    a(aVisszavesz, "aVisszavesz", "Kölcsönzés", "Visszavesz", QKeySequence(Qt::Key_F4), 15);
    a(aFoglalas, "aFoglalas", "Kölcsönzés", "Foglalás", nincs, -1);
    a(aKassza, "aKassza", "Kölcsönzés", "Kassza", nincs, 16);
    a(aFoglalasok, "aFoglalasok", "Kölcsönzés", "Foglalások", nincs, -1);
    a(aUgyfelek, "aUgyfelek", "Törzsadatok", "Ügyfelek", nincs, 17);
    a(aKasszaTip, "aKasszaTip", "Törzsadatok", "Kassza típusok", nincs, 27);
    a(aTipusok, "aTipusok", "Törzsadatok", "Típusok", nincs, 28);
    a(aArkat, "aArkat", "Törzsadatok", "Árkategóriák", nincs, 29);
    a(aMufaj, "aMufaj", "Törzsadatok", "Műfajok", nincs, 30);
    a(aTorzsFiztip, "aTorzsFiztip", "Törzsadatok", "Kölcsönzési idők", nincs, 31);
    a(aArBeallit, "aArBeallit", "Törzsadatok", "Árak beállítása", nincs, 32);
    a(aVKod, "aVKod", "Eszközök", "Vonalkód nyomtatás", nincs, 33);
    a(aNyomKiadva, "aNyomKiadva", "Nyomtatások", "Kiadott tételek", nincs, 34);
    a(aNyomKiadLejart, "aNyomKiadLejart", "Nyomtatások", "Kiadott, és lejárt tételek", nincs, 35);
    a(aNyomBentlevo, "aNyomBentlevo", "Nyomtatások", "Bentlévő tételek", nincs, 36);
    a(aNyomOsszesKolcs, "aNyomOsszesKolcs", "Nyomtatások", "Összes tétel kölcsönzések száma szerint", nincs, 37);
    a(aNyomKesedelmes, "aNyomKesedelmes", "Nyomtatások", "Késedelmes ügyfelek", nincs, 35);
    // Its Ctrl+P belongs to aNyomtat: it is on no menu or bar, so the key never reaches it.
    a(aNyomTeljes, "aNyomTeljes", "Nyomtatások", "Teljes lista", QKeySequence(Qt::CTRL | Qt::Key_P), 6);
    a(aChMegoszlas, "aChMegoszlas", "Nyomtatások", "Kölcsönzések megoszlása műfaj szerint", nincs, 38);
    a(aChBevKiad, "aChBevKiad", "Nyomtatások", "Bevételek alakulása", nincs, 39);
    a(aKeres1, "aKeres1", "", "Keresés azonosítóra", nincs, -1);
    a(aKeres2, "aKeres2", "", "Keresés címre", nincs, -1);
    a(aSzur, "aSzur", "", "Szűrés - csak kintlévő", QKeySequence(Qt::CTRL | Qt::Key_S), 40);

    // The two search modes exclude each other, and the checked one decides how Edit1Change()
    // searches. The start is by code, which showEvent() repeats in the status panel.
    KeresMod = new QActionGroup(this);
    KeresMod->setExclusive(true);
    aKeres1->setCheckable(true);
    aKeres2->setCheckable(true);
    KeresMod->addAction(aKeres1);
    KeresMod->addAction(aKeres2);
    aKeres1->setChecked(true);
    aSzur->setCheckable(true);

    // Every action except aNyomTeljes answers its shortcut anywhere in the window.
    for (QAction* akcio : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (akcio != aNyomTeljes && !akcio->objectName().isEmpty())
            addAction(akcio);

    // The main window's own commands.
    connect(aUj, &QAction::triggered, this, &Tfrm_Main::aUjExecute);
    connect(aUjMasol, &QAction::triggered, this, &Tfrm_Main::aUjMasolExecute);
    connect(aSzerkeszt, &QAction::triggered, this, &Tfrm_Main::aSzerkesztExecute);
    connect(aTorol, &QAction::triggered, this, &Tfrm_Main::aTorolExecute);
    connect(aKeres, &QAction::triggered, this, &Tfrm_Main::aKeresExecute);
    connect(aKeres1, &QAction::triggered, this, &Tfrm_Main::aKeres1Execute);
    connect(aKeres2, &QAction::triggered, this, &Tfrm_Main::aKeres2Execute);
    connect(aSzur, &QAction::triggered, this, &Tfrm_Main::aSzurExecute);
    connect(aBezar, &QAction::triggered, this, &QWidget::close);
    connect(aArchival, &QAction::triggered, this, [this] { AdatbazisArchival(); });
    connect(aBetumeretNovel, &QAction::triggered, this, &Tfrm_Main::aBetumeretNovelExecute);
    connect(aBetumeretCsokkent, &QAction::triggered, this, &Tfrm_Main::aBetumeretCsokkentExecute);
    connect(aSugo, &QAction::triggered, this,
            [this] { KulsoIndit(ProgramMappa() + QStringLiteral("/Help/index.htm")); });
    connect(aUjdonsag, &QAction::triggered, this,
            [this] { KulsoIndit(ProgramMappa() + QStringLiteral("/Ujdonsag.exe")); });
    connect(aHonlap, &QAction::triggered, this, [this] { KulsoIndit(QStringLiteral("https://www.kelmor.hu/")); });
    connect(aLevel, &QAction::triggered, this, [this] {
        KulsoIndit(QStringLiteral("mailto:info@kelmor.hu?subject=Kazetor%20V1.4.0.59"));
    });
    connect(aFontos, &QAction::triggered, this, [this] { ShowReadme(this); });
    connect(aNevjegy, &QAction::triggered, this, [this] { ShowNevjegy(this); });
    // A lost server connection opened again: the operator hears of it once,
    // with what became of a write cut off at its commit; the register is
    // read anew (the open lists read theirs themselves).
    // Another counter changed the shop: the register shows it at once, the
    // operator's place and search kept.
    connect(&data::Valtozasok::egy(), &data::Valtozasok::valtozott, this, [this] {
        // ujraOlvasHelyben() tries to re-read the rows where they stand. On success only the
        // scroll bar needs adjusting; otherwise frissit() reloads the table and looks for the
        // current item again.
        if (!Tbl->nyitva())
            return;
        if (Tbl->ujraOlvasHelyben())
            DBGrid1->gorgetoIgazit();
        else
            frissit();
    });
    connect(&data::Helyreallitas::egy(), &data::Helyreallitas::helyreallt, this,
            [this](const QString& nev, const QString& megjegyzes) {
                // The signal carries the connection's name, and other connections than the
                // register's are ignored. The rows are read anew before the message is shown, so
                // the operator does not look at old data behind it.
                if (nev != data::kKapcsolat)
                    return;
                if (Tbl->nyitva())
                    frissit();
                FigyelmeztetUzenet(QStringLiteral("Megszakadt, majd helyreállt a kapcsolat az adatbázis-kiszolgálóval.")
                                       + (megjegyzes.isEmpty() ? QString() : QLatin1Char(' ') + megjegyzes),
                                   this);
            });
}

// Builds the window from top to bottom: the main bar, the title strip, the item bar with the
// search box, the grid and the status bar. ToolBar2 sits inside the central widget, not in the
// window's bar area, which keeps it under the title strip.
void Tfrm_Main::ablakFelepitese()
{
    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    auto* kozep = new QWidget(this);
    auto* lay = new QVBoxLayout(kozep);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel1 = new QLabel(QStringLiteral("Kazetor"), kozep);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(20);
    QFont pf(QStringLiteral("Tahoma"), 9);
    pf.setBold(true);
    Panel1->setFont(pf);
    Panel1->setIndent(6);
    QPalette pp = Panel1->palette();
    pp.setColor(QPalette::WindowText, QColor(0, 102, 204)); // the hot-light colour
    Panel1->setPalette(pp);
    lay->addWidget(Panel1);

    ToolBar2 = new QToolBar(QStringLiteral("ToolBar2"), kozep);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setIconSize(QSize(20, 20));
    Edit1 = new QLineEdit(ToolBar2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(121);
    connect(Edit1, &QLineEdit::textChanged, this, &Tfrm_Main::Edit1Change);
    lay->addWidget(ToolBar2);

    // The scroll bar is a widget of its own beside the grid, handed over with setGorgeto(). After
    // the cursor is moved to an item, gorgetoIgazit() brings it back in line with the grid.
    auto* racsSor = new QHBoxLayout;
    racsSor->setSpacing(0);
    DBGrid1 = new VideoRacs(kozep);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Tbl = new VideoTabla(this);
    Tbl->setObjectName(QStringLiteral("Tbl"));
    DBGrid1->setTabla(Tbl);
    Gorgeto = new QScrollBar(Qt::Vertical, kozep);
    Gorgeto->setObjectName(QStringLiteral("Gorgeto"));
    DBGrid1->setGorgeto(Gorgeto);
    racsSor->addWidget(DBGrid1);
    racsSor->addWidget(Gorgeto);
    lay->addLayout(racsSor, 1);
    QFont cim(QStringLiteral("Tahoma"), 8);
    DBGrid1->horizontalHeader()->setFont(cim);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click goes through the action, so it takes the same path as F2 and does nothing
    // while the action is disabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, aSzerkeszt, &QAction::trigger);
    setCentralWidget(kozep);

    StatusBar1 = statusBar();
    // The panels are addressed by index: 1 takes the hints from HintKiir() and 2 the sort order. A
    // change in their order has to be followed there and in keresModValt() and showEvent().
    const int szelesseg[4] = {100, 225, 125, 50};
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(StatusBar1);
        StatusPanel[i]->setFixedWidth(szelesseg[i]);
        StatusPanel[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanel[i]->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(StatusPanel[i]);
    }
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
}

void Tfrm_Main::menukLetrehozasa()
{
    QMenuBar* mb = menuBar();
    mb->setObjectName(QStringLiteral("MainMenu1"));
    // Adds one menu from a list of actions, in which a null pointer stands for a separator.
    auto menu = [mb](const QString& cim, const QList<QAction*>& elemek) {
        QMenu* m = mb->addMenu(cim);
        for (QAction* a : elemek) {
            if (a)
                m->addAction(a);
            else
                m->addSeparator();
        }
        return m;
    };
    menu(QStringLiteral("Rekordok"),
         {aUj, aSzerkeszt, aTorol, nullptr, aNyomtat, aExcelbe, nullptr, aImport, nullptr, aBezar});
    menu(QStringLiteral("Törzsadatok"), {aUgyfelek, nullptr, aKasszaTip, nullptr, aTipusok, aArkat, aMufaj,
                                         nullptr, aTorzsFiztip, aArBeallit});
    menu(QStringLiteral("Kölcsönzés"), {aKolcsonoz, aVisszavesz, aFoglalas, nullptr, aKassza, aFoglalasok, nullptr, aTortenet});
    menu(QStringLiteral("Eszközök"), {aVKod});
    menu(QStringLiteral("Nyomtatások"), {aNyomtat, aNyomKiadva, aNyomKiadLejart, aNyomBentlevo, aNyomOsszesKolcs,
                                         aNyomKesedelmes, nullptr, aChMegoszlas, aChBevKiad});
    menu(QStringLiteral("Rendszer"), {aFelhasznalo, nullptr, aSQL, aArchival, nullptr, aBeallit});
    menu(QStringLiteral("Súgó"),
         {aSugo, nullptr, aFontos, aLevel, aHonlap, aUjdonsag, nullptr, aNevjegy});

    ToolBar1->addAction(aUgyfelek);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aBetumeretNovel);
    ToolBar1->addAction(aBetumeretCsokkent);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aBeallit);
    ToolBar1->addAction(aArchival);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aSugo);
    ToolBar1->addAction(aFontos);
    ToolBar1->addAction(aUjdonsag);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aBezar);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(aKeres1);
    PopupMenu1->addAction(aKeres2);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(aUj);
    PopupMenu3->addAction(aUjMasol);

    // Puts a two-part button on the item bar: the main part triggers the action and the arrow
    // opens the menu, so "Keresés" offers the two search modes and "Új sor" the copying variant.
    auto lenyilo = [this](QAction* a, QMenu* m) {
        auto* b = new QToolButton(ToolBar2);
        b->setDefaultAction(a);
        b->setMenu(m);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setObjectName(QStringLiteral("btn_") + a->objectName());
        ToolBar2->addWidget(b);
    };
    ToolBar2->addWidget(Edit1);
    ToolBar2->addSeparator();
    lenyilo(aKeres, PopupMenu1);
    ToolBar2->addAction(aKeresReszletes);
    ToolBar2->addAction(aSzur);
    ToolBar2->addSeparator();
    lenyilo(aUj, PopupMenu3);
    ToolBar2->addAction(aSzerkeszt);
    ToolBar2->addAction(aTorol);
    ToolBar2->addSeparator();
    ToolBar2->addAction(aKolcsonoz);
    ToolBar2->addAction(aVisszavesz);
    ToolBar2->addSeparator();
    ToolBar2->addAction(aTortenet);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The casts give all elements the same type; with a bare nullptr the compiler could not deduce
    // the type of the braced list.
    for (QAction* a : {aKolcsonoz, aVisszavesz, aFoglalas, static_cast<QAction*>(nullptr), aUj, aUjMasol, aSzerkeszt,
                       aTorol, static_cast<QAction*>(nullptr), aTortenet, static_cast<QAction*>(nullptr), aKeres,
                       aKeresReszletes, aSzur}) {
        if (a)
            PopupMenu2->addAction(a);
        else
            PopupMenu2->addSeparator();
    }
    // The row under the pointer becomes current before the menu opens, because the menu's commands
    // work on the current item. A click below the rows leaves the current item as it was.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = DBGrid1->indexAt(p);
        if (i.isValid())
            DBGrid1->aktival(i.row());
        PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
}

// The commands of the other windows are connected here: each connects its
// action's triggered() to the window's entry routine. The actions that need
// the administrator right (aImport, aFelhasznalo, aSQL, aBeallit) test
// jogosult() first.
void Tfrm_Main::parancsokBekotese()
{
    // The right is tested at each click and not by disabling the action, so the result follows the
    // session of that moment.
    connect(aFelhasznalo, &QAction::triggered, this, [this] {
        if (jogosult())
            ShowFelhasznalo(this);
    });
    connect(aBeallit, &QAction::triggered, this, [this] {
        if (jogosult())
            ShowBeallit(this);
    });
    // The code tables open in browse mode on their first row.
    connect(aTipusok, &QAction::triggered, this, [this] { ShowTorzsTipus(-1, false, this); });
    connect(aMufaj, &QAction::triggered, this, [this] { ShowTorzsMufaj(-1, false, this); });
    connect(aArkat, &QAction::triggered, this, [this] { ShowTorzsArkat(-1, false, this); });
    connect(aTorzsFiztip, &QAction::triggered, this, [this] { ShowTorzsFizTip(-1, false, this); });
    connect(aKasszaTip, &QAction::triggered, this, [this] {
        QString jel;
        ShowTorzsCassatip(QString(), false, jel, this);
    });
    connect(aArBeallit, &QAction::triggered, this, [this] { ShowTorzsArkat_Fiztip(this); });
    connect(aSQL, &QAction::triggered, this, [this] {
        if (jogosult())
            ShowSQL(this);
    });
    connect(aImport, &QAction::triggered, this, [this] {
        if (jogosult())
            ShowTetelImport(this, [this] { frissit(); });
    });
    // The search window gets a callback to lokal(), through which it can move the register to an
    // item; the returned value tells whether the item was found in the register.
    connect(aKeresReszletes, &QAction::triggered, this,
            [this] { ShowKeres(this, [this](int video) { return lokal(video); }); });
    connect(aChMegoszlas, &QAction::triggered, this, [this] {
        // The period offered runs from three months ago to today. IdoszakBeker() gets both ends to
        // change, and false from it drops the chart.
        QDate also = haromHonappalKorabban(ora::ma());
        QDate felso = ora::ma();
        if (IdoszakBeker(also, felso, this))
            ShowChMegoszlas(also, felso, this);
    });
    connect(aChBevKiad, &QAction::triggered, this, [this] {
        QString tol, ig;
        if (HonapBeker(tol, ig, this))
            ShowChBevKiad(tol, ig, this);
    });
    // aNyomTeljes shares the full list; only aNyomtat owns Ctrl+P.
    for (QAction* teljes : {aNyomtat, aNyomTeljes})
        connect(teljes, &QAction::triggered, this, [this] { PrintRptLista(this); });
    connect(aNyomKiadva, &QAction::triggered, this, [this] { PrintRptLista2(false, this); });
    connect(aNyomKiadLejart, &QAction::triggered, this, [this] { PrintRptLista2(true, this); });
    connect(aNyomKesedelmes, &QAction::triggered, this, [this] { PrintRptKesedelmes(this); });
    connect(aNyomBentlevo, &QAction::triggered, this, [this] { PrintRptLista3(this); });
    connect(aNyomOsszesKolcs, &QAction::triggered, this, [this] { PrintRptLista4(this); });
    connect(aVKod, &QAction::triggered, this, [this] { ShowVKod(this); });
    connect(aExcelbe, &QAction::triggered, this, [this] {
        // The register's rows with its filter and order, all fields labelled.
        std::unique_ptr<QSqlQueryModel> m(videoExportModell(Tbl->szuro(), Tbl->sorrend() == VideoTabla::Cim));
        // The model belongs to this function and is destroyed when the call returns, so the export
        // window must be finished with it by then.
        ShowHatarolt(m.get(), QStringLiteral("Video.csv"), this);
    });

    // The rental desk, on the register's current item.
    connect(aKolcsonoz, &QAction::triggered, this, [this] {
        const int video = aktualisVideo();
        if (video <= 0)
            return;
        // Kiadas carries out the rental and calls the pickers when it needs a customer or a rental
        // time. The windows are thus supplied from here, and the two lambdas may capture `this`
        // and be used only while futtat() runs.
        Kiadas kiadas(video, data::bolt().lejarttilt);
        Kiadas::Valasztok valasztok;
        valasztok.ugyfel = [this] { return ShowTorzsUgyfel(-1, true, this); };
        valasztok.fiztip = [this](int* ora) {
            QString fiztipNev;
            return ShowTorzsFizTipOra(-1, true, fiztipNev, *ora, this);
        };
        QString hiba;
        // The four outcomes differ in what follows. A cancelled or refused rental returns without
        // touching the register. One that did not start shows its reason and still refreshes, and
        // a started one opens the rental window first and refreshes after it.
        switch (kiadas.futtat(valasztok, &hiba)) {
        case Kiadas::Megszakitva:
            return;
        case Kiadas::Elutasitva:
            HibaUzenet(hiba, this);
            return;
        case Kiadas::NemIndult:
            HibaUzenet(hiba, this);
            break;
        case Kiadas::Indult:
            ShowKolcsonzes(kiadas.ugyfel(), kiadas.kolcsid(), kiadas.fiztip(), kiadas.ora(),
                           UgyfelNev(kiadas.ugyfel()), this);
            break;
        }
        frissit();
    });
    connect(aVisszavesz, &QAction::triggered, this, [this] {
        const int video = aktualisVideo();
        if (video <= 0)
            return;
        int ugyfel = 0;
        QString hiba;
        // Checks that the item can be taken back and finds the customer who has it. A refusal with
        // an empty `hiba` ends silently; only one with a text is shown.
        if (!visszaveheto(video, &ugyfel, &hiba)) {
            if (!hiba.isEmpty())
                HibaUzenet(hiba, this);
            return;
        }
        ShowVisszaVesz(ugyfel, UgyfelNev(ugyfel), this);
        frissit();
    });
    // A hold on the current item's title; the customer is chosen as for a rental.
    connect(aFoglalas, &QAction::triggered, this, [this] {
        const int video = aktualisVideo();
        // The register is re-read only when a hold was really made; with no current item the
        // number is 0 and nothing is asked.
        if (video > 0 && FoglalasTetelre(video, this))
            frissit();
    });
    connect(aKassza, &QAction::triggered, this, [this] { ShowCassa(this); });
    // Cancelling or expiring a hold may free a copy: the register shows it.
    connect(aFoglalasok, &QAction::triggered, this, [this] {
        ShowFoglalasok(this);
        frissit();
    });
    connect(aUgyfelek, &QAction::triggered, this, [this] {
        // The customer window may change data the register shows, so the rows are read again after
        // it whatever was done there.
        ShowTorzsUgyfel(-1, false, this);
        frissit();
    });
    connect(aTortenet, &QAction::triggered, this, [this] {
        const int video = aktualisVideo();
        if (video > 0)
            ShowTortenet(false, video, this);
    });
}

// ---------------------------------------------------------------------------
// Start and end

void Tfrm_Main::IniMent()
{
    // Called from the closing sequence, this is where font size, archive day and window place
    // reach the disk. The rectangle joins pos() and size(), the same pair that move() and resize()
    // take in showEvent().
    if (data::iniCsakOlvashato(IniMappa())) // the start said so already
        return;
    QString hiba;
    if (!data::iniIr(data::ini(), IniMappa(), QRect(pos(), size()), &hiba))
        HibaUzenet(hiba, this);
}

// Ends the program without the closing sequence. The call comes from the constructor, before
// app.exec() runs, when a direct quit() would have no effect; the zero timer fires once the event
// loop has started. The flag keeps closeEvent() from asking about an archive or writing settings.
void Tfrm_Main::Leallit()
{
    m_leallitva = true;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

// Opens the register and makes its first row current. An error is shown, but the window stays
// open, and frissit() tries again later as long as the database itself is open.
void Tfrm_Main::TblMegnyit()
{
    if (!Tbl->nyit())
        HibaUzenet(Tbl->hiba(), this);
    DBGrid1->aktival(0);
}

// The closing sequence, run once by closeEvent(). The flag is set first, because the question and
// the archive dialogs run event loops in which another close could arrive, and the destructor
// reads it too. The archive needs the open connection and may set MentesDatum, so it comes before
// IniMent() saves the settings. The table is closed before the connection it reads from.
void Tfrm_Main::ZaroSorrend()
{
    m_lezarva = true;
    // With the last archive on the 10th the question comes from the 15th on, and not yet on the
    // 14th. Answering no, or cancelling the archive, does not hold up the close.
    if (ora::ma().addDays(-5) >= data::ini().MentesDatum
        && Kerdez(QStringLiteral("Az adatbázis több mint 5 napja nem lett archiválva. Archiváljam most?"),
                  QStringLiteral("Kérdés"), this))
        archival();
    IniMent();
    Tbl->bezar();
    data::bezar();
}

// Sets the window's place on the first showing only. Show events come again later, for instance
// after the window was hidden, and must not undo what the operator moved or resized.
void Tfrm_Main::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_elsoMutatas)
        return;
    m_elsoMutatas = false;
    ShowLogo();
    if (data::ini().TeljesKep) {
        // The frame, not just the inner area, takes the work area: otherwise
        // the title bar pushes the status bar off the screen.
        const QRect munka = screen() ? screen()->availableGeometry() : QRect(0, 0, 640, 400);
        m_keretCel = QRect(0, 0, munka.x() + munka.width(), munka.y() + munka.height());
        // Margins of -1 cannot come from a real frame, so the first keretIgazit() finds a
        // difference and does its work even when the frame is still reported as zero.
        m_keretMargo = QMargins(-1, -1, -1, -1);
        keretIgazit();
    } else {
        move(data::ini().Bal, data::ini().Felul);
        resize(data::ini().Szeles, data::ini().Magas);
    }
    Edit1->setFocus();
    StatusPanel[2]->setText(QStringLiteral("Sorrend: kód"));
}

// The close is accepted in every case; no step of the closing sequence can call it back. After
// Leallit() the sequence is skipped.
void Tfrm_Main::closeEvent(QCloseEvent* e)
{
    if (!m_leallitva && !m_lezarva)
        ZaroSorrend();
    // A splash still showing would keep the program running without a
    // window: its own close does not end the application.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Tfrm_Logo*>(w) && w->isVisible())
            w->close();
    e->accept();
}

// The columns follow the window's width. While a target rectangle is set, the frame is checked
// again, but queued: keretIgazit() moves and resizes the window itself and should not do so from
// inside the event.
void Tfrm_Main::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    OszlopSzelessegek();
    if (!m_keretCel.isEmpty())
        QMetaObject::invokeMethod(this, &Tfrm_Main::keretIgazit, Qt::QueuedConnection);
}

void Tfrm_Main::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (!m_keretCel.isEmpty())
        QMetaObject::invokeMethod(this, &Tfrm_Main::keretIgazit, Qt::QueuedConnection);
}

// Fits the window with its frame into m_keretCel. The frame's size is often unknown until the
// window is on the screen, so the move and resize events call this again until it is reported.
// With a target of 1920 x 1080 and a frame of 8 left, 8 right, 31 above and 8 below, the inner
// area becomes 1904 x 1041.
void Tfrm_Main::keretIgazit()
{
    if (m_keretCel.isEmpty())
        return;
    const QMargins keret = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Unchanged margins mean the window is already fitted. Without this test, the events caused by
    // the resize below would keep calling for another one.
    if (keret == m_keretMargo)
        return;
    m_keretMargo = keret;
    // move() places the frame; the inner area is what is left inside it.
    move(m_keretCel.topLeft());
    resize(m_keretCel.size().shrunkBy(keret));
    // Once the window manager has told its frame, the operator may move the
    // window freely.
    if (!keret.isNull())
        m_keretCel = QRect();
}

// Shares the width among the columns by the fractions in kTortek, which add up to 1.00. The 67
// pixels taken off first are not shared out. At a width of 817 the base is 750, so column 1 gets
// 37 (0.05 gives 37.5) and column 2 gets 172 (0.23 gives 172.5).
void Tfrm_Main::OszlopSzelessegek()
{
    const int alap = width() - 67;
    // This column has a fixed width and is not part of the fractions, which fill columns 1 to 10.
    // In a window narrower than 67 pixels the base is negative and qMax() holds those at 0.
    DBGrid1->setColumnWidth(VideoTabla::OKint, 18);
    for (int i = 0; i < 10; ++i)
        DBGrid1->setColumnWidth(i + 1, qMax(0, int(std::trunc(alap * kTortek[i]))));
}

// Takes the status tips before QMainWindow does. Its own handling would show them as a temporary
// message, which hides the panels of the status bar while it lasts.
bool Tfrm_Main::event(QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        HintKiir(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void Tfrm_Main::HintKiir(const QString& hint)
{
    StatusPanel[1]->setText(hint);
}

// Does two jobs for the whole application: it turns the wheel into arrow keys, and it guards the
// keys typed into the search box. Returning true ends the event here; all the rest goes on to its
// widget.
bool Tfrm_Main::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        // The wheel moves the focused list one row per notch, as the arrow keys do.
        const auto* w = static_cast<QWheelEvent*>(e);
        if (w->angleDelta().y() != 0) {
            // The key goes to the focused widget, not to the one under the pointer; that one is
            // used only when nothing has the focus. The sign of the delta gives the direction:
            // above zero Up, below zero Down.
            QWidget* cel = QApplication::focusWidget();
            if (!cel)
                cel = qobject_cast<QWidget*>(o);
            if (cel) {
                QKeyEvent k(QEvent::KeyPress, w->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(cel, &k);
            }
            // The wheel event ends here, otherwise the widget under the pointer would scroll as
            // well.
            return true;
        }
    }
    if (o == Edit1) {
        // Qt asks the focused widget through this event whether it wants a key before trying the
        // shortcuts, and a line edit claims its editing keys. Ignoring the event and stopping it
        // here lets the shortcut win: Ctrl+Delete reaches aTorol and does not delete a word in the
        // box.
        if (e->type() == QEvent::ShortcutOverride) {
            // Keys of the item commands go to the commands, not to the box.
            const auto* k = static_cast<QKeyEvent*>(e);
            const QKeySequence ks(k->modifiers() | k->key());
            for (QAction* a : actions())
                if (a->shortcut() == ks && ks != QKeySequence(Qt::CTRL | Qt::Key_F)) {
                    e->ignore();
                    return true;
                }
        } else if (e->type() == QEvent::KeyPress && aKeres1->isChecked()) {
            // In code mode only the digits 0 to 9 get into the box. Backspace and similar keys
            // carry no printable text and pass, as do the Ctrl combinations, so pasting still
            // works and can bring in other characters.
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier)
                && !(t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
                return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// Opens a file or an address outside the program. A colon marks an address, as in "mailto:",
// unless the text is an absolute path: on Windows "C:/..." has a colon too and must be taken as a
// file.
void Tfrm_Main::KulsoIndit(const QString& cel)
{
    QUrl url = cel.contains(QLatin1Char(':')) && !QDir::isAbsolutePath(cel) ? QUrl(cel) : QUrl::fromLocalFile(cel);
    if (indito())
        indito()(url);
    else
        QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------------------
// Font size

void Tfrm_Main::BetumeretAlkalmaz()
{
    QFont f(QStringLiteral("Tahoma"));
    // The size comes from the settings; qMax() is there because setPointSize() accepts only values
    // above zero.
    f.setPointSize(qMax(1, data::ini().Betumeret));
    DBGrid1->setFont(f);
    DBGrid1->horizontalHeader()->setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The row height follows the font, its height plus 4 pixels, so that larger letters are not
    // cut off. The header keeps its 8 points at every size.
    DBGrid1->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
}

void Tfrm_Main::aBetumeretNovelExecute()
{
    // The growing stops at 22 points, as the shrinking does at 8.
    if (data::ini().Betumeret == 22)
        return;
    // The settings are changed as a whole: a copy is taken, altered and set back. The new size is
    // on the screen at once but is saved only at the close.
    data::IniErtekek e = data::ini();
    ++e.Betumeret;
    data::iniBeallit(e);
    BetumeretAlkalmaz();
}

void Tfrm_Main::aBetumeretCsokkentExecute()
{
    if (data::ini().Betumeret == 8)
        return;
    data::IniErtekek e = data::ini();
    --e.Betumeret;
    data::iniBeallit(e);
    BetumeretAlkalmaz();
}

// ---------------------------------------------------------------------------
// Item register

bool Tfrm_Main::jogosult()
{
    // The outer name has to be qualified, since inside the class the plain one means this method.
    // The right is read from the current session, which the start-up filled.
    return seged::jogosult(data::munkamenet().rendszergazda, this);
}

// Gives the number of the current item, or 0 when no row is current. The commands treat 0 as
// nothing to work on.
int Tfrm_Main::aktualisVideo() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? Tbl->video(i.row()) : 0;
}

// Reads the register again and keeps the operator's place as far as possible. The item and its row
// are noted first, because the reading resets them. If the item is still listed the cursor returns
// to it; if not, it goes to the old row number, limited to the last row: row 7 in a list that now
// has 5 rows becomes row 4.
void Tfrm_Main::frissit()
{
    const int v = aktualisVideo();
    const int sor = DBGrid1->currentIndex().row();
    // A table that could not be opened earlier gets another try here, provided the database is
    // open; TblMegnyit() then sets the cursor itself.
    if (!Tbl->nyitva()) {
        if (data::nyitva())
            TblMegnyit();
        return;
    }
    if (ujraOlvas(v))
        return;
    DBGrid1->aktival(qMin(qMax(0, sor), Tbl->rowCount() - 1));
}

// Drops the rows held and loads them again around the given item. True when the item was found and
// is current. With 0, or an item no longer in the list, the table is opened from its beginning
// with the first row current, and false lets the caller choose another place.
bool Tfrm_Main::ujraOlvas(int video)
{
    Tbl->ervenytelenit();
    if (video > 0 && Tbl->horgony(video)) {
        DBGrid1->aktival(Tbl->sorOf(video));
        DBGrid1->gorgetoIgazit();
        return true;
    }
    Tbl->nyit();
    DBGrid1->aktival(0);
    return false;
}

bool Tfrm_Main::lokal(int video)
{
    return lokal(video, QVariant(), false);
}

// Makes the item current without re-reading rows that are already there. Only when sorOf() finds
// no row for it does horgony() load its surroundings. `kulcs` is the sort key a search has just
// returned, and handing it over spares looking it up. False leaves the cursor where it was if the
// item could not be reached.
bool Tfrm_Main::lokal(int video, const QVariant& kulcs, bool kulcsIsmert)
{
    if (video <= 0 || !Tbl->nyitva())
        return false;
    int sor = Tbl->sorOf(video);
    if (sor < 0) {
        if (!(kulcsIsmert ? Tbl->horgony(video, kulcs) : Tbl->horgony(video)))
            return false;
        sor = Tbl->sorOf(video);
    }
    DBGrid1->aktival(sor);
    DBGrid1->gorgetoIgazit();
    return sor >= 0;
}

// Searches at each change of the text, so the cursor follows the typing. The checked mode chooses
// between code and title. When nothing matches the result is 0 and the current row stays;
// otherwise the key found goes on to lokal().
void Tfrm_Main::Edit1Change(const QString& szoveg)
{
    int v = 0;
    QVariant kulcs;
    if (aKeres1->isChecked()) {
        // A barcode reader types our labels' EAN-8 digits.
        v = Tbl->keresKod(data::beirtKod(szoveg), &kulcs);
    } else {
        v = Tbl->keresCim(szoveg, &kulcs);
    }
    if (v)
        lokal(v, kulcs, true);
}

// Selecting the old text lets the next search overwrite it. This is also what Ctrl+F does from the
// grid.
void Tfrm_Main::aKeresExecute()
{
    Edit1->setFocus();
    Edit1->selectAll();
}

void Tfrm_Main::aKeres1Execute()
{
    // Checking the action here keeps the mode right when the method is called directly as well. It
    // must precede keresModValt(), whose clearing of the box can start a search in the checked
    // mode.
    aKeres1->setChecked(true);
    keresModValt(VideoTabla::Kod, QStringLiteral("Sorrend: kód"));
}

void Tfrm_Main::aKeres2Execute()
{
    aKeres2->setChecked(true);
    keresModValt(VideoTabla::Cim, QStringLiteral("Sorrend: cím"));
}

// Changes the sort order together with the search mode, so that the list is in the order being
// searched. The item is noted before the order changes, because its row number means nothing
// afterwards, and lokal() finds its new row.
void Tfrm_Main::keresModValt(int sorrend, const QString& panel)
{
    // The order changes first, keeping the current item; emptying the box
    // then searches in the new mode.
    StatusPanel[2]->setText(panel);
    const int v = aktualisVideo();
    Tbl->setSorrend(VideoTabla::Sorrend(sorrend));
    if (!lokal(v))
        DBGrid1->aktival(0);
    Edit1->clear();
    Edit1->setFocus();
}

// Switches between all items and those that are out. If the filter hides the item that was
// current, lokal() fails and the first row is taken.
void Tfrm_Main::aSzurExecute()
{
    const int v = aktualisVideo();
    Tbl->setSzuro(aSzur->isChecked());
    if (!lokal(v))
        DBGrid1->aktival(0);
}

void Tfrm_Main::ShowSzerkeszt(bool uj)
{
    // The namespace has to be written out, as the plain name would find this method. The editor
    // returns the item's number, or 0 when there is nothing to show, and then the register is not
    // re-read. A new item is passed in as 0 and becomes the current row after saving.
    const int v = items::ShowSzerkeszt(uj, uj ? 0 : aktualisVideo(), this);
    if (v) {
        ujraOlvas(v);
    }
}

void Tfrm_Main::aUjExecute()
{
    ShowSzerkeszt(true);
}

void Tfrm_Main::aSzerkesztExecute()
{
    ShowSzerkeszt(false);
}

// Copies the current item under a new number. The next number is offered and may be overwritten; a
// 0 from kovetkezoAzon() means it could not be found out, with the reason in `hiba`. Cancelling
// the question ends the command before masol() is called, so nothing is written. The copy becomes
// the current row.
void Tfrm_Main::aUjMasolExecute()
{
    items::TetelMuvelet muvelet;
    QString hiba;
    double szam = double(muvelet.kovetkezoAzon(&hiba));
    if (!szam) {
        HibaUzenet(hiba, this);
        return;
    }
    if (!SzamBeker(QStringLiteral("Azonosító"), QStringLiteral("Add meg az azonosítót"), szam, this))
        return;
    const int uj = muvelet.masol(aktualisVideo(), szam, &hiba);
    if (!uj) {
        HibaUzenet(hiba, this);
        return;
    }
    ujraOlvas(uj);
}

void Tfrm_Main::aTorolExecute()
{
    const int v = aktualisVideo();
    if (!v)
        return;
    if (!Kerdez(QStringLiteral("Valóban töröljem a sort?"), QStringLiteral("Megerősítés"), this))
        return;
    const int sor = DBGrid1->currentIndex().row();
    // The item to stand on afterwards is chosen before the deletion, while the rows are still in
    // place: the next one, or the previous one when the last row is deleted. If there is neither,
    // ujraOlvas() starts from the first row.
    const int kovetkezo = Tbl->video(sor + 1) ? Tbl->video(sor + 1) : Tbl->video(sor - 1);
    QString hiba;
    if (!items::TetelMuvelet().torol(v, &hiba)) {
        HibaUzenet(hiba, this);
        return;
    }
    ujraOlvas(kovetkezo);
}

// ---------------------------------------------------------------------------
// Archive

void Tfrm_Main::AdatbazisArchival()
{
    archival();
}

// Asks for the target file, writes the archive with a progress window and records the day. It
// serves both the menu command and the closing sequence, so it must work while m_lezarva is
// already set. Giving up the file choice ends it without a message.
void Tfrm_Main::archival()
{
    const QString archiv = ProgramMappa() + QStringLiteral("/Archiv");
    if (!QDir().mkpath(archiv)) {
        HibaUzenet(QStringLiteral("A mappa nem hozható létre: ") + QDir::toNativeSeparators(archiv), this);
        return;
    }
    FajlKerdes k;
    k.cim = QStringLiteral("Adatbázis mentése");
    // With the date written as year, month and day, the archives stand in time order when sorted
    // by name.
    k.javaslat = archiv + QLatin1Char('/') + ora::ma().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".zip");
    k.szuro = QStringLiteral("ZIP archívumok (*.zip)");
    k.kiterjesztes = QStringLiteral("zip");
    const QString cel = fajlparbeszed().mentes(this, k);
    if (cel.isEmpty())
        return;

    // The copy is taken on the open connection, so the register stays as it
    // is; there is nothing to reopen afterwards, at close or otherwise.
    data::Archivalas a;
    {
        // The block ends the progress window before any message below appears. The archive reports
        // its progress as a fraction, turned into steps of a thousand: 0.25 becomes 250. What
        // lep() returns goes back to the archive, which is how the operator's stop reaches it.
        Haladas h(QStringLiteral("Adatbázis archiválása"), 1000, this);
        a = data::adatbazisArchival(cel, data::kKapcsolat, [&h](double arany) { return h.lep(qint64(arany * 1000)); });
    }
    if (a.eredmeny == data::ArchivEredmeny::Megszakitva)
        return; // stopped by the operator: no archive, nothing to say
    if (a.eredmeny == data::ArchivEredmeny::NemLetrehozhato)
        HibaUzenet(a.hiba, this);
    else if (a.eredmeny == data::ArchivEredmeny::Hiba)
        HibaUzenet(QStringLiteral("Hiba az archiválás közben\r\n") + a.hiba, this);
    // Only a finished archive moves MentesDatum, so after a failed or stopped one the question at
    // the close still counts from the older day. The date is set in memory here, and IniMent()
    // writes it to the file.
    if (a.eredmeny == data::ArchivEredmeny::Kesz) {
        data::IniErtekek e = data::ini();
        e.MentesDatum = ora::ma();
        data::iniBeallit(e);
        InfoUzenet(QStringLiteral("Archív állomány kész."), this);
    }
}

} // namespace kz::shell
