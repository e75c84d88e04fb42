#pragma once
// The rights check of the commands an operator right guards: tested when
// the command runs, refused with an error box, never greyed out.

class QWidget;

namespace kz::seged {

// True when the operator has the right `jog`; otherwise the refusal
// "Nincs jogosultság a művelethez." is shown (owner: the command's window)
// and the result is false. The cash book words it without the full stop
// (`pont` false).
bool jogosult(bool jog, QWidget* owner, bool pont = true);

} // namespace kz::seged
