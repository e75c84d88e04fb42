/*
 * Builds the parts that list windows share (actions, toolbars, header panels, grids, button pairs,
 * a search box) and rereads lists without losing the user's place. Widgets are created under the
 * given window or the layout's parent widget, so Qt's parent ownership deletes them; a layout must
 * therefore already belong to a widget when it is passed in. The search box only reports what was
 * typed, and its owner answers through talalat(). valtozasUtan() and helyreallasUtan() decide when
 * to reread, while helybenUjraolvas() restores row, scroll position and search state around it.
 */
#include "seged/RacsSeged.h"

#include "seged/Fokusz.h"

#include "data/Adatbazis.h"
#include "data/Helyreallitas.h"
#include "data/Valtozasok.h"
#include "seged/ModellMezo.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kz::seged {

namespace {

// Selects the whole text of a line edit each time it gets the focus.
class MindentKijelol final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The selection waits for the next turn of the event loop: a mouse click places the cursor
        // after FocusIn and would undo a selection made at once. Using the field as the timer's
        // context cancels the call if it is deleted meanwhile.
        if (e->type() == QEvent::FocusIn)
            if (auto* le = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, le, &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

QAction* akcio(QWidget* ablak, const QString& nev, const QString& felirat, const QString& tipp, const QIcon& kep,
               const QList<QKeySequence>& billentyuk)
{
    auto* a = new QAction(kep, felirat, ablak);
    a->setObjectName(nev);
    a->setToolTip(tipp);
    a->setStatusTip(tipp);
    QList<QKeySequence> k = billentyuk;
    // Callers without a shortcut pass an empty sequence, which must not be registered as a key.
    k.removeAll(QKeySequence());
    a->setShortcuts(k);
    a->setShortcutContext(Qt::WindowShortcut);
    // A window shortcut works only while its action sits on a widget of the active window. Adding
    // it to the window itself keeps the key alive even if the action appears in no toolbar or
    // menu.
    ablak->addAction(a);
    return a;
}

QAction* akcio(QWidget* ablak, const char* nev, const QString& felirat, const QKeySequence& gyorsbill)
{
    return akcio(ablak, QString::fromLatin1(nev), felirat, felirat, QIcon(), {gyorsbill});
}

void lenyiloGomb(QToolBar* tb, QAction* a, const QList<QAction*>& menu)
{
    auto* m = new QMenu(tb);
    m->addActions(menu);
    tb->addAction(a);
    // The button exists only once the toolbar has taken the action, so this must follow
    // addAction(). A click on its main part triggers the action, and the arrow opens the menu.
    if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a))) {
        b->setMenu(m);
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void eszkoztarStilus(QToolBar* tb)
{
    tb->setMovable(false);
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QVBoxLayout* ablakKeret(QDialog* ablak, const QString& nev, const QString& felirat, QToolBar*& ToolBar1)
{
    ablak->setObjectName(nev);
    ablak->setWindowTitle(felirat);
    auto* l = new QVBoxLayout(ablak);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    ToolBar1 = new QToolBar(ablak);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    eszkoztarStilus(ToolBar1);
    l->addWidget(ToolBar1);
    return l;
}

QVBoxLayout* ablakKeret(QDialog* ablak, const char* nev, const QString& felirat, QToolBar*& ToolBar1)
{
    return ablakKeret(ablak, QString::fromLatin1(nev), felirat, ToolBar1);
}

// Label2 and lblFizetendo are created only with `fizetendovel`; otherwise they keep the defaults
// of FejPanel. The amount label starts empty, so the caller has to fill it.
FejPanel fejPanel(QVBoxLayout* l, const QString& felirat, const QString& nev, bool fizetendovel)
{
    auto* panel = new QWidget(l->parentWidget());
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(4, 6, 4, 6);
    FejPanel f;
    f.Label1 = new QLabel(felirat, panel);
    f.lblNev = new QLabel(nev, panel);
    f.lblNev->setObjectName(QStringLiteral("lblNev"));
    QFont kover = f.lblNev->font();
    kover.setBold(true);
    f.lblNev->setFont(kover);
    pl->addWidget(f.Label1);
    // The stretch gives the name all spare width, which pushes the payable labels to the right
    // edge.
    pl->addWidget(f.lblNev, 1);
    if (fizetendovel) {
        f.Label2 = new QLabel(QStringLiteral("  fizetendő"), panel);
        f.lblFizetendo = new QLabel(panel);
        f.lblFizetendo->setObjectName(QStringLiteral("lblFizetendo"));
        f.lblFizetendo->setFont(kover);
        pl->addWidget(f.Label2);
        pl->addWidget(f.lblFizetendo);
    }
    l->addWidget(panel);
    return f;
}

void ugyfelFizetendoPanel(QVBoxLayout* l, const QString& ugyfelNev, QLabel*& Label1, QLabel*& lblNev,
                          QLabel*& Label2, QLabel*& lblFizetendo)
{
    const FejPanel f = fejPanel(l, QStringLiteral("  ügyfél"), QStringLiteral("  ") + ugyfelNev, true);
    Label1 = f.Label1;
    lblNev = f.lblNev;
    Label2 = f.Label2;
    lblFizetendo = f.lblFizetendo;
}

// The grid gets its selection model from setModel(), so whatever connects to that, such as
// Kereso::racsFigyel(), can be called on the returned grid but has to be repeated after another
// setModel().
QTableView* racs(QVBoxLayout* l, QAbstractItemModel* modell)
{
    auto* r = new QTableView(l->parentWidget());
    racsBeallit(r);
    r->setModel(modell);
    l->addWidget(r);
    return r;
}

void elfogadMegsem(QWidget* ablak, QAction*& aElfogad, QAction*& aMegsem)
{
    aElfogad = akcio(ablak, "aElfogad", QStringLiteral("Elfogad"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Key_Return is the main key and Key_Enter the one on the keypad. setShortcuts() replaces the
    // single key given above, so both are listed.
    aElfogad->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    aMegsem = akcio(ablak, "aMegsem", QStringLiteral("Mégsem"), QKeySequence(Qt::Key_Escape));
}

void elfogadBezar(QWidget* ablak, QAction*& aElfogad, QAction*& aBezar)
{
    aElfogad = akcio(ablak, "aElfogad", QStringLiteral("Elfogad"), QKeySequence(Qt::Key_Return));
    aElfogad->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aBezar = akcio(ablak, "aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
}

// Creates the two buttons without placing them in a layout. They close the window only if it is a
// QDialog and the matching option is on; with okElfogad off, OK does nothing until the caller
// connects it, which leaves room for checks before accepting.
void okMegsemPar(QWidget* ablak, QPushButton*& btnOK, QPushButton*& btnMegsem, const OkMegsem& m)
{
    btnOK = new QPushButton(QStringLiteral("OK"), ablak);
    if (!m.okNev.isEmpty())
        btnOK->setObjectName(m.okNev);
    if (m.okAlapertelmezett)
        btnOK->setDefault(true);
    btnMegsem = new QPushButton(QStringLiteral("Mégsem"), ablak);
    if (!m.megsemNev.isEmpty())
        btnMegsem->setObjectName(m.megsemNev);
    if (auto* d = qobject_cast<QDialog*>(ablak)) {
        if (m.okElfogad)
            QObject::connect(btnOK, &QPushButton::clicked, d, &QDialog::accept);
        if (m.megsemElvet)
            QObject::connect(btnMegsem, &QPushButton::clicked, d, &QDialog::reject);
    }
}

// The returned layout has no parent yet, so the caller must add it to another layout or a widget,
// which then owns it. The buttons belong to the window already.
QHBoxLayout* okMegsemGombok(QWidget* ablak, QPushButton*& btnOK, QPushButton*& btnMegsem, const OkMegsem& m)
{
    okMegsemPar(ablak, btnOK, btnMegsem, m);
    auto* gombok = new QHBoxLayout;
    if (m.jobbra)
        gombok->addStretch();
    gombok->addWidget(btnOK);
    gombok->addWidget(btnMegsem);
    return gombok;
}

void okMegsemGombok(QWidget* ablak, QBoxLayout* l, QPushButton*& btnOK, QPushButton*& btnMegsem)
{
    l->addLayout(okMegsemGombok(ablak, btnOK, btnMegsem, OkMegsem()));
}

QAction* elvalaszto(QObject* szulo)
{
    auto* a = new QAction(szulo);
    a->setSeparator(true);
    return a;
}

void racsAlap(QTableView* racs)
{
    racs->setObjectName(QStringLiteral("DBGrid1"));
    racs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    racs->setSelectionBehavior(QAbstractItemView::SelectRows);
    racs->setSelectionMode(QAbstractItemView::SingleSelection);
}

void racsBeallit(QTableView* racs)
{
    racsAlap(racs);
    racs->verticalHeader()->setDefaultSectionSize(20);
    // The row numbers' column follows its widest number (rows 10 and up
    // need two digits), never narrower than the old indicator.
    racs->verticalHeader()->setMinimumWidth(12);
    racs->setAlternatingRowColors(false);
    // The context menu is made of the actions added to the grid itself; those added only to the
    // window do not appear in it.
    racs->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void oszlopTartalomra(QTableView* racs, int oszlop, int legalabb, int legfeljebb)
{
    racs->resizeColumnToContents(oszlop);
    // With limits 60 and 200, a content width of 35 gives 60, 120 stays and 340 gives 200. The
    // qMax() keeps the upper limit from falling below the lower one, an order qBound() relies on:
    // limits 60 and 40 give 60.
    racs->setColumnWidth(oszlop, qBound(legalabb, racs->columnWidth(oszlop), qMax(legalabb, legfeljebb)));
}

void oszlopMintara(QTableView* racs, int oszlop, const QString& minta)
{
    // The margins a cell's text keeps on both sides (as the item views
    // draw it), the grid line, and a character's room so the text does not
    // touch the next column.
    const QFontMetrics fm = racs->fontMetrics();
    // With a focus margin of 2 this is 2 * (2 + 1) + 1 = 7 pixels.
    const int margo = 2 * (racs->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, racs) + 1) + 1;
    const int szoveg = fm.horizontalAdvance(minta) + margo + fm.averageCharWidth();
    // The header's own size hint is the lower limit, so a short sample does not cut off the column
    // title.
    racs->setColumnWidth(oszlop, qMax(szoveg, racs->horizontalHeader()->sectionSizeHint(oszlop)));
}

// Gives the row that commands should act on: the current one, the first when none is current, or
// -1 for an empty list or a grid without a model.
int aktualisSor(const QTableView* racs)
{
    const int n = racs->model() ? racs->model()->rowCount() : 0;
    const QModelIndex i = racs->currentIndex();
    if (i.isValid() && i.row() < n)
        return i.row();
    return n > 0 ? 0 : -1;
}

void sorraAll(QTableView* racs, int sor)
{
    // Rows out of range are ignored, so the -1 of aktualisSor() or of a failed search can be
    // passed straight in and leaves the selection alone.
    if (sor < 0 || !racs->model() || sor >= racs->model()->rowCount())
        return;
    int oszlop = 0;
    // The current cell must be in a visible column, as the view does not scroll to a hidden one.
    // With columns 0 and 1 hidden, column 2 is taken. The loop stops at the last column, so the
    // index stays valid even if all are hidden.
    while (oszlop < racs->model()->columnCount() - 1 && racs->isColumnHidden(oszlop))
        ++oszlop;
    const QModelIndex i = racs->model()->index(sor, oszlop);
    racs->setCurrentIndex(i);
    racs->scrollTo(i);
}

// `aElfogad` is needed even when `valaszt` is false, because it is the context that the connection
// lives and ends with. `aSzerkeszt` may be null, and then a double click outside choosing mode
// does nothing.
void duplaKattintas(QTableView* racs, bool valaszt, QAction* aElfogad, QAction* aSzerkeszt)
{
    QObject::connect(racs, &QAbstractItemView::doubleClicked, aElfogad, [valaszt, aElfogad, aSzerkeszt] {
        if (valaszt)
            aElfogad->trigger();
        else if (aSzerkeszt)
            aSzerkeszt->trigger();
    });
}

QLineEdit* keresoMezo(QWidget* ablak)
{
    auto* e = new QLineEdit(ablak);
    e->setObjectName(QStringLiteral("Edit1"));
    // The filter is a child of the field, so it lives as long as the field does.
    e->installEventFilter(new MindentKijelol(e));
    fokuszSzin(e);
    return e;
}

void keresobe(QLineEdit* mezo)
{
    mezo->setFocus(Qt::ShortcutFocusReason);
    mezo->selectAll();
}

void talalatJelzes(QLineEdit* mezo, bool van)
{
    // A style sheet, as the focus colour owns the palette's base.
    mezo->setStyleSheet(van ? QString() : QStringLiteral("QLineEdit { background-color: rgb(255, 110, 110); }"));
}

PirosSorDelegalt::PirosSorDelegalt(std::function<bool(int)> piros, QObject* parent)
    : QStyledItemDelegate(parent), m_piros(std::move(piros))
{
}

void PirosSorDelegalt::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const
{
    // The base class goes first, since it fills the palette from the model and would overwrite
    // colours set earlier.
    QStyledItemDelegate::initStyleOption(o, i);
    if (m_piros && m_piros(i.row())) {
        const QColor c = (o->state & QStyle::State_Selected) ? QColor(Qt::yellow) : QColor(Qt::red);
        // Drawing uses HighlightedText for a selected row and Text for others, so both roles get
        // the colour. The row passed to m_piros is the row of the view's model, which behind a
        // sorting proxy differs from the source row.
        o->palette.setColor(QPalette::Text, c);
        o->palette.setColor(QPalette::HighlightedText, c);
    }
}

// The event filter is installed after the one from keresoMezo(), and Qt asks the later one first.
// The two modes share an exclusive group, so one is always checked and kodra() needs to look at
// aKeresKod alone.
Kereso::Kereso(QWidget* ablak, QToolBar* tb) : QObject(ablak)
{
    Edit1 = keresoMezo(ablak);
    Edit1->setFixedWidth(130);
    Edit1->installEventFilter(this);
    tb->addWidget(Edit1);

    aKeres = akcio(ablak, "aKeres", QStringLiteral("Kereső"), QKeySequence(Qt::CTRL | Qt::Key_F));
    aKeres->setToolTip(QStringLiteral("Ugrás a keresőbe"));
    aKeres->setStatusTip(QStringLiteral("Ugrás a keresőbe"));
    aKeresKod = akcio(ablak, "aKeresKod", QStringLiteral("Keresés kódra"), {});
    aKeresNev = akcio(ablak, "aKeresNev", QStringLiteral("Keresés név szerint"), {});
    csoport = new QActionGroup(this);
    for (QAction* a : {aKeresKod, aKeresNev}) {
        a->setCheckable(true);
        csoport->addAction(a);
    }
    // Searching starts by code. The group's triggered signal answers activation, not setChecked(),
    // so no mode change is reported for this.
    aKeresKod->setChecked(true);
    auto* menu = new QMenu(ablak);
    menu->addAction(aKeresKod);
    menu->addAction(aKeresNev);
    aKeres->setMenu(menu);
    tb->addAction(aKeres);
    gomb = qobject_cast<QToolButton*>(tb->widgetForAction(aKeres));
    if (gomb)
        gomb->setPopupMode(QToolButton::MenuButtonPopup);

    connect(aKeres, &QAction::triggered, this, &Kereso::fokusz);
    connect(csoport, &QActionGroup::triggered, this, [this](QAction*) {
        // Clearing comes before the mode signal: text from the old mode may not fit the new one,
        // and the empty field resets the failed-search colour through textChanged. kodra() already
        // gives the new mode here.
        Edit1->clear();
        fokusz();
        emit modValtozott(kodra());
    });
    // Whoever handles `keres` has to call talalat() with the outcome; without that, the state of
    // the previous search stays and decides whether Enter works. An empty text starts no search
    // and counts as found.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& s) {
        if (s.isEmpty())
            talalat(true);
        else
            emit keres(s, kodra());
    });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        // Enter is ignored after a failed search, so it cannot act on a row the typed text does
        // not match.
        if (m_talalt)
            emit enter();
    });
}

bool Kereso::kodra() const { return aKeresKod->isChecked(); }

void Kereso::fokusz() { keresobe(Edit1); }

void Kereso::talalat(bool van)
{
    // Setting a style sheet makes Qt restyle the field, so it is done only when the state changes
    // and not at each keystroke.
    if (van == m_talalt)
        return;
    m_talalt = van;
    talalatJelzes(Edit1, van);
}

// Picking a row by hand ends a failed search. `pressed` is needed beside currentChanged because a
// click on the row that is already current changes nothing. A search that moves the grid also
// fires currentChanged, so its own talalat() call should come after the move.
void Kereso::racsFigyel(QAbstractItemView* racs)
{
    connect(racs, &QAbstractItemView::pressed, this, [this] { talalat(true); });
    if (racs->selectionModel())
        connect(racs->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { talalat(true); });
}

// In code mode, typed characters other than 0 to 9 are swallowed: "5" reaches the field and "a"
// does not. Keys with empty or unprintable text, such as arrows and Backspace, pass through so
// that editing still works.
bool Kereso::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && e->type() == QEvent::KeyPress && kodra()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        const bool karakter = !t.isEmpty() && t.at(0).isPrint();
        if (karakter && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
            return true;
    }
    return QObject::eventFilter(o, e);
}

QIcon tagsagJel(bool ervenyes)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (ervenyes) {
        g.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF{QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)});
    } else {
        g.setPen(QPen(QColor(210, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(4, 4), QPointF(12, 12));
        g.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    // The painter must release the pixmap before the icon copies it.
    g.end();
    return QIcon(p);
}

void helyreallasUtan(QObject* ablak, std::function<void()> ujraolvas)
{
    // `ablak` is the connection's context, so the callback may use that object: the connection
    // ends when it is destroyed. Recovery of a connection with another name is ignored.
    QObject::connect(&data::Helyreallitas::egy(), &data::Helyreallitas::helyreallt, ablak,
                     [f = std::move(ujraolvas)](const QString& nev) {
                         if (nev == data::kKapcsolat)
                             f();
                     });
}

// Runs `ujraolvas` after a change is signalled, but not while some other modal window is open over
// the list. In that case the timer retries every kIdokozMs until that window is gone. Further
// signals restart the same timer, so changes that arrive meanwhile end in one reread.
void valtozasUtan(QWidget* ablak, std::function<void()> ujraolvas)
{
    auto* ujra = new QTimer(ablak);
    ujra->setInterval(data::Valtozasok::kIdokozMs);
    auto probal = [ablak, ujra, f = std::move(ujraolvas)] {
        QWidget* modalis = QApplication::activeModalWidget();
        if (modalis && modalis != ablak) {
            ujra->start();
            return;
        }
        // Stopped before the callback, so an event loop started inside it gets no further tick
        // from this timer.
        ujra->stop();
        f();
    };
    QObject::connect(&data::Valtozasok::egy(), &data::Valtozasok::valtozott, ablak, probal);
    QObject::connect(ujra, &QTimer::timeout, ablak, probal);
}

// `ujraolvas` must refill the model the grid already has, because `m` is used again afterwards.
// The key column must hold whole numbers, as the row is looked up by toLongLong().
void helybenUjraolvas(QTableView* racs, int kulcsOszlop, const std::function<bool()>& ujraolvas, Kereso* kereso)
{
    QAbstractItemModel* m = racs->model();
    const int sor = aktualisSor(racs);
    // The key is copied out before rereading, because row numbers and indexes may mean something
    // else afterwards.
    const QVariant kulcs = sor >= 0 ? m->data(m->index(sor, kulcsOszlop), Qt::EditRole) : QVariant();
    const int gorgetes = racs->verticalScrollBar()->value();
    const bool talalt = kereso ? kereso->talalt() : true;
    // A failed reread ends here, with selection, scrolling and search state not touched by this
    // function.
    if (!ujraolvas())
        return;
    int uj = kulcs.isValid() && !kulcs.isNull() ? sorErtekkel(m, kulcsOszlop, kulcs.toLongLong()) : -1;
    // When the key is gone, the row that took its place is chosen. If the last of 8 rows (row 7)
    // was deleted, qMin(7, 6) gives 6; an emptied list gives -1, which sorraAll() ignores.
    if (uj < 0)
        uj = qMin(sor, m->rowCount() - 1);
    sorraAll(racs, uj);
    // This follows sorraAll(), whose scrollTo() may have moved the view.
    racs->verticalScrollBar()->setValue(gorgetes);
    // Moving the current row can mark the search as found through racsFigyel(), so the remembered
    // state is put back last.
    if (kereso)
        kereso->talalat(talalt);
}

} // namespace kz::seged
