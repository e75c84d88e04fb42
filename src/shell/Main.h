#pragma once
// The main window: the command table, menus and bars, the item register
// and the database archive; the start-up it runs is in Inditas.

#include <QIcon>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace kz::items {
class VideoTabla;
class VideoRacs;
} // namespace kz::items

namespace kz::shell {

// Where KulsoIndit hands its targets; the desk program opens them through the
// desktop, tests record them.
using KulsoInditoFv = std::function<void(const QUrl&)>;
void setKulsoIndito(KulsoInditoFv f); // an empty function restores the desktop

class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    // "Rekordok"
    QAction* aUj;
    QAction* aUjMasol;
    QAction* aSzerkeszt;
    QAction* aTorol;
    QAction* aKeres;
    QAction* aKeresReszletes;
    QAction* aNyomtat;
    QAction* aExcelbe;
    QAction* aTortenet;
    QAction* aImport;
    QAction* aBezar;
    // "Rendszer"
    QAction* aFelhasznalo;
    QAction* aSQL;
    QAction* aArchival;
    QAction* aBeallit;
    // "Súgó"
    QAction* aSugo;
    QAction* aFontos;
    QAction* aLevel;
    QAction* aHonlap;
    QAction* aUjdonsag;
    QAction* aNevjegy;
    // "Nézet"
    QAction* aBetumeretNovel;
    QAction* aBetumeretCsokkent;
    // "Kölcsönzés"
    QAction* aKolcsonoz;
    QAction* aVisszavesz;
    QAction* aFoglalas;
    QAction* aKassza;
    QAction* aFoglalasok;
    // "Törzsadatok"
    QAction* aUgyfelek;
    QAction* aKasszaTip;
    QAction* aTipusok;
    QAction* aArkat;
    QAction* aMufaj;
    QAction* aTorzsFiztip;
    QAction* aArBeallit;
    // "Eszközök"
    QAction* aVKod;
    // "Nyomtatások"
    QAction* aNyomKiadva;
    QAction* aNyomKiadLejart;
    QAction* aNyomBentlevo;
    QAction* aNyomOsszesKolcs;
    QAction* aNyomKesedelmes;
    QAction* aNyomTeljes;
    QAction* aChMegoszlas;
    QAction* aChBevKiad;
    // search modes and filter
    QAction* aKeres1;
    QAction* aKeres2;
    QAction* aSzur;
    QActionGroup* KeresMod;

    QToolBar* ToolBar1;
    QLabel* Panel1;
    QToolBar* ToolBar2;
    QLineEdit* Edit1;
    items::VideoRacs* DBGrid1;
    QScrollBar* Gorgeto;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[4];
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QMenu* PopupMenu3;

    // The item register; its current row is the item the commands act on.
    items::VideoTabla* Tbl;

    // The `video` key of the current register row, 0 when there is none.
    int aktualisVideo() const;
    // Reads the register again, keeping the current item when it still shows.
    void frissit();
    // Makes `video` the current, visible row; false when the filter hides it
    // or it does not exist.
    bool lokal(int video);
    // The administrator right of the commands that need it; a refusal is
    // shown to the operator.
    bool jogosult();

    // Closing steps (the start-up is inditas()).
    void IniMent();
    void AdatbazisArchival();

    void HintKiir(const QString& hint);
    void KulsoIndit(const QString& cel);
    void OszlopSzelessegek();
    void BetumeretAlkalmaz();

    // Item commands.
    void ShowSzerkeszt(bool uj);
    void aUjExecute();
    void aUjMasolExecute();
    void aSzerkesztExecute();
    void aTorolExecute();
    void aKeresExecute();
    void aKeres1Execute();
    void aKeres2Execute();
    void aSzurExecute();
    void aBetumeretNovelExecute();
    void aBetumeretCsokkentExecute();
    void Edit1Change(const QString& szoveg);

    // True when start-up was stopped (login refused); the closing sequence
    // then writes nothing.
    bool leallitva() const { return m_leallitva; }
    // Asks the application to end without the closing sequence.
    void Leallit();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    void akciokLetrehozasa();
    void menukLetrehozasa();
    void ablakFelepitese();
    // Where the other windows' commands are connected to the actions.
    void parancsokBekotese();
    void TblMegnyit();
    // Reads the register again around `video`, rows and counts afresh; the
    // first row becomes current when it is not shown.
    bool ujraOlvas(int video);
    void ZaroSorrend();
    // The archive of the database in use, taken while the register stays open.
    void archival();
    // Switches the search mode and the order (VideoTabla::Sorrend).
    void keresModValt(int sorrend, const QString& panel);
    // lokal() with the row's value of the order already known from a seek.
    bool lokal(int video, const QVariant& kulcs, bool kulcsIsmert);

    bool m_leallitva = false;
    bool m_lezarva = false;
    bool m_elsoMutatas = true;
    // The place the window's frame must take at start (whole work area);
    // empty once it is set. The window manager tells the frame's size only
    // after the window is shown, so the place is set again when it changes.
    QRect m_keretCel;
    QMargins m_keretMargo;
    void keretIgazit();
};

} // namespace kz::shell
