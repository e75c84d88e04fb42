#pragma once
// The input conventions of every dialog: the data-entry control that has the
// focus is painted sky blue, and Enter moves the focus to the next control.

class QWidget;

namespace kz::seged {

// Applies both conventions to every input control inside `dialog` (call
// after the dialog's controls exist). Buttons still take Enter as a press,
// multi-line editors keep Enter for a new line.
void dialogusKonvencio(QWidget* dialog);

// Only the focus colour, for a single control (search boxes, editors).
void fokuszSzin(QWidget* control);

// Enter on a check box or radio button of `dialog` moves the focus on like
// Tab instead of pressing the dialog's default button.
void jeloloEnter(QWidget* dialog);

} // namespace kz::seged
