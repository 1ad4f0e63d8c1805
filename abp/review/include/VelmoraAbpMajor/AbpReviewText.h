// The ABP review module's texts and window messages.
//
// Texts are looked up by number in the string table of the language library, the section
// "LibString" (keys IDS<number>) of the chosen long-term language file (CLanguageLocale), the
// table the ABP review shares with the older long-term module. Dialog templates name their
// control texts by control id in the same table.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <QString>

#include <cstdint>

// Window messages of the ABP module (kit window messages: platform::ui::SendWindowMessage and
// PostWindowMessage).
inline constexpr uint32_t WM_ABP_PROGRESS = 1025;    // WM_USER + 1: (done, failed); (-1, -1) at the end
inline constexpr uint32_t WM_ABP_WAVE_VIEW = 1026;   // WM_USER + 2: measurement list to its wave view
inline constexpr uint32_t WM_ABP_REANALYSIS = 1027;  // WM_USER + 3: wParam the page that changed the case

// Texts the module uses by number.
inline constexpr unsigned IDS_ABP_OPEN_CASE = 51592;          // "调出病历"
inline constexpr unsigned IDS_ABP_ANALYSIS_SET = 51646;       // "分析设置"
inline constexpr unsigned IDS_ABP_ANALYSIS_SAVED = 51647;     // "保存成功，数据已重新分析"
inline constexpr unsigned IDS_ABP_DAY_NIGHT_APART = 51649;    // day and night start more than 5 hours apart
inline constexpr unsigned IDS_ABP_DAY_SYS_RANGE = 51650;      // first of the six max-below-min texts (51650-51655)
inline constexpr unsigned IDS_ABP_SYSTEM_SET = 51668;         // "参数设置"
// Texts of the module's own, numbered here (no earlier table gives them a number).
inline constexpr unsigned IDS_ABP_CASE_UNREADABLE = 51800;    // the case's data cannot be read
inline constexpr unsigned IDS_ABP_EXPORTING = 51801;          // "导出动态血压文件中..."
inline constexpr unsigned IDS_ABP_IMPORTING = 51802;          // "导入动态血压文件中..."
inline constexpr unsigned IDS_ABP_PROCESSED = 51803;          // "共%d个，已处理%d个"
inline constexpr unsigned IDS_ABP_PROMPT = 51804;             // caption of the module's notices

// The text of `id` in the chosen language ("" when it has none).
VELMORAABPMAJOR_EXPORT QString AbpText(unsigned id);
// A text with its "%d" fields filled in order.
VELMORAABPMAJOR_EXPORT QString AbpFormat(unsigned id, int first, int second = 0);
