#include "seged/Forditas.h"
#include "seged/Parancssor.h"
#include "shell/Main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    int kilepes = 0;
    if (!kz::seged::parancssor(argc, argv, QStringLiteral("Kazetor"),
                               QStringLiteral("Kazetor: videotéka nyilvántartás, a pult programja."), &kilepes))
        return kilepes;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazetor"));
    QApplication::setApplicationVersion(kz::seged::programValtozat());
    // The menu entry and the icon of an installed program.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.kelmor.Kazetor"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("hu.kelmor.Kazetor")));
    // Without Qt's translation its own dialogs stay English; the program
    // itself works all the same.
    kz::seged::magyarFelulet();
    kz::shell::Tfrm_Main frm_Main;
    frm_Main.show();
    return app.exec();
}
