<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="zh_CN" name="POL" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>Czas trwania P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Odstęp P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Czas trwania QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Odstęp Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Czas trwania T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Częstość rytmu</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Wyślij</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Krotność cyrkla</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Milimetry (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>Częstość rytmu (ud./min)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Milisekundy (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Parametry poziome</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Miliwolty (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Parametry pionowe</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Zmierz oś elektryczną</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tabela osi elektrycznej</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Pokaż dolną linijkę</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Przezroczystość</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Nieprzezroczysty</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Półprzezroczysty</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>W pełni przezroczysty</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Wygląd</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Zablokuj śledzenie kursora</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Ukryj linijkę</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Wprowadź prawidłową nazwę użytkownika i hasło.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Nieprawidłowy adres serwera</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Nieprawidłowa nazwa użytkownika lub hasło. Spróbuj ponownie.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Logowanie do modułu podpisu cyfrowego nieudane!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Podpis cyfrowy nieudany!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Ładowanie kontrolek nieudane!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>Nie znaleziono UKey, upewnij się, że UKey jest prawidłowo włożony.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>Włożony UKey nie pasuje do Twojego identyfikatora logowania</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Połączenie z serwerem CA nieudane!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Zapisanie podpisu cyfrowego nieudane!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Podpis lokalny nieudany!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Błąd lokalnej bazy danych!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Użyj UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Zaloguj</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Zapamiętaj hasło</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Logowanie offline</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Automatyczne logowanie</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Sieciowy system EKG 5.0 - Okno główne</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Pomoc(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Opcje(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Pełny ekran(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Zaloguj(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-mail / konto / nazwa użytkownika</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Hasło...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP i port serwera...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 — logowanie</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Zarejestruj</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Wersja programu: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
