// The outputs: a PDF file, the preview window (with its PDF save) and the
// printer, which without a set-up printer writes a PDF beside the program.
#include "reports/Nyomtato.h"
#include "seged/Seged.h"
#include "common/Teszt.h"

#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

using namespace kz;
using namespace kz::seged;
using namespace kz::reports;
using namespace kz::reports;

namespace {

Dokumentum dokumentum()
{
    Jelentes j;
    j.cim = QStringLiteral("Próba lista");
    j.oldalFej.magassag = 10;
    j.oldalFej.felirat(QRectF(0, 0, 100, 8), QStringLiteral("Árvíztűrő tükörfúrógép"),
                       Betu{QStringLiteral("Tahoma"), 14, true, false});
    j.reszlet.magassag = 100;
    TablaAdat t({QStringLiteral("n")});
    for (int i = 0; i < 5; ++i)
        t.hozzaad({i});
    return j.tordel(t);
}

bool pdf(const QString& fajl)
{
    QFile f(fajl);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

} // namespace

class TstNyomtato : public QObject {
    Q_OBJECT
private slots:
    void pdfFajl()
    {
        QTemporaryDir tmp;
        const Dokumentum d = dokumentum();
        QCOMPARE(d.oldalak.size(), 3);
        QVERIFY(pdfbe(d, tmp.filePath("lista.pdf")));
        QVERIFY(pdf(tmp.filePath("lista.pdf")));
        QString hiba;
        QVERIFY(!pdfbe(d, tmp.filePath("nincs/lista.pdf"), &hiba));
        QVERIFY(!hiba.isEmpty());
        QVERIFY(!QFile::exists(tmp.filePath("nincs/lista.pdf")));
        // The drawn page carries ink where the head's text stands.
        const QImage kep = oldalKep(d, 0, 100);
        QCOMPARE(kep.width(), qRound(210 / 25.4 * 100));
        bool tinta = false;
        for (int x = 40; x < 400 && !tinta; ++x)
            for (int y = 40; y < 75 && !tinta; ++y)
                tinta = qGray(kep.pixel(x, y)) < 128;
        QVERIFY(tinta);
    }

    void nyomtatoNelkulPdfbe()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is set up on this machine");
        QTemporaryDir tmp;
        setProgramMappa(tmp.path());
        teszt::OraRogzit ora(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        teszt::UzenetFelvevo uzenetek;
        kiad(dokumentum(), true);
        const QString fajl = tmp.filePath("Nyomtatas/Próba lista_20240305_140709.pdf");
        QVERIFY(pdf(fajl));
        QCOMPARE(uzenetek.uzenetek.size(), 1);
        QCOMPARE(uzenetek.uzenetek[0].tipus, UzenetTipus::Info);
        QVERIFY(uzenetek.uzenetek[0].szoveg.endsWith(QDir::toNativeSeparators(fajl)));
        // A second print in the same second gets a file of its own.
        kiad(dokumentum(), true);
        QVERIFY(pdf(tmp.filePath("Nyomtatas/Próba lista_20240305_140709_2.pdf")));
    }

    void elonezetMentessel()
    {
        QTemporaryDir tmp;
        teszt::ParbeszedValasz parbeszed;
        parbeszed.valaszok << tmp.filePath("elonezet.pdf");
        QString cim;
        teszt::modalisan([&cim](QWidget* w) {
            auto* d = qobject_cast<QPrintPreviewDialog*>(w);
            QVERIFY(d);
            cim = d->windowTitle();
            if (qEnvironmentVariableIsSet("KAZETOR_PDF_MAPPA")) // for a look at the window
                d->grab().save(qEnvironmentVariable("KAZETOR_PDF_MAPPA") + QStringLiteral("/elonezet.png"));
            QAction* mentes = nullptr;
            for (QAction* a : d->findChild<QToolBar*>()->actions())
                if (a->text() == QStringLiteral("Mentés PDF-be"))
                    mentes = a;
            QVERIFY(mentes);
            mentes->trigger();
            d->reject();
        });
        kiad(dokumentum(), false);
        QCOMPARE(cim, QStringLiteral("Próba lista"));
        QCOMPARE(parbeszed.kerdesek.size(), 1);
        QCOMPARE(parbeszed.kerdesek[0].javaslat, QStringLiteral("Próba lista.pdf"));
        QVERIFY(pdf(tmp.filePath("elonezet.pdf")));
    }

    // The preview fits the free area of the screen, whatever its size
    // (the test screen is smaller than the preview's 900 pixels).
    void elonezetKepernyon()
    {
        QRect ablak, szabad;
        teszt::modalisan([&](QWidget* w) {
            ablak = w->frameGeometry();
            szabad = w->screen()->availableGeometry();
            static_cast<QDialog*>(w)->reject();
        });
        kiad(dokumentum(), false);
        QVERIFY(szabad.isValid());
        QVERIFY2(szabad.height() < 900, "the test screen should be smaller than the preview");
        QVERIFY2(szabad.contains(ablak), qPrintable(QString("%1,%2 %3x%4 in %5x%6")
                                                        .arg(ablak.x())
                                                        .arg(ablak.y())
                                                        .arg(ablak.width())
                                                        .arg(ablak.height())
                                                        .arg(szabad.width())
                                                        .arg(szabad.height())));
        // Still as large as the screen allows, not shrunk to a corner.
        QVERIFY(ablak.height() >= szabad.height() * 3 / 4);
    }
};

QTEST_MAIN(TstNyomtato)
#include "tst_nyomtato.moc"
