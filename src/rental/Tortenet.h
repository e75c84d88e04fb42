#pragma once
// The rental history window ("Történet"), by customer or by item.

#include <QDialog>

class QAction;
class QLabel;
class QSqlQueryModel;
class QTableView;
class QToolBar;

namespace kz::rental {

class Tfrm_Tortenet : public QDialog {
    Q_OBJECT
public:
    Tfrm_Tortenet(bool ugyfelre, int id, QWidget* parent = nullptr);

    bool nyit(QString* hiba);

    QSqlQueryModel* Qry;
    QTableView* DBGrid1;
    QToolBar* ToolBar1;
    QLabel* Label1;
    QLabel* lblNev;
    QAction* aNyomtat;
    QAction* aNyomtatKep;
    QAction* aExcelbe;
    QAction* aBezar;

    void aExcelbeExecute();

private:
    void nevFrissit();
    bool m_ugyfelre;
    int m_id;
};

// ugyfelre: the history of customer `id`; otherwise of item `id`.
void ShowTortenet(bool ugyfelre, int id, QWidget* owner = nullptr);

} // namespace kz::rental
