#pragma once
// How the list windows and their dialogs are built, one way for all: the
// window frame with its tool bar, actions with one caption and hint, the
// read-only grid and moving on it, the double click, rows painted red
// (yellow when selected), the search box, the "OK" / "Mégsem" buttons and
// the membership marks.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QAction;
class QActionGroup;
class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace kz::seged {

class Kereso;

// The frame of a list window: name, caption, and a tool bar "ToolBar1"
// (eszkoztarStilus()) on top of the returned layout.
QVBoxLayout* ablakKeret(QDialog* ablak, const char* nev, const QString& felirat, QToolBar*& ToolBar1);
QVBoxLayout* ablakKeret(QDialog* ablak, const QString& nev, const QString& felirat, QToolBar*& ToolBar1);
// One look for the tool bars of every window the main window opens: fixed,
// small icons with the caption beside them (the caption alone when the
// command has no icon), so each button says what it does.
void eszkoztarStilus(QToolBar* tb);

// The row of labels under the tool bar: the caption and the bold name, and
// with `fizetendovel` the caption "  fizetendő" and the bold payable sum.
struct FejPanel {
    QLabel* Label1 = nullptr;
    QLabel* lblNev = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblFizetendo = nullptr;
};
FejPanel fejPanel(QVBoxLayout* l, const QString& felirat, const QString& nev, bool fizetendovel);
// The row of the rental and take-back dialogs: "  ügyfél", the customer's
// name after two blanks, "  fizetendő" and the payable sum.
void ugyfelFizetendoPanel(QVBoxLayout* l, const QString& ugyfelNev, QLabel*& Label1, QLabel*& lblNev,
                          QLabel*& Label2, QLabel*& lblFizetendo);

// The desk's read-only grid "DBGrid1" over `modell` (racsBeallit()), added
// to `l`.
QTableView* racs(QVBoxLayout* l, QAbstractItemModel* modell);

// "Elfogad" (Ctrl+Enter) and "Mégsem" (Esc) of the rental and take-back
// dialogs; the caller connects them.
void elfogadMegsem(QWidget* ablak, QAction*& aElfogad, QAction*& aMegsem);
// "Elfogad" (Enter) and "Bezár" (Esc) of the list windows; the caller
// connects them.
void elfogadBezar(QWidget* ablak, QAction*& aElfogad, QAction*& aBezar);

// How a dialog's "OK" and "Mégsem" buttons are made: their object names
// (empty: none), OK as the default button, whether the buttons close the
// dialog themselves, and whether their row is pushed to the right.
struct OkMegsem {
    QString okNev = QStringLiteral("btnOK");
    QString megsemNev = QStringLiteral("btnMegsem");
    bool okAlapertelmezett = false;
    bool okElfogad = false;   // OK accepts the dialog
    bool megsemElvet = false; // "Mégsem" rejects the dialog
    bool jobbra = true;
};
// The two buttons of `ablak`, made as `m` says.
void okMegsemPar(QWidget* ablak, QPushButton*& btnOK, QPushButton*& btnMegsem, const OkMegsem& m = {});
// The same side by side in a new row for the caller to place.
QHBoxLayout* okMegsemGombok(QWidget* ablak, QPushButton*& btnOK, QPushButton*& btnMegsem, const OkMegsem& m = {});
// "btnOK" and "btnMegsem" at the right of a row added to `l`; the caller
// connects them.
void okMegsemGombok(QWidget* ablak, QBoxLayout* l, QPushButton*& btnOK, QPushButton*& btnMegsem);

// A separator among the actions of a context menu.
QAction* elvalaszto(QObject* szulo);

// An action of `ablak` whose caption is also its hint.
QAction* akcio(QWidget* ablak, const char* nev, const QString& felirat, const QKeySequence& gyorsbill);
// The same with an icon, a hint of its own and any number of keys.
QAction* akcio(QWidget* ablak, const QString& nev, const QString& felirat, const QString& tipp, const QIcon& kep,
               const QList<QKeySequence>& billentyuk);

// `a` on the tool bar as a button whose arrow opens `menu` (the printing
// button of the list windows, with its preview and export beside it).
void lenyiloGomb(QToolBar* tb, QAction* a, const QList<QAction*>& menu);

// The read-only grid of every list window: "DBGrid1", whole rows, one at a
// time.
void racsAlap(QTableView* racs);
// racsAlap() with the desk's look: 20-pixel rows, row numbers as wide as
// the largest one needs, the grid's actions as its context menu.
void racsBeallit(QTableView* racs);
// Widens column `oszlop` to its title and the loaded rows' texts, at least
// `legalabb` and at most `legfeljebb` pixels wide.
void oszlopTartalomra(QTableView* racs, int oszlop, int legalabb, int legfeljebb = 300);
// Makes column `oszlop` as wide as its title and as `minta` (a typical
// longest value) in the grid's own font, whatever font the desktop gives.
void oszlopMintara(QTableView* racs, int oszlop, const QString& minta);

// The row a list's commands work on: the current one, else the first; -1
// in an empty list.
int aktualisSor(const QTableView* racs);
// Makes `sor` the current row of the grid (no move for -1).
void sorraAll(QTableView* racs, int sor);
// A double click on a row triggers "Elfogad" in a chooser, else
// `aSzerkeszt` (when there is one).
void duplaKattintas(QTableView* racs, bool valaszt, QAction* aElfogad, QAction* aSzerkeszt);

// Runs `ujraolvas` (a window's reading of its rows) whenever the program's
// lost server connection has been opened again, while `ablak` lives: the
// rows it showed were read on the connection that was lost.
void helyreallasUtan(QObject* ablak, std::function<void()> ujraolvas);
// Runs `ujraolvas` whenever another counter changed the shop's data (see
// data::Valtozasok), while `ablak` lives. Not while a dialog is open over
// `ablak` (it may be editing one of its rows): then when it has closed.
void valtozasUtan(QWidget* ablak, std::function<void()> ujraolvas);
// Reads a list's rows again with `ujraolvas` and puts the operator back
// where he was: on the row whose column `kulcsOszlop` holds the current
// row's value (else on the same row number), the grid scrolled as it was,
// the search box's found / not found mark as it was.
void helybenUjraolvas(QTableView* racs, int kulcsOszlop, const std::function<bool()>& ujraolvas,
                      Kereso* kereso = nullptr);

// Paints the text of the rows `piros` names red, yellow on the selected row.
class PirosSorDelegalt : public QStyledItemDelegate {
public:
    PirosSorDelegalt(std::function<bool(int sor)> piros, QObject* parent);
    bool piros(int sor) const { return m_piros && m_piros(sor); }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override;

private:
    std::function<bool(int)> m_piros;
};

// The search box "Edit1" of a list window: painted while it has the focus,
// its text selected on entry. The caller sizes it and puts it in place.
QLineEdit* keresoMezo(QWidget* ablak);
// "Kereső": the focus into the search box, its text selected.
void keresobe(QLineEdit* mezo);
// Paints a search box red while its text found no row.
void talalatJelzes(QLineEdit* mezo, bool van);

// The desk's search box on a list tool bar: "Kereső" (Ctrl+F) focuses it,
// its drop-down holds the radio pair "Keresés kódra" / "Keresés név
// szerint". In the by-code mode only digits can be typed.
class Kereso : public QObject {
    Q_OBJECT
public:
    Kereso(QWidget* ablak, QToolBar* tb);

    QLineEdit* Edit1;
    QToolButton* gomb;
    QAction* aKeres;
    QAction* aKeresKod;
    QAction* aKeresNev;
    QActionGroup* csoport;

    bool kodra() const;
    void fokusz();

    // False while the box holds a text that found no row and no row has
    // been picked in the grid since: Enter must not accept the row where an
    // earlier, shorter text stopped.
    bool talalt() const { return m_talalt; }
    // The result of the search for the box's text; a text that found no
    // row paints the box red.
    void talalat(bool van);
    // A click or a move in `racs` picks its row.
    void racsFigyel(QAbstractItemView* racs);

signals:
    // Every change of a non-empty box.
    void keres(const QString& szoveg, bool kodra);
    // A new search mode was chosen (the box is then empty).
    void modValtozott(bool kodra);
    void enter();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_talalt = true;
};

// The membership marks: green tick (valid), red cross (expired).
QIcon tagsagJel(bool ervenyes);

} // namespace kz::seged
