#pragma once
// Windows-1250 (Central European) text, the code page of the export and
// import files and of INI files written by older installations.

#include <QByteArray>
#include <QString>

namespace kz::data::cp1250 {

QString decode(const QByteArray& bytes);
// Characters the code page cannot hold become '?'; `replaced` counts them.
QByteArray encode(const QString& text, int* replaced = nullptr);

// True when `bytes` is well-formed UTF-8 (a byte-order mark allowed).
bool isUtf8(const QByteArray& bytes);
// UTF-16 when the bytes start with its byte-order mark, UTF-8 when they are
// valid UTF-8, Windows-1250 otherwise.
QString decodeAuto(const QByteArray& bytes);

} // namespace kz::data::cp1250
