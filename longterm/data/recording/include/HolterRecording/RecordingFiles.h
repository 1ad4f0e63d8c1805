// Day folders and day numbers of multi-day recordings: the rules live with the case files of
// the case library, which this library links.
#pragma once

#include <HolterCases/CaseFiles.h>
