// Resource names of the workstation ("TYPE:name" texts for layouts, menus, images, translators
// and value tables), and three small fixed tables: the pictures of the acquisition settings
// dialog, the items of the statistics page and the calendar's header-button style.
#pragma once

#include <cstdint>

// One constant per resource, grouped by type: UIRES::LAYOUT::page_main is "LAYOUT:page_main".
namespace UIRES {
namespace CURSOR {
// The constants are character arrays and not pointers, so sizeof counts the terminator: this text
// has 16 characters and sizeof gives 17. As inline variables they are one object in the whole
// program, however many files include the header.
inline constexpr char ANI_ARROW[] = "CURSOR:ANI_ARROW";
// The part before the colon repeats the namespace and the part after it repeats the identifier.
// The compiler does not compare them, so a rename has to change the identifier and the text
// together.
inline constexpr char CUR_TST[] = "CURSOR:CUR_TST";
}  // namespace CURSOR
namespace ICON {
// The type belongs to the key. "ICON:ICON_LOGO" and "PNG:icon" are two separate names, and a
// lookup that ignored the type could not tell groups apart.
inline constexpr char ICON_LOGO[] = "ICON:ICON_LOGO";
}  // namespace ICON
namespace LAYOUT {
// Names within a group stand in plain character order: capitals, then the underscore, then small
// letters. So page_WaveExpand comes before page_analysis, and page_wave_test before
// pagebar_include. Keeping new names in this order makes a duplicate easy to spot.
inline constexpr char capMessage[] = "LAYOUT:capMessage";
inline constexpr char capSysInfo[] = "LAYOUT:capSysInfo";
inline constexpr char capSysMenu[] = "LAYOUT:capSysMenu";
inline constexpr char capUserInfo[] = "LAYOUT:capUserInfo";
inline constexpr char department_tree[] = "LAYOUT:department_tree";
inline constexpr char dialog_audit[] = "LAYOUT:dialog_audit";
inline constexpr char dialog_new_case[] = "LAYOUT:dialog_new_case";
inline constexpr char dialog_patient_info[] = "LAYOUT:dialog_patient_info";
inline constexpr char ecgNavMenu[] = "LAYOUT:ecgNavMenu";
// The stems general_ecg, holter and net_case each occur three times: with _search, with _toolbar
// and behind page_, as in page_general_ecg. Whoever renames one stem has three layout names to
// keep in step.
inline constexpr char general_ecg_search[] = "LAYOUT:general_ecg_search";
inline constexpr char general_ecg_toolbar[] = "LAYOUT:general_ecg_toolbar";
inline constexpr char holter_search[] = "LAYOUT:holter_search";
inline constexpr char holter_toolbar[] = "LAYOUT:holter_toolbar";
inline constexpr char hospital_organization_tree[] = "LAYOUT:hospital_organization_tree";
inline constexpr char listview_include[] = "LAYOUT:listview_include";
inline constexpr char net_case_search[] = "LAYOUT:net_case_search";
inline constexpr char net_case_toolbar[] = "LAYOUT:net_case_toolbar";
inline constexpr char page_AssociateExistingPatients[] = "LAYOUT:page_AssociateExistingPatients";
inline constexpr char page_AssociateExistingReports[] = "LAYOUT:page_AssociateExistingReports";
inline constexpr char page_AssociateMap[] = "LAYOUT:page_AssociateMap";
inline constexpr char page_AssociateNewPatient[] = "LAYOUT:page_AssociateNewPatient";
inline constexpr char page_CheckStatistics[] = "LAYOUT:page_CheckStatistics";
inline constexpr char page_CombineLead[] = "LAYOUT:page_CombineLead";
inline constexpr char page_CombineLeadFast15[] = "LAYOUT:page_CombineLeadFast15";
inline constexpr char page_CombineLeadFast18[] = "LAYOUT:page_CombineLeadFast18";
inline constexpr char page_CompareMap[] = "LAYOUT:page_CompareMap";
inline constexpr char page_ConsultationProcess[] = "LAYOUT:page_ConsultationProcess";
inline constexpr char page_DataTracking[] = "LAYOUT:page_DataTracking";
inline constexpr char page_DifficultConsultation[] = "LAYOUT:page_DifficultConsultation";
inline constexpr char page_FeMaleQRS[] = "LAYOUT:page_FeMaleQRS";
inline constexpr char page_InspectionDepartment[] = "LAYOUT:page_InspectionDepartment";
inline constexpr char page_MaleQTc[] = "LAYOUT:page_MaleQTc";
inline constexpr char page_MedicalExamination[] = "LAYOUT:page_MedicalExamination";
inline constexpr char page_MedicalInstitution[] = "LAYOUT:page_MedicalInstitution";
inline constexpr char page_MonthlyCheck[] = "LAYOUT:page_MonthlyCheck";
// Layouts beginning with page_ can also be reached without their constant, because a statistics
// item forms the name from its key: the key PR gives "LAYOUT:page_PR". A search for uses of the
// constant does not show such a use, so check the item keys before renaming or removing a page.
inline constexpr char page_PR[] = "LAYOUT:page_PR";
inline constexpr char page_PRDiffAge[] = "LAYOUT:page_PRDiffAge";
inline constexpr char page_PWave[] = "LAYOUT:page_PWave";
// This text is the beginning of "LAYOUT:page_QRSDistributed". Names must be compared in full,
// since a comparison of the first 15 characters would take one page for the other.
inline constexpr char page_QRS[] = "LAYOUT:page_QRS";
inline constexpr char page_QRSDistributed[] = "LAYOUT:page_QRSDistributed";
inline constexpr char page_ReportHelper[] = "LAYOUT:page_ReportHelper";
inline constexpr char page_RhythmDiffAge[] = "LAYOUT:page_RhythmDiffAge";
inline constexpr char page_SelectMap[] = "LAYOUT:page_SelectMap";
inline constexpr char page_StatisticalAnalysis[] = "LAYOUT:page_StatisticalAnalysis";
inline constexpr char page_Sv1AndRv5[] = "LAYOUT:page_Sv1AndRv5";
inline constexpr char page_UnqualifiedMap[] = "LAYOUT:page_UnqualifiedMap";
inline constexpr char page_WaveExpand[] = "LAYOUT:page_WaveExpand";
inline constexpr char page_analysis[] = "LAYOUT:page_analysis";
// The tab number has two digits and starts at 01. Code that forms the name from a number has to
// pad it: 4 gives tab04, and tab4 names nothing in this list.
inline constexpr char page_analysis_tab01[] = "LAYOUT:page_analysis_tab01";
inline constexpr char page_analysis_tab02[] = "LAYOUT:page_analysis_tab02";
inline constexpr char page_analysis_tab03[] = "LAYOUT:page_analysis_tab03";
inline constexpr char page_analysis_tab04[] = "LAYOUT:page_analysis_tab04";
inline constexpr char page_appointment_correlative[] = "LAYOUT:page_appointment_correlative";
inline constexpr char page_case_followup[] = "LAYOUT:page_case_followup";
inline constexpr char page_consult_case[] = "LAYOUT:page_consult_case";
inline constexpr char page_data_correlative[] = "LAYOUT:page_data_correlative";
inline constexpr char page_diagnose[] = "LAYOUT:page_diagnose";
inline constexpr char page_fast_case[] = "LAYOUT:page_fast_case";
inline constexpr char page_favourite_case[] = "LAYOUT:page_favourite_case";
inline constexpr char page_favourite_preview[] = "LAYOUT:page_favourite_preview";
inline constexpr char page_followup_mark[] = "LAYOUT:page_followup_mark";
inline constexpr char page_general_ecg[] = "LAYOUT:page_general_ecg";
inline constexpr char page_holter[] = "LAYOUT:page_holter";
inline constexpr char page_inner_assist_diagnosis[] = "LAYOUT:page_inner_assist_diagnosis";
inline constexpr char page_list_head_setting[] = "LAYOUT:page_list_head_setting";
inline constexpr char page_login[] = "LAYOUT:page_login";
inline constexpr char page_main[] = "LAYOUT:page_main";
inline constexpr char page_net_case[] = "LAYOUT:page_net_case";
inline constexpr char page_patient[] = "LAYOUT:page_patient";
inline constexpr char page_reg_followup[] = "LAYOUT:page_reg_followup";
inline constexpr char page_sample[] = "LAYOUT:page_sample";
inline constexpr char page_sample_setting[] = "LAYOUT:page_sample_setting";
inline constexpr char page_search_list[] = "LAYOUT:page_search_list";
inline constexpr char page_setting[] = "LAYOUT:page_setting";
inline constexpr char page_setting_advanced[] = "LAYOUT:page_setting_advanced";
inline constexpr char page_setting_basic[] = "LAYOUT:page_setting_basic";
// The layout says collect where the pictures of the same family say hwcollect, as in
// sysset_png_hwcollect. The other three, advanced, basic and network, use one word in both places,
// so a picture name cannot be formed from the layout name by swapping the prefix.
inline constexpr char page_setting_collect[] = "LAYOUT:page_setting_collect";
inline constexpr char page_setting_network[] = "LAYOUT:page_setting_network";
inline constexpr char page_setting_new[] = "LAYOUT:page_setting_new";
inline constexpr char page_wave_test[] = "LAYOUT:page_wave_test";
// No underscore follows page here, nor in the pagediagnostic_review names. Putting a key behind
// "LAYOUT:page_" therefore never yields these layouts; they have to be named directly.
inline constexpr char pagebar_include[] = "LAYOUT:pagebar_include";
inline constexpr char pagediagnostic_review[] = "LAYOUT:pagediagnostic_review";
inline constexpr char pagediagnostic_review_consultation[] = "LAYOUT:pagediagnostic_review_consultation";
inline constexpr char pagediagnostic_review_report_record[] = "LAYOUT:pagediagnostic_review_report_record";
inline constexpr char patient_check_preview[] = "LAYOUT:patient_check_preview";
inline constexpr char patient_record_list[] = "LAYOUT:patient_record_list";
}  // namespace LAYOUT
namespace PNG {
// The largest group, with 145 of the 285 names. Because it is ordered by name, related pictures
// can stand far apart: FirstPage, LastPage, NextPage and PrePage are spread over the group.
inline constexpr char FirstPage[] = "PNG:FirstPage";
inline constexpr char Go[] = "PNG:Go";
// Names beginning with ID_ are still texts. The numeric control ids are the int32_t constants in
// R::id, and an array from here does not compile where such a number is expected.
inline constexpr char ID_Button_new[] = "PNG:ID_Button_new";
inline constexpr char ID_GROUP_TABBTN[] = "PNG:ID_GROUP_TABBTN";
inline constexpr char ID_GROUP_TOPTOOLBAR[] = "PNG:ID_GROUP_TOPTOOLBAR";
inline constexpr char ID_MAIN_btn_checking[] = "PNG:ID_MAIN_btn_checking";
inline constexpr char ID_MAIN_btn_delete[] = "PNG:ID_MAIN_btn_delete";
inline constexpr char ID_MAIN_btn_independent_report[] = "PNG:ID_MAIN_btn_independent_report";
inline constexpr char ID_MAIN_btn_modify[] = "PNG:ID_MAIN_btn_modify";
inline constexpr char ID_MAIN_btn_new[] = "PNG:ID_MAIN_btn_new";
inline constexpr char ID_MAIN_btn_open_report[] = "PNG:ID_MAIN_btn_open_report";
inline constexpr char ID_MAIN_btn_quick_search[] = "PNG:ID_MAIN_btn_quick_search";
inline constexpr char ID_PNG_SHADOW[] = "PNG:ID_PNG_SHADOW";
inline constexpr char ID_SKIN_FEEDBACK[] = "PNG:ID_SKIN_FEEDBACK";
inline constexpr char ID_SKIN_MENU[] = "PNG:ID_SKIN_MENU";
inline constexpr char ID_SKIN_SKIN[] = "PNG:ID_SKIN_SKIN";
inline constexpr char ID_SPLITBAR_VER[] = "PNG:ID_SPLITBAR_VER";
inline constexpr char ID_TAB_ICON[] = "PNG:ID_TAB_ICON";
inline constexpr char ID_TAB_MAIN[] = "PNG:ID_TAB_MAIN";
inline constexpr char ID_TOOLBAR_BTN[] = "PNG:ID_TOOLBAR_BTN";
inline constexpr char ID_toolbar_dropdown[] = "PNG:ID_toolbar_dropdown";
inline constexpr char LastPage[] = "PNG:LastPage";
inline constexpr char NextPage[] = "PNG:NextPage";
// The second PNG is part of the resource's own name. Code that strips the type must cut at the
// first colon and remove nothing more, which leaves "PNG_AnlyDiagnosis_BTN_CHECK" here.
inline constexpr char PNG_AnlyDiagnosis_BTN_CHECK[] = "PNG:PNG_AnlyDiagnosis_BTN_CHECK";
// The spelling of a name is part of its key. Changing one letter in the text alone makes it a
// different name, so identifier, text and the resource itself have to keep the same spelling.
inline constexpr char PNG_AnlyDiagnosis_BTN_LISTT[] = "PNG:PNG_AnlyDiagnosis_BTN_LISTT";
inline constexpr char PNG_AnlyDiagnosis_BTN_NEXT[] = "PNG:PNG_AnlyDiagnosis_BTN_NEXT";
inline constexpr char PNG_AnlyDiagnosis_BTN_PRINT[] = "PNG:PNG_AnlyDiagnosis_BTN_PRINT";
inline constexpr char PNG_AnlyDiagnosis_BTN_REQUISITION[] = "PNG:PNG_AnlyDiagnosis_BTN_REQUISITION";
inline constexpr char PNG_AnlyDiagnosis_BTN_SAVA[] = "PNG:PNG_AnlyDiagnosis_BTN_SAVA";
inline constexpr char PNG_AnlyDiagnosis_BTN_TOOL[] = "PNG:PNG_AnlyDiagnosis_BTN_TOOL";
inline constexpr char PNG_AnlyDiagnosis_BTN_VERIFY[] = "PNG:PNG_AnlyDiagnosis_BTN_VERIFY";
inline constexpr char PNG_AnlyDiagnosis_ExpandDown[] = "PNG:PNG_AnlyDiagnosis_ExpandDown";
inline constexpr char PNG_AnlyDiagnosis_ExpandLeft[] = "PNG:PNG_AnlyDiagnosis_ExpandLeft";
inline constexpr char PNG_AnlyDiagnosis_ExpandMeasure[] = "PNG:PNG_AnlyDiagnosis_ExpandMeasure";
inline constexpr char PNG_AnlyDiagnosis_ExpandNavi[] = "PNG:PNG_AnlyDiagnosis_ExpandNavi";
inline constexpr char PNG_AnlyDiagnosis_ExpandRight[] = "PNG:PNG_AnlyDiagnosis_ExpandRight";
inline constexpr char PNG_AnlyDiagnosis_ExpandUp[] = "PNG:PNG_AnlyDiagnosis_ExpandUp";
inline constexpr char PNG_AnlyDiagnosis_Navi_Arrow[] = "PNG:PNG_AnlyDiagnosis_Navi_Arrow";
inline constexpr char PNG_AnlyDiagnosis_Navi_DataProcess[] = "PNG:PNG_AnlyDiagnosis_Navi_DataProcess";
inline constexpr char PNG_AnlyDiagnosis_Navi_DownBtn[] = "PNG:PNG_AnlyDiagnosis_Navi_DownBtn";
inline constexpr char PNG_AnlyDiagnosis_Navi_LeadBtn[] = "PNG:PNG_AnlyDiagnosis_Navi_LeadBtn";
inline constexpr char PNG_AnlyDiagnosis_Navi_RoutineBtn[] = "PNG:PNG_AnlyDiagnosis_Navi_RoutineBtn";
inline constexpr char PNG_AnlyDiagnosis_Navi_UpBtn[] = "PNG:PNG_AnlyDiagnosis_Navi_UpBtn";
inline constexpr char PNG_AnlyDiagnosis_Navi_close[] = "PNG:PNG_AnlyDiagnosis_Navi_close";
inline constexpr char PNG_AnlyDiagnosis_Navi_header[] = "PNG:PNG_AnlyDiagnosis_Navi_header";
inline constexpr char PNG_AnlyDiagnosis_POPMENU[] = "PNG:PNG_AnlyDiagnosis_POPMENU";
inline constexpr char PNG_LOGIN_BACKGROUND[] = "PNG:PNG_LOGIN_BACKGROUND";
inline constexpr char PNG_LOGIN_BTN_CLOSE[] = "PNG:PNG_LOGIN_BTN_CLOSE";
inline constexpr char PNG_LOGIN_BTN_MIN[] = "PNG:PNG_LOGIN_BTN_MIN";
inline constexpr char PNG_LOGIN_BTN_OK[] = "PNG:PNG_LOGIN_BTN_OK";
inline constexpr char PNG_LOGIN_HEADICON[] = "PNG:PNG_LOGIN_HEADICON";
inline constexpr char PNG_LOGIN_HEADICON_MASK[] = "PNG:PNG_LOGIN_HEADICON_MASK";
inline constexpr char PNG_LOGIN_PASSICON[] = "PNG:PNG_LOGIN_PASSICON";
inline constexpr char PNG_LOGIN_TOPTITLE[] = "PNG:PNG_LOGIN_TOPTITLE";
inline constexpr char PNG_LOGIN_USERICON[] = "PNG:PNG_LOGIN_USERICON";
inline constexpr char PrePage[] = "PNG:PrePage";
inline constexpr char arrow_left[] = "PNG:arrow_left";
inline constexpr char arrow_right[] = "PNG:arrow_right";
// The doubled checktype_ is part of the name and must be kept when a name is put together from the
// ending. The twelve names are ordered by their letters, so the position of a constant here is no
// number of a check type.
inline constexpr char checktype_checktype_abp[] = "PNG:checktype_checktype_abp";
inline constexpr char checktype_checktype_ecg[] = "PNG:checktype_checktype_ecg";
inline constexpr char checktype_checktype_fcg[] = "PNG:checktype_checktype_fcg";
inline constexpr char checktype_checktype_hfecg[] = "PNG:checktype_checktype_hfecg";
inline constexpr char checktype_checktype_holter[] = "PNG:checktype_checktype_holter";
inline constexpr char checktype_checktype_hrt[] = "PNG:checktype_checktype_hrt";
inline constexpr char checktype_checktype_hrv[] = "PNG:checktype_checktype_hrv";
inline constexpr char checktype_checktype_qt[] = "PNG:checktype_checktype_qt";
inline constexpr char checktype_checktype_rr[] = "PNG:checktype_checktype_rr";
inline constexpr char checktype_checktype_unknown[] = "PNG:checktype_checktype_unknown";
inline constexpr char checktype_checktype_vcg[] = "PNG:checktype_checktype_vcg";
inline constexpr char checktype_checktype_vlp[] = "PNG:checktype_checktype_vlp";
inline constexpr char ecgstatus_audited[] = "PNG:ecgstatus_audited";
inline constexpr char ecgstatus_auditing[] = "PNG:ecgstatus_auditing";
inline constexpr char ecgstatus_checked[] = "PNG:ecgstatus_checked";
inline constexpr char ecgstatus_consult[] = "PNG:ecgstatus_consult";
inline constexpr char ecgstatus_consulted[] = "PNG:ecgstatus_consulted";
// Several status names contain another one: non_uploaded contains uploaded, unchecked contains
// checked, and consulted begins with consult. Matching part of a name would pick the wrong
// picture, so compare the whole text.
inline constexpr char ecgstatus_non_uploaded[] = "PNG:ecgstatus_non_uploaded";
inline constexpr char ecgstatus_printed[] = "PNG:ecgstatus_printed";
inline constexpr char ecgstatus_referral[] = "PNG:ecgstatus_referral";
inline constexpr char ecgstatus_reported[] = "PNG:ecgstatus_reported";
inline constexpr char ecgstatus_unchecked[] = "PNG:ecgstatus_unchecked";
inline constexpr char ecgstatus_uploaded[] = "PNG:ecgstatus_uploaded";
inline constexpr char favourite_delete[] = "PNG:favourite_delete";
inline constexpr char favourite_export[] = "PNG:favourite_export";
inline constexpr char favourite_import[] = "PNG:favourite_import";
inline constexpr char favourite_preview[] = "PNG:favourite_preview";
inline constexpr char favourite_view[] = "PNG:favourite_view";
inline constexpr char female[] = "PNG:female";
inline constexpr char holter_connection_guide[] = "PNG:holter_connection_guide";
inline constexpr char holter_delete[] = "PNG:holter_delete";
inline constexpr char holter_export[] = "PNG:holter_export";
inline constexpr char holter_import[] = "PNG:holter_import";
inline constexpr char holter_load_box[] = "PNG:holter_load_box";
inline constexpr char holter_new[] = "PNG:holter_new";
inline constexpr char holter_open[] = "PNG:holter_open";
inline constexpr char holter_unload_box[] = "PNG:holter_unload_box";
inline constexpr char icon[] = "PNG:icon";
inline constexpr char id_net_check_fsat_preview_icon[] = "PNG:id_net_check_fsat_preview_icon";
inline constexpr char id_net_check_tool_audit[] = "PNG:id_net_check_tool_audit";
inline constexpr char id_net_check_tool_base_info[] = "PNG:id_net_check_tool_base_info";
inline constexpr char id_net_check_tool_delete[] = "PNG:id_net_check_tool_delete";
// Spelled favorite here but favourite in names such as favourite_view and page_favourite_case. A
// text search for one spelling misses the other.
inline constexpr char id_net_check_tool_favorite[] = "PNG:id_net_check_tool_favorite";
inline constexpr char id_net_check_tool_print[] = "PNG:id_net_check_tool_print";
inline constexpr char id_net_check_tool_signed_list[] = "PNG:id_net_check_tool_signed_list";
inline constexpr char id_net_check_tool_view[] = "PNG:id_net_check_tool_view";
inline constexpr char img_busy[] = "PNG:img_busy";
inline constexpr char male[] = "PNG:male";
inline constexpr char png_lcex_header[] = "PNG:png_lcex_header";
inline constexpr char png_lcex_header_arrow[] = "PNG:png_lcex_header_arrow";
// This block has ten png_sample_setting_ names, while g_sampleSettingSkins has eleven entries, of
// which entry 9 shows the VCG picture. The index into that table is therefore not the position in
// this block; go through the table to get from a check type to its picture.
inline constexpr char png_sample_setting_ECG12[] = "PNG:png_sample_setting_ECG12";
inline constexpr char png_sample_setting_ECG12P3[] = "PNG:png_sample_setting_ECG12P3";
inline constexpr char png_sample_setting_ECG15[] = "PNG:png_sample_setting_ECG15";
inline constexpr char png_sample_setting_ECG15HB[] = "PNG:png_sample_setting_ECG15HB";
inline constexpr char png_sample_setting_ECG15_Adult[] = "PNG:png_sample_setting_ECG15_Adult";
inline constexpr char png_sample_setting_ECG15_Child[] = "PNG:png_sample_setting_ECG15_Child";
inline constexpr char png_sample_setting_ECG16[] = "PNG:png_sample_setting_ECG16";
inline constexpr char png_sample_setting_ECG18[] = "PNG:png_sample_setting_ECG18";
inline constexpr char png_sample_setting_HRV[] = "PNG:png_sample_setting_HRV";
inline constexpr char png_sample_setting_VCG[] = "PNG:png_sample_setting_VCG";
inline constexpr char png_searchicon[] = "PNG:png_searchicon";
inline constexpr char png_start[] = "PNG:png_start";
inline constexpr char png_stop[] = "PNG:png_stop";
inline constexpr char png_tab_left[] = "PNG:png_tab_left";
inline constexpr char png_treeicon[] = "PNG:png_treeicon";
inline constexpr char png_txtLink[] = "PNG:png_txtLink";
inline constexpr char public_btn_close[] = "PNG:public_btn_close";
inline constexpr char public_btn_max[] = "PNG:public_btn_max";
inline constexpr char public_btn_min[] = "PNG:public_btn_min";
inline constexpr char public_btn_restore[] = "PNG:public_btn_restore";
inline constexpr char public_general_button[] = "PNG:public_general_button";
inline constexpr char referral_tree_icon[] = "PNG:referral_tree_icon";
inline constexpr char star_green[] = "PNG:star_green";
// The sysset_icons_ pictures for advanced, basic, hwcollect and network come in pairs, ending in
// _nonsel and _sel. A test for the ending needs the underscore: "nonsel" also ends in "sel", but
// not in "_sel". A further entry in this family needs both names.
inline constexpr char sysset_icons_advanced_nonsel[] = "PNG:sysset_icons_advanced_nonsel";
inline constexpr char sysset_icons_advanced_sel[] = "PNG:sysset_icons_advanced_sel";
inline constexpr char sysset_icons_basic_nonsel[] = "PNG:sysset_icons_basic_nonsel";
inline constexpr char sysset_icons_basic_sel[] = "PNG:sysset_icons_basic_sel";
inline constexpr char sysset_icons_hwcollect_nonsel[] = "PNG:sysset_icons_hwcollect_nonsel";
inline constexpr char sysset_icons_hwcollect_sel[] = "PNG:sysset_icons_hwcollect_sel";
inline constexpr char sysset_icons_network_nonsel[] = "PNG:sysset_icons_network_nonsel";
inline constexpr char sysset_icons_network_sel[] = "PNG:sysset_icons_network_sel";
inline constexpr char sysset_icons_tab_bg[] = "PNG:sysset_icons_tab_bg";
inline constexpr char sysset_png_advanced[] = "PNG:sysset_png_advanced";
inline constexpr char sysset_png_basic[] = "PNG:sysset_png_basic";
inline constexpr char sysset_png_hwcollect[] = "PNG:sysset_png_hwcollect";
inline constexpr char sysset_png_network[] = "PNG:sysset_png_network";
inline constexpr char unknown[] = "PNG:unknown";
}  // namespace PNG
namespace SMENU {
// The sample menus are resources of their own beside the general ones: menu_gain and
// menu_sample_gain, or menu_speed and menu_sample_speed, are different names. An edit to one menu
// does not reach the other.
inline constexpr char menu_data[] = "SMENU:menu_data";
inline constexpr char menu_filter[] = "SMENU:menu_filter";
inline constexpr char menu_fullscreen[] = "SMENU:menu_fullscreen";
inline constexpr char menu_gain[] = "SMENU:menu_gain";
inline constexpr char menu_grid[] = "SMENU:menu_grid";
inline constexpr char menu_help[] = "SMENU:menu_help";
inline constexpr char menu_list[] = "SMENU:menu_list";
inline constexpr char menu_list_rclick[] = "SMENU:menu_list_rclick";
inline constexpr char menu_login[] = "SMENU:menu_login";
inline constexpr char menu_more[] = "SMENU:menu_more";
inline constexpr char menu_option[] = "SMENU:menu_option";
inline constexpr char menu_print[] = "SMENU:menu_print";
// The lead counts 12, 15 and 18 occur twice in this group, in menu_print_ecg_ and in menu_view_
// names. A change to the set of counts has to be made in both places.
inline constexpr char menu_print_ecg_12Lead[] = "SMENU:menu_print_ecg_12Lead";
inline constexpr char menu_print_ecg_15Lead[] = "SMENU:menu_print_ecg_15Lead";
inline constexpr char menu_print_ecg_18Lead[] = "SMENU:menu_print_ecg_18Lead";
inline constexpr char menu_sample_gain[] = "SMENU:menu_sample_gain";
inline constexpr char menu_sample_hp[] = "SMENU:menu_sample_hp";
inline constexpr char menu_sample_layout_mode[] = "SMENU:menu_sample_layout_mode";
inline constexpr char menu_sample_lp[] = "SMENU:menu_sample_lp";
inline constexpr char menu_sample_notch[] = "SMENU:menu_sample_notch";
inline constexpr char menu_sample_speed[] = "SMENU:menu_sample_speed";
inline constexpr char menu_speed[] = "SMENU:menu_speed";
inline constexpr char menu_tool[] = "SMENU:menu_tool";
inline constexpr char menu_view_12Lead[] = "SMENU:menu_view_12Lead";
inline constexpr char menu_view_15Lead[] = "SMENU:menu_view_15Lead";
inline constexpr char menu_view_18Lead[] = "SMENU:menu_view_18Lead";
}  // namespace SMENU
namespace UIDEF {
inline constexpr char XML_INIT[] = "UIDEF:XML_INIT";
}  // namespace UIDEF
namespace caption {
// A different resource from "LAYOUT:capMessage", though the words are alike: this one has the type
// caption and the name message.
inline constexpr char message[] = "caption:message";
}  // namespace caption
namespace ecgTabCtrl {
// Types are written with the capitals shown, here a small e and capital T and C. The type text
// follows the namespace letter for letter, so "ECGTABCTRL:moveLeft" would be another name.
inline constexpr char moveLeft[] = "ecgTabCtrl:moveLeft";
inline constexpr char moveRight[] = "ecgTabCtrl:moveRight";
inline constexpr char newTab[] = "ecgTabCtrl:newTab";
inline constexpr char nonSelectedCloseTab[] = "ecgTabCtrl:nonSelectedCloseTab";
inline constexpr char selectedCloseTab[] = "ecgTabCtrl:selectedCloseTab";
inline constexpr char tabList[] = "ecgTabCtrl:tabList";
inline constexpr char tabSkin[] = "ecgTabCtrl:tabSkin";
}  // namespace ecgTabCtrl
namespace ecgTreeCtrl {
inline constexpr char treeIcon[] = "ecgTreeCtrl:treeIcon";
}  // namespace ecgTreeCtrl
namespace flyWnd {
inline constexpr char btnToggle[] = "flyWnd:btnToggle";
}  // namespace flyWnd
namespace translator {
// These stand in name order and not in language order: Lang_Czech is second here but has language
// index 9. To get from an index to a name use g_translatorResources.
inline constexpr char Lang_Chinese[] = "translator:Lang_Chinese";
inline constexpr char Lang_Czech[] = "translator:Lang_Czech";
inline constexpr char Lang_English[] = "translator:Lang_English";
// The ending is France and not French, so the name cannot be formed from the language's English
// name or from LANG_FRENCH. The same text names the compiled document,
// ":/translator/Lang_France.qm", and the two have to change together.
inline constexpr char Lang_France[] = "translator:Lang_France";
inline constexpr char Lang_German[] = "translator:Lang_German";
// Belongs to language index 6. The ending is spelled alike in identifier and text, so take the
// constant or the table entry and do not type the language name by hand.
inline constexpr char Lang_Itanian[] = "translator:Lang_Itanian";
inline constexpr char Lang_Polish[] = "translator:Lang_Polish";
inline constexpr char Lang_Portuguese[] = "translator:Lang_Portuguese";
inline constexpr char Lang_Russian[] = "translator:Lang_Russian";
inline constexpr char Lang_Spanish[] = "translator:Lang_Spanish";
}  // namespace translator
namespace values {
// Short general words such as color and string are kept apart by their namespace. Write them
// qualified, as UIRES::values::string: with using-directives for both this namespace and std, a
// plain string would be ambiguous.
inline constexpr char color[] = "values:color";
inline constexpr char skin[] = "values:skin";
inline constexpr char string[] = "values:string";
inline constexpr char style[] = "values:style";
}  // namespace values
}  // namespace UIRES

// Every resource name, grouped by type in the order above.
inline constexpr int kResourceNameCount = 285;
// The count is the sum of the groups: 2 CURSOR, 1 ICON, 86 LAYOUT, 145 PNG, 26 SMENU, 1 UIDEF, 1
// caption, 7 ecgTabCtrl, 1 ecgTreeCtrl, 1 flyWnd, 10 translator and 4 values make 285. A new
// constant needs the count raised and an entry in the table. If the count grows without an entry,
// the array's last pointer is null, which a loop over the table would then meet.
extern const char* const g_resourceNames[kResourceNameCount];

// Translator resources by interface-language index (0 Chinese, 1 English, 2 Russian, 3 French,
// 4 German, 5 Spanish, 6 Italian, 7 Portuguese, 8 Polish, 9 Czech).
inline constexpr int kLanguageCount = 10;
// Valid indexes are 0 to 9 and the array itself checks nothing. The login dialog takes the
// Language setting modulo 10, so a stored 12 becomes 2, Russian; code that takes an index from
// elsewhere must limit it first.
extern const char* const g_translatorResources[kLanguageCount];

// Skin names of the acquisition settings dialog's pictures, by check type (entry 9, the
// late-potential check, shows the VCG picture).
inline constexpr int kSampleSettingSkinCount = 11;
// The index is the check type, 0 to 10, so 11 is already past the end. The declared size lets an
// including file loop over the table without passing a length.
extern const char* const g_sampleSettingSkins[kSampleSettingSkinCount];

// One item of the statistics page: its title and its key; the key also names the item's
// layout, "LAYOUT:page_" followed by the key.
struct SStatisticsItem {
    // Both members are plain pointers that own nothing, so copying an item copies the addresses
    // and not the texts.
    const char* title;
    // Its letters must match the layout name exactly, capitals included: the key QRSDistributed
    // leads to "LAYOUT:page_QRSDistributed", while qrsdistributed would lead to a name that is not
    // in the list.
    const char* key;
};
inline constexpr int kStatisticsItemCount = 18;
// Declared extern because a const array at namespace scope would otherwise be private to each
// source file. Valid indexes are 0 to 17. With fewer initializers than kStatisticsItemCount the
// remaining items have a null title and key, so raise the count only together with a new item and
// its layout.
extern const SStatisticsItem g_statisticsItems[kStatisticsItemCount];

// Style of the calendar's header buttons.
inline constexpr char kCalendarButtonStyle[] = "margin-x='2' margin-y='2' cursor='hand' fontHover='bold:1'";
