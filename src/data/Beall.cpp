#include "data/Beall.h"

kz::data::TBeall Beallitasok;
