// The stand-alone oscillometric library: its one export, `AbpOscillo`, is the shared position
// search (AbpOscilloSearch) linked in whole; this unit only gives the library its own object.
#include <AbpOscilloSearch/AbpOscillo.h>
