#pragma once
// The banded report engine of the program. A report (Jelentes) is a set of
// bands: page head, page foot, group heads and foots, the detail band and the
// summary. Laying it out over a data source (tordel) gives a document of
// pages holding placed items (text, rectangle, line, image) in millimetres
// from the paper's top left corner; the items are then drawn on any paint
// device (printer, PDF, image) by rajzol().

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class QAbstractItemModel;
class QPainter;
class QPaintDevice;
class QSqlQuery;

namespace kz::seged {
class Haladas;
}

namespace kz::reports {

// ---------------------------------------------------------------- data

// The rows a report runs over, read by field name.
class Adatforras {
public:
    virtual ~Adatforras() = default;
    virtual int sorok() const = 0;
    virtual QStringList mezok() const = 0;
    // Null for an unknown field or row.
    virtual QVariant ertek(int sor, const QString& mezo) const = 0;
};

// Rows held in memory: the simplest source, also built from a query or a model.
class TablaAdat : public Adatforras {
public:
    TablaAdat() = default;
    explicit TablaAdat(const QStringList& mezok);
    void hozzaad(const QVector<QVariant>& sor);

    // Reads every remaining row of an executed (active) query.
    static TablaAdat lekerdezesbol(QSqlQuery& q);
    // Reads every row of a model (fetching all of a lazy SQL model). A
    // column's field name is its header's MezoNevSzerep, or the SQL field
    // name of a QSqlQueryModel behind it, or its display header.
    static TablaAdat modellbol(QAbstractItemModel* m);

    int sorok() const override { return int(m_sorok.size()); }
    QStringList mezok() const override { return m_mezok; }
    QVariant ertek(int sor, const QString& mezo) const override;
    int mezoIndex(const QString& mezo) const;
    double osszeg(const QString& mezo) const;

private:
    QStringList m_mezok;
    QHash<QString, int> m_indexek; // the first column of each name
    QVector<QVector<QVariant>> m_sorok;
};

// ---------------------------------------------------------------- placed items

struct Betu {
    QString csalad = QStringLiteral("Tahoma");
    double meret = 8; // points
    bool felkover = false;
    bool dolt = false;
    QFont font() const;
    bool operator==(const Betu& o) const
    {
        return csalad == o.csalad && meret == o.meret && felkover == o.felkover && dolt == o.dolt;
    }
};

enum class ElemTipus { Szoveg, Teglalap, Vonal, Kep };

// One item on a page. Coordinates in mm from the paper's top left corner.
struct Elem {
    ElemTipus tipus = ElemTipus::Szoveg;
    QRectF hely;          // Vonal: from topLeft to bottomRight
    QString szoveg;
    Betu betu;
    Qt::Alignment igazitas = Qt::AlignLeft | Qt::AlignTop;
    bool tordel = false;  // wraps inside its width (else cut at the edge)
    QColor szin = Qt::black;          // text or line colour
    double vastagsag = 0.5;           // line width in points; 0 = no frame line
    Qt::PenStyle stilus = Qt::SolidLine;
    QColor kitoltes;                  // fill of a rectangle; invalid = none
    QImage kep;
};

struct Oldal {
    QList<Elem> elemek;
    // Texts of the page's text items, in placing order.
    QStringList szovegek() const;
    // The first text item whose text is `szoveg` (null when none).
    const Elem* szoveg(const QString& szoveg) const;
};

struct Dokumentum {
    QString cim; // report title: preview window, PDF file name
    QPageSize::PageSizeId meret = QPageSize::A4;
    QPageLayout::Orientation irany = QPageLayout::Portrait;
    QList<Oldal> oldalak;
    QSizeF papir() const; // mm, orientation applied
    QPageLayout lapElrendezes() const; // zero margins: items carry their own
};

// Draws one page on a painter whose device is sized to the paper (origin
// at the paper's corner); mm are scaled to the device's resolution.
void rajzolOldal(QPainter& p, const Oldal& o);
// Draws every page on the painter, starting a new page of `eszkoz` between
// pages (QPrinter or QPdfWriter). With `haladas`, false when the operator
// stopped it (the caller discards what was drawn).
bool rajzol(QPainter& p, const Dokumentum& d, kz::seged::Haladas* haladas = nullptr);
// One page rendered to an image at `dpi` (white background).
QImage oldalKep(const Dokumentum& d, int oldal, int dpi);

// ---------------------------------------------------------------- bands

class Jelentes;

// What a band item sees while it is placed.
struct Kornyezet {
    const Adatforras* adat = nullptr;
    int sor = -1;              // current row (the last row in foot bands)
    int oldal = 1;             // page number, from 1
    QDateTime nyomtatva;       // moment of printing (the program's clock)
    int csoportDarab = 0;      // detail lines since the group head
    int darab = 0;             // detail lines so far
    QVariant ertek(const QString& mezo) const;
    QString szoveg(const QString& mezo) const; // VarSzoveg of the value
};

using SzovegFv = std::function<QString(const Kornyezet&)>;
// Items an image band item produces: drawn into `hely` (mm, page coordinates).
using RajzFv = std::function<QList<Elem>(const Kornyezet&, const QRectF& hely)>;

// An item of a band; coordinates in mm from the band's top left corner.
struct SavElem {
    ElemTipus tipus = ElemTipus::Szoveg;
    QRectF hely;
    SzovegFv szoveg;
    Betu betu;
    Qt::Alignment igazitas = Qt::AlignLeft | Qt::AlignTop;
    bool tordel = false; // wraps and makes the band grow downwards
    bool nyulik = false; // not cut at its width: grows to the right
    bool alulra = false; // a rule that sits at the band's (grown) bottom edge
    QColor szin = Qt::black;
    double vastagsag = 0.5;
    Qt::PenStyle stilus = Qt::SolidLine;
    QColor kitoltes;
    RajzFv rajz;         // custom items (barcodes, pictures)
};

// A band: fixed height, growing when a wrapping text needs more.
struct Sav {
    double magassag = 0;
    QList<SavElem> elemek;
    bool hasznal = true; // a switched off band is never placed

    // Builders; each returns the band for chaining.
    Sav& felirat(const QRectF& hely, const QString& szoveg, const Betu& b = {},
                 Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop);
    Sav& mezo(const QRectF& hely, const QString& mezo, const Betu& b = {},
              Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop, bool tordel = false);
    Sav& kifejezes(const QRectF& hely, SzovegFv f, const Betu& b = {},
                   Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop, bool tordel = false);
    // Horizontal rule at `y` from x1 to x2; width in points.
    Sav& vonal(double y, double x1, double x2, double vastagsag = 0.5,
               const QColor& szin = Qt::black, Qt::PenStyle stilus = Qt::SolidLine);
    // Rule at the band's bottom edge (follows the band when it grows).
    Sav& alsoVonal(double x1, double x2, double vastagsag = 0.5, const QColor& szin = Qt::black);
    Sav& keret(const QRectF& hely, double vastagsag = 0.5, const QColor& szin = Qt::black,
               Qt::PenStyle stilus = Qt::SolidLine);
    Sav& rajz(const QRectF& hely, RajzFv f);
    SavElem& utolso() { return elemek.last(); }
};

// A group: a new group starts whenever `kulcs` changes from one row to the next.
struct Csoport {
    std::function<QVariant(const Kornyezet&)> kulcs;
    Sav fej;
    Sav lab;
    static Csoport mezore(const QString& mezo);
};

inline const QColor Ezust(192, 192, 192); // silver rules

class Jelentes {
public:
    QString cim;
    QPageSize::PageSizeId meret = QPageSize::A4;
    QPageLayout::Orientation irany = QPageLayout::Portrait;
    double bal = 10, felso = 10, jobb = 10, also = 10; // margins, mm

    int oszlopok = 1;            // label pages: filled column by column
    double oszlopSzelesseg = 0;  // 0: the printable width / oszlopok

    Sav oldalFej;   // every page, the first one too
    Sav oldalLab;   // every page, the last one too
    QList<Csoport> csoportok; // outermost first
    Sav reszlet;
    Sav osszegzes;  // once after the last row
    // Moment printed in the foot; when invalid, the program's clock at layout.
    QDateTime nyomtatva;

    QSizeF papir() const;
    double szelesseg() const; // printable width, mm

    // Lays the report out over `adat`. At least one page results, except
    // when the operator stopped it through `haladas`: then none.
    Dokumentum tordel(const Adatforras& adat, kz::seged::Haladas* haladas = nullptr) const;
};

// Height a text needs when wrapped into `szelesseg` mm.
double szovegMagassag(const QString& szoveg, const Betu& b, double szelesseg);
// Width of a text on one line, mm.
double szovegSzelesseg(const QString& szoveg, const Betu& b);

} // namespace kz::reports
