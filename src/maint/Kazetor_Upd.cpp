/*
 * Starts the maintenance program: the command line is dealt with first, then the Qt application is
 * set up and named, and one main window is shown and served by the event loop, whose result
 * becomes the exit code.
 */
#include "maint/Upd_Main.h"
#include "seged/Forditas.h"
#include "seged/Parancssor.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    int kilepes = 0;
    // False ends the run here with the code in kilepes, before QApplication is constructed.
    if (!kz::seged::parancssor(argc, argv, QStringLiteral("Kazetor_Upd"),
                               QStringLiteral("Kazetor_Upd: a Kazetor adatbázisának karbantartása "
                                              "(indexek, verzióváltás, új adatbázis, Paradox átvétel)."),
                               &kilepes))
        return kilepes;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazetor - adatbázis karbantartás"));
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.kelmor.Kazetor_Upd"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("hu.kelmor.Kazetor_Upd")));
    // Without Qt's translation its own dialogs stay English; the program
    // itself works all the same.
    kz::seged::magyarFelulet();
    kz::maint::Tfrm_Upd_Main frm_Upd_Main;
    frm_Upd_Main.show();
    return app.exec();
}
