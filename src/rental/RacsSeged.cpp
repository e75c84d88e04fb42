/*
 * Helpers shared by the table windows: actions, uniform grid settings, row searches, a delegate
 * that recolours chosen rows, the search box and the membership icon. The row searches load the
 * whole model first and return a row number or -1, which sorraAll accepts as it is. Kereso only
 * turns typing and mode changes into signals; the searching and sorting are left to whoever
 * connects to them.
 */
#include "rental/RacsSeged.h"

#include "data/HunRend.h"
#include "shell/Fokusz.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kz::rental {

// The action is added to the window itself, so its shortcut works there even when no toolbar or
// menu shows it.
QAction* akcio(QWidget* ablak, const char* nev, const QString& felirat, const QKeySequence& gyorsbill)
{
    auto* a = new QAction(felirat, ablak);
    a->setObjectName(QString::fromLatin1(nev));
    a->setToolTip(felirat);
    a->setStatusTip(felirat);
    a->setShortcut(gyorsbill);
    a->setShortcutContext(Qt::WindowShortcut);
    ablak->addAction(a);
    return a;
}

// Only one whole row can be selected, so the current row stands for the record. A right click
// lists the actions added to the grid itself, not the window's.
void racsBeallit(QTableView* racs)
{
    racs->setObjectName(QStringLiteral("DBGrid1"));
    racs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    racs->setSelectionBehavior(QAbstractItemView::SelectRows);
    racs->setSelectionMode(QAbstractItemView::SingleSelection);
    racs->verticalHeader()->setDefaultSectionSize(20);
    racs->verticalHeader()->setFixedWidth(12);
    racs->setAlternatingRowColors(false);
    racs->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// rowCount covers only the rows fetched so far, and an SQL model may fetch in batches; without
// this loop a search would miss the later rows.
void mindBetolt(QAbstractItemModel* m)
{
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
}

int sorErtekkel(QAbstractItemModel* m, int oszlop, int ertek)
{
    mindBetolt(m);
    for (int r = 0; r < m->rowCount(); ++r) {
        const QVariant v = m->data(m->index(r, oszlop), Qt::EditRole);
        // NULL converts to 0, so without the isNull test a search for 0 would stop at a row that
        // has no value.
        if (!v.isNull() && v.toInt() == ertek)
            return r;
    }
    return -1;
}

int sorKezdettel(QAbstractItemModel* m, int oszlop, const QString& eleje)
{
    mindBetolt(m);
    for (int r = 0; r < m->rowCount(); ++r)
        if (data::hun::startsWith(m->data(m->index(r, oszlop), Qt::EditRole).toString(), eleje))
            return r;
    return -1;
}

void sorraAll(QTableView* racs, int sor)
{
    // A failed search's -1 and a row past the end leave the current row unchanged.
    if (sor < 0 || !racs->model() || sor >= racs->model()->rowCount())
        return;
    int oszlop = 0;
    // The view can only scroll to a visible cell: with columns 0 and 1 hidden this stops at 2. The
    // bound keeps the index on the last column when all are hidden.
    while (oszlop < racs->model()->columnCount() - 1 && racs->isColumnHidden(oszlop))
        ++oszlop;
    const QModelIndex i = racs->model()->index(sor, oszlop);
    racs->setCurrentIndex(i);
    racs->scrollTo(i);
}

PirosSorDelegalt::PirosSorDelegalt(std::function<bool(int)> piros, QObject* parent)
    : QStyledItemDelegate(parent), m_piros(std::move(piros))
{
}

void PirosSorDelegalt::initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const
{
    // The base class fills in the palette, so the colours are set after it. A selected row is
    // drawn with HighlightedText, hence both roles.
    QStyledItemDelegate::initStyleOption(o, i);
    if (m_piros && m_piros(i.row())) {
        const QColor c = (o->state & QStyle::State_Selected) ? QColor(Qt::yellow) : QColor(Qt::red);
        o->palette.setColor(QPalette::Text, c);
        o->palette.setColor(QPalette::HighlightedText, c);
    }
}

Kereso::Kereso(QWidget* ablak, QToolBar* tb) : QObject(ablak)
{
    Edit1 = new QLineEdit(ablak);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(130);
    Edit1->installEventFilter(this);
    fokuszSzin(Edit1);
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
        // Clearing emits textChanged with an empty text, which the handler below ignores, so
        // changing the mode starts no search.
        Edit1->clear();
        fokusz();
        emit modValtozott(kodra());
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& s) {
        if (!s.isEmpty())
            emit keres(s, kodra());
    });
    connect(Edit1, &QLineEdit::returnPressed, this, &Kereso::enter);
}

bool Kereso::kodra() const { return aKeresKod->isChecked(); }

void Kereso::fokusz()
{
    Edit1->setFocus(Qt::ShortcutFocusReason);
    Edit1->selectAll();
}

bool Kereso::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit1 && e->type() == QEvent::KeyPress && kodra()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        const bool karakter = !t.isEmpty() && t.at(0).isPrint();
        // Arrows, Backspace and Enter carry no printable text and pass. In code mode "7" passes
        // too, while "a" is swallowed by returning true.
        if (karakter && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')))
            return true;
    }
    // The filter runs before the line edit handles the focus itself, so the selection waits for
    // the event loop.
    if (o == Edit1 && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Edit1, &QLineEdit::selectAll);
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
    g.end();
    return QIcon(p);
}

} // namespace kz::rental
