#pragma once
// A small table maintained through a list window and an edit dialog,
// described as data: which table, in which order, which columns the list
// shows and which fields the edit dialog edits. The five code-table editors
// and the price matrix are one list window and one edit dialog over one
// model, differing only by such a description; the user register (with an
// edit dialog of its own for the password) and the settings row reuse the
// list window and the model.

#include <QList>
#include <QString>
#include <QStringList>

#include <Qt>

namespace kz::masterdata {

// How a field is edited and checked.
enum class MezoFajta {
    Szoveg, // text of at most `meret` characters
    Betu,   // a code letter: typed in upper case, shown bold
    Egesz,  // whole number, not negative
    Szam,   // number with the locale's decimal separator, not negative
    Irany,  // radio group "irány": "Bevétel" stores 1, "Kiadás" stores -1
    Lista,  // drop-down of another table's names; stores that row's key
    Jelzo   // check box: ticked "I", clear "N"
};

struct TorzsMezo {
    TorzsMezo() = default;
    TorzsMezo(const QString& mezo, const QString& cimke, MezoFajta fajta = MezoFajta::Szoveg, int meret = 0,
              bool kotelezo = false)
        : mezo(mezo), cimke(cimke), fajta(fajta), meret(meret), kotelezo(kotelezo)
    {
    }
    // A drop-down of the names `nev` of `tabla`, storing its key `kulcs`.
    static TorzsMezo lista(const QString& mezo, const QString& cimke, const QString& tabla, const QString& kulcs,
                           const QString& nev, bool kotelezo)
    {
        TorzsMezo m(mezo, cimke, MezoFajta::Lista, 0, kotelezo);
        m.listaTabla = tabla;
        m.listaKulcs = kulcs;
        m.listaNev = nev;
        return m;
    }

    QString mezo;  // field name
    QString cimke; // label (or caption) in the edit dialog
    MezoFajta fajta = MezoFajta::Szoveg;
    int meret = 0; // Szoveg and Betu: longest text
    bool kotelezo = false;
    // Lista: the table whose names are offered, in key order.
    QString listaTabla;
    QString listaKulcs;
    QString listaNev;
};

struct TorzsOszlop {
    TorzsOszlop(const QString& mezo, const QString& cim,
                Qt::Alignment igazitas = Qt::AlignLeft | Qt::AlignVCenter,
                Qt::Alignment cimIgazitas = Qt::AlignLeft | Qt::AlignVCenter)
        : mezo(mezo), cim(cim), igazitas(igazitas), cimIgazitas(cimIgazitas)
    {
    }
    QString mezo;
    QString cim;
    Qt::Alignment igazitas = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment cimIgazitas = Qt::AlignLeft | Qt::AlignVCenter;
};

struct TorzsLeiras {
    // List window.
    QString nev;         // unit name; the window's objectName is "frm_" + nev
    QString cim;         // caption
    QString tabla;
    QStringList kulcs;   // key fields
    bool autoKulcs = false; // the single key field is assigned by the database
    QStringList rend;    // order of the list
    QList<TorzsOszlop> oszlopok;
    QString keresoMezo;  // name field of the search box; empty: no search box
    bool valaszthato = true; // may be opened as a chooser
    bool jogKell = false;    // new, edit and delete need the master-data right
    QString ujFelirat = QStringLiteral("Új sor");
    QString torolFelirat = QStringLiteral("Sor törlése");

    // Edit dialog.
    QString szerkesztoCim;
    QList<TorzsMezo> mezok; // in tab order

    const TorzsMezo* mezo(const QString& nev) const
    {
        for (const TorzsMezo& m : mezok)
            if (m.mezo == nev)
                return &m;
        return nullptr;
    }
};

} // namespace kz::masterdata
