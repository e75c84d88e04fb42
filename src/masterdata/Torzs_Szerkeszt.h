#pragma once
// The edit dialog of a described table: one control per described field,
// bound to the list window's pending row. "OK" checks and writes the row and
// closes only when that succeeded; "Mégsem" writes nothing.

#include <QDialog>
#include <QHash>

class QDataWidgetMapper;
class QPushButton;

namespace kz::masterdata {

class TorzsModell;

class Tfrm_Torzs_Szerkeszt : public QDialog {
    Q_OBJECT
public:
    // `sor` is the row of `Tbl` being edited; `uj` when it was inserted for
    // this dialog.
    Tfrm_Torzs_Szerkeszt(TorzsModell* Tbl, int sor, bool uj, QWidget* parent = nullptr);

    // The control editing field `mezo`.
    QWidget* vezerlo(const QString& mezo) const { return m_vezerlok.value(mezo); }

    QPushButton* btnOK;
    QPushButton* btnMegsem;

    void btnOKClick();

private:
    TorzsModell* m_tbl;
    int m_sor;
    bool m_uj;
    QDataWidgetMapper* m_mapper;
    QHash<QString, QWidget*> m_vezerlok;
};

} // namespace kz::masterdata
