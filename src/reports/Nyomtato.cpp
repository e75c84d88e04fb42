/*
 * Sends a finished document to the default printer, a preview window or a PDF file. kiad goes
 * through nyomtato(), which returns the installed replacement or else the system implementation.
 * Printing without a printer and the preview's save button both end in pdfbe, which writes a
 * temporary file and renames it only when it is complete. A stop by the operator is kept apart
 * from an error throughout: it gives false with an empty reason, and no error message is shown.
 */
#include "reports/Nyomtato.h"

#include "reports/PdfIro.h"
#include "seged/Haladas.h"
#include "seged/Ora.h"
#include "seged/Parbeszed.h"
#include "seged/Seged.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>

namespace kz::reports {

using namespace kz::seged;

namespace {

// False when the operator stopped it.
bool pdfIr(QPdfWriter& w, const Dokumentum& d, Haladas* haladas)
{
    w.setResolution(600);
    w.setPageLayout(d.lapElrendezes());
    w.setTitle(d.cim);
    w.setCreator(QStringLiteral("Kazetor"));
    QPainter p;
    if (p.begin(&w))
        return rajzol(p, d, haladas);
    // True although nothing was drawn, because false means a stop; pdfbe then looks at the file
    // and reports a missing or empty one.
    return true;
}

// `kivant`, but never larger than the free area of the screen (less the
// window manager's frame), so the window's bottom and buttons stay in sight
// on a small screen; the dialog centres itself when shown.
void kepernyoreMeretez(QWidget* ablak, const QSize& kivant, QWidget* owner)
{
    const QScreen* kepernyo = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!kepernyo) {
        ablak->resize(kivant);
        return;
    }
    const QSize keret(16, 48); // the title bar and the borders
    // boundedTo takes the smaller value of each dimension: 900 x 900 on a free area of 1366 x 728
    // becomes 900 x 680.
    ablak->resize(kivant.boundedTo(kepernyo->availableGeometry().size() - keret));
}

class RendszerNyomtato final : public Nyomtato {
public:
    void nyomtat(const Dokumentum& d, QWidget* owner) override
    {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            // Without a printer the pages go to a file the operator can find.
            const QString fajl = nyomtatasPdfFajl(d);
            QString hiba;
            if (pdfbe(d, fajl, &hiba, owner))
                InfoUzenet(QStringLiteral("Nincs beállított nyomtató, a nyomtatás PDF fájlba került:\n")
                               + QDir::toNativeSeparators(fajl),
                           owner);
            else if (!hiba.isEmpty()) // empty: stopped by the operator
                HibaUzenet(QStringLiteral("Hiba: ") + hiba, owner);
            return;
        }
        QPrinter pr(info, QPrinter::HighResolution);
        // Full page puts the origin at the corner of the paper instead of the printable area.
        pr.setFullPage(true);
        pr.setPageLayout(d.lapElrendezes());
        pr.setDocName(d.cim);
        // Declared after pr, so the painter is destroyed before the device it paints on, also on
        // the early returns.
        QPainter p;
        if (!p.begin(&pr)) {
            HibaUzenet(QStringLiteral("Hiba: a nyomtató nem érhető el: ") + info.printerName(), owner);
            return;
        }
        Haladas h(QStringLiteral("Nyomtatás: ") + d.cim, d.oldalak.size(), owner);
        if (!rajzol(p, d, &h)) {
            // Stopped: the pages drawn so far are not sent to the printer.
            pr.abort();
            return;
        }
        p.end();
    }

    // The handlers below hold d and dlg by reference. That works because exec() blocks here until
    // the window is closed, and the connections end with dlg.
    void elonezet(const Dokumentum& d, QWidget* owner) override
    {
        QPrinter pr(QPrinter::HighResolution);
        pr.setFullPage(true);
        pr.setPageLayout(d.lapElrendezes());
        pr.setDocName(d.cim);
        QPrintPreviewDialog dlg(&pr, owner);
        dlg.setWindowTitle(d.cim);
        kepernyoreMeretez(&dlg, QSize(900, 900), owner);
        // Runs again whenever the preview needs its pages anew, so it has to draw the whole
        // document from d each time.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&d](QPrinter* p) {
            p->setFullPage(true);
            QPainter painter(p);
            rajzol(painter, d);
        });
        if (auto* sor = dlg.findChild<QToolBar*>()) {
            // First on the bar, so a narrow window does not hide it.
            auto* mentes = new QAction(QStringLiteral("Mentés PDF-be"), &dlg);
            mentes->setToolTip(mentes->text());
            // On an empty bar value(0) is null and the action is appended. After the insertion the
            // former first action is at index 1, so the separator lands between the two.
            sor->insertAction(sor->actions().value(0), mentes);
            sor->insertSeparator(sor->actions().value(1));
            QObject::connect(mentes, &QAction::triggered, &dlg, [&d, &dlg] {
                FajlKerdes k;
                k.cim = QStringLiteral("Mentés PDF-be");
                k.javaslat = d.cim + QStringLiteral(".pdf");
                k.szuro = QStringLiteral("PDF állományok (*.pdf)");
                k.kiterjesztes = QStringLiteral("pdf");
                const QString fajl = fajlparbeszed().mentes(&dlg, k);
                if (fajl.isEmpty())
                    return;
                QString hiba;
                if (!pdfbe(d, fajl, &hiba, &dlg) && !hiba.isEmpty())
                    HibaUzenet(QStringLiteral("Hiba: ") + hiba, &dlg);
            });
        }
        dlg.exec();
    }
};

Nyomtato* g_nyomtato = nullptr;

} // namespace

Nyomtato& nyomtato()
{
    static RendszerNyomtato rendszer;
    // The pointer is not owned: whoever installs a Nyomtato must reset it before destroying the
    // object.
    return g_nyomtato ? *g_nyomtato : rendszer;
}

void setNyomtato(Nyomtato* n) { g_nyomtato = n; }

void kiad(const Dokumentum& d, bool nyomtat, QWidget* owner)
{
    if (nyomtat)
        nyomtato().nyomtat(d, owner);
    else
        nyomtato().elonezet(d, owner);
}

bool pdfbe(const Dokumentum& d, const QString& fajl, QString* hiba, QWidget* owner)
{
    // Written beside the target and renamed, so a failed or stopped run
    // leaves no half file (and an older file of the name as it was).
    const QString ideiglenes = fajl + QStringLiteral(".part");
    bool kesz = true;
    QString irasHiba;
    {
        // This inner scope ends before the file is examined, so the writer has closed it and the
        // progress window is gone by then.
        Haladas h(QStringLiteral("Mentés PDF-be: ") + QFileInfo(fajl).fileName(), d.oldalak.size(), owner);
        PdfIro iro(d);
        // The direct writer takes the documents it can reproduce; the others go through the
        // painter.
        if (iro.tudja()) {
            QFile ki(ideiglenes);
            if (ki.open(QIODevice::WriteOnly)) {
                kesz = iro.ir(ki, &h);
                // ir does not report write errors, and buffered data may fail only at the flush,
                // so both are checked on the device here.
                if (kesz && (!ki.flush() || ki.error() != QFileDevice::NoError))
                    irasHiba = ki.errorString();
            }
        } else {
            QPdfWriter w(ideiglenes);
            kesz = pdfIr(w, d, &h);
        }
    }
    QFile f(ideiglenes);
    if (!kesz) {
        f.remove();
        if (hiba)
            hiba->clear();
        return false;
    }
    if (!irasHiba.isEmpty()) {
        f.remove();
        if (hiba)
            *hiba = irasHiba;
        return false;
    }
    if (!f.exists() || f.size() == 0) {
        f.remove();
        if (hiba)
            *hiba = QStringLiteral("A fájl nem hozható létre: ") + QDir::toNativeSeparators(fajl);
        return false;
    }
    // QFile::rename does not overwrite, so the older file has to go first, and only now that the
    // new one is complete.
    QFile::remove(fajl);
    if (!f.rename(fajl)) {
        // The reason is taken before remove(), which resets the error of f.
        if (hiba)
            *hiba = f.errorString();
        f.remove();
        return false;
    }
    return true;
}

QString nyomtatasPdfFajl(const Dokumentum& d)
{
    const QString mappa = ProgramMappa() + QStringLiteral("/Nyomtatas");
    QDir().mkpath(mappa);
    QString nev = d.cim;
    // These characters are not allowed in Windows file names: "A/B: C" becomes "A_B_ C".
    nev.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (nev.isEmpty())
        nev = QStringLiteral("nyomtatas");
    const QString alap = mappa + QLatin1Char('/') + nev + QLatin1Char('_')
                         + kz::seged::ora::most().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString fajl = alap + QStringLiteral(".pdf");
    // A second print of the same title within one second gets _2, the next _3.
    for (int i = 2; QFile::exists(fajl); ++i)
        fajl = alap + QStringLiteral("_%1.pdf").arg(i);
    return fajl;
}

NyomtatoFelvevo::NyomtatoFelvevo() { setNyomtato(this); }
// Puts back the system implementation, not whatever was installed before, so two of these must not
// overlap.
NyomtatoFelvevo::~NyomtatoFelvevo() { setNyomtato(nullptr); }

} // namespace kz::reports
