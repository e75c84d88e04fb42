/*
 * Turns the command line into a result that says whether to go on, what to print and which exit
 * code to use. parancssorOlvas() decides and prints nothing; its one outside effect is setting the
 * program folder. parancssor() wraps it for main: it decodes the raw arguments, writes the text to
 * the right stream and passes the exit code on.
 */
#include "seged/Parancssor.h"

#include "seged/Seged.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace kz::seged {

Parancssor parancssorOlvas(const QStringList& argumentumok, const QString& programNev, const QString& leiras,
                           const QString& valtozat)
{
    // QCommandLineParser's own help text is English; ours is written out.
    QCommandLineParser p;
    // Makes "-help" mean "--help"; by default Qt would read it as the separate letters h, e, l and
    // p.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption sugo({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption verzio({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption mappa({QStringLiteral("m"), QStringLiteral("mappa")}, QString(),
                                   QStringLiteral("mappa"));
    p.addOption(sugo);
    p.addOption(verzio);
    p.addOption(mappa);

    Parancssor e;
    // parse() reports failure and returns, where process() would print its own message and exit.
    // It runs before any option is looked at, so an unknown option beats --help.
    if (!p.parse(argumentumok)) {
        e.folytat = false;
        e.kilepes = 2;
        e.hiba = true;
        const QStringList ismeretlen = p.unknownOptionNames();
        e.kimenet = (ismeretlen.isEmpty() ? QStringLiteral("Hibás parancssor: ") + p.errorText()
                                          : QStringLiteral("Ismeretlen kapcsoló: ") + ismeretlen.join(QStringLiteral(", ")))
                    + QStringLiteral("\nA kapcsolók listája: ") + programNev + QStringLiteral(" --help\n");
        return e;
    }
    if (p.isSet(sugo)) {
        e.folytat = false;
        // The two-argument arg() fills both places in one pass, so a "%2" inside the program name
        // would not be replaced again.
        e.kimenet = QStringLiteral("Használat: %1 [kapcsolók]\n"
                                   "%2\n\n"
                                   "Kapcsolók:\n"
                                   "  -h, --help            Kiírja ezt a súgót.\n"
                                   "  -v, --version         Kiírja a program változatát.\n"
                                   "  -m, --mappa <mappa>   A programmappa (a Kazetor.ini helye); ugyanaz, mint\n"
                                   "                        a KAZETOR_HOME környezeti változó, de elsőbbsége van.\n")
                        .arg(programNev, leiras);
        return e;
    }
    if (p.isSet(verzio)) {
        e.folytat = false;
        e.kimenet = programNev + QLatin1Char(' ') + valtozat + QLatin1Char('\n');
        return e;
    }
    // A relative folder is resolved against the current directory now, so a later change of
    // directory does not move it.
    if (p.isSet(mappa))
        setProgramMappa(QDir(p.value(mappa)).absolutePath()); // QDir drops a trailing '/'
    if (!p.positionalArguments().isEmpty()) {
        e.folytat = false;
        e.kilepes = 2;
        e.hiba = true;
        e.kimenet = QStringLiteral("Fölösleges argumentum: ") + p.positionalArguments().join(QLatin1Char(' '))
                    + QStringLiteral("\nA kapcsolók listája: ") + programNev + QStringLiteral(" --help\n");
    }
    return e;
}

// KAZETOR_VERSION must be defined as a quoted string literal, since QStringLiteral accepts nothing
// else.
QString programValtozat() { return QStringLiteral(KAZETOR_VERSION); }

bool parancssor(int argc, char** argv, const QString& programNev, const QString& leiras, int* kilepes)
{
    QStringList argumentumok;
    for (int i = 0; i < argc; ++i)
        argumentumok << QString::fromLocal8Bit(argv[i]);
    const Parancssor e = parancssorOlvas(argumentumok, programNev, leiras, programValtozat());
    if (!e.kimenet.isEmpty()) {
        std::FILE* cel = e.hiba ? stderr : stdout;
        std::fputs(e.kimenet.toLocal8Bit().constData(), cel);
        std::fflush(cel);
    }
    // The caller may pass null when it does not need the exit code.
    if (kilepes)
        *kilepes = e.kilepes;
    return e.folytat;
}

} // namespace kz::seged
