// The outputs: a PDF file, the preview window (with its PDF save) and the
// printer, which without a set-up printer writes a PDF beside the program.
#include "reports/Nyomtato.h"
#include "reports/PdfIro.h"
#include "seged/Seged.h"
#include "common/Teszt.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPrintPreviewDialog>
#include <QStandardPaths>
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

// A page as a list draws it: fonts of three kinds, texts aligned every way
// (one cut at its edge), Hungarian letters, the letter pairs Qt draws as one
// glyph ("fi", "ffi"), rules, a filled frame. With
// `tordelt`, a wrapped text too.
Dokumentum mintaOldal(bool tordelt)
{
    Jelentes j;
    j.cim = QStringLiteral("Lista ŐŰ");
    j.oldalFej.magassag = 30;
    j.oldalFej.felirat(QRectF(0, 0, 120, 8), QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ"),
                       Betu{QStringLiteral("Tahoma"), 16, true, false});
    j.oldalFej.felirat(QRectF(0, 12, 60, 5), QStringLiteral("műfaj"), Betu{QStringLiteral("Tahoma"), 8, false, true},
                       Qt::AlignHCenter | Qt::AlignVCenter);
    j.oldalFej.felirat(QRectF(120, 12, 70, 5), QStringLiteral("Győr, Fő u. 1."), Betu{}, Qt::AlignRight | Qt::AlignTop);
    j.oldalFej.felirat(QRectF(0, 20, 12, 5), QStringLiteral("Hosszú szöveg a szélén túl"), Betu{},
                       Qt::AlignLeft | Qt::AlignVCenter);
    j.oldalFej.felirat(QRectF(60, 20, 60, 5), QStringLiteral("Tájfilm az office-ban"), Betu{});
    j.oldalFej.vonal(26, 0, 190, 2, Ezust);
    j.oldalFej.keret(QRectF(150, 0, 40, 8));
    j.oldalFej.utolso().kitoltes = QColor(230, 230, 230);
    j.reszlet.magassag = 4.8;
    j.reszlet.mezo(QRectF(0, 0, 14, 4.8), QStringLiteral("n"), Betu{}, Qt::AlignRight | Qt::AlignVCenter);
    j.reszlet.mezo(QRectF(16, 0, 60, 4.8), QStringLiteral("cim"), Betu{}, Qt::AlignLeft | Qt::AlignVCenter, tordelt);
    j.reszlet.alsoVonal(0, 190, 0.5, Ezust);
    TablaAdat t({QStringLiteral("n"), QStringLiteral("cim")});
    for (int i = 1; i <= 5; ++i)
        t.hozzaad({i, QStringLiteral("Őrült űrhajós %1").arg(i)});
    return j.tordel(t);
}

// Pixels that differ clearly between two renderings, per dark pixel of `a`.
double elteres(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    int sotet = 0, mas = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
            sotet += ga < 128 ? 1 : 0;
            mas += qAbs(ga - gb) > 100 ? 1 : 0;
        }
    return sotet ? double(mas) / sotet : 1.0;
}

// The painter's own PDF output of the document.
void qtPdf(const Dokumentum& d, const QString& fajl)
{
    QPdfWriter w(fajl);
    w.setResolution(600);
    w.setPageLayout(d.lapElrendezes());
    QPainter p(&w);
    rajzol(p, d);
}

bool futtat(const QString& program, const QStringList& args, QString* ki = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    if (ki)
        *ki = QString::fromUtf8(p.readAllStandardOutput());
    return true;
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

    // The file shows what the painter draws: the same letters where the
    // page image has them, and its texts can be searched and copied.
    void pdfMintARajz_data()
    {
        QTest::addColumn<bool>("tordelt");
        QTest::addColumn<bool>("kozvetlen");
        QTest::newRow("egy sorba") << false << true;
        QTest::newRow("tördelt: Qt írja") << true << false;
    }
    void pdfMintARajz()
    {
        QFETCH(bool, tordelt);
        QFETCH(bool, kozvetlen);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is missing");
        const Dokumentum d = mintaOldal(tordelt);
        QCOMPARE(PdfIro(d).tudja(), kozvetlen);
        QTemporaryDir tmp;
        const QString fajl = tmp.filePath(QStringLiteral("minta.pdf"));
        QVERIFY(pdfbe(d, fajl));

        QString szoveg;
        QVERIFY(futtat(QStringLiteral("pdftotext"), {fajl, QStringLiteral("-")}, &szoveg));
        // Qt's own file names a ligature by its presentation form ("ﬁ").
        szoveg = szoveg.normalized(QString::NormalizationForm_KC).simplified();
        for (const QString& s : {QStringLiteral("Árvíztűrő tükörfúrógép ŐŰ"), QStringLiteral("műfaj"),
                                 QStringLiteral("Győr, Fő u. 1."), QStringLiteral("Őrült űrhajós 5"),
                                 QStringLiteral("Tájfilm az office-ban")})
            QVERIFY2(szoveg.contains(s), qPrintable(szoveg));

        // Page by page as the painter's PDF output, rendered by the same reader.
        const QString qt = tmp.filePath(QStringLiteral("qt.pdf"));
        qtPdf(d, qt);
        auto kep = [&](const QString& pdf, const QString& nev) {
            if (!futtat(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                                     QStringLiteral("-singlefile"), pdf, tmp.filePath(nev)}))
                return QImage();
            return QImage(tmp.filePath(nev + QStringLiteral(".png")));
        };
        const QImage sajat = kep(fajl, QStringLiteral("sajat")), minta = kep(qt, QStringLiteral("qt"));
        QVERIFY(!sajat.isNull() && !minta.isNull());
        const double e = elteres(minta, sajat);
        QVERIFY2(e < 0.01, qPrintable(QString::number(e)));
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
