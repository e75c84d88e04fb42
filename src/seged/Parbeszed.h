#pragma once
// The seam for file and folder dialogs. The program shows Qt's dialogs; the
// tests answer with the names they choose.

#include <QString>

class QWidget;

namespace kz::seged {

struct FajlKerdes {
    QString cim;          // dialog title
    QString javaslat;     // proposed file (full path) or starting folder
    QString szuro;        // Qt filter text, e.g. "ZIP archívumok (*.zip)"
    QString kiterjesztes; // default suffix added to a bare name, without the dot
};

class Fajlparbeszed {
public:
    virtual ~Fajlparbeszed() = default;
    // Each returns the chosen path, or an empty text when cancelled.
    virtual QString mentes(QWidget* owner, const FajlKerdes& k) = 0;
    virtual QString megnyitas(QWidget* owner, const FajlKerdes& k) = 0;
    virtual QString mappa(QWidget* owner, const QString& cim, const QString& kezdo) = 0;
};

Fajlparbeszed& fajlparbeszed();
void setFajlparbeszed(Fajlparbeszed* p); // null restores Qt's dialogs

// Adds `kiterjesztes` to a file name typed without one.
QString kiterjesztessel(const QString& fajl, const QString& kiterjesztes);

} // namespace kz::seged
