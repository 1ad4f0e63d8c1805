#include <HrvCalc/Hrvana.h>
