#pragma once
// The first-start dialog: shown when the data folder in use holds no
// database. It offers a new shop, an existing data folder or the demo shop.

#include "shell/BoltLetrehozas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kz::shell {

class Tfrm_ElsoInditas : public QDialog {
    Q_OBJECT
public:
    Tfrm_ElsoInditas(const ElsoInditasHelyek& helyek, const QDate& ma, QWidget* parent = nullptr);

    QLabel* Label1;
    QRadioButton* rbUjBolt;
    QRadioButton* rbMeglevo;
    QRadioButton* rbBemutato;
    QLineEdit* EditNev;
    QLineEdit* EditJelszo;
    QLineEdit* EditJelszo2;
    QLineEdit* EditMappa;
    QPushButton* btnTallozas;
    QPushButton* btnOK;
    QPushButton* btnMegsem;

    // The data folder to open, once accepted.
    QString adatMappa() const { return m_adatMappa; }
    // True once accepted with a shop made just now.
    bool ujBolt() const { return m_ujBolt; }

    void btnOKClick();
    void btnTallozasClick();

private:
    void allapot();
    ElsoInditasHelyek m_helyek;
    QDate m_ma;
    QString m_adatMappa;
    bool m_ujBolt = false;
};

// Shows the dialog; true with the data folder to open (and in `ujBolt`
// whether a shop was made just now), false when the operator cancelled (the
// program then ends).
bool ShowElsoInditas(const ElsoInditasHelyek& helyek, const QDate& ma, QString* adatMappa, QWidget* owner = nullptr,
                     bool* ujBolt = nullptr);

} // namespace kz::shell
