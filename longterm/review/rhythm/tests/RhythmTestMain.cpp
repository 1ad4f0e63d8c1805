// The rhythm view tests run offscreen with one application object and a language file of their
// own, so that the texts the views show can be told apart.
#include <LongTermTestLanguage.h>
#include <platform/ui/Application.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::ui::KitApplication app(argc, argv);

    QTemporaryDir catalogue;
    const QString texts = QStringLiteral(
        "[Setting]\r\nLanguage=0\r\n[String]\r\n"
        "IDS43503=NN间期直方图\r\nIDS43504=NN间期差值直方图\r\nIDS43530=白天\r\nIDS43531=夜间\r\n"
        "IDS43551=共%d个心搏\r\n"
        "IDS43525=HRV时域参数\r\nIDS43532=时段\r\nIDS43548=三角指数\t%.2f\r\nIDS43549=三角指数\r\n"
        "IDS43517=Welch功率谱\r\nIDS43518=AR功率谱\r\nIDS43553=频率(Hz)\r\nIDS43550=时间\r\n"
        "IDS43523=DFA分析\r\nIDS43526=递归定量分析\r\nIDS43527=熵\r\nIDS43528=ApEn\r\nIDS43529=SampEn\r\n"
        "IDS43505=RR散点图\r\nIDS43506=RR散点图(N)\r\nIDS43507=RR散点图(V)\r\nIDS43508=RR散点图(S)\r\n"
        "IDS43509=RR差值散点图\r\nIDS43510=RR差值散点图(N)\r\nIDS43511=RR差值散点图(V)\r\nIDS43512=RR差值散点图(S)\r\n"
        "IDS44002=全部\r\nIDS44003=N\r\nIDS44004=V\r\nIDS44005=S\r\nIDS44007=1000ms\r\nIDS44008=2000ms\r\n"
        "IDS44009=4000ms\r\nIDS44011=心搏类型\r\nIDS44012=刻度\r\n"
        "IDS342=自定义\r\nIDS340=模板\r\nIDS39050=删除心搏\r\n"
        "IDS18538=参考类与当前类相同\r\nIDS18529=提示\r\n"
        "IDS19036=全部\r\nIDS19035=本页\r\nIDS19026=N\r\nIDS19027=S\r\nIDS19028=V\r\n"
        "IDS44501=时域\r\nIDS44502=频域\r\nIDS44503=非线性\r\nIDS44504=三维频谱\r\nIDS44505=全程\r\n"
        "IDS44509=打印\r\nIDS44511=分段列表\r\nIDS43542=打印\r\n"
        "IDS24508=XYZ\r\nIDS24509=X导联\r\nIDS24510=Y导联\r\nIDS24511=Z导联\r\nIDS24512=40uV\r\n"
        "IDS24513=%.1fuV/格\r\nIDS24514=%dms/格\r\nIDS24515=滤波:25~250Hz\r\nIDS24516=滤波:40~250Hz\r\n"
        "IDS24517=QRSd:%dms\r\nIDS24518=fQRSd:%dms\r\nIDS24519=LAS40:%dms\r\nIDS24520=RMS40:%.1fuV\r\n"
        "IDS24521=噪声:%.2fuV\r\nIDS24522=%d\r\nIDS24523=%d\r\nIDS24524=fQRS:%d~%dms\r\nIDS24525=步长:%dms\r\n"
        "IDS24526=段数:%d\r\nIDS24527=25mm/s 10mm/mV\r\nIDS41001=放大\r\nIDS41002=缩小\r\nIDS41003=复位\r\n"
        "IDS41004=网格\r\nIDS41007=X导联\r\nIDS41008=Y导联\r\nIDS41009=Z导联\r\nIDS41010=加入叠加\r\n"
        "IDS41011=排除叠加\r\nIDS41012=打印预览\r\nIDS41025=25Hz\r\nIDS41026=30Hz\r\nIDS41027=40Hz\r\n"
        "IDS55001=共%d个心搏\r\nIDS55002=矩形\r\nIDS55003=任意\r\nIDS55004=第一心搏\r\nIDS55005=第二心搏\r\n");
    if (!holtertest::UseTestLanguage(catalogue, texts))
        return 1;
    return RUN_ALL_TESTS();
}
