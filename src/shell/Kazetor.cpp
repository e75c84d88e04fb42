#include "shell/Main.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kazetor"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    kz::shell::Tfrm_Main frm_Main;
    frm_Main.show();
    return app.exec();
}
