#include "reports/Nyomtato.h"

#include "seged/Ora.h"
#include "seged/Parbeszed.h"
#include "seged/Seged.h"

#include <QAction>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QToolBar>

namespace kz::reports {

using namespace kz::seged;

namespace {

void pdfIr(QPdfWriter& w, const Dokumentum& d)
{
    w.setResolution(600);
    w.setPageLayout(d.lapElrendezes());
    w.setTitle(d.cim);
    w.setCreator(QStringLiteral("Kazetor"));
    QPainter p;
    if (p.begin(&w))
        rajzol(p, d);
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
            if (pdfbe(d, fajl, &hiba))
                InfoUzenet(QStringLiteral("Nincs beállított nyomtató, a nyomtatás PDF fájlba került:\n")
                               + QDir::toNativeSeparators(fajl),
                           owner);
            else
                HibaUzenet(QStringLiteral("Hiba: ") + hiba, owner);
            return;
        }
        QPrinter pr(info, QPrinter::HighResolution);
        pr.setFullPage(true);
        pr.setPageLayout(d.lapElrendezes());
        pr.setDocName(d.cim);
        QPainter p;
        if (!p.begin(&pr)) {
            HibaUzenet(QStringLiteral("Hiba: a nyomtató nem érhető el: ") + info.printerName(), owner);
            return;
        }
        rajzol(p, d);
        p.end();
    }

    void elonezet(const Dokumentum& d, QWidget* owner) override
    {
        QPrinter pr(QPrinter::HighResolution);
        pr.setFullPage(true);
        pr.setPageLayout(d.lapElrendezes());
        pr.setDocName(d.cim);
        QPrintPreviewDialog dlg(&pr, owner);
        dlg.setWindowTitle(d.cim);
        dlg.resize(900, 900);
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&d](QPrinter* p) {
            p->setFullPage(true);
            QPainter painter(p);
            rajzol(painter, d);
        });
        if (auto* sor = dlg.findChild<QToolBar*>()) {
            // First on the bar, so a narrow window does not hide it.
            auto* mentes = new QAction(QStringLiteral("Mentés PDF-be"), &dlg);
            mentes->setToolTip(mentes->text());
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
                if (!pdfbe(d, fajl, &hiba))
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

bool pdfbe(const Dokumentum& d, const QString& fajl, QString* hiba)
{
    // Written beside the target and renamed, so a failed run leaves no half file.
    const QString ideiglenes = fajl + QStringLiteral(".part");
    {
        QPdfWriter w(ideiglenes);
        pdfIr(w, d);
    }
    QFile f(ideiglenes);
    if (!f.exists() || f.size() == 0) {
        f.remove();
        if (hiba)
            *hiba = QStringLiteral("A fájl nem hozható létre: ") + QDir::toNativeSeparators(fajl);
        return false;
    }
    QFile::remove(fajl);
    if (!f.rename(fajl)) {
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
    nev.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (nev.isEmpty())
        nev = QStringLiteral("nyomtatas");
    const QString alap = mappa + QLatin1Char('/') + nev + QLatin1Char('_')
                         + kz::seged::ora::most().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString fajl = alap + QStringLiteral(".pdf");
    for (int i = 2; QFile::exists(fajl); ++i)
        fajl = alap + QStringLiteral("_%1.pdf").arg(i);
    return fajl;
}

NyomtatoFelvevo::NyomtatoFelvevo() { setNyomtato(this); }
NyomtatoFelvevo::~NyomtatoFelvevo() { setNyomtato(nullptr); }

} // namespace kz::reports
