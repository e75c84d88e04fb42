#pragma once
// Item import: appends items to `video` from ";"-separated text whose first
// line is a header. The import itself (TetelImport) needs no window; the
// window (Tfrm_TetelImport) only edits the text and shows the progress.

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QProgressBar;
class QStatusBar;
class QsciScintilla;
class QAction;

namespace kz::tools {

struct ImportEredmeny {
    int beirt = 0;      // rows stored in the table
    bool ok = true;     // false: the import stopped at a row
    int hibasSor = 0;   // line number (from 1) of the row that failed
    QString hiba;       // the database's message
};

class TetelImport {
public:
    // `kotegMeret`: item lines a transaction carries (tests make it small).
    explicit TetelImport(QSqlDatabase db, int kotegMeret = kKotegMeret);

    // Lines of a text with CR LF, LF or CR line ends; a final line end does
    // not start another line.
    static QStringList sorok(const QString& szoveg);
    static int sorokSzama(const QString& szoveg);

    // Imports every line after the first. `halad` gets the number of item
    // lines done so far, now and then. Rows are written in batches, each batch
    // one transaction; when a row fails, the rows before it stay stored and
    // the rest of the text is not imported.
    ImportEredmeny importal(const QString& szoveg, const std::function<void(int)>& halad = {});

    // A batch that finds the table nearly empty builds the title index once
    // after its rows; a later one keeps it up to date row by row, which
    // costs more: a typical stock list goes in one batch.
    static constexpr int kKotegMeret = 100000;

    // The values one item line gives, as the import stores them.
    struct SorMezok {
        int azon = 0, tipus = 0, arkat = 0;
        QString nev, szoveg;
        int mufaj = 0;
        double beszar = 0;
    };
    static SorMezok sorMezoi(QStringView sor);

private:
    QSqlDatabase m_db;
    int m_koteg;
};

class Tfrm_TetelImport : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_TetelImport(QWidget* parent = nullptr);

    QsciScintilla* SynEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // Says how the loaded file was read when it was no UTF-8.
    QStatusBar* StatusBar1 = nullptr;
    QAction* aImport = nullptr;
    QAction* aBezar = nullptr;

    // Called after every import that stored rows (the main register refreshes).
    std::function<void()> frissult;

    static QString mintaAdat();

    void BitBtn1Click();
    void aImportExecute();
};

// Opens the import window modally; `frissult` runs after rows were stored.
void ShowTetelImport(QWidget* owner, std::function<void()> frissult = {});

} // namespace kz::tools
