#pragma once
// The cash book window ("Cassa"): every cash row with its closing balance,
// the one-day filter, the daily report and booking by hand.

#include <QDate>
#include <QDialog>

class QAction;
class QSqlQueryModel;
class QTableView;
class QToolBar;

namespace kz::rental {

class Tfrm_Cassa : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Cassa(QWidget* parent = nullptr);

    // Reads the rows again (filter kept); false with the reason.
    bool nyit(QString* hiba = nullptr);
    bool szurt() const { return m_szurt; }
    QDate nap() const { return m_nap; }

    QSqlQueryModel* Qry;
    QTableView* DBGrid1;
    QToolBar* ToolBar1;
    QAction* aUj;
    QAction* aSzur;
    QAction* aNyomtat;
    QAction* aNyomtatKep;
    QAction* aBezar;

    void aUjExecute();
    void aSzurExecute();

private:
    bool negativ(int sor) const;
    bool m_szurt = false;
    QDate m_nap;
};

void ShowCassa(QWidget* owner = nullptr);

} // namespace kz::rental
