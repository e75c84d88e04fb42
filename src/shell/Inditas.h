#pragma once
// The desk's start-up, before the register opens: the INI, the first start,
// the database (with the server's password when asked), the owner's name,
// the shop's settings record and the login.

#include <QString>

class QWidget;

namespace kz::shell {

struct Inditas {
    // The database is open and its records are read: the register may open.
    bool megnyitva = false;
    // The program is to end (first start cancelled, the server's password or
    // the login given up); the closing sequence then writes nothing.
    bool leallit = false;
    // The window's title: "Kazetor: [<owner>]" once the owner is read.
    QString cim;
};

// Runs the start-up; its messages and dialogs belong to `ablak`.
Inditas inditas(QWidget* ablak);

} // namespace kz::shell
