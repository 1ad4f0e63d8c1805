// Oscillometric blood pressure, one of the library's exports: the position search is the shared
// module AbpOscilloSearch, compiled into this library and into the stand-alone AbpOscillo.
#pragma once

#include <AbpOscilloSearch/AbpOscillo.h>
