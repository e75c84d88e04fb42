#pragma once
// What the rental desk's windows share: actions with one caption and hint,
// the read-only grid, rows painted red (yellow when selected), the search
// box of the list tool bars and the membership marks.

#include <QIcon>
#include <QObject>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemModel;
class QAction;
class QActionGroup;
class QBoxLayout;
class QDialog;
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

// The frame of the desk's dialogs: name, caption, and a text-only tool bar
// "ToolBar1" on top of the returned layout.
QVBoxLayout* ablakKeret(QDialog* ablak, const char* nev, const QString& felirat, QToolBar*& ToolBar1);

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

// The read-only grid "DBGrid1" over `modell`, added to `l`.
QTableView* racs(QVBoxLayout* l, QAbstractItemModel* modell);

// "Elfogad" (Ctrl+Enter) and "Mégsem" (Esc) of the rental and take-back
// dialogs; the caller connects them.
void elfogadMegsem(QWidget* ablak, QAction*& aElfogad, QAction*& aMegsem);

// The buttons "OK" and "Mégsem" at the right of a row added to `l`; the
// caller connects them.
void okMegsemGombok(QWidget* ablak, QBoxLayout* l, QPushButton*& btnOK, QPushButton*& btnMegsem);

// A separator among the actions of a context menu.
QAction* elvalaszto(QObject* szulo);

// An item or customer code as the lists show it ("00012").
QString kodSzoveg(int kod);
// A stored date as the lists show it, empty for none.
QString datumSzoveg(const QVariant& datum);

// An action of `ablak` whose caption is also its hint.
QAction* akcio(QWidget* ablak, const char* nev, const QString& felirat, const QKeySequence& gyorsbill);

// A grid that cannot be edited, selecting whole rows.
void racsBeallit(QTableView* racs);

// Every row fetched (searches and locates run over the whole list).
void mindBetolt(QAbstractItemModel* m);
// First row whose column holds exactly `ertek` (integer), -1 when none.
int sorErtekkel(QAbstractItemModel* m, int oszlop, int ertek);
// First row whose column begins with `eleje`, case and shared accents
// ignored; -1 when none.
int sorKezdettel(QAbstractItemModel* m, int oszlop, const QString& eleje);
// Makes `sor` the current row of the grid (no move for -1).
void sorraAll(QTableView* racs, int sor);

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

// The search box of a list tool bar: "Kereső" (Ctrl+F) focuses it, its
// drop-down holds the radio pair "Keresés kódra" / "Keresés név szerint".
// In the by-code mode only digits can be typed.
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

signals:
    // Every change of a non-empty box.
    void keres(const QString& szoveg, bool kodra);
    // A new search mode was chosen (the box is then empty).
    void modValtozott(bool kodra);
    void enter();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

// The membership marks: green tick (valid), red cross (expired).
QIcon tagsagJel(bool ervenyes);

} // namespace kz::seged
