#pragma once
// The item edit dialog, bound to one row of `video`: every control is mapped
// through `ds`, and OK hands the fields it changed to the item commands.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDataWidgetMapper;
class QLineEdit;
class QPushButton;
class QSqlRelationalTableModel;

namespace kz::items {

class Tfrm_Szerkeszt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Szerkeszt(QWidget* parent = nullptr);

    QSqlRelationalTableModel* Tbl;
    QDataWidgetMapper* ds;
    QLineEdit* DBEdit1;            // kód
    QLineEdit* DBEdit2;            // cím
    QComboBox* DBLookupComboBox1;  // típus
    QComboBox* DBLookupComboBox2;  // árkat.
    QComboBox* DBLookupComboBox3;  // műfaj
    QLineEdit* DBEdit3;            // szöveg
    QLineEdit* DBEdit4;            // besz.dátum
    QLineEdit* DBEdit5;            // besz.ár
    QCheckBox* DBCheckBox1;        // kiadva
    QPushButton* btnOK;
    QPushButton* btnMegsem;
    QLineEdit* DBEdit6;            // selejt dátum

    // Binds the dialog to the item `video`; false when it is gone.
    bool szerkeszt(int video);
    // Starts a new row; with `alapertekek` it gets the new-item values and
    // the next free code. False with the error when the code cannot be read.
    bool uj(bool alapertekek, QString* hiba = nullptr);
    // Stores the row; the `video` key of the stored row, 0 on failure (with
    // the error text).
    int ment(QString* hiba);

    void btnOKClick();
    // The key of the row stored by OK.
    int mentett() const { return m_mentett; }

private:
    // The column names of `video` in model order (the look-up columns show
    // their names in the model, but are stored under these).
    QStringList m_oszlopok;
    bool m_uj = false;
    int m_mentett = 0;
};

// Shows the dialog for a new item (uj) or for the item `video`; the key of
// the stored row on OK, 0 when nothing was stored. With no item to edit a new
// empty row is started.
int ShowSzerkeszt(bool uj, int video, QWidget* owner = nullptr);

} // namespace kz::items
