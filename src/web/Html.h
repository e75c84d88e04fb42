#pragma once
// The pieces every page of the web catalogue shares: the one escaping of
// text into HTML, links with their parameters, the shop's money and date
// formats, and the page frame.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace kz::web {

// The shop's data shown at the foot of every page.
struct Bolt {
    QString nev;
    QString irsz;
    QString varos;
    QString cim;
    QString telefon;
    QString mobil;
};

// Text as HTML: every character that could start markup or end an attribute
// value is written as an entity. Every text that reaches a page goes through here.
QString esc(const QString& s);

// A link to `ut` with its parameters, each value percent-encoded (UTF-8);
// pairs with an empty value are left out. Escaped for an attribute already.
QString link(const QString& ut, const QList<QPair<QString, QString>>& parameterek = {});

// Money as the program shows it ("### ### ##0", groups of three divided by a
// space), with the currency.
QString penz(double osszeg);
// A day as the program shows it: "2026.05.20".
QString datum(const QDate& d);

// A whole page: the head (title, viewport, the style sheet), the shop's name
// and the search box, `torzs` (HTML), and the shop's address and phones.
// `keresett` is put back into the search box.
QString oldal(const QString& cim, const QString& torzs, const Bolt& bolt, const QString& keresett = {});

// The style sheet of every page, served from its own path so the pages
// carry no inline style.
QByteArray stilus();

} // namespace kz::web
