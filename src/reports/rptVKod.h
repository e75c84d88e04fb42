#pragma once
// Barcode labels: seven labels across an A4 sheet, filled column by column,
// one per row of the `vkod` work table, each with the code as an EAN-8
// symbol and, optionally, in digits under it.

#include "reports/Jelentes.h"

#include <QList>
#include <QString>

class QWidget;

namespace kz::reports {

// The eight EAN-8 digits of a code: the code padded on the left with zeros
// to seven digits, then the check digit. Empty when the code has more than
// seven digits or is not a number.
QString ean8Szamjegyek(const QString& kod);
// The symbol's bars as filled rectangles centred in `doboz` (mm): one module
// is 0.264 mm, the bars 7.1 mm high. Nothing for a code EAN-8 cannot carry.
QList<reports::Elem> ean8Rajz(const QString& kod, const QRectF& doboz);

class TqrVKod {
public:
    explicit TqrVKod(bool szammal);
    reports::Jelentes jelentes() const;

    static constexpr double szelesseg = 27.0;
    double magassag() const { return m_szammal ? 15.6 : 11.4; }

private:
    bool m_szammal;
};

// Labels for the rows of `vkod`: printed (nyomtat) or previewed.
void PrintRptVKod(bool szammal, bool nyomtat, QWidget* owner = nullptr);

} // namespace kz::reports
