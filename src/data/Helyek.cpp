/*
 * Chooses the settings and data folders. helyBemenet() gathers the environment and paths of the
 * process, and helyekSzamit() takes the first rule that fits; it still looks at the disk to
 * recognise a portable or installed copy.
 */
#include "data/Helyek.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kz::data {

namespace {

QString tiszta(const QString& m)
{
    QString s = QDir::cleanPath(QDir(m).absolutePath());
    // The root "/" keeps its only slash.
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// An XDG variable counts only with an absolute path; otherwise the default
// under the home folder applies.
QString xdg(const QString& ertek, const QString& home, const QString& alap)
{
    if (!ertek.isEmpty() && QDir::isAbsolutePath(ertek))
        return tiszta(ertek);
    return tiszta(QDir(home).filePath(alap));
}

} // namespace

Helyek helyekSzamit(const HelyBemenet& be)
{
    Helyek h;
    if (!be.megadott.isEmpty()) {
        h.mod = HelyMod::Megadott;
        h.iniMappa = h.adatGyoker = tiszta(be.megadott);
        return h;
    }
    const QString program = tiszta(be.programKonyvtar);
    if (QFileInfo(QDir(program).filePath(QStringLiteral("Kazetor.ini"))).isFile()) {
        h.mod = HelyMod::Hordozhato;
        h.iniMappa = h.adatGyoker = program;
        return h;
    }
    // For /usr/bin this looks for /usr/share/kazetor; the folder name alone is not enough.
    const bool telepitett = QFileInfo(program).fileName() == QLatin1String("bin")
                            && QFileInfo(QDir(program).filePath(QStringLiteral("../share/kazetor"))).isDir();
    // With no home folder there is nothing to build the defaults on, so the program's own folder
    // is used.
    if (telepitett && !be.home.isEmpty()) {
        h.mod = HelyMod::Telepitett;
        // With home /home/u and XDG_CONFIG_HOME unset or relative, this gives
        // /home/u/.config/Kazetor.
        h.iniMappa = xdg(be.xdgConfigHome, be.home, QStringLiteral(".config")) + QStringLiteral("/Kazetor");
        h.adatGyoker = xdg(be.xdgDataHome, be.home, QStringLiteral(".local/share")) + QStringLiteral("/Kazetor");
        return h;
    }
    h.mod = HelyMod::Sajat;
    h.iniMappa = h.adatGyoker = program;
    return h;
}

HelyBemenet helyBemenet()
{
    HelyBemenet be;
    be.megadott = qEnvironmentVariable("KAZETOR_HOME");
    // Needs the QCoreApplication object to exist already.
    be.programKonyvtar = QCoreApplication::applicationDirPath();
    be.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    be.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    be.home = QDir::homePath();
    return be;
}

} // namespace kz::data
