<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="zh_CN" name="ITA" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>Durata P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Intervallo P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Durata QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Intervallo Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Durata T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Frequenza cardiaca</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Multiplo del compasso</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Millimetri (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>FC (bpm)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Millisecondi (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Parametri orizzontali</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Millivolt (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Parametri verticali</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Misura asse elettrico</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tabella dell&apos;asse elettrico</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Mostra righello inferiore</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Trasparenza</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Opaco</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Semitrasparente</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>Completamente trasparente</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Aspetto</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Blocca l&apos;inseguimento del cursore</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Nascondi righello</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Inserire nome utente e password corretti.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Indirizzo del server errato</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Nome utente o password errati. Riprovare.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Accesso al modulo di firma digitale non riuscito!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Firma digitale non riuscita!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Caricamento dei controlli non riuscito!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>UKey non trovata, verificare che sia inserita correttamente.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>La UKey inserita non corrisponde al proprio ID di accesso</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Connessione ai server CA non riuscita!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Salvataggio della firma digitale non riuscito!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Firma locale non riuscita!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Errore del database locale!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Usa UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Accedi</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Ricorda password</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Accesso offline</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Accesso automatico</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Sistema ECG in rete 5.0 - Finestra principale</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Guida(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Opzioni(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Schermo intero(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Accedi(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-mail / account / nome utente</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Password...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP e porta del server...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 — accesso</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Registrati</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Versione del software: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
