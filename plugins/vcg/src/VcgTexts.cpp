// The built-in Chinese texts of the VCG plug-in, ids 11001 to 11127 in order. The language
// documents in translations/ carry the same ids.
#include <VelmoraVcgEx/VcgLanguage.h>

#include <utility>
#include <vector>

namespace {

// An entry's place decides its id, so a new text can only go at the end; taking one out or
// swapping two gives ids the wrong words. The trailing numbers are for the reader and the compiler
// does not check them. Entries 11077 to 11081 must also stay together and in this order, because
// VcgReportKindTextId adds the report's item number to 11077. Equal words, as at 11017 and 11018,
// are separate ids and both must stay.
constexpr const char* kVcgBuiltInTexts[] = {
    "姓名",                                  // 11001
    "性别",                                  // 11002
    "年龄",                                  // 11003
    "岁",                                    // 11004
    "月",                                    // 11005
    "天",                                    // 11006
    "身高",                                  // 11007
    "体重",                                  // 11008
    "血压",                                  // 11009
    "民族",                                  // 11010
    "药物",                                  // 11011
    "症状",                                  // 11012
    "起搏器",                                // 11013
    "有",                                    // 11014
    "无",                                    // 11015
    "测量值",                                // 11016
    "心率",                                  // 11017
    "心率",                                  // 11018
    "P波时限",                               // 11019
    "PR间期",                                // 11020
    "QRS时限",                               // 11021
    "QT/QTc",                                // 11022
    "度",                                    // 11023
    "电轴",                                  // 11024
    "RV5/SV1",                               // 11025
    "RV5+SV1",                               // 11026
    "检查号",                                // 11027
    "病历号",                                // 11028
    "科室",                                  // 11029
    "床号",                                  // 11030
    "门诊号",                                // 11031
    "住院号",                                // 11032
    "检查时间",                              // 11033
    "单位",                                  // 11034
    "心电图特征",                            // 11035
    "心电图诊断",                            // 11036
    "诊断",                                  // 11037
    "结论",                                  // 11038
    "心电图报告单",                          // 11039
    "心向量图报告单",                        // 11040
    "男",                                    // 11041
    "女",                                    // 11042
    "诊断提示",                              // 11043
    "科室",                                  // 11044
    "医生",                                  // 11045
    "打印时间",                              // 11046
    "页",                                    // 11047
    "共",                                    // 11048
    "导联",                                  // 11049
    "滤波",                                  // 11050
    "走纸速度",                              // 11051
    "灵敏度",                                // 11052
    "增益",                                  // 11053
    "播放",                                  // 11054
    "暂停",                                  // 11055
    "停止",                                  // 11056
    "结束",                                  // 11057
    "速度",                                  // 11058
    "平面",                                  // 11059
    "全部",                                  // 11060
    "环",                                    // 11061
    "动画",                                  // 11062
    "连续",                                  // 11063
    "逐环",                                  // 11064
    "无动画",                                // 11065
    "放大",                                  // 11066
    "还原",                                  // 11067
    "最小化",                                // 11068
    "关闭",                                  // 11069
    "复合波",                                // 11070
    "分析结果",                              // 11071
    "角度",                                  // 11072
    "额面",                                  // 11073
    "横面",                                  // 11074
    "右侧面",                                // 11075
    "幅度(mv)/角度(度)",                     // 11076
    "心向量图",                              // 11077
    "时间心向量图",                          // 11078
    "心向量图(单环)",                        // 11079
    "综合心向量图",                          // 11080
    "VCG综合参数",                           // 11081
    "QRS环",                                 // 11082
    "P环",                                   // 11083
    "T环",                                   // 11084
    "三环合一",                              // 11085
    "QRS环最大向量幅度",                     // 11086
    "P环最大向量幅度",                       // 11087
    "T环最大向量幅度",                       // 11088
    "QRS环最大向量角度",                     // 11089
    "P环最大向量角度",                       // 11090
    "T环最大向量角度",                       // 11091
    "T波起点",                               // 11092
    "T波终点",                               // 11093
    "秒",                                    // 11094
    "幅度",                                  // 11095
    "心向量分析",                            // 11096
    "毫秒/点",                               // 11097
    "打印",                                  // 11098
    "心向量报告单",                          // 11099
    "CW",                                    // 11100
    "CCW",                                   // 11101
    "投影面",                                // 11102
    "运行时间",                              // 11103
    "最大向量",                              // 11104
    "面积",                                  // 11105
    "运行方向",                              // 11106
    "T环长宽比",                             // 11107
    "夹角",                                  // 11108
    "Ⅰ象限面积",                             // 11109
    "Ⅱ象限面积",                             // 11110
    "Ⅲ象限面积",                             // 11111
    "Ⅳ象限面积",                             // 11112
    "[旋转方向和平面最大向量]",              // 11113
    "[QRS环向量初始运行40ms]",               // 11114
    "[QRS环面积]",                           // 11115
    "T向量环参数",                           // 11116
    "[P,QRS,T环间期(ms)]",                   // 11117
    "医生签名",                              // 11118
    "P向量环参数表",                         // 11119
    "QRS向量环参数表",                       // 11120
    "QRS向量环初始40ms运行参数表",           // 11121
    "时间",                                  // 11122
    "无文件名",                              // 11123
    "该文件不能分析",                        // 11124
    "提示",                                  // 11125
    "读取数据错误",                          // 11126
    "注：所有参数和结论需经医生最终确认。",  // 11127
};
// Stops the build when the number of entries and the id range disagree. That includes a forgotten
// comma, which would join two neighbouring literals into one entry. Two entries in the wrong order
// still pass, so the order has to be checked by eye.
static_assert(sizeof kVcgBuiltInTexts / sizeof kVcgBuiltInTexts[0] == kVcgLastTextId - kVcgFirstTextId + 1);

}  // namespace

// Finds the text by subtracting the first id: 11072 lies 71 places after 11001 and gives element
// 71, 角度. The result is a QString of its own, so callers hold nothing that points into the table.
QString BuiltInText(int id)
{
    // Both ends of the range are valid ids. Anything outside, such as the 0 that
    // VcgReportKindTextId returns for an unknown item, gives a null QString instead of a read
    // beyond the table.
    if (id < kVcgFirstTextId || id > kVcgLastTextId) return QString();
    // The literals are plain char strings, so they have to be compiled as UTF-8 for this
    // conversion to give the right characters.
    return QString::fromUtf8(kVcgBuiltInTexts[id - kVcgFirstTextId]);
}

namespace {

// The texts of the main dialog (4000), the parameter pane (4001) and the paper-speed (4016) and
// gain (4017) pop-ups: control or command id, 0 for a pop-up's title, 1 upward for controls
// without an id in the order they stand.
struct VcgTemplateText {
    // It takes both numbers to name a text: 4016 and 4017 are controls of template 4001 and also
    // templates of their own.
    int templateId;
    int controlId;
    // A UTF-8 literal with static lifetime, so nobody frees it. An ampersand, as in the title of
    // 4016, is passed on unchanged.
    const char* text;
};
// Unlike the table above, this one has no check on its size: a row left out shows only as an empty
// result from BuiltInTemplateText. The look-up does not depend on the order of the rows, but of
// two rows with the same pair the first would win, and TemplateTextIds hands out the pairs in the
// order given here.
constexpr VcgTemplateText kVcgTemplateTexts[] = {
    {4000, 4002, "用户信息"},
    {4000, 4003, "诊断"},
    {4000, 4005, "打印预览"},
    {4000, 4006, "打印"},
    {4001, 1, "回放模式"},
    {4001, 2, "速度"},
    {4001, 3, "X"},
    {4001, 4, "增益"},
    {4001, 4007, "三面总览"},
    {4001, 4008, "额面"},
    {4001, 4009, "横面"},
    {4001, 4010, "右侧面"},
    {4001, 4011, "三环合一"},
    {4001, 4012, "QRS环"},
    {4001, 4013, "P环"},
    {4001, 4014, "T环"},
    {4001, 4015, "静止"},
    {4001, 4016, "模式1"},
    {4001, 4017, "模式2"},
    {4001, 4018, "播放"},
    {4001, 4019, "暂停"},
    {4001, 4020, "停止"},
    {4001, 4021, "最后"},
    {4001, 4024, "打印复合波"},
    {4016, 0, "&PaperSpeed"},
    {4016, 32771, "12.5 mm/s"},
    {4016, 32772, "25 mm/s"},
    {4016, 32773, "50 mm/s"},
    {4017, 0, "Gain"},
    {4017, 32774, "5 mm/mV"},
    {4017, 32775, "10 mm/mV"},
    {4017, 32776, "20 mm/mV"},
};

}  // namespace

// Scans the rows from the top and compares both numbers. The pair 4001 and 4016 gives 模式1, while
// 4016 and 0 gives &PaperSpeed.
QString BuiltInTemplateText(int templateId, int controlId)
{
    for (const VcgTemplateText& t : kVcgTemplateTexts) {
        if (t.templateId == templateId && t.controlId == controlId) return QString::fromUtf8(t.text);
    }
    // A null QString means that no row has the pair. No row holds an empty text, so an empty
    // result cannot be mistaken for a found one.
    return QString();
}

// Lists the pair of every row in table order, so that a caller can go through the texts without
// knowing the ids. Each pair gives a text from BuiltInTemplateText, since both functions read the
// same table, and a new row needs no change here.
std::vector<std::pair<int, int>> TemplateTextIds()
{
    std::vector<std::pair<int, int>> ids;
    for (const VcgTemplateText& t : kVcgTemplateTexts)
        ids.emplace_back(t.templateId, t.controlId);
    return ids;
}
