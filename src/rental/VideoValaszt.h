#pragma once
// The chooser of the items in the shop ("Kölcsönözhető tételek").

#include <QDialog>

class QAction;
class QSqlQueryModel;
class QTableView;
class QToolBar;

namespace kz::seged {
class Kereso;
}

namespace kz::rental {


class Tfrm_VideoValaszt : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_VideoValaszt(QWidget* parent = nullptr);

    bool nyit(QString* hiba);
    // Makes the item with key `video` current (no move when absent).
    void lokal(int video);
    // The `video` of the current row, -1 when there is none.
    int aktualis() const;

    QSqlQueryModel* Qry;
    QTableView* DBGrid1;
    QToolBar* ToolBar1;
    seged::Kereso* kereso;
    QAction* aElfogad;
    QAction* aBezar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void keres(const QString& szoveg, bool kodra);
};

// Returns the chosen item's `video`, or -1 when closed otherwise.
int ShowVideoValaszt(int video, QWidget* owner = nullptr);

} // namespace kz::rental
