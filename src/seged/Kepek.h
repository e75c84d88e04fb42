#pragma once
// The shared pictures of the commands (the main window's image list).

#include <QIcon>

namespace kz::seged {

// The picture `index`, drawn once; 14 is "Kölcsönöz" (an item that is out),
// 57 an item in the shop.
QIcon ImageList1(int index);

} // namespace kz::seged
