#pragma once
// Detailed search: items whose title, description or genre name contains a
// text, case and accents of capitals ignored; the chosen item becomes the
// main register's current row.

#include <QDialog>
#include <QString>
#include <QVariantMap>

#include <functional>

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;

namespace kz::tools {

// The search statement; its one parameter :p is keresoMinta(text).
QString keresLekerdezes();
// The LIKE pattern of a search text: upper case, between two "%". The
// user's "%" and "_" keep their LIKE meaning.
QString keresoMinta(const QString& szoveg);

class Tfrm_Keres : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Keres(QWidget* fo = nullptr);
    ~Tfrm_Keres() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* ts1 = nullptr;
    QWidget* ts2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // Keres
    QPushButton* Button2 = nullptr; // Bezár (search page)
    QTableView* DBGrid1 = nullptr;
    QPushButton* Button3 = nullptr; // Megvan
    QPushButton* Button4 = nullptr; // Bezár (result page)
    QPushButton* Button5 = nullptr; // Nyomtat
    QSqlQueryModel* Qry = nullptr;

    // The `video` key of the result's current row, 0 when there is none.
    int kivalasztott() const;

    void Button1Click();
    void Button5Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* m_fo = nullptr;
    QVariantMap m_parameterek;
};

// Shows the search next to the main window `fo`; when it is closed with
// "Megvan", `megvan` gets the chosen item's `video` key (it moves the
// register and tells whether the item could be shown).
void ShowKeres(QWidget* fo, const std::function<bool(int video)>& megvan);

} // namespace kz::tools
