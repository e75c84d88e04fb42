#pragma once
// The main window of the maintenance tool Kazetor_Upd: index rebuild,
// version upgrade, a new data folder, the take-over of Paradox data and the
// restore from an archive, all on the data folder named in Edit1.

#include "data/Kapcsolat.h"
#include "maint/Karbantartas.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kz::maint {

// Deletes `fajl` when it exists. True when it is gone; when it cannot be
// deleted the error box names it and the result is false.
bool FajlTorol(const QString& fajl, QWidget* owner = nullptr);

class Tfrm_Upd_Main : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Upd_Main(QWidget* parent = nullptr);
    ~Tfrm_Upd_Main() override;

    QLabel* Image1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;        // "Karbantartás"
    QPushButton* Button3;        // "Verzióváltás"
    QPushButton* btnUjAdatbazis; // "Új adatbázis"
    QPushButton* btnParadox;     // "Paradox adatok átvétele"
    QPushButton* btnVisszaallit; // "Visszaállítás archívumból"
    QPushButton* btnAthelyez;    // "Áthelyezés PostgreSQL-re"
    QPushButton* Button2;        // "Bezárás"
    QPlainTextEdit* Memo1;
    QLabel* Label2;
    QProgressBar* ProgressBar1;

public slots:
    void Button1Click();
    void Button3Click();
    void Button2Click();
    void btnUjAdatbazisClick();
    void btnParadoxClick();
    void btnVisszaallitClick();
    void btnAthelyezClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    data::Kapcsolat m_szerver; // [Adatbazis] of the INI
    // The data folder of Edit1, without a trailing separator.
    QString adatMappa() const;
    // The commands' progress and messages into the status line, the
    // progress bar and the message boxes.
    Visszajelzes visszajelzes();
    // The folder of Edit1 for a new database; empty after telling why it
    // cannot hold one.
    QString ujAdatbazisMappa();
    void allapot(const QString& szoveg);
    void lepes();
    void alaphelyzet();
    // The database the buttons work on: the server's when the INI names
    // one, else the file of Edit1's folder.
    data::Kapcsolat kapcsolat() const;
    // The server's password asked for when the server wants one; false when
    // the operator gave up.
    bool kiszolgaloJelszo();

    bool m_kozepre = true;
    // A take-over is running; its button reads "Mégsem" meanwhile.
    bool m_atvetelFut = false;
    bool m_atvetelMegszakit = false;
};

} // namespace kz::maint
