#pragma once
// The free SQL window: an administrator types any statement, runs it, looks
// at a query's rows and exports them. Running arbitrary statements is the
// window's job; the administrator right guards it.

#include "tools/SqlEredmeny.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class QAction;
class QTabWidget;
class QTableView;
class QWidget;
class QsciScintilla;

namespace kz::tools {

// The common look of the program's text editors: fixed-pitch font, line
// numbers in a three-digit gutter, highlighted active line.
void kodSzerkeszto(QsciScintilla* e);

// The text of a file's bytes: UTF-8 when they are valid UTF-8 (a byte-order
// mark dropped), Windows-1250 otherwise.
QString fajlSzoveg(const QByteArray& tartalom);
// True when the bytes look like no text at all (NUL bytes).
bool binaris(const QByteArray& tartalom);
// The line (from 1) of the first control character other than tab, CR and
// LF, 0 when there is none: such bytes are in no text typed for an import.
int vezerloKarakterSora(const QByteArray& tartalom);

struct SzovegFajl {
    bool vezerloTilos = false; // refuse a file with vezerloKarakterSora()
    bool cp1250 = false;       // set: the bytes were no UTF-8 and were read as Windows-1250
};
// Reads a text file for an editor; false after telling the user why not
// (it cannot be opened, or it holds no text).
bool szovegFajlBeolvas(const QString& fajl, QString* szoveg, QWidget* owner, SzovegFajl* mod = nullptr);

// What a run does with a statement: a text that begins with SELECT (after
// trimming, case ignored) opens as a query, anything else runs as a command.
bool lekerdezesE(const QString& sql);

class Tfrm_SQL : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_SQL(QWidget* parent = nullptr);
    ~Tfrm_SQL() override;

    QTabWidget* Pg1 = nullptr;
    QWidget* tsSQL = nullptr;
    QWidget* tsEredmeny = nullptr;
    QsciScintilla* Memo1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    SqlEredmeny* Qry = nullptr;

    QAction* aUj = nullptr;
    QAction* aMegnyit = nullptr;
    QAction* aMent = nullptr;
    QAction* aExport = nullptr;
    QAction* aBezar = nullptr;
    QAction* aKivag = nullptr;
    QAction* aMasol = nullptr;
    QAction* aBeilleszt = nullptr;
    QAction* aMindet = nullptr;
    QAction* aFuttat = nullptr;

    // True while a query's result is open.
    bool nyitva() const { return m_nyitva; }
    const QString& sqlFajl() const { return m_sqlFajl; }
    const QString& exportFajl() const { return m_exportFajl; }

    void aUjExecute();
    void aMegnyitExecute();
    void aMentExecute();
    void aExportExecute();
    void aFuttatExecute();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void QryClose();
    void QryAfterOpen();
    bool szerkesztoOldal() const;
    // The connection the window's statements run on; false after telling
    // why it cannot be had.
    bool kapcsolat(QSqlDatabase* d);

    bool m_nyitva = false;
    bool m_sajatKapcsolat = false; // the window's own connection is open
    QString m_sqlFajl;
    QString m_exportFajl;
};

// Opens the window modally.
void ShowSQL(QWidget* owner);

} // namespace kz::tools
