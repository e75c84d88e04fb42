#pragma once
// Delimited text export: the export dialog (every "Excelbe" command and the
// CSV choice of the item lists) and the dialog-less writer of the free SQL
// window. Files are Windows-1250 text with CR LF after every line; a file
// named ".xlsx" in the dialog becomes an Excel workbook instead (XlsxIro).

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class QAbstractItemModel;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSaveFile;
class QSqlQuery;
class QSqlQueryModel;
class QTimer;
class QToolButton;

namespace kz::csv {

class XlsxIro;

// A field's value as the export writes it: numbers without thousands
// separator and with the locale's decimal separator (at most 15 significant
// digits), dates and times in the locale's short date and long time form,
// text as stored, null as empty text. `mezo` names the field, which tells a
// stored date or time text apart from other text.
QString exportErtek(const QVariant& v, const QString& mezo);

// A model over the rows of one SELECT, each value as the engine gives it.
// The export runs the statement again, forward only, on the connection the
// model names instead of reading the model cell by cell; a model whose
// connection cannot run a second statement just now names none.
class LekerdezesForras {
public:
    virtual ~LekerdezesForras() = default;
    virtual QString forrasSql() const = 0;
    virtual QSqlDatabase forrasKapcsolat() const = 0;
};

class SorOlvaso;

// Builds the file's bytes row by row, so a long export can yield to the
// event loop between pieces and hand each piece to the file as it goes. A
// plain query model (or a LekerdezesForras) is read again through one
// forward-only run of its own statement (much cheaper than cell by cell
// through the model); any other model is read through its data().
class HataroltIro {
public:
    // `oszlopok`: the model columns to write, in order. `fejlec`: the
    // header texts of those columns.
    HataroltIro(QAbstractItemModel* adat, const QList<int>& oszlopok, const QStringList& fejlec,
                const QString& elvalaszto, const QString& idezo, bool blobJeloles);
    ~HataroltIro();
    // The number of rows when known before they are read, else -1.
    int sorok() const;
    int kesz() const { return m_kesz; }
    bool vege() const { return m_vege; }
    // Adds up to `n` rows; the number added.
    int folytat(int n);
    // The bytes built and not yet taken.
    const QByteArray& tartalom() const { return m_tartalom; }
    // Takes the bytes built so far (the header first).
    QByteArray kivesz();
    // Characters Windows-1250 cannot hold, written as '?'.
    int csere() const { return m_csere; }
    // Why the rows stopped before their end; empty when they did not.
    const QString& hiba() const { return m_hiba; }

private:
    struct Oszlop;
    QString m_hiba;
    void ertek(const QVariant& v, Oszlop& o);
    void szoveg(QStringView s);

    std::vector<Oszlop> m_oszlopok;
    std::unique_ptr<SorOlvaso> m_olvaso;
    QByteArray m_elvalaszto;
    QByteArray m_idezo;
    bool m_blob;
    QString m_tizedes; // the locale's decimal separator and minus sign
    QString m_minusz;
    int m_kesz = 0;
    bool m_vege = false;
    int m_csere = 0;
    QByteArray m_tartalom;
};

// Writes the whole file or nothing: a temporary file renamed over the target
// on success. A read-only target is refused. False and the reason on failure.
bool exportFajlIr(const QString& fajl, const QByteArray& tartalom, QString* hiba);
// The same in steps, for bytes that come a piece at a time: opens the
// temporary file (null and the reason when the target is refused), takes
// pieces, and puts the file in place of the target (false and the reason).
// A file dropped before exportFajlLezar leaves nothing behind.
std::unique_ptr<QSaveFile> exportFajlNyit(const QString& fajl, QString* hiba);
bool exportFajlDarab(QSaveFile& f, const QByteArray& darab, QString* hiba);
bool exportFajlLezar(QSaveFile& f, QString* hiba);

class Tfrm_Hatarolt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Hatarolt(QAbstractItemModel* adat, QWidget* parent = nullptr);
    ~Tfrm_Hatarolt() override;

    QListWidget* CheckListBox1;
    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QGroupBox* RadioGroup1; // text quote
    QGroupBox* RadioGroup2; // separator
    QButtonGroup* Idezo;
    QButtonGroup* Hatarolo;
    QPushButton* Button1;   // "Export indítás"
    QPushButton* Button2;   // "Bezár"
    QPushButton* Button3;   // "Megállít"
    QProgressBar* ProgressBar1;

    bool fut() const { return m_fut; }
    QAbstractItemModel* adat() const { return m_adat; }

signals:
    // After every piece of rows, and once when the export has ended.
    void haladas(int kesz);
    void exportVege();

protected:
    void reject() override;

private:
    void Button1Click();
    void Button3Click();
    void SpeedButton1Click();
    void darab();
    void haladasKezdet(int sorok);
    void befejez(bool ir);

    QAbstractItemModel* m_adat;
    bool m_fut = false;
    bool m_folyamatban = false;
    QTimer* m_idozito;
    std::unique_ptr<HataroltIro> m_iro;
    std::unique_ptr<XlsxIro> m_xlsx; // when the file is a workbook
    std::unique_ptr<QSaveFile> m_fajl; // the text file being written
    QString m_irasHiba;                // why a piece could not be written
};

// The export dialog over `adat` (a model the caller keeps), offering
// `fajlNev`. Column headers are the display labels; MezoNevSzerep or the SQL
// record gives the field names listed for ticking.
void ShowHatarolt(QAbstractItemModel* adat, const QString& fajlNev, QWidget* owner = nullptr);

// The free SQL window's export: every field of `Qry` under its field name,
// no quotes, `elvalaszto` after every value. True when the file was written;
// a long export shows its progress, and "Mégsem" there writes nothing.
bool LekerdezesExport(QAbstractItemModel* Qry, const QString& fajlNev, const QString& elvalaszto,
                      QWidget* owner = nullptr);

// The item register as the export sees it: every field of `video` with its
// look-up names and labels, only the items out when `csakKint`, in title
// order when `cimSzerint` (else by code). Caller owns the model. Its columns
// come at once; its rows are read only when asked for, so the export (which
// runs the statement itself, forward only) never waits for them.
QSqlQueryModel* videoExportModell(bool csakKint, bool cimSzerint);

} // namespace kz::csv
