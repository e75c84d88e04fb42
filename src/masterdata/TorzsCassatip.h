#pragma once
// Cash entry types: list window and edit dialog of the `cassatip` table
// (a one-letter code with a direction). New, edit and delete need the
// master-data right.

#include <QString>

class QWidget;

namespace kz::masterdata {

struct TorzsLeiras;
const TorzsLeiras& TorzsCassatipLeiras();

// `jel` becomes the accepted row's letter; empty when the window was closed
// any other way or the list was empty. `kezdo` is the letter to start on.
void ShowTorzsCassatip(const QString& kezdo, bool valaszt, QString& jel, QWidget* owner = nullptr);
// The same, and on acceptance `szorzo` becomes the row's direction (1 or -1,
// 0 when none); otherwise `szorzo` is left as it was.
void ShowTorzsCassatipSzorzo(const QString& kezdo, bool valaszt, int& szorzo, QString& jel,
                             QWidget* owner = nullptr);

} // namespace kz::masterdata
