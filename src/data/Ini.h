#pragma once
// "Kazetor.ini": a Windows-style INI file. Reading tolerates what Windows
// tolerates (missing file, section or key, values of the wrong type give the
// default); writing changes only the keys written and keeps every other line.

#include "data/Beall.h"

#include <QRect>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kz::data {

class IniFajl {
public:
    explicit IniFajl(QString path);
    // The text of an INI file given as its bytes; it has no path to save to.
    static IniFajl fromBytes(const QByteArray& bytes);

    bool exists() const { return m_exists; }
    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;
    // The locale's short date format; an unreadable value gives `def`.
    QDate readDate(const QString& section, const QString& key, const QDate& def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeDate(const QString& section, const QString& key, const QDate& value);

    // Writes the file (UTF-8), making its folder when missing; false with the
    // reason when it cannot.
    bool save(QString* hiba = nullptr) const;

private:
    IniFajl() = default;
    bool find(const QString& section, const QString& key, QString* value) const;
    void setText(const QByteArray& bytes);

    QString m_path;
    QStringList m_lines;
    bool m_exists = false;
};

// Short date text of the current locale, and its lenient reading.
QString rovidDatum(const QDate& d);
QDate rovidDatumOlvas(const QString& s);

inline const QString kIniNev = QStringLiteral("Kazetor.ini");

// The database server of [Adatbazis]: Motor (SQLite or PostgreSQL),
// Kiszolgalo (host name, address or socket folder; empty: the local
// server), Port (0: the default), Nev (database, default "kazetor"),
// Felhasznalo, Szolgaltatas (a service of libpq's service file). The
// password is never in the INI: libpq's password file (~/.pgpass), the
// service file, or the program asks at start.
Kapcsolat kapcsolatBeolvas(const IniFajl& ini);
void kapcsolatIr(IniFajl& ini, const Kapcsolat& k);

// Reads the INI file of `programMappa` (or of `iniMappa` when it is given)
// into `b` and validates the folders; the defaults lie in `programMappa`.
// Returns false when the data folder had to fall back to its default (the
// caller shows the message); `ma` is today. An archive folder the INI names
// that is missing falls back too, and stays in `b.MentesUtvonalIni`.
bool iniBeolvas(IniErtekek& b, const QString& programMappa, const QDate& ma, const QString& iniMappa = {});

// True when the INI file of `programMappa` exists and may not be written
// (the check the writing makes before it refuses).
bool iniCsakOlvashato(const QString& programMappa);
// Tests: the INI file counts as one this user may not write (root may
// write any file, whatever its mode).
void iniCsakOlvashatonakTekint(bool igen);

// Writes the INI values of `b` and the main window's current geometry; an
// archive folder missing at start is written back as the INI named it.
bool iniIr(const IniErtekek& b, const QString& programMappa, const QRect& ablak, QString* hiba = nullptr);

// Reads the shop's settings record, the first `beallit` row, into `b`.
// A table without rows gives false flags and zero fees.
bool beallitBeolvas(BoltBeallitas& b, const QSqlDatabase& db, QString* hiba);

} // namespace kz::data
