#pragma once
// The settings dialog: three of the INI's values (written to
// the INI file at the next normal close) and the shop-wide `beallit` row,
// stored at once on OK. Both take effect at the next start.

#include <QDialog>

class QCheckBox;
class QDataWidgetMapper;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kz::masterdata {

class TorzsModell;
struct TorzsLeiras;

const TorzsLeiras& BeallitLeiras();

class Tfrm_Beallit : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Beallit(QWidget* parent = nullptr);

    // Opens the `beallit` table on its first row, or starts a row when it
    // has none; false with the error text.
    bool nyit(QString* hiba);

    TorzsModell* TblBeallit;
    QTabWidget* PageControl1;
    QCheckBox* CheckBox1;   // full screen at start
    QCheckBox* DBCheckBox1; // vanbelep
    QLineEdit* Edit2;       // database folder
    QToolButton* SpeedButton2;
    QLineEdit* Edit1;       // archive folder
    QToolButton* SpeedButton1;
    QLineEdit* DBEdit1;     // quarterly fee
    QLineEdit* DBEdit2;     // half-year fee
    QLineEdit* DBEdit3;     // yearly fee
    QCheckBox* DBCheckBox2; // autonyom
    QCheckBox* DBCheckBox3; // elorefizet
    QPlainTextEdit* DBMemo1; // kolcsszoveg
    QCheckBox* DBCheckBox4; // ugyfeljelzes
    QCheckBox* DBCheckBox5; // lejarttilt
    QCheckBox* DBCheckBox6; // kesdijjavasol
    QLineEdit* DBEdit4;     // kesdijturelem, minutes
    QCheckBox* DBCheckBox7; // olvasovissza
    QLineEdit* DBEdit5;     // foglalasnap, days
    QPushButton* btnOK;
    QPushButton* btnMegsem;

    // Stores the row; the dialog ends with OK only when that succeeded.
    void btnOKClick();

private:
    void tallozas(QLineEdit* edit);

    QDataWidgetMapper* m_mapper;
    bool m_uj = false;
};

// The "Beállítások" command; the caller tests the administrator right.
void ShowBeallit(QWidget* owner = nullptr);

} // namespace kz::masterdata
