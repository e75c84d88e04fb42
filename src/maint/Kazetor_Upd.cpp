#include "maint/Upd_Main.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazetor - adatbázis karbantartás"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    kz::maint::Tfrm_Upd_Main frm_Upd_Main;
    frm_Upd_Main.show();
    return app.exec();
}
