#pragma once
// The command line both programs share: help, version and the program folder.

#include <QString>
#include <QStringList>

namespace kz::seged {

struct Parancssor {
    bool folytat = true;  // false: the program ends with `kilepes`
    int kilepes = 0;
    QString kimenet;      // what to print (help or version on stdout, an error on stderr)
    bool hiba = false;    // the text is an error
};

// Reads `argumentumok` (the program's name first). "-h"/"--help" and
// "-v"/"--version" give their text and end the program; "-m"/"--mappa
// <folder>" names the program folder, as KAZETOR_HOME does (and wins over
// it). An unknown option or a missing folder name ends with exit code 2.
Parancssor parancssorOlvas(const QStringList& argumentumok, const QString& programNev,
                           const QString& leiras, const QString& valtozat);

// The program's version, as the build names it.
QString programValtozat();

// The same for `main`, before the application object exists (so --help works
// without a display): prints the text and applies the folder. False when the
// program is to end, with the exit code in `kilepes`.
bool parancssor(int argc, char** argv, const QString& programNev, const QString& leiras, int* kilepes);

} // namespace kz::seged
