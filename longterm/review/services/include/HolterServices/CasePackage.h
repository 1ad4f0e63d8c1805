// The case package of the review module: its pieces live in HolterPackages (shared with the
// older review build), the rate conversion's frame averaging in HolterCases.
#pragma once

#include <HolterCases/CasePackage.h>
#include <HolterPackages/CasePackage.h>
