#pragma once
// The delimited export lives above the reports; the reports reach it
// through this hook, which the export dialog's unit fills in.

#include <QString>

#include <functional>

class QAbstractItemModel;
class QWidget;

namespace kz::reports {

// Opens the export dialog for `adat` offering `fajlNev`.
using CsvExportalo = std::function<void(QAbstractItemModel* adat, const QString& fajlNev, QWidget* owner)>;

void setCsvExportalo(CsvExportalo f);
// False when no exporter is installed.
bool csvExport(QAbstractItemModel* adat, const QString& fajlNev, QWidget* owner);

} // namespace kz::reports
