#pragma once
// The language of both programs' windows: the program's own texts are
// Hungarian; Qt's own dialogs (file and print dialogs, standard buttons)
// speak it too through Qt's Hungarian translation.

namespace kz::seged {

// Makes Hungarian the default locale (numbers, dates) and installs Qt's
// Hungarian translation ("qtbase_hu.qm" of the system's Qt translations,
// the package qt6-translations-l10n) into the running application. False
// when that translation cannot be loaded: Qt's dialogs then stay English.
bool magyarFelulet();

} // namespace kz::seged
