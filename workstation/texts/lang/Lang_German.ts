<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="zh_CN" name="DEU" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>P-Dauer</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>P-R-Intervall</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>QRS-Dauer</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Q-T-Intervall</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>T-Dauer</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Herzfrequenz</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Zirkelvielfaches</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Millimeter (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>Herzfrequenz (bpm)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Millisekunden (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Horizontale Parameter</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Millivolt (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Vertikale Parameter</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Elektrische Achse messen</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tabelle der elektrischen Achse</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Untere Skala anzeigen</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Undurchsichtig</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Halbtransparent</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>Vollständig transparent</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Cursorverfolgung sperren</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Skala ausblenden</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Bitte geben Sie einen gültigen Benutzernamen und ein gültiges Kennwort ein.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Falsche Serveradresse</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Benutzername oder Kennwort falsch. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Anmeldung am Signaturmodul fehlgeschlagen!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Digitale Signatur fehlgeschlagen!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Steuerelemente konnten nicht geladen werden!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>UKey nicht gefunden, bitte prüfen, ob der UKey richtig eingesteckt ist.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>Der eingesteckte UKey passt nicht zu Ihrer Anmelde-ID</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Verbindung zum CA-Server fehlgeschlagen!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Digitale Signatur konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Lokale Signatur fehlgeschlagen!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Fehler der lokalen Datenbank!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>UKey verwenden</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Kennwort merken</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Offline anmelden</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Automatisch anmelden</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>EKG-Netzwerksystem 5.0 - Hauptfenster</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Hilfe(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Optionen(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Vollbild(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Anmelden(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-Mail / Konto / Benutzername</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Kennwort...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>Server-IP und Port...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 – Anmeldung</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Softwareversion: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
