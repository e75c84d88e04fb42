#pragma once
// A laid-out document written straight into a PDF file: each text as one
// run of glyph numbers of an embedded TrueType subset, rules and frames as
// paths. Qt's PDF engine places every glyph with an operator of its own and
// shapes every text first; a list of thousands of pages spends nearly all
// its time there. A document holding anything this writer would not draw
// the way the painter does (wrapped text, pictures, dashed or see-through
// strokes, a font without TrueType outlines or lacking a character, letters
// that need shaping) is left to QPdfWriter.

#include "reports/Jelentes.h"

#include <memory>

class QIODevice;

namespace kz::reports {

class PdfIro {
public:
    explicit PdfIro(const Dokumentum& d);
    ~PdfIro();
    PdfIro(const PdfIro&) = delete;
    PdfIro& operator=(const PdfIro&) = delete;

    // Whether every item of the document can be written here.
    bool tudja() const;
    // Writes the whole file; false when the operator stopped it through
    // `haladas` (what was written is to be discarded).
    bool ir(QIODevice& ki, kz::seged::Haladas* haladas = nullptr);

private:
    struct Adat;
    std::unique_ptr<Adat> d;
};

} // namespace kz::reports
