/*
 * Edits the shop's settings in a tabbed dialog whose values come from two places: the first row of
 * the table `beallit` and the program's INI. The row passes through a TorzsModell and a widget
 * mapper, joined field by field in nyit(), while ShowBeallit carries the INI values into their
 * widgets and back. The order is fixed: the constructor builds the widgets, nyit() loads the row,
 * exec() runs the dialog and OK writes the row. The INI follows only after an accepted dialog, so
 * Cancel leaves both as they were.
 */
#include "masterdata/Beallit.h"

#include "data/Beall.h"
#include "data/Helyreallitas.h"
#include "masterdata/MezoDelegalt.h"
#include "masterdata/TorzsModell.h"
#include "seged/Kepek.h"
#include "seged/Fokusz.h"
#include "seged/Parbeszed.h"
#include "seged/RacsSeged.h"
#include "seged/Seged.h"

#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

// The names in `mezok` are the ones nyit() ties to widgets. A new setting therefore needs an entry
// here, a widget, a line in nyit() and, for databases already in use, an entry in the version
// upgrade's list.
const TorzsLeiras& BeallitLeiras()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid. The `l` inside the lambda is a separate object that becomes the outer one.
    static const TorzsLeiras l = [] {
        TorzsLeiras l;
        l.nev = QStringLiteral("Beallit");
        l.cim = QStringLiteral("Beállítások");
        l.tabla = QStringLiteral("beallit");
        l.kulcs = {QStringLiteral("beallit")};
        l.autoKulcs = true;
        l.rend = {QStringLiteral("beallit")};
        l.valaszthato = false;
        l.mezok = {{QStringLiteral("vanbelep"), QStringLiteral("Belépésnél jelszót kér"), MezoFajta::Jelzo},
                   {QStringLiteral("dijnegyed"), QStringLiteral("negyedéves"), MezoFajta::Szam},
                   {QStringLiteral("dijfel"), QStringLiteral("féléves"), MezoFajta::Szam},
                   {QStringLiteral("dijev"), QStringLiteral("éves"), MezoFajta::Szam},
                   {QStringLiteral("autonyom"), QStringLiteral("Kölcsönzéskor automatikusan nyomtat"),
                    MezoFajta::Jelzo},
                   {QStringLiteral("elorefizet"), QStringLiteral("Előre fizet"), MezoFajta::Jelzo},
                   {QStringLiteral("kolcsszoveg"), QStringLiteral("Megjegyzés a kölcsönzési jegyen"),
                    MezoFajta::Szoveg, 255},
                   {QStringLiteral("ugyfeljelzes"), QStringLiteral("Ügyfél figyelmeztetés kölcsönzéskor"),
                    MezoFajta::Jelzo},
                   {QStringLiteral("lejarttilt"), QStringLiteral("Lejárt tagsággal nem kölcsönözhet"),
                    MezoFajta::Jelzo},
                   {QStringLiteral("kesdijjavasol"), QStringLiteral("Késedelmi díj javaslat"), MezoFajta::Jelzo},
                   {QStringLiteral("kesdijturelem"), QStringLiteral("türelmi idő (perc)"), MezoFajta::Egesz},
                   {QStringLiteral("olvasovissza"), QStringLiteral("Visszavétel vonalkódolvasóval"),
                    MezoFajta::Jelzo},
                   {QStringLiteral("foglalasnap"), QStringLiteral("Foglalás megőrzése (nap)"), MezoFajta::Egesz}};
        return l;
    }();
    return l;
}

namespace {

// Shared by the three fee boxes, so that they align and take numbers alike. The parent owns the
// box.
QLineEdit* szamEdit(QWidget* parent, const char* nev)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nev));
    e->setAlignment(Qt::AlignRight);
    MezoDelegalt::szamMezo(e);
    return e;
}

} // namespace

// Only builds the dialog. Loading is left to nyit(), which can hand back an error text where a
// constructor could not; the dialog is not ready for use until that has returned true.
Tfrm_Beallit::Tfrm_Beallit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Beallit"));
    setWindowTitle(QStringLiteral("Beállítások"));
    // This call replaces all the flags, so Qt::Dialog has to be named again. It belongs before the
    // window is shown, as changing flags later hides it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false); // every page's tab in sight

    // "Általános"
    auto* altalanos = new QWidget;
    // The page has no parent yet; addTab() below gives it to the tab widget, which then owns it
    // with its contents. `CheckBox1`, `Edit1` and `Edit2` are not fields of the table: ShowBeallit
    // fills them from the INI and reads them back.
    CheckBox1 = new QCheckBox(QStringLiteral("Megnyitáskor teljes képernyő"), altalanos);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DBCheckBox1 = new QCheckBox(QStringLiteral("Belépésnél jelszót kér"), altalanos);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    // `Edit2` is the database folder and `Edit1` the archive folder, the reverse of their order on
    // the page. The buttons carry the same numbers as their boxes, so the pairs must be kept
    // together.
    Edit2 = new QLineEdit(altalanos);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    SpeedButton2 = new QToolButton(altalanos);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    Edit1 = new QLineEdit(altalanos);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpeedButton1 = new QToolButton(altalanos);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { tallozas(Edit2); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { tallozas(Edit1); });
    auto* al = new QGridLayout(altalanos);
    al->addWidget(CheckBox1, 0, 0, 1, 2);
    al->addWidget(DBCheckBox1, 1, 0, 1, 2);
    al->addWidget(new QLabel(QStringLiteral("adatbázis elérési útvonala"), altalanos), 2, 0, 1, 2);
    al->addWidget(Edit2, 3, 0);
    al->addWidget(SpeedButton2, 3, 1);
    al->addWidget(new QLabel(QStringLiteral("adatbázis mentési útvonala"), altalanos), 4, 0, 1, 2);
    al->addWidget(Edit1, 5, 0);
    al->addWidget(SpeedButton1, 5, 1);
    // The empty row takes the spare height and keeps the others at the top.
    al->setRowStretch(6, 1);
    al->setColumnMinimumWidth(0, 300);
    PageControl1->addTab(altalanos, ImageList1(18), QStringLiteral("Általános"));

    // "Tagdíjak"
    auto* tagdijak = new QWidget;
    auto* csoport = new QGroupBox(QStringLiteral("Tagdíjak"), tagdijak);
    // These names and those of the other DB widgets match the members, which makes each widget
    // findable by name.
    DBEdit1 = szamEdit(csoport, "DBEdit1");
    DBEdit2 = szamEdit(csoport, "DBEdit2");
    DBEdit3 = szamEdit(csoport, "DBEdit3");
    auto* cs = new QGridLayout(csoport);
    cs->addWidget(new QLabel(QStringLiteral("negyedéves"), csoport), 0, 0);
    cs->addWidget(DBEdit1, 0, 1);
    cs->addWidget(new QLabel(QStringLiteral("féléves"), csoport), 1, 0);
    cs->addWidget(DBEdit2, 1, 1);
    cs->addWidget(new QLabel(QStringLiteral("éves"), csoport), 2, 0);
    cs->addWidget(DBEdit3, 2, 1);
    auto* tl = new QVBoxLayout(tagdijak);
    tl->addWidget(csoport);
    tl->addStretch();
    PageControl1->addTab(tagdijak, ImageList1(16), QStringLiteral("Tagdíjak"));

    // "Kölcsönzés"
    auto* kolcsonzes = new QWidget;
    // The widgets of this page hold fields of the table; their values arrive through the mapper,
    // so nothing is set here.
    DBCheckBox2 = new QCheckBox(QStringLiteral("Kölcsönzéskor automatikusan nyomtat"), kolcsonzes);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox3 = new QCheckBox(QStringLiteral("Előre fizet"), kolcsonzes);
    DBCheckBox3->setObjectName(QStringLiteral("DBCheckBox3"));
    DBMemo1 = new QPlainTextEdit(kolcsonzes);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* kl = new QVBoxLayout(kolcsonzes);
    kl->addWidget(DBCheckBox2);
    kl->addWidget(DBCheckBox3);
    kl->addWidget(new QLabel(QStringLiteral("Megjegyzés a kölcsönzési jegyen"), kolcsonzes));
    kl->addWidget(DBMemo1);
    PageControl1->addTab(kolcsonzes, ImageList1(14), QStringLiteral("Kölcsönzés"));

    // "Pult": what the counter adds to renting out and taking back; each is
    // off until switched on here.
    auto* pult = new QWidget;
    DBCheckBox4 = new QCheckBox(QStringLiteral("Ügyfél figyelmeztetés kölcsönzéskor"), pult);
    DBCheckBox4->setObjectName(QStringLiteral("DBCheckBox4"));
    DBCheckBox4->setToolTip(QStringLiteral("A kölcsönzés ablaka kiírja a lejárt tagságot, a kint lévő és a "
                                           "késésben lévő tételeket."));
    DBCheckBox5 = new QCheckBox(QStringLiteral("Lejárt tagsággal nem kölcsönözhet"), pult);
    DBCheckBox5->setObjectName(QStringLiteral("DBCheckBox5"));
    DBCheckBox6 = new QCheckBox(QStringLiteral("Késedelmi díj javaslat"), pult);
    DBCheckBox6->setObjectName(QStringLiteral("DBCheckBox6"));
    DBCheckBox6->setToolTip(QStringLiteral("Visszavételkor a késve hozott tétel pótdíjaként javasolja a "
                                           "megkezdett kölcsönzési időszakok árát."));
    // Made without szamEdit(), which serves the fees of kind MezoFajta::Szam; this field is
    // MezoFajta::Egesz, a whole number of minutes.
    DBEdit4 = new QLineEdit(pult);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    DBEdit4->setAlignment(Qt::AlignRight);
    DBEdit4->setMaximumWidth(80);
    DBCheckBox7 = new QCheckBox(QStringLiteral("Visszavétel vonalkódolvasóval"), pult);
    DBCheckBox7->setObjectName(QStringLiteral("DBCheckBox7"));
    DBCheckBox7->setToolTip(QStringLiteral("A visszavétel keresőjébe írt vagy olvasott kód megjelöli a tételt; "
                                           "jelölés esetén csak a megjelölt tételek jönnek vissza."));
    // Whole days, likewise of kind MezoFajta::Egesz. A database that gets the field from the
    // version upgrade starts with 3.
    DBEdit5 = new QLineEdit(pult);
    DBEdit5->setObjectName(QStringLiteral("DBEdit5"));
    DBEdit5->setAlignment(Qt::AlignRight);
    DBEdit5->setMaximumWidth(80);
    DBEdit5->setToolTip(QStringLiteral("Ennyi napig marad félretéve a foglalásra visszahozott tétel."));
    auto* pl = new QGridLayout(pult);
    pl->addWidget(DBCheckBox4, 0, 0, 1, 2);
    pl->addWidget(DBCheckBox5, 1, 0, 1, 2);
    pl->addWidget(DBCheckBox6, 2, 0, 1, 2);
    auto* turelem = new QLabel(QStringLiteral("türelmi idő (perc)"), pult);
    // The indent shows that the minutes belong to the late fee switch above them.
    turelem->setIndent(20);
    pl->addWidget(turelem, 3, 0);
    pl->addWidget(DBEdit4, 3, 1);
    pl->addWidget(DBCheckBox7, 4, 0, 1, 2);
    pl->addWidget(new QLabel(QStringLiteral("Foglalás megőrzése (nap)"), pult), 5, 0);
    pl->addWidget(DBEdit5, 5, 1);
    pl->setRowStretch(6, 1);
    // Nothing stands in column 2; it takes the spare width, so the number boxes stay beside their
    // labels.
    pl->setColumnStretch(2, 1);
    PageControl1->addTab(pult, ImageList1(14), QStringLiteral("Pult"));

    OkMegsem m;
    m.megsemElvet = true; // "OK" closes only after the settings are written
    // This call creates `btnOK` and `btnMegsem`, so the connection below can only be made after
    // it.
    QHBoxLayout* gombok = okMegsemGombok(this, btnOK, btnMegsem, m);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_Beallit::btnOKClick);
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(PageControl1);
    fo->addLayout(gombok);

    // The model and the mapper are children of the dialog and end with it; whatever was not
    // written to the table is dropped then.
    TblBeallit = new TorzsModell(BeallitLeiras(), this);
    m_mapper = new QDataWidgetMapper(this);
    // Set before any widget is mapped, since mapping ties a widget to the delegate in force at
    // that moment.
    m_mapper->setItemDelegate(new MezoDelegalt(m_mapper));
    // With manual submitting, typing changes only the widgets; the model learns of it when
    // btnOKClick() calls submit().
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);

    dialogusKonvencio(this);
    jeloloEnter(this);
}

// Loads the settings row and ties the widgets to it. On false, `hiba` holds the reason and the
// dialog should not be run. `hiba` must point to a string, as it is written without a test.
bool Tfrm_Beallit::nyit(QString* hiba)
{
    if (!TblBeallit->nyit(hiba))
        return false;
    // An empty table gets a new row 0, so that the mapper has something to edit; the row stays in
    // the model until OK. `m_uj` remembers this for rogzit(). With one row present, rowCount() is
    // 1, `m_uj` is false and the existing row 0 is edited.
    m_uj = TblBeallit->rowCount() == 0;
    if (m_uj && !TblBeallit->insertRow(0)) {
        *hiba = data::hibaSzoveg(TblBeallit->lastError());
        return false;
    }
    // Must come before the mappings, because setting a model clears those made earlier.
    m_mapper->setModel(TblBeallit);
    // Columns are found by field name, so their order in the table does not matter. A name must be
    // spelled as in BeallitLeiras().
    auto kapcsol = [this](QWidget* w, const char* mezo) {
        m_mapper->addMapping(w, TblBeallit->fieldIndex(QString::fromLatin1(mezo)));
    };
    kapcsol(DBCheckBox1, "vanbelep");
    kapcsol(DBEdit1, "dijnegyed");
    kapcsol(DBEdit2, "dijfel");
    kapcsol(DBEdit3, "dijev");
    kapcsol(DBCheckBox2, "autonyom");
    kapcsol(DBCheckBox3, "elorefizet");
    kapcsol(DBMemo1, "kolcsszoveg");
    kapcsol(DBCheckBox4, "ugyfeljelzes");
    kapcsol(DBCheckBox5, "lejarttilt");
    kapcsol(DBCheckBox6, "kesdijjavasol");
    kapcsol(DBEdit4, "kesdijturelem");
    kapcsol(DBCheckBox7, "olvasovissza");
    kapcsol(DBEdit5, "foglalasnap");
    // Only this fills the widgets from row 0, so it has to follow the last mapping.
    m_mapper->setCurrentIndex(0);
    return true;
}

void Tfrm_Beallit::tallozas(QLineEdit* edit)
{
    // The folder chooser gets the present text of the box as its start. An empty answer leaves the
    // text as it was.
    const QString mappa = fajlparbeszed().mappa(this, QStringLiteral("Adatbázis útvonal"), edit->text());
    if (!mappa.isEmpty())
        edit->setText(mappa);
}

void Tfrm_Beallit::btnOKClick()
{
    // The widgets' values must reach the model first, as rogzit() writes what the model holds.
    m_mapper->submit();
    QString hiba;
    // `m_uj` tells whether row 0 was added by nyit() or read from the table. After a failure the
    // dialog stays open with everything typed, so the operator can correct it and press OK again.
    if (!TblBeallit->rogzit(0, m_uj, &hiba)) {
        HibaUzenet(QStringLiteral("Hiányos, vagy hibás adatmegadás\n") + hiba, this);
        return;
    }
    accept();
}

void ShowBeallit(QWidget* owner)
{
    Tfrm_Beallit d(owner);
    data::IniErtekek e = data::ini();
    d.CheckBox1->setChecked(e.TeljesKep);
    // The archive folder as set, also one missing today.
    const QString mentes = e.MentesUtvonalIni.isEmpty() ? e.MentesUtvonal : e.MentesUtvonalIni;
    // The text shown is also kept in `mentes`, to tell after the dialog whether the operator
    // changed it.
    d.Edit1->setText(mentes);
    d.Edit2->setText(e.Utvonal);
    QString hiba;
    // The dialog has not been shown yet, so the message belongs to `owner`.
    if (!d.nyit(&hiba)) {
        HibaUzenet(QStringLiteral("Hiba: ") + hiba, owner);
        return;
    }
    if (d.exec() != QDialog::Accepted)
        return; // the pending row goes with the dialog's model
    // The folders are taken as typed; the next start tests them.
    e = data::ini();
    // Set in values read afresh after the dialog closed, so that anything else changed in them
    // meanwhile is not put back.
    e.TeljesKep = d.CheckBox1->isChecked();
    // An untouched box changes neither member. With E:\mentes set but missing and C:\adat in use
    // instead, the box shows E:\mentes; OK without an edit keeps both, so the set folder is not
    // lost. Typing D:\arch puts that in `MentesUtvonal` and clears the other.
    if (d.Edit1->text() != mentes) {
        e.MentesUtvonal = d.Edit1->text();
        e.MentesUtvonalIni.clear();
    }
    e.Utvonal = d.Edit2->text();
    // The whole set goes back at once, with the members not touched above as they were read. The
    // table's row has already been written by this point.
    data::iniBeallit(e);
    // `d` is closed but still exists until the function returns, so it can be the parent of the
    // message.
    FigyelmeztetUzenet(QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez."), &d);
}

} // namespace kz::masterdata
