#pragma once
// Where the program keeps its settings and its data. Both programs follow the
// same rule (the web catalogue too), in this order:
//   1. the folder named by "--mappa" or by KAZETOR_HOME;
//   2. the program's own folder when "Kazetor.ini" lies in it (a portable
//      copy: every folder is an independent installation);
//   3. an installed program (its executable in a folder named "bin" beside
//      which "../share/kazetor" exists, as the package lays it out): the
//      user's folders, "Kazetor.ini" in $XDG_CONFIG_HOME/Kazetor (default
//      ~/.config/Kazetor), the data folder, archives, saved SQL and print
//      files under $XDG_DATA_HOME/Kazetor (default ~/.local/share/Kazetor);
//   4. otherwise (a copy not installed, such as the build folder) the
//      program's own folder.

#include <QString>

namespace kz::data {

enum class HelyMod {
    Megadott,   // --mappa or KAZETOR_HOME
    Hordozhato, // Kazetor.ini beside the executable
    Telepitett, // installed: the user's XDG folders
    Sajat,      // the executable's folder
};

struct HelyBemenet {
    QString megadott;      // --mappa, else KAZETOR_HOME
    QString programKonyvtar; // the executable's folder
    QString xdgConfigHome;
    QString xdgDataHome;
    QString home;
};

struct Helyek {
    HelyMod mod = HelyMod::Sajat;
    QString iniMappa;  // the folder of Kazetor.ini
    QString adatGyoker; // Data, Archiv, SQL, Nyomtatas lie in it
};

// The rule above, from the given inputs (no environment is read).
Helyek helyekSzamit(const HelyBemenet& be);

// The same from this process: --mappa (set by the command line), the
// environment and the executable's folder.
HelyBemenet helyBemenet();

} // namespace kz::data
