/*
 * Turns the copies just set aside and the holds just expired into one message for the operator,
 * then offers to print slips for the copies. felreteszJelez() drives it: felreteszSzoveg() builds
 * the text, with foglaloTelefon() supplying the contact details for each copy set aside. Nothing
 * is kept between calls; the two lists carry all that is told.
 */
#include "rental/FoglalasUzenet.h"

#include "data/Ertek.h"
#include "rental/rptFoglalas.h"
#include "seged/Seged.h"

#include <QStringList>

namespace kz::rental {

QString foglaloTelefon(const FelretettFoglalas& f)
{
    QStringList t;
    // Trimmed before the test, so a number made only of spaces counts as missing.
    if (!f.telefon.trimmed().isEmpty())
        t << QStringLiteral("telefon: ") + f.telefon.trimmed();
    if (!f.mobil.trimmed().isEmpty())
        t << QStringLiteral("mobil: ") + f.mobil.trimmed();
    return t.isEmpty() ? QStringLiteral("nincs megadott telefonszám") : t.join(QStringLiteral(", "));
}

QString felreteszSzoveg(const QList<FelretettFoglalas>& felretett, const QList<LejartFoglalas>& lejart)
{
    QStringList s;
    if (!felretett.isEmpty()) {
        s << QStringLiteral("Tegye félre foglalásra:");
        for (const FelretettFoglalas& f : felretett)
            s << QString() << seged::kodSzoveg(f.azon) + QLatin1Char(' ') + f.videoNev
              << f.ugyfelNev + QStringLiteral(" – ") + foglaloTelefon(f)
              << QStringLiteral("Átvételi határidő: ") + seged::datumSzoveg(data::dbDate(f.hatarido));
    }
    if (!lejart.isEmpty()) {
        // The blank line only parts the two sections; with expired holds alone the text starts at
        // their heading.
        if (!s.isEmpty())
            s << QString();
        s << QStringLiteral("Lejárt foglalások (nem vitték el határidőre):");
        for (const LejartFoglalas& l : lejart) {
            // A copy passed on to the next waiting hold is among those to put aside.
            const FelretettFoglalas* tovabb = nullptr;
            // Matched by copy, since the next hold has its own key. The pointer stays valid
            // because `felretett` is not changed here.
            for (const FelretettFoglalas& f : felretett)
                if (f.video == l.video)
                    tovabb = &f;
            s << QString()
              << seged::kodSzoveg(l.azon) + QLatin1Char(' ') + l.videoNev + QStringLiteral(" – ") + l.ugyfelNev
                     + QStringLiteral(", átvételi határidő: ")
                     + seged::datumSzoveg(data::dbDate(l.hatarido))
              << (tovabb ? QStringLiteral("A tétel (%1) a következő foglalásé, lásd fent.")
                               .arg(seged::kodSzoveg(tovabb->azon))
                         : QStringLiteral("A tétel visszakerül a polcra."));
        }
    }
    // Two empty lists give an empty text, which felreteszJelez() takes as nothing to tell.
    return s.join(QLatin1Char('\n'));
}

void felreteszJelez(const QList<FelretettFoglalas>& felretett, const QList<LejartFoglalas>& lejart, QWidget* owner)
{
    const QString szoveg = felreteszSzoveg(felretett, lejart);
    if (szoveg.isEmpty())
        return;
    // With expired holds alone there is no slip to print, so no question is asked.
    if (felretett.isEmpty()) {
        seged::InfoUzenet(szoveg, owner);
        return;
    }
    const QString kerdes = felretett.size() == 1 ? QStringLiteral("\n\nNyomtasson cédulát a félretett tételhez?")
                                                 : QStringLiteral("\n\nNyomtasson cédulát a félretett tételekhez?");
    // The answer decides only the printing; no hold is changed here.
    if (seged::Kerdez(szoveg + kerdes, QStringLiteral("Foglalás"), owner))
        PrintRptFoglalas(felretett, owner);
}

} // namespace kz::rental
