#pragma once
// The seam every message box of the program passes through. The desk
// program shows real boxes; the tests install their own handler, which
// records each text and caption and answers questions.

#include <QString>

class QWidget;

namespace kz::seged {

enum class UzenetTipus { Kerdes, Hiba, Figyelmeztetes, Info };

class Uzenetkezelo {
public:
    virtual ~Uzenetkezelo() = default;
    // Shows a message; for a question the result is true when Yes was pressed.
    virtual bool mutat(UzenetTipus tipus, const QString& szoveg, const QString& cim, QWidget* owner) = 0;
};

// The handler in effect; a null argument restores the real message boxes.
Uzenetkezelo& uzenetkezelo();
void setUzenetkezelo(Uzenetkezelo* kezelo);

} // namespace kz::seged
