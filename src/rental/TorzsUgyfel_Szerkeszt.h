#pragma once
// The customer editor ("Ügyfél szerkesztés"), working on a row of the
// customer register's table.

#include <QDialog>

class QDataWidgetMapper;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSqlTableModel;

namespace kz::rental {

class Tfrm_TorzsUgyfel_Szerkeszt : public QDialog {
    Q_OBJECT
public:
    Tfrm_TorzsUgyfel_Szerkeszt(QSqlTableModel* tbl, int sor, bool uj, QWidget* parent = nullptr);

    QLineEdit* DBEdit1;  // ugyfel_nev
    QSpinBox* DBEdit2;   // azon
    QLineEdit* DBEdit3;  // cim_irsz
    QLineEdit* DBEdit4;  // cim_varos
    QLineEdit* DBEdit5;  // cim_cim
    QLineEdit* DBEdit6;  // telefon
    QLineEdit* DBEdit7;  // mobil
    QLineEdit* DBEdit8;  // fax
    QLineEdit* DBEdit9;  // szigszam
    QDateEdit* DateTimePicker1;
    QPushButton* btnOK;
    QPushButton* btnMegsem;
    QDataWidgetMapper* mapper;

    // Fills an empty town from the postal code table.
    void irszKeres();
    // Moves the boxes' values into the row (the caller writes it).
    void atvesz();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QSqlTableModel* m_tbl;
    int m_sor;
    bool m_uj;
    bool m_kodValtozott = false;
};

// Edits row `sor` of the register's table (a new row when `uj`): OK writes
// the row, anything else drops what the editor changed (a new row
// disappears). True when the row was written.
bool ShowTorzsUgyfel_Szerkeszt(QSqlTableModel* tbl, int sor, bool uj, QWidget* owner = nullptr);

} // namespace kz::rental
