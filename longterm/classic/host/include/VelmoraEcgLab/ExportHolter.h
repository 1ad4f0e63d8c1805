// The older long-term review module's entry: the C export GetHolterDlg (IHolter.h) makes a new
// CExportHolter behind IHolter. Making it starts the module: software type 1 (the review), the
// language file of the settings (English for language 1, else Chinese; the module's texts are
// the table "LibString"), the blood-pressure module VelmoraAbpInterface opened from the program
// folder with its ItAbp object, the long-term thread pool (twice the processors plus two, at
// most 64), the settings and the data controller. Release (slot 0) ends the ItAbp object once,
// closes its library and stops the pool.
//
// Served so far: slots 0 to 4, 5 and 6 (the newer module's lead picture and recorder preparation
// dialog), 7 (the newer module's opening of a workstation case over the data controller: its
// read job under the reading dialog, its pre-analysis under the analysis dialog, result files of
// versions 0 and 1; holter_view::CaseBackEnd of HolterHostUi/EntryCaseSteps.h), 10 (the newer module's network new patient,
// HolterHostUi/EntryCaseSteps.h, the controller's recording closed after it), the recorder queries 8, 9 and 14 (the newer entry
// object's steps, HolterHostUi/RecorderQueries.h), the blood-pressure slots 15 to 20 (forwarded
// to ItAbp; 0 without it), 21 and the packing slots 22 to 25 (the controller's packing entries).
// The case slots 11 to 13 are not served by this module yet: they show nothing and answer as a
// step that did nothing (-1, false or 0, the records untouched).
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <IHolter.h>

#include <filesystem>

namespace classichost {

// The folder VelmoraAbpInterface is opened from (empty: the program folder), for tests; takes
// effect for entry objects made afterwards.
VELMORAECGLAB_EXPORT void SetAbpLibraryFolder(const std::filesystem::path& folder);

}  // namespace classichost

extern "C" VELMORAECGLAB_C_EXPORT IHolter* GetHolterDlg();
