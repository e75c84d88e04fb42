#pragma once
// Placing a hold at the counter ("Foglalás"): the customer is given, the
// operator picks the title (looked up in the register as it is typed), the
// medium (one, or any) and a note. When a fitting copy is in the shop right
// now, the operator may set it aside for the customer at once.

#include "data/Adatbazis.h"

#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QComboBox;
class QCompleter;
class QLineEdit;
class QPushButton;
class QStringListModel;

namespace kz::rental {

// The register's distinct titles that begin with `eleje` (case and the
// accents of one letter ignored, as the register's title search), in name
// order, at most `n`; the first `n` titles for an empty text. Only a few
// stretches of the title index are read, however large the register.
bool cimekKezdettel(const QString& eleje, int n, QStringList* cimek, QString* hiba, QSqlDatabase d = data::db());

// Whether some item carries exactly the title `cim`.
bool cimLetezik(const QString& cim, bool* van, QString* hiba, QSqlDatabase d = data::db());

// The media of the code table `tipus`, in name order.
struct Hordozo {
    int tipus = 0;
    QString nev;
};
bool hordozok(QList<Hordozo>* lista, QString* hiba, QSqlDatabase d = data::db());

// The title and medium of the copy `video`; refused when there is no such copy.
bool peldanyCime(int video, QString* videoNev, int* tipus, QString* hiba, QSqlDatabase d = data::db());

class Tfrm_FoglalasFelvesz : public QDialog {
    Q_OBJECT
public:
    Tfrm_FoglalasFelvesz(int ugyfel, const QString& ugyfelNev, QWidget* parent = nullptr);

    // Fills the medium list; false with the reason.
    bool nyit(QString* hiba);
    // Offers a title and a medium (0: any).
    void ajanl(const QString& videoNev, int tipus);
    // The medium chosen, 0 for any.
    int tipus() const;
    // The key of the hold placed, 0 before OK succeeded.
    int foglalas() const { return m_foglalas; }

    QLineEdit* edtUgyfel;
    QLineEdit* edtCim;
    QCompleter* cimKiegeszito;
    QStringListModel* cimLista;
    QComboBox* cmbTipus;
    QLineEdit* edtMegjegyzes;
    QPushButton* btnOK;
    QPushButton* btnMegsem;

    // Titles offered in the look-up list at a time.
    static constexpr int kCimLista = 20;

    void edtCimChange(const QString& szoveg);
    void btnOKClick();

private:
    int m_ugyfel;
    QString m_ugyfelNev;
    int m_foglalas = 0;
};

// The dialog for the customer `ugyfel`, offering `videoNev` and `tipus`
// (0: any); true when a hold was placed.
bool ShowFoglalasFelvesz(int ugyfel, const QString& videoNev = {}, int tipus = 0, QWidget* owner = nullptr);

// From the item register: the copy `video`'s title and medium are offered
// and the customer is chosen in the customer register first, as for a rental.
bool FoglalasTetelre(int video, QWidget* owner = nullptr);

} // namespace kz::rental
