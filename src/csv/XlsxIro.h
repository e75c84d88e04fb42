#pragma once
// The spreadsheet form of the export: an Excel workbook (.xlsx) of one sheet
// holding the chosen columns. Numbers are numbers, dates and times are
// dates and times of the workbook, text keeps every letter; the header row
// is bold and frozen, each column as wide as its contents.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QAbstractItemModel;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace kz::csv {

class SorOlvaso;

// Whether a file name asks for a workbook (".xlsx", any case).
bool xlsxFajl(const QString& fajl);

class XlsxIro {
public:
    // `oszlopok`: the model columns, in order; `fejlec`: their header
    // texts; `mezok`: their field names (which tell stored date and time
    // texts apart). The workbook is built in a temporary file beside `fajl`.
    XlsxIro(QAbstractItemModel* adat, const QList<int>& oszlopok, const QStringList& fejlec,
            const QStringList& mezok, const QString& fajl);
    ~XlsxIro(); // an unfinished workbook is thrown away

    // False with the reason when the workbook cannot be started.
    bool ok(QString* hiba) const;
    // The number of rows when known before they are read, else -1.
    int sorok() const { return m_sorok; }
    int kesz() const { return m_kesz; }
    bool vege() const { return m_vege; }
    // Adds up to `n` rows; the number added.
    int folytat(int n);
    // Finishes the workbook and puts it in place of the target (a read-only
    // target is refused, as with the delimited text). False and the reason.
    bool lezar(QString* hiba);

private:
    struct Oszlop;
    void cella(int sor, Oszlop& o, int oszlop, const QVariant& v);

    std::unique_ptr<SorOlvaso> m_olvaso;
    QList<Oszlop>* m_oszlopok;
    QString m_fajl;
    QString m_ideiglenes;
    QString m_hiba;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    lxw_format* m_felkover = nullptr;
    lxw_format* m_datum = nullptr;
    lxw_format* m_ido = nullptr;
    lxw_format* m_datumIdo = nullptr;
    int m_sorok = 0;
    int m_kesz = 0;
    bool m_vege = true;
};

// Writes every row of the columns at once; true when the file was written.
bool xlsxExport(QAbstractItemModel* adat, const QList<int>& oszlopok, const QStringList& fejlec,
                const QStringList& mezok, const QString& fajl, QString* hiba);

} // namespace kz::csv
