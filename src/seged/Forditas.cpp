/*
 * Switches the default locale to Hungarian and loads Qt's own translation. The locale stays set
 * even when the translation fails to load and false is returned.
 */
#include "seged/Forditas.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kz::seged {

bool magyarFelulet()
{
    const QLocale magyar(QLocale::Hungarian, QLocale::Hungary);
    QLocale::setDefault(magyar);
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(magyar, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(qt))
        return true;
    delete qt;
    return false;
}

} // namespace kz::seged
