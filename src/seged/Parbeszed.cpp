/*
 * Asks the user for file and folder names through a replaceable object. Callers reach it by
 * fajlparbeszed(), which gives Qt's dialogs unless setFajlparbeszed() has put another in place.
 * Opening and saving share build(), which prepares the dialog from the question; saving also
 * completes a bare name with the suffix valid when the dialog closed.
 */
#include "seged/Parbeszed.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kz::seged {

namespace {

// The caller owns the returned dialog and deletes it through a unique_ptr, even though it also has
// a parent.
QFileDialog* build(QWidget* owner, const FajlKerdes& k, QFileDialog::AcceptMode mode)
{
    auto* d = new QFileDialog(owner, k.cim);
    d->setAcceptMode(mode);
    d->setOption(QFileDialog::DontUseNativeDialog, false);
    // The dialog does not ask before an existing file is chosen, so the returned path may already
    // exist.
    if (mode == QFileDialog::AcceptSave)
        d->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!k.szuro.isEmpty())
        d->setNameFilter(k.szuro);
    if (!k.kiterjesztes.isEmpty()) {
        d->setDefaultSuffix(k.kiterjesztes);
        // A bare name gets the suffix of the file type chosen in the dialog.
        QObject::connect(d, &QFileDialog::filterSelected, d, [d, k](const QString& szuro) {
            // The first pattern in the filter counts: "Képek (*.png *.jpg)" gives png, while "(*)"
            // gives nothing and falls back to the question's suffix.
            static const QRegularExpression minta(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
            const QRegularExpressionMatch m = minta.match(szuro);
            const QString uj = m.hasMatch() ? m.captured(1) : QString();
            d->setDefaultSuffix(uj.isEmpty() ? k.kiterjesztes : uj);
            // A name already typed with another type's suffix takes the chosen one.
            const QString nev = QFileInfo(d->selectedFiles().value(0)).fileName();
            const QString regi = QFileInfo(nev).suffix();
            // Only a suffix known to one of the filters is replaced. With zip chosen, "lista.csv"
            // becomes "lista.zip" if some filter lists *.csv, but "lista.12" keeps its ending when
            // no filter has *.12.
            if (!uj.isEmpty() && !regi.isEmpty() && regi.compare(uj, Qt::CaseInsensitive) != 0
                && d->nameFilters().join(QLatin1Char(' ')).contains(QStringLiteral("*.") + regi, Qt::CaseInsensitive))
                d->selectFile(QFileInfo(nev).completeBaseName() + QLatin1Char('.') + uj);
        });
        // The closing bracket or space after the suffix keeps "xls" from matching "*.xlsx".
        for (const QString& szuro : d->nameFilters())
            if (szuro.contains(QStringLiteral("*.") + k.kiterjesztes + QLatin1Char(')'))
                || szuro.contains(QStringLiteral("*.") + k.kiterjesztes + QLatin1Char(' '))) {
                d->selectNameFilter(szuro);
                break;
            }
    }
    const QFileInfo fi(k.javaslat);
    if (fi.isDir()) {
        d->setDirectory(k.javaslat);
    } else if (!k.javaslat.isEmpty()) {
        // If the proposed file's folder is missing, the name is still offered in the dialog's own
        // starting folder.
        if (fi.dir().exists())
            d->setDirectory(fi.absolutePath());
        d->selectFile(fi.fileName());
    }
    return d;
}

class QtParbeszed final : public Fajlparbeszed {
public:
    QString mentes(QWidget* owner, const FajlKerdes& k) override
    {
        std::unique_ptr<QFileDialog> d(build(owner, k, QFileDialog::AcceptSave));
        if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
            return {};
        // The suffix is read after exec(), because choosing another file type may have changed it.
        return kiterjesztessel(d->selectedFiles().first(), d->defaultSuffix());
    }
    QString megnyitas(QWidget* owner, const FajlKerdes& k) override
    {
        std::unique_ptr<QFileDialog> d(build(owner, k, QFileDialog::AcceptOpen));
        d->setFileMode(QFileDialog::ExistingFile);
        if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty())
            return {};
        return d->selectedFiles().first();
    }
    QString mappa(QWidget* owner, const QString& cim, const QString& kezdo) override
    {
        return QFileDialog::getExistingDirectory(owner, cim, kezdo);
    }
};

QtParbeszed g_qt;
Fajlparbeszed* g_p = &g_qt;

} // namespace

Fajlparbeszed& fajlparbeszed() { return *g_p; }
// The pointer is kept but not owned, so the object must live until it is replaced.
void setFajlparbeszed(Fajlparbeszed* p) { g_p = p ? p : &g_qt; }

QString kiterjesztessel(const QString& fajl, const QString& kiterjesztes)
{
    // A name that already has a suffix keeps it, whichever it is.
    if (fajl.isEmpty() || kiterjesztes.isEmpty() || !QFileInfo(fajl).suffix().isEmpty())
        return fajl;
    return fajl + QLatin1Char('.') + kiterjesztes;
}

} // namespace kz::seged
