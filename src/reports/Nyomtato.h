#pragma once
// The three outputs of every report: the printer, the preview window and a
// PDF file. Printer and preview pass through one seam so tests can capture
// what would be printed or previewed.

#include "reports/Jelentes.h"

#include <QList>
#include <QString>

class QWidget;

namespace kz::reports {

class Nyomtato {
public:
    virtual ~Nyomtato() = default;
    // The system's default printer, no printer dialog.
    virtual void nyomtat(const Dokumentum& d, QWidget* owner) = 0;
    // The preview window, modal; returns when it is closed.
    virtual void elonezet(const Dokumentum& d, QWidget* owner) = 0;
};

// The seam in effect; a null argument restores the real printer and preview.
Nyomtato& nyomtato();
void setNyomtato(Nyomtato* n);

// Print (true) or preview (false) through the seam.
void kiad(const Dokumentum& d, bool nyomtat, QWidget* owner = nullptr);

// Writes the document to a PDF file, with a progress window over `owner`;
// false and the reason on failure, false with an empty reason when the
// operator stopped it (no file is left, an older one keeps its contents).
bool pdfbe(const Dokumentum& d, const QString& fajl, QString* hiba = nullptr, QWidget* owner = nullptr);

// Where a print goes when no printer is set up: a PDF in the "Nyomtatas"
// folder beside the program, named after the title and the moment.
QString nyomtatasPdfFajl(const Dokumentum& d);

// Installed for its lifetime: keeps every printed and previewed document
// instead of sending it anywhere.
class NyomtatoFelvevo final : public Nyomtato {
public:
    NyomtatoFelvevo();
    ~NyomtatoFelvevo() override;
    void nyomtat(const Dokumentum& d, QWidget*) override { nyomtatott << d; }
    void elonezet(const Dokumentum& d, QWidget*) override { elonezett << d; }

    QList<Dokumentum> nyomtatott;
    QList<Dokumentum> elonezett;
};

} // namespace kz::reports
