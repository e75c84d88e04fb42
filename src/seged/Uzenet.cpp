/*
 * Routes the program's messages to one replaceable handler, by default a set of modal message
 * boxes. Callers reach it through uzenetkezelo(), and setUzenetkezelo() swaps it for all later
 * messages.
 */
#include "seged/Uzenet.h"

#include <QMessageBox>
#include <QPushButton>

namespace kz::seged {

namespace {

class Dobozok final : public Uzenetkezelo {
public:
    bool mutat(UzenetTipus tipus, const QString& szoveg, const QString& cim, QWidget* owner) override
    {
        switch (tipus) {
        case UzenetTipus::Kerdes: {
            QMessageBox box(QMessageBox::Question, cim, szoveg, QMessageBox::NoButton, owner);
            QPushButton* igen = box.addButton(QStringLiteral("Igen"), QMessageBox::YesRole);
            box.addButton(QStringLiteral("Nem"), QMessageBox::NoRole);
            box.setDefaultButton(igen);
            box.exec();
            // Only "Igen" gives true; "Nem" and closing the box with Esc both count as no.
            return box.clickedButton() == igen;
        }
        case UzenetTipus::Hiba:
            QMessageBox(QMessageBox::Critical, cim, szoveg, QMessageBox::Ok, owner).exec();
            return true;
        case UzenetTipus::Figyelmeztetes:
            QMessageBox(QMessageBox::Warning, cim, szoveg, QMessageBox::Ok, owner).exec();
            return true;
        case UzenetTipus::Info:
            QMessageBox(QMessageBox::Information, cim, szoveg, QMessageBox::Ok, owner).exec();
            return true;
        }
        return false;
    }
};

Dobozok g_dobozok;
// Never null, since setUzenetkezelo() falls back to the default, so it can be dereferenced
// unchecked. It does not own the handler, which must live as long as it is installed.
Uzenetkezelo* g_kezelo = &g_dobozok;

} // namespace

Uzenetkezelo& uzenetkezelo() { return *g_kezelo; }
void setUzenetkezelo(Uzenetkezelo* kezelo) { g_kezelo = kezelo ? kezelo : &g_dobozok; }

} // namespace kz::seged
