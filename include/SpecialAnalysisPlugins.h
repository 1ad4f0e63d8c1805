// The entries of the three special-analysis plug-ins that the workstation loads by name from
// the program folder: the VCG plug-in VelmoraVcgEx, the late-potential plug-in VelmoraVLP and the
// heart-rate-variability plug-in VelmoraHRV. Each entry shows its analysis dialog modally on an
// input file the workstation wrote (Tmp.vcg, Tmp.vlp, Tmp.hrv in the data folder) and returns
// when the dialog is closed, with the feature and diagnosis texts as the physician left them.
// The result of an entry is not used.
//
// Texts in and out are zero-terminated UTF-16 buffers of kSpecialTextCapacity units that belong
// to the caller; an entry writes at most kSpecialTextCapacity - 1 units and the terminator. Paths,
// the product folder name and the language name are UTF-8. No exception leaves an entry.
#pragma once

#include <stdint.h>
#include <uchar.h>

#include "QuentaExport.h"

// Units of each text buffer handed to an entry, terminator included.
#define SPECIAL_TEXT_CAPACITY 8192
#ifdef __cplusplus
inline constexpr int32_t kSpecialTextCapacity = SPECIAL_TEXT_CAPACITY;
#endif

// VelmoraVcgEx: input file, language index 0..9 (Chinese, English, Russian, French, German,
// Spanish, Italian, Portuguese, Polish, Czech), feature text, diagnosis text, product folder name
// (the per-user data folder's name, where the plug-in finds its own settings).
typedef int32_t (*ShowVcgDiaExFn)(const char* inputPath, int32_t language, char16_t* feature, char16_t* diagnosis,
                                  const char* productFolder);
// VelmoraVLP and VelmoraHRV: the arguments of their export classes' ShowDlg (an object of the
// class is made, ShowDlg called once, the object destroyed): input file, feature text, diagnosis
// text, product folder name, language name ("Chinese", "English", "Russian", "France", "German",
// "Spanish", "Itanian", "Portuguese", "Polish", "Czech").
typedef int32_t (*ShowSpecialDlgFn)(const char* inputPath, char16_t* feature, char16_t* diagnosis,
                                    const char* productFolder, const char* languageName);

#ifdef __cplusplus
extern "C" {
#endif
QUENTA_DECL_EXPORT int32_t ShowVcgDiaEx(const char* inputPath, int32_t language, char16_t* feature,
                                        char16_t* diagnosis, const char* productFolder);
QUENTA_DECL_EXPORT int32_t ShowVlpDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis,
                                      const char* productFolder, const char* languageName);
QUENTA_DECL_EXPORT int32_t ShowHrvDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis,
                                      const char* productFolder, const char* languageName);
// VelmoraHFECG (opened by an outside host, not by the workstation): the ShowSpecialDlgFn form,
// on a packed 12-lead record file.
QUENTA_DECL_EXPORT int32_t ShowHfEcgDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis,
                                        const char* productFolder, const char* languageName);
// VelmoraFCG (for a host outside the workstation, in the ShowSpecialDlgFn form): an ECG record
// file, the two texts, the product folder name and the language name.
QUENTA_DECL_EXPORT int32_t ShowFcgDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis,
                                      const char* productFolder, const char* languageName);
// VelmoraQTd (opened by an outside host): the ShowSpecialDlgFn form on a packed 12-lead record
// file; the analysis has no texts, so the two buffers come back as they went in.
QUENTA_DECL_EXPORT int32_t ShowQtdDlg(const char* inputPath, char16_t* feature, char16_t* diagnosis,
                                      const char* productFolder, const char* languageName);
#ifdef __cplusplus
}
#endif
