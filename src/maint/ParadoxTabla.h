#pragma once
// An old Paradox data table read from its bytes. The header, the field
// descriptions and the chain of data blocks are checked in full before any
// row is read: a damaged file is refused with the reason instead of being
// followed in a loop or past its end, and every row stored in the blocks is
// found, whatever the header's row count says.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <iconv.h>

#include <optional>
#include <vector>

namespace kz::maint {

struct PxMezo {
    QString nev;
    char tipus = 0;  // pxf… of paradox.h
    int hossz = 0;   // bytes in the record
    int eltolas = 0; // where it starts in the record
};

struct PxBlokk {
    qint64 eleje = 0; // offset of its first record in the file
    int sorok = 0;    // records it holds
};

class PxTabla {
public:
    // `bajtok` is the whole file.
    explicit PxTabla(QByteArray bajtok);

    // False with hiba() when the file cannot be read safely.
    bool ok() const { return m_hiba.isEmpty(); }
    // "a tábla csonka (…)." / "a tábla nem olvasható (…)." / … as the
    // take-over reports it after the file name.
    const QString& hiba() const { return m_hiba; }

    int rekordMeret() const { return m_rekordMeret; }
    int fejlecSorok() const { return m_fejlecSorok; } // the header's row count
    int kodlap() const { return m_kodlap; }           // 0: not recorded
    qint32 autoinc() const { return m_autoinc; }
    const QList<PxMezo>& mezok() const { return m_mezok; }
    // The data blocks in chain order.
    const std::vector<PxBlokk>& blokkok() const { return m_blokkok; }
    qint64 sorok() const { return m_sorok; } // rows stored in the blocks
    const uchar* rekord(const PxBlokk& b, int i) const
    {
        return reinterpret_cast<const uchar*>(m_b.constData()) + b.eleje + qint64(i) * m_rekordMeret;
    }

private:
    bool csonka(qint64 kell);
    bool serult(const QString& miert);
    bool olvas();

    QByteArray m_b;
    QString m_hiba;
    int m_rekordMeret = 0;
    int m_fejlecSorok = 0;
    int m_kodlap = 0;
    qint32 m_autoinc = 0;
    QList<PxMezo> m_mezok;
    std::vector<PxBlokk> m_blokkok;
    qint64 m_sorok = 0;
};

// Text in a table's code page: Windows-1250 as a rule, anything else through
// iconv.
class PxSzoveg {
public:
    explicit PxSzoveg(int kodlap);
    ~PxSzoveg();
    PxSzoveg(const PxSzoveg&) = delete;
    PxSzoveg& operator=(const PxSzoveg&) = delete;

    // False for a code page iconv does not know; such text is read as 1250.
    bool ismert() const { return m_ismert; }
    QString dekodol(const QByteArray& b) const;

private:
    iconv_t m_cd = iconv_t(-1);
    bool m_ismert = true;
};

// One field of a record as a plain value: integer, real, text, date, time,
// date-time or boolean; an empty field is an invalid QVariant; nullopt when
// the bytes are no value of the field's type.
std::optional<QVariant> pxErtek(const PxMezo& m, const uchar* rekord, const PxSzoveg& szoveg);

// True for the field types the take-over can read.
bool pxTamogatott(char tipus);

} // namespace kz::maint
