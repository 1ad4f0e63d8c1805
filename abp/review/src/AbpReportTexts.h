// The fixed texts of the ABP charts and the printed ABP report: numbers of the module's string
// table, the section "LibString" (keys IDS<n>) of the chosen long-term language file, looked up
// when a page is drawn so that the chosen language prints. Texts used as printf formats are
// checked against their values before use (HolterBase/CheckedFormat.h); a text that does not fit
// falls back to its built-in form.
#pragma once

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/LanguageLocale.h>

#include <VelmoraAbpMajor/AbpReviewText.h>

#include <platform/TextLookups.h>

#include <QString>

#include <initializer_list>
#include <string>

namespace abptexts {

enum : unsigned {
    kSys = 51539,             // 收缩压
    kDia = 51540,             // 舒张压
    kMap = 51541,             // 平均压
    kHeartRate = 51542,       // 心率
    kHeartLoad = 51543,       // 心负荷
    kBpTrend = 51544,         // 血压趋势
    kHourlyTrend = 51545,     // 小时平均趋势
    kCurveArea = 51546,       // 趋势图曲线下面积
    kSysOverFormat = 51567,   // SYS >= %d mmHg的次数为 %d,占 %.2f%%
    kDiaOverFormat = 51568,
    kDSysOverFormat = 51569,
    kDDiaOverFormat = 51570,
    kTime = 51572,            // 时间
    kRemark = 51573,          // 备注
    kTrendCharts = 51580,     // 趋势图
    kStdDeviation = 51584,    // 标准差
    kColon = 51613,           // ：
    kNotice = 51636,          // the five lines of the patient notice

    // Texts of the charts and the report without a number of their own elsewhere.
    kDipperReverse = 51901,   // 反杓型
    kDipperNone = 51902,      // 非杓型
    kDipper = 51903,          // 杓型
    kDipperExtreme = 51904,   // 超杓型
    kSequence = 51905,        // 序号
    kNormal = 51906,          // 正常
    kAllDaySys = 51907,       // 全天收缩压
    kAllDayDia = 51908,
    kDaySys = 51909,
    kDayDia = 51910,
    kNightSys = 51911,
    kNightDia = 51912,
    kPsScatter = 51913,       // PS散点图
    kPdScatter = 51914,
    kPsPdScatter = 51915,
    kPsHrScatter = 51916,
    kForReference = 51917,    // 本报告仅供参考
    kPageFormat = 51918,      // -第%d页，共%d页-
    kPrintDate = 51919,       // 打印日期
    kName = 51920,            // 姓名
    kCaseNumber = 51921,      // 病历号
    kSex = 51922,             // 性别
    kFemale = 51923,          // 女
    kMale = 51924,            // 男
    kStartTime = 51925,       // 开始时间
    kAge = 51926,             // 年龄
    kYears = 51927,           // 岁
    kAnalysisTime = 51928,    // 分析时间
    kHeight = 51929,          // 身高
    kRecordLength = 51930,    // 记录历时
    kWeight = 51931,          // 体重
    kReadingsTaken = 51932,   // 实际测量次数
    kPresetIntervals = 51933, // 预设时间间隔
    kOr = 51934,              // 或
    kMinutes = 51935,         // 分钟
    kHours = 51936,           // 小时
    kReportTitle = 51937,     // 动态血压监护报告
    kSummaryStatistics = 51938,  // 摘要统计
    kDayStart = 51939,        // 白天开始时间
    kNightStart = 51940,      // 夜间开始时间
    kSuccessRate = 51941,     // 血压测量成功率
    kSuccessCount = 51942,    // 成功次数
    kTotalCount = 51943,      // 总次数
    kNightFall = 51944,       // 夜间血压均值下降率
    kRangeRatio = 51945,      // 极限差比值
    kPulsePressure = 51946,   // 脉压差
    kAllDay = 51947,          // 全天
    kDay = 51948,             // 白天
    kNight = 51949,           // 夜间
    kMean = 51950,            // 平均值
    kMaximum = 51951,         // 最大值
    kAtTime = 51952,          // 发生时刻
    kMinimum = 51953,         // 最小值
    kLoad = 51954,            // 血压负荷
    kVariability = 51955,     // 血压变异性
    kConclusion = 51956,      // 结论
    kReportedBy = 51957,      // 报告人
    kHistogramPage = 51958,   // 血压直方图
    kPiePage = 51959,         // 血压圆饼图
    kScatterPage = 51960,     // 血压散点图
    kWavePage = 51961,        // 血压波形图
    kDifferentialPage = 51962,  // 血压测量值和血压差分
    kDataPage = 51963,        // 血压数据表
    kManual = 51964,          // 手动测量
    kPeriod = 51965,          // 区间
    kEndTime = 51966,         // 结束时间
    kUserRange = 51967,       // 用户自定义
    kUserCancelled = 51968,   // 用户取消
    kMeasureFailed = 51969,   // 测量失败
    kInflateFailed = 51970,   // 充气失败
    kCalcFailed = 51971,      // 计算失败
    kCuffOff = 51972,         // 臂带脱落
    kDeflateSlow = 51973,     // 放气过慢
    kTubeKinked = 51974,      // 气管弯折
    kInsertFailed = 51975,    // 插入失败
    kFailed = 51976,          // 失败
};

// The text of `id` in the chosen language (AbpText); "" when it has none, which is told to the
// text lookup observer so that the text sweep finds a missing report text.
inline QString Text(unsigned id)
{
    QString text = AbpText(id);
    if (text.isEmpty())
        platform::ReportMissingText(platform::TextSource::LongTerm, CLanguageLocale::FileName(),
                                    "IDS" + std::to_string(id));
    return text;
}

// Text `id` used as a format for `values`; `builtIn` (the string table's own text) when the
// language's text does not fit them.
inline QString Format(unsigned id, const char* builtIn, std::initializer_list<CFormatValue> values)
{
    return QString::fromStdString(
        FormatTextChecked(id, Text(id).toStdString(), builtIn, values));
}

// A format written in the code.
inline QString Code(const char* format, std::initializer_list<CFormatValue> values)
{
    return QString::fromStdString(FormatCode(format, values));
}

}  // namespace abptexts
