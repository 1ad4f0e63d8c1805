<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="zh_CN" name="CZE" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>Trvání P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Interval P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Trvání QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Interval Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Trvání T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Tepová frekvence</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Odeslat</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Násobek kružítka</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Milimetry (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>TF (tepů/min)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Milisekundy (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Vodorovné parametry</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Milivolty (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Svislé parametry</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Změřit elektrickou osu</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tabulka elektrické osy</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Zobrazit dolní pravítko</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Průhlednost</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Neprůhledné</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Poloprůhledné</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>Zcela průhledné</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Vzhled</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Zamknout sledování kurzoru</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Skrýt pravítko</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Zadejte správné uživatelské jméno a heslo.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Nesprávná adresa serveru</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Nesprávné uživatelské jméno nebo heslo. Zkuste to znovu.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Přihlášení k modulu digitálního podpisu selhalo!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Digitální podpis selhal!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Načtení ovládacích prvků selhalo!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>UKey nenalezen, ověřte, zda je správně zasunut.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>Zasunutý UKey neodpovídá vašemu přihlašovacímu účtu</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Připojení k serveru CA selhalo!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Uložení digitálního podpisu selhalo!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Místní podpis selhal!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Chyba místní databáze!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Použít UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Přihlásit</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Zapamatovat heslo</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Offline přihlášení</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Automatické přihlášení</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Síťový systém EKG 5.0 - Hlavní okno</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Nápověda(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Možnosti(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Celá obrazovka(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Přihlásit(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-mail / účet / uživatelské jméno</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Heslo...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP a port serveru...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 – přihlášení</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Registrovat</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Verze programu: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
