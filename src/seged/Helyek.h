#pragma once
// The rule of where the settings and data live belongs to the data layer,
// which every program stands on; the desk's helpers name it here as before.

#include "data/Helyek.h"

namespace kz::seged {

using data::HelyBemenet;
using data::Helyek;
using data::HelyMod;
using data::helyBemenet;
using data::helyekSzamit;

} // namespace kz::seged
