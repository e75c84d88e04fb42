/*
 * Keeps one exporter for the whole program in a function-local static, which setCsvExportalo
 * replaces and csvExport calls if it is set.
 */
#include "reports/CsvKimenet.h"

namespace kz::reports {

namespace {
CsvExportalo& exportalo()
{
    static CsvExportalo f;
    return f;
}
} // namespace

void setCsvExportalo(CsvExportalo f) { exportalo() = std::move(f); }

bool csvExport(QAbstractItemModel* adat, const QString& fajlNev, QWidget* owner)
{
    if (!exportalo())
        return false;
    exportalo()(adat, fajlNev, owner);
    return true;
}

} // namespace kz::reports
