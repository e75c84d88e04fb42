// The register's mark of a copy set aside for a hold: its own background
// and a tool tip naming the customer and the deadline, on that row only,
// renewed when the rows are read again in place.
#include "common/Teszt.h"
#include "data/Adatbazis.h"
#include "items/VideoTabla.h"

#include <QImage>
#include <QTest>

using namespace kz;
using namespace kz::items;

namespace {

// A hold of `ugyfel` on the copy `video` in the state `allapot`.
void foglalas(const teszt::TesztAdatbazis& t, int ugyfel, int video, const QString& allapot)
{
    t.exec("INSERT INTO foglalas (ugyfel, video_nev, tipus, allapot, video, dat_hatarido) "
           "SELECT ?, video_nev, 0, ?, video, '2026-05-23' FROM video WHERE video = ?",
           {ugyfel, allapot, video});
}

using teszt::vanSzin;

} // namespace

class TstFelretett : public QObject {
    Q_OBJECT
private slots:
    void setAsideRowMarked();
};

void TstFelretett::setAsideRowMarked()
{
    teszt::TesztAdatbazis t;
    const int kiss = teszt::ugyfel(t, 1, "Kiss Anna");
    const int toth = teszt::ugyfel(t, 2, "Tóth Ede");
    // In the register's code order: set aside, a plain copy, copies whose
    // holds were fulfilled, expired or cancelled, and one out.
    const int felretett = teszt::video(t, 1, "Alien");
    teszt::video(t, 2, "Brazil");
    const int teljesult = teszt::video(t, 3, "Cobra");
    const int lejart = teszt::video(t, 4, "Dűne");
    const int lemondott = teszt::video(t, 5, "Elit");
    const int kint = teszt::video(t, 6, "Fargo");
    foglalas(t, kiss, felretett, "F");
    foglalas(t, toth, teljesult, "T");
    foglalas(t, toth, lejart, "E");
    foglalas(t, toth, lemondott, "L");
    t.exec("UPDATE video SET kint = 'I', ugyfel = ? WHERE video = ?", {toth, kint});

    VideoTabla tbl;
    QVERIFY(tbl.nyit());
    QCOMPARE(tbl.rowCount(), 6);
    auto jelek = [&] {
        QStringList l;
        for (int sor = 0; sor < tbl.rowCount(); ++sor) {
            const QVariant hatter = tbl.data(tbl.index(sor, VideoTabla::OCim), Qt::BackgroundRole);
            const QString tipp = tbl.data(tbl.index(sor, VideoTabla::OAzon), Qt::ToolTipRole).toString();
            l << (hatter.isValid() ? "színes" : "") + QString(" ") + tipp;
        }
        return l;
    };
    const QString tipp = "Félretéve: Kiss Anna, átvételi határidő: 2026.05.23";
    QCOMPARE(jelek(), (QStringList{"színes " + tipp, " ", " ", " ", " ", " "}));
    QCOMPARE(tbl.data(tbl.index(0, VideoTabla::OKint), Qt::BackgroundRole).value<QColor>(),
             VideoTabla::felretettSzin());

    // The grid paints it; the other rows keep the grid's own background.
    VideoRacs racs;
    racs.setTabla(&tbl);
    racs.resize(700, 300);
    racs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&racs));
    racs.aktival(5);
    const QImage kep = racs.viewport()->grab().toImage();
    auto sorHelye = [&](int sor) {
        QRect r = racs.visualRect(tbl.index(sor, VideoTabla::OCim));
        r.setLeft(racs.visualRect(tbl.index(sor, VideoTabla::OKint)).left());
        return r;
    };
    QVERIFY(vanSzin(kep, sorHelye(0), VideoTabla::felretettSzin()));
    QVERIFY(!vanSzin(kep, sorHelye(1), VideoTabla::felretettSzin()));

    // Picked up at another counter: read again in place, the mark is gone.
    t.exec("UPDATE foglalas SET allapot = 'T' WHERE video = ?", {felretett});
    QVERIFY(tbl.ujraOlvasHelyben());
    QCOMPARE(jelek(), (QStringList{" ", " ", " ", " ", " ", " "}));
}

QTEST_MAIN(TstFelretett)
#include "tst_felretett.moc"
