/*
 * Counts rentals per genre between two dates, draws the counts as a pie and shows it in a window
 * that can print it or save it as a bitmap. ShowChMegoszlas gives the query and its dates to
 * diagramMutat, which reads the rows through diagramAdat, builds the window from them and runs it
 * modally. Printing and saving both take their picture from kep, which redraws the chart at the
 * size asked for. The query text and megoszlasParameterek must agree on the names d1 and d2.
 */
#include "reports/chMegoszlas.h"

#include "data/Adatbazis.h"
#include "data/Ertek.h"
#include "data/Helyreallitas.h"
#include "reports/Nyomtato.h"
#include "seged/Parbeszed.h"
#include "seged/Seged.h"

#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QtCharts>

namespace kz::reports {

using namespace kz::seged;

// ---------------------------------------------------------------- chart window

TDiagramAblak::TDiagramAblak(const QString& cim, QChart* chart, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(cim);
    chart->setBackgroundBrush(Qt::white);
    // The view's scene takes the chart over, so the caller must neither delete it nor put it in a
    // second view.
    Chart1 = new QChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setRubberBand(QChartView::NoRubberBand);
    Chart1->setDragMode(QGraphicsView::NoDrag);

    btnNyomtat = new QPushButton(QStringLiteral("Nyomtat"), this);
    btnNyomtat->setObjectName(QStringLiteral("btnNyomtat"));
    btnMentes = new QPushButton(QStringLiteral("Mentés"), this);
    btnMentes->setObjectName(QStringLiteral("btnMentes"));
    btnBezar = new QPushButton(QStringLiteral("Bezár"), this);
    btnBezar->setObjectName(QStringLiteral("btnBezar"));
    // Push buttons in a dialog are auto-default, so without this Enter could press "Nyomtat" and
    // start a print.
    for (QPushButton* b : {btnNyomtat, btnMentes, btnBezar})
        b->setAutoDefault(false);
    connect(btnNyomtat, &QPushButton::clicked, this, &TDiagramAblak::btnNyomtatClick);
    connect(btnMentes, &QPushButton::clicked, this, &TDiagramAblak::btnMentesClick);
    connect(btnBezar, &QPushButton::clicked, this, &QDialog::reject);

    auto* gombok = new QVBoxLayout;
    gombok->addWidget(btnNyomtat);
    gombok->addWidget(btnMentes);
    gombok->addWidget(btnBezar);
    gombok->addStretch(1);
    auto* l = new QHBoxLayout(this);
    l->addWidget(Chart1, 1);
    l->addLayout(gombok);
    resize(820, 560);
}

QChart* TDiagramAblak::chart() const { return Chart1->chart(); }

QImage TDiagramAblak::kep(const QSize& meret) const
{
    // A new QImage holds undefined pixels; the white fill also supplies the margins the chart does
    // not cover.
    QImage k(meret, QImage::Format_RGB32);
    k.fill(Qt::white);
    QGraphicsScene* sc = Chart1->scene();
    QPainter p(&k);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The scene is vector drawing: scaled to the target it stays sharp.
    const QRectF forras = chart()->sceneBoundingRect();
    // Fits the chart into the target without distortion and centres it. A 700 by 540 chart in 2216
    // by 1520 pixels grows by 1520/540 to about 1970 by 1520, which leaves some 123 pixels white
    // on each side.
    const QSizeF cel = forras.size().scaled(QSizeF(meret), Qt::KeepAspectRatio);
    const QPointF bal((meret.width() - cel.width()) / 2, (meret.height() - cel.height()) / 2);
    sc->render(&p, QRectF(bal, cel), forras, Qt::KeepAspectRatio);
    return k;
}

void TDiagramAblak::btnNyomtatClick()
{
    reports::Dokumentum d;
    d.cim = windowTitle();
    d.meret = QPageSize::A4;
    d.irany = QPageLayout::Landscape;
    const QSizeF papir = d.papir();
    // A margin of 10 mm all round. Paper of 297 by 210 leaves 277 by 190, which at 8 pixels per mm
    // gives an image of 2216 by 1520.
    const QRectF hely(10, 10, papir.width() - 20, papir.height() - 20);
    reports::Elem e;
    e.tipus = reports::ElemTipus::Kep;
    e.hely = hely;
    // About 200 dpi over the printed area.
    e.kep = kep(QSize(qRound(hely.width() * 8), qRound(hely.height() * 8)));
    reports::Oldal o;
    o.elemek << e;
    d.oldalak << o;
    reports::kiad(d, true, this);
}

void TDiagramAblak::btnMentesClick()
{
    const QString fajl = fajlparbeszed().mentes(
        this, {QStringLiteral("Mentés"), QString(), QStringLiteral("Bitmap file-ok (*.bmp)"), QStringLiteral("bmp")});
    if (fajl.isEmpty())
        return;
    const QSizeF s = chart()->size();
    // An image with no width or height could not be saved, so a chart without a size is drawn at
    // 800 by 560.
    const QSize meret = s.isEmpty() ? QSize(800, 560) : s.toSize();
    // The format is named outright, so the file is a bitmap whatever extension the user typed.
    if (!kep(meret).save(fajl, "BMP"))
        HibaUzenet(QStringLiteral("Hiba: a kép nem menthető: ") + fajl, this);
}

// ---------------------------------------------------------------- rentals by genre

QString megoszlasLekerdezes()
{
    // The left joins keep rentals whose video or genre has no match; these are counted together
    // under a NULL genre, which sorts first.
    return QStringLiteral("SELECT\n"
                          "mufaj.mufaj_nev,\n"
                          "COUNT(ugyfel_video.video) AS kolcsonzes\n"
                          "FROM ugyfel_video\n"
                          "LEFT JOIN video ON (ugyfel_video.video = video.video)\n"
                          "LEFT JOIN mufaj ON (video.mufaj = mufaj.mufaj)\n"
                          "WHERE ugyfel_video.datum BETWEEN :d1 AND :d2\n"
                          "GROUP BY mufaj.mufaj_nev\n"
                          "ORDER BY 1 NULLS FIRST;");
}

bool diagramAdat(const QString& sql, const QVariantMap& parameterek, QList<DiagramErtek>* adat, QString* hiba)
{
    // Emptied before the query runs, so a failure never leaves the rows of an earlier call behind.
    adat->clear();
    QSqlQuery q(data::db());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    // The map's keys carry no colon: "d1" is bound as ":d1". After a failed prepare both the
    // binding and exec are skipped, so lastError still holds the prepare's message.
    for (auto it = parameterek.cbegin(); ok && it != parameterek.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!ok || !q.exec()) {
        if (hiba)
            *hiba = data::hibaSzoveg(q.lastError());
        return false;
    }
    // Columns are read by position, label first and value second, so a query for any chart must
    // keep that order. A NULL label becomes an empty text.
    while (q.next())
        adat->append({q.value(0).toString(), q.value(1).toDouble()});
    return true;
}

namespace {

QVariantMap megoszlasParameterek(const QDate& d1, const QDate& d2)
{
    return {{QStringLiteral("d1"), data::dbDate(d1)}, {QStringLiteral("d2"), data::dbDate(d2)}};
}

} // namespace

bool megoszlasAdat(const QDate& d1, const QDate& d2, QList<DiagramErtek>* adat, QString* hiba)
{
    return diagramAdat(megoszlasLekerdezes(), megoszlasParameterek(d1, d2), adat, hiba);
}

QChart* megoszlasDiagram(const QList<DiagramErtek>& adat)
{
    auto* chart = new QChart;
    auto* s = new QPieSeries(chart);
    s->setObjectName(QStringLiteral("Series1"));
    // The slices keep the order of the rows. The first three get the hues 200, 337 and 114, the
    // last from (2 * 137 + 200) % 360.
    for (int i = 0; i < adat.size(); ++i) {
        QPieSlice* sz = s->append(adat.at(i).felirat, adat.at(i).ertek);
        sz->setLabelVisible(true);
        sz->setLabelPosition(QPieSlice::LabelOutside);
        // Hues far apart (the golden angle), so neighbouring slices differ.
        sz->setColor(QColor::fromHsv((i * 137 + 200) % 360, 150, 235));
        sz->setBorderColor(Qt::white);
    }
    // Less than full size, to leave room for the labels outside the pie.
    s->setPieSize(0.7);
    chart->addSeries(s);
    chart->setTitle(QString());
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    // Without animation kep cannot catch a half-drawn pie.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return chart;
}

Tfrm_chMegoszlas::Tfrm_chMegoszlas(const QList<DiagramErtek>& adat, QWidget* parent)
    : TDiagramAblak(QStringLiteral("Kölcsönzések megoszlása műfajok szerint"), megoszlasDiagram(adat), parent)
{
    setObjectName(QStringLiteral("frm_chMegoszlas"));
}

void ShowChMegoszlas(const QDate& d1, const QDate& d2, QWidget* owner)
{
    diagramMutat<Tfrm_chMegoszlas>(megoszlasLekerdezes(), megoszlasParameterek(d1, d2), owner);
}

} // namespace kz::reports
