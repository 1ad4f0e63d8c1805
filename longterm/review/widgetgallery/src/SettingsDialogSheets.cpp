// The gallery's pictures of the settings dialogs, each filled as a user would see it: the
// module's Chinese texts, the settings of a fresh lab ini, two doctors with signatures.
#include "GallerySheets.h"

#include <HolterWidgets/DlgAutoSaveSetting.h>
#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/DlgDoctorMgr.h>
#include <HolterWidgets/DlgPrecaution.h>
#include <HolterWidgets/DlgSystemSetCustom.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/DlgSystemSettingAdvance.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterCases/VelmoraDataBaseEx.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QTemporaryDir>

namespace gallery {

namespace {

// The dialogs' texts in the Chinese set, after the module's own Chinese texts.
const char* const kDialogTexts =
    "IDS12504=提示\r\nIDS12620=警告\r\nIDS12621=关闭\r\nIDS13001=确定\r\nIDS13002=取消\r\n"
    "IDS203=序号\r\nIDS204=锁定\r\nIDS205=姓名\r\nIDS206=病历号\r\nIDS207=开始时间\r\nIDS208=导联类型\r\n"
    "IDS209=记录时长\r\nIDS210=电池编号\r\nIDS211=分析时间\r\nIDS212=打印时间\r\nIDS51634=结论\r\n"
    "IDS1712=记录器编号\r\nIDS1713=文件路径\r\nIDS51573=备注\r\nIDS45535=申请医生\r\nIDS45536=注意事项\r\n"
    "IDS1717=科室\r\nIDS1408=确定\r\nIDS1409=取消\r\nIDS1709=病例列表设置\r\nIDS1714=上移\r\nIDS1715=下移\r\n"
    "IDS1716=列宽:\r\nIDS1763=自动保存片段设置\r\nIDS1353=自定义事件\r\nIDS1514=排序方式\r\n"
    "IDS1515=按时间\r\nIDS1516=按类型\r\nIDS1517=清零\r\nIDS1518=默认\r\nIDS49616=室上性\r\nIDS49615=室性\r\n"
    "IDS12527=房颤\r\nIDS48630=ST段\r\nIDS55006=心率\r\nIDS49643=起搏\r\nIDS55007=传导阻滞\r\nIDS55008=逸搏\r\n"
    "IDS55009=交界性\r\nIDS55010=其它\r\nIDS16053=停搏及心率\r\nIDS1730=自定义模板名称\r\n"
    "IDS1731=自定义事件名称\r\nIDS1395=未命名模板:\r\nIDS1396=已命名模板:\r\nIDS1397=名称:\r\n"
    "IDS1398=添加\r\nIDS1399=删除\r\nIDS342=自定义\r\nIDS340=模板\r\nIDS341=事件\r\nIDS55011=注意事项\r\n"
    "IDS55012=1. 使用前请确认记录器电池电量充足。\r\nIDS55013=2. 电极片应贴于清洁干燥的皮肤上。\r\n"
    "IDS55014=3. 记录期间请勿洗澡或进行核磁共振检查。\r\nIDS55015=4. 请患者如实填写日记卡。\r\n"
    "IDS55016=5. 分析结果须由医生审核后方可出具报告。\r\nIDS55017=6. 请定期备份病例数据。\r\n"
    "IDS55018=7. 请勿在分析过程中拔出记录卡。\r\nIDS55019=8. 本软件仅供专业医务人员使用。\r\n"
    "IDS8057=医生管理\r\nIDS8014=编号\r\nIDS8015=姓名\r\nIDS8526=添加\r\nIDS8530=修改\r\nIDS8527=删除\r\n"
    "IDS8578=选择签名\r\nIDS1441=编号:\r\nIDS1442=姓名:\r\nIDS8543=医生列表\r\nIDS8542=医生信息\r\n"
    "IDS8577=签名图片\r\n"
    // the system settings dialog and its pages
    "IDS248=系统设置\r\nIDS52749=基本设置\r\nIDS52750=高级设置\r\nIDS52751=系统维护\r\nIDS53525=GDT设置\r\n"
    "IDS1239=取消\r\nIDS1240=确定\r\nIDS1256=医院信息\r\nIDS1258=显示设置\r\nIDS1416=医院名称:\r\n"
    "IDS1417=科室:\r\nIDS1418=数据路径:\r\nIDS1419=语言:\r\nIDS1420=日期格式:\r\nIDS1759=界面风格:\r\n"
    "IDS1238=浏览...\r\nIDS349=中文\r\nIDS350=English\r\nIDS1761=立体风格\r\nIDS1762=简洁风格\r\n"
    "IDS45800=年-月-日 时:分:秒\r\nIDS45801=年-月-日\r\nIDS45802=月-日-年 时:分:秒\r\nIDS45803=月-日-年\r\n"
    "IDS45810=日-月-年 时:分:秒\r\nIDS45809=日-月-年\r\nIDS52752=报告中打印医院标志\r\nIDS52754=选择标志\r\n"
    "IDS161=选择文件夹\r\nIDS1276=模板颜色\r\nIDS1354=正常N\r\nIDS1355=室性V\r\nIDS1356=室上性S\r\n"
    "IDS1357=干扰X\r\nIDS1358=房性A\r\nIDS1392=交界性J\r\nIDS1359=室性逸搏\r\nIDS1360=室上逸搏\r\n"
    "IDS1361=交界逸搏\r\nIDS1362=差传\r\nIDS1363=束支阻滞\r\nIDS1364=心房起搏\r\nIDS1365=心室起搏\r\n"
    "IDS1366=房室起搏\r\nIDS1367=起搏融合\r\nIDS1368=室性融合\r\nIDS1369=起搏失败\r\nIDS1370=感知失败\r\n"
    "IDS1371=自定义\r\nIDS52774=起搏检测通道\r\nIDS1390=12导联:\r\nIDS1391=3通道:\r\nIDS1700=显示滤波\r\n"
    "IDS1704=高通:\r\nIDS1705=低通:\r\nIDS1706=工频:\r\nIDS1707=关闭\r\nIDS1708=Hz\r\nIDS1351=其它\r\n"
    "IDS52767=电子签名\r\nIDS1740=自动分析\r\nIDS1275=恢复默认\r\nIDS1352=自定义模板\r\nIDS1493=自动保存\r\n"
    "IDS1721=注意事项\r\nIDS53526=启用GDT数据交换\r\nIDS53527=GDT参数\r\nIDS53528=交换目录:\r\n"
    "IDS53531=申请文件名:\r\nIDS53533=结果文件名:\r\nIDS53535=发送方标识:\r\nIDS53537=接收方标识:\r\n"
    "IDS53539=新建病例后生成结果\r\nIDS53540=诊断后生成结果\r\nIDS1321=固件升级\r\nIDS52755=用户手册\r\n";

// Builds a Chinese catalogue in a temporary folder and switches the process to it. The work is
// done once, since later calls return at the done flag. The folder is static because its files
// must stay on disk while the registered lookup path points there; a local one would be deleted on
// return. Every sheet reaches this function through DialogSheet, and those that write settings or
// doctors first call it themselves beforehand.
void InstallDialogTexts() {
    static QTemporaryDir folder;
    static bool done = false;
    if (done || !folder.isValid()) return;
    done = true;
    QByteArray module;
    QFile own(QCoreApplication::applicationDirPath() + QStringLiteral("/Language/Lang_Chinese.ini"));
    // When the module's own file cannot be opened, module stays empty and the catalogue holds just
    // the dialog texts.
    if (own.open(QIODevice::ReadOnly)) module = own.readAll();
    QFile file(folder.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly)) return;
    // The section header has to come before the texts, and kDialogTexts ends in a line break, so
    // the module's lines can be appended to the same section.
    file.write("[Setting]\r\nLanguage=0\r\n[String]\r\n");
    file.write(kDialogTexts);
    // The module's [String] lines (event names) follow.
    const qsizetype strings = module.indexOf("[String]");
    // indexOf gives -1 when there is no such section, and then nothing is appended.
    if (strings >= 0) {
        // The 8 is the length of "[String]". The section runs to the next line that starts with a
        // bracket, or to the end of the file when end is -1. In "[String]\r\nA=1\r\n[X]" strings
        // is 0 and end is 14, so mid(8, 6) copies "\r\nA=1\r" and leaves the next header out.
        const qsizetype end = module.indexOf("\n[", strings + 8);
        file.write(module.mid(strings + 8, end < 0 ? -1 : end - strings - 8));
    }
    // Closing flushes the buffered writes, so the catalogue is complete on disk before its folder
    // is registered.
    file.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(folder.path().toStdString());
    // The 0 matches the Language=0 written into the catalogue's [Setting] section above.
    CLanguageLocale::GetInstance()->SetLanguage(0);
    // A lab ini with every default, as the host's start-up leaves it.
    std::string labIni;
    CIniReadWrite::GetIniFile(labIni, INI_LAB);
    // The ini's folder has to exist before anything can be saved there. In a fresh data home it
    // does not, and mkpath also succeeds when it already does.
    QDir().mkpath(QFileInfo(QString::fromStdString(labIni)).path());
    CEnvSingleton::Instance()->InitParam();
}

// Shows the dialog without a modal loop, so control comes straight back here. The events are
// processed before the grab so that pending layout and paint work triggered by showing is done
// when the picture is taken.
QImage GrabDialog(CVelmoraModalBaseDlg& dialog) {
    dialog.show();
    QApplication::processEvents();
    QImage image = dialog.grab().toImage();
    dialog.hide();
    return image;
}

// Common path of all the dialog pictures: install the texts, build the dialog, load its layout,
// initialise it, let fill adjust it, then grab it. Dialog is named by the caller and Fill is
// deduced from the callable, which receives the dialog by reference. If the layout does not load,
// the returned image is null.
template <class Dialog, class Fill>
QImage DialogSheet(Fill fill) {
    InstallDialogTexts();
    // A box a dialog would show is answered at once: the gallery runs unattended.
    const VelmoraMessageBoxHook previous = SetVelmoraMessageBoxHook([](const VelmoraMessageBoxRequest&) { return 1; });
    QImage image;
    {
        // The inner block destroys the dialog while the message box hook is still set, so a box
        // raised during destruction is answered too.
        Dialog dialog;
        if (dialog.LoadHostLayout()) {
            // Initialisation comes before fill because the fill functions select rows that must
            // already be in the lists.
            dialog.OnInitDialog();
            fill(dialog);
            image = GrabDialog(dialog);
        }
    }
    // The hook is global to the process, so the earlier one is put back for whatever is drawn
    // next.
    SetVelmoraMessageBoxHook(previous);
    return image;
}

// A signature-like stroke on white.
QImage Signature(const QColor& ink, int seed) {
    QImage image(240, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 3));
    QPainterPath path(QPointF(15, 60));
    // Six curves, each 35 pixels further right, ending at x = 50 to 225 inside the 240 pixel
    // image. The seed shifts the heights: with seed 1 the first curve has its upper control point
    // at y = 10 + 7 % 30 = 17 and ends at y = 50 - 1 * 8 = 42.
    for (int i = 0; i < 6; ++i)
        path.cubicTo(QPointF(30 + i * 35, 10 + (seed * 7 + i * 13) % 30), QPointF(45 + i * 35, 85),
                     QPointF(50 + i * 35, 50 - (seed + i) % 3 * 8));
    painter.drawPath(path);
    return image;
}

// Makes the third row current, so the picture also shows how a selected row looks.
QImage CaseListSheet() {
    return DialogSheet<CDlgCaseListSetting>([](CDlgCaseListSetting& dialog) { dialog.CheckList()->setCurrentRow(2); });
}

// The empty fill leaves the dialog just as OnInitDialog set it up.
QImage AutoSaveSheet() { return DialogSheet<CDlgAutoSaveSetting>([](CDlgAutoSaveSetting&) {}); }

QImage CustomNamesSheet() {
    InstallDialogTexts();
    // Saved before the dialog is created, so that the dialog can find a named template when it
    // initialises. The texts are installed first because that step also creates the folder of the
    // lab ini.
    CIniReadWrite::SaveInt("CustomTemplate", "快速房性(自定义模板03)", 3, INI_LAB);
    return DialogSheet<CDlgSystemSetCustom>([](CDlgSystemSetCustom& dialog) {
        dialog.FreeList()->setCurrentRow(4);
        // setCurrentRow does not emit itemClicked, so the signal is sent by hand to run what the
        // dialog does on a real click.
        Q_EMIT dialog.FreeList()->itemClicked(dialog.FreeList()->currentItem());
    });
}

QImage PrecautionSheet() { return DialogSheet<CDlgPrecaution>([](CDlgPrecaution&) {}); }

// Puts the doctors into the database first and opens the dialog afterwards, so the dialog's list
// is filled from stored records.
QImage DoctorSheet() {
    InstallDialogTexts();
    // Two doctors with signatures in the signature folder of this run's data home.
    const QString folder = CDlgDoctorMgr::SignatureFolder();
    QDir().mkpath(folder);
    CVelmoraDataBaseEx db;
    std::vector<SDoctorInfo> stored;
    // Doctors are added only when the query succeeded and found none. A second run with the same
    // data home therefore keeps the two existing records and adds no duplicates.
    if (db.GetDoctorInfo(stored) == CASE_OK && stored.empty()) {
        const struct {
            const char* no;
            const char* name;
            QColor ink;
        } doctors[] = {{"D001", "王建国", QColor(20, 40, 140)}, {"D002", "李秀英", QColor(30, 30, 30)}};
        // Each doctor gets another seed, 1 and then 2, so the two strokes differ in shape as well
        // as in ink.
        int seed = 1;
        for (const auto& d : doctors) {
            SDoctorInfo doctor;
            doctor.DoctorNo = d.no;
            doctor.DoctorName = d.name;
            // The number is appended directly, so the folder string has to end with a separator
            // for the file to lie inside it.
            const QString file = folder + QString::fromLatin1(d.no) + QStringLiteral(".bmp");
            // The picture is written before the record that refers to it is saved.
            Signature(d.ink, seed++).save(file, "BMP");
            doctor.SignaturePath = file.toStdString();
            db.SaveDoctorInfo(doctor);
        }
    }
    return DialogSheet<CDlgDoctorMgr>([](CDlgDoctorMgr& dialog) {
        // With no rows, item(0, 0) would be null and there would be nothing to click.
        if (dialog.DoctorList()->rowCount() == 0) return;
        dialog.DoctorList()->selectRow(0);
        // selectRow alone emits no itemClicked, so the click is sent by hand as in
        // CustomNamesSheet.
        Q_EMIT dialog.DoctorList()->itemClicked(dialog.DoctorList()->item(0, 0));
    });
}

// The system settings dialog on one of its pages; the hospital fields filled in.
QImage SystemSettingSheet(int page) {
    // Has to run before the hospital data is read, since it creates the ini's folder and calls
    // InitParam.
    InstallDialogTexts();
    SHospInfo hospital;
    CEnvSingleton::Instance()->GetHospitalInfo(hospital);
    // Sample values go in only when no hospital name is set, so a name that is already there is
    // kept.
    if (hospital.HospName.empty()) {
        hospital.HospName = "市第一人民医院";
        hospital.Department = "心内科";
        CEnvSingleton::Instance()->SetHospInfo(hospital);
    }
    // ShowPage runs as the fill step, after OnInitDialog, so one dialog class gives a separate
    // picture for each page.
    return DialogSheet<CDlgSystemSetting>([page](CDlgSystemSetting& dialog) { dialog.ShowPage(page); });
}

}  // namespace

// Nothing is drawn here: each entry pairs a file name with a function that runs when the caller
// renders that sheet. The last four entries share SystemSettingSheet and differ in the page alone,
// so they need names of their own to avoid overwriting each other's files.
std::vector<Sheet> SettingsDialogSheets() {
    return {
        {QStringLiteral("CDlgCaseListSetting"), CaseListSheet},
        {QStringLiteral("CDlgAutoSaveSetting"), AutoSaveSheet},
        {QStringLiteral("CDlgSystemSetCustom"), CustomNamesSheet},
        {QStringLiteral("CDlgPrecaution"), PrecautionSheet},
        {QStringLiteral("CDlgDoctorMgr"), DoctorSheet},
        {QStringLiteral("CDlgSystemSettingBasic"), [] { return SystemSettingSheet(SETTING_PAGE_BASIC); }},
        {QStringLiteral("CDlgSystemSettingAdvance"), [] { return SystemSettingSheet(SETTING_PAGE_ADVANCE); }},
        {QStringLiteral("CDlgSystemSettingMaintain"), [] { return SystemSettingSheet(SETTING_PAGE_MAINTAIN); }},
        {QStringLiteral("CDlgGDTSetting"), [] { return SystemSettingSheet(SETTING_PAGE_GDT); }},
    };
}

}  // namespace gallery
