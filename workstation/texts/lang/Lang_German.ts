<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="zh_CN" name="DEU" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>Schnell-EKG</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 Spalte</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Hochpass</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Tiefpass</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Netzfilter</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Vorh. Patienten</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Vorhandene Befunde</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Befundliste</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Vorh. Befunde</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Neuer Patient</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Ableitungen kombinieren -- Auswertung der Testdaten</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropin</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Extr.-Abl.</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Verarbeitungsergebnis</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Gesamtbeschreibung</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 Ableitungen  Zusatzableitungsmodus</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 Ableitungen  Zusatzableitungsmodus</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Rechtspräkordial V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Rechtspräkordial V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Rechtspräkordial V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Hinterwand V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Rechtspräkordial+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Rechtspräkordial+Hinterwand in einer Aufnahme
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Rechtspräkordial+Hinterwand in einer Aufnahme
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Rechtspräkordial+Hinterwand in einer Aufnahme
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Rechtspräkordial+Hinterwand in zwei Aufnahmen
erste:V4-V3R V5-V4R V6-V5R
zweite:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Rechtspräkordial+Hinterwand in zwei Aufnahmen
erste:V1-V7 V2-V8 V3-V9
zweite:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>EKG vergleichen</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Kurve wählen</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Abl.:</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Voriger Schlag</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Nächster Schlag</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Überlagern</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Autom. Analyse</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Normale Kurve</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Alle senden</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Achse</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnose - Befundassistent</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Überlagerungsanalyse</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Konsileinträge</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Konsilbefund</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Patient</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 EKG-Arbeitsplatz</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Nachrichten&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Fälle</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Netzwerkfälle</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Konsile</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Schnellfälle</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Nachsorgefälle</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Untersuchungen</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>Ruhe-EKG</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Langzeit-EKG</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>Langzeit-RR</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Datenzuordnung</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Termine</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Prüfarzt wählen</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Basisdaten</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Ambulant</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Stationär</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Notfall</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Vorsorge</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>Karten-Nr.</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Abrufen</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Lautname</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>Ausweis-Nr.</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>Jahre</translation>
    </message>
    <message>
        <source>天</source>
        <translation>Tage</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>Pat.-Nr.</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>Befund-Nr.</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Untersuchungsdatum</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Kartentyp</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>Patientenkarte</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>Amb.-Nr.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>Stat.-Nr.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Bett</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Anford. Arzt</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Anamnese</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Zuordnen</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>Anforderungs-Nr.</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Klinische Diagnose</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Patiententyp</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Untersuchungsart</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>12-Kanal-EKG</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>15-Kanal-EKG</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>18-Kanal-EKG</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>Vektor-EKG</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Laufbandtest</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Medikamententest</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Befundart</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Alle Befunde</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Alle EKGs</translation>
    </message>
    <message>
        <source>脑电图</source>
        <translation>EEG</translation>
    </message>
    <message>
        <source>肌电图</source>
        <translation>EMG</translation>
    </message>
    <message>
        <source>预约日期</source>
        <translation>Termindatum</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Startdatum</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Enddatum</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Nicht untersucht</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Diagnosegruppe</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Schnelltest</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Unters.</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Einzelbefund</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Befund öffnen</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Rekorder anlegen</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Rekorder abnehmen</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Ableitungsschema</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Fall importieren</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Fall exportieren</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Fall abrufen</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Fall löschen</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>Unters.-Nr.</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Anf.-Abt.</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Vorrang</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Roh</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Nicht gedruckt</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Befundet</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Geprüft</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Prüfarzt</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Befundender Arzt</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Befundbeschreibung</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Beurteilung</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>EKG-Vektor</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>TCD-Spektralbefund</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Nur eigene Abteilung</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Ansehen</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Empfangsliste</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Statistikplan</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Regionale Qualität</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Monatliche Untersuchungen</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Untersuchungen je Einrichtung</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Schwierige Konsile</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Untersuchungszahlen</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Konsilverlauf</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Datenverfolgung</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Abgelehnte Kurven</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR nach Alter</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>P-Welle nach Alter</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>QRS-Verteilung</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Rhythmus nach Alter</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 nach Alter/Geschlecht</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Arbeitsaufwand</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Untersuchungen je Arzt</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Untersuchungen je Abteilung</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Forschungsstatistik</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>QRS-Breite, ventrikuläre Befunde</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>PR-Intervall, Präexzitation</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc nach Alter, Männer</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc nach Alter, Frauen</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Auswerten</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Datentabelle</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Liste exportieren</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Diagrammtyp</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Streudiagramm</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Linien</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Geraden</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Balken</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Säulen</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Flächen</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Glatte Flächen</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Netz</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>3D-Ansicht</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Nach Zeilen</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Nach Spalten</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Terminliste</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>Aufnahme-ID</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Schritt 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Schritt 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>EKG-Daten wählen</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Schritt 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Datenliste</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>Kennung</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Nicht zugeordnet</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Geplant</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Erfasst</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Einfache Suche</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Geplant von</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Erfasst von</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Ausstehend</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Nachgesorgt</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Nachsorge erfassen</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Befund ansehen</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Geplant am</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Erfasst am</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Nachsorgeergebnis</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Angefordert am</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Eingeben...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Patientenname</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Einrichtung</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Anforderer</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Angenommen von</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Alterseinheit</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Diagnosesuche</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Unters.-Zeit</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Konsilstatus</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Zugeordnete Daten</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Datenvorschau</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Patientendaten</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Kartennummer</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Untersuchung</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Zuzuordnende Daten</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Vorspulen</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Befundete einbeziehen</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Vorhoffrequenz</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Kammerfrequenz</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Achse</translation>
    </message>
    <message>
        <source>度</source>
        <translation>°</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>毫伏</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>词库</source>
        <translation>Bausteine</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Sichern als</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>Nur EKG</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>Nur RR</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>EKG + RR</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Beurteilung</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Vorschub</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Verst.</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analyse</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Messen</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>/min</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>P-R-Intervall</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Q-T-Intervall</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Geplant von:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Geplant am:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Erfasst von:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Erfasst am:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Nachsorgeergebnis: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Nachsorge abschließen</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Neuer Termin</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Schnellvorschau</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Anforderungsdatum</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Befunddatum</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Untersuchende Abt.</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 Zeilen, 0 Seiten</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 Zeilen, %2 Seiten</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 Zeilen, %2 Seiten</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>%1年%2月</source>
        <translation>%2/%1</translation>
    </message>
    <message>
        <source>10秒 ▶</source>
        <translation>10 s ▶</translation>
    </message>
    <message>
        <source>◀ 10秒</source>
        <translation>◀ 10 s</translation>
    </message>
    <message>
        <source>PR间期</source>
        <translation>PR-Intervall</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>P-Dauer</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>P-Achse</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Vorige Ableitung</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Nächste Ableitung</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Klinische Angaben</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Geteilte Kurven</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Zugeordnete Kurven</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Einkanalmodus</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Zusammenführung löschen</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Kurve löschen</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Gruppe löschen</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Erste Seite</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Letzte Seite</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>15 Abl. zusammenf.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>18 Abl. zusammenf.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Ähnliche</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Kurven zusammenführen</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Kurven vergleichen</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Grundeinstellungen</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Ableitungskorrektur</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Ableitungsgruppen</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Parallelzirkel</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Modus: Ansicht</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>EKG-Merkmale</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Schnell 15 Abl.</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Schnell 18 Abl.</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Rahmenmessung</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Auftrag</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Autom. Diagnose</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Springen</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Erfassen</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Zusatzableitungen</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>Geräte-Nr.</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Befundzeit</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Hochladezeit</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>ID-Code</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Unter-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Bewertung</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Rückgabegrund</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Eigenschaft</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Erstellt am</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Beurteilung</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>Fall-Nr.</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Aufzeichnungszeit</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Ableitungstyp</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Akku leer um</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Analysezeit</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Druckzeit</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Sofort prüfen</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Weniger als %1 s aufgezeichnet; die Daten können nicht gespeichert werden</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Aufzeichnung fortsetzen?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Daten speichern?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Die Daten konnten nicht gespeichert werden (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Höchstens drei auswählen</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Aufzeichnungseinstellungen</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>Die Aufzeichnungsdauer muss eine ganze Zahl von %1 bis %2 Sekunden sein</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Ein Hoch- oder Herunterladen läuft...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Die Dateien konnten nicht geprüft werden</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>Die EKG-Datei ist nicht heruntergeladen. Zuerst herunterladen?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>So</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Monat %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Falscher Parameter</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Ziehen, um die Startzeit zu wählen...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Originaldaten</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Gewählt</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Ableitung</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Bemerkung</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Ableitungen korrigieren</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>Die Datei existiert nicht!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Korrektur: nachträgliche Abhilfe bei falsch angeschlossenen Ableitungen</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Ableitungsanpassung</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>EKG vergleichen    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Brustableitungen halbiert</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Name:%1 %2  Geschlecht:%3  Alter:%4  Diagnose:%5  Beschreibung:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Das aktuelle EKG dem Patienten „%1“ zuordnen?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Zusatzableitungen -- umbenennen</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Schlaglupe</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>HF:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Intervallmessung</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Spannungsmessung</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Messwerkzeuge</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Termin: %1  Untersuchung: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Keine Abteilung verfügbar</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>Das ist die letzte Zeile</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Favorisierte Fälle</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>Löschen ist noch nicht verfügbar</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Einen Fall wählen</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Der Vorgang ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Befund holen</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Verlaufsfälle</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Ein anderer Arbeitsplatz hat den Fall gesperrt; er wird schreibgeschützt geöffnet</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - keine Untersuchung</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Gewählt</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Fallstatus</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - befundet</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Eingabe zurücksetzen</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Jetzt öffnet sich die Befundseite</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Untersucht, nicht befundet</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Abfrage ausführen</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Eingabe leeren</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Eine Untersuchung in Prüfung kann nicht aus den Netzfällen geöffnet werden</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Ein gesperrter Fall kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Die Datei existiert nicht</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Kein Arzt kann jetzt prüfen</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Netzfälle</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Zuerst einen Fall wählen</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Excel-Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, kommagetrennt (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>Die Empfangsliste wurde exportiert. Öffnen?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Empfangsliste der EKG-Befunde</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Erhalten (Unterschrift)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Der Vorgang ist fehlgeschlagen!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>%1 Fälle gewählt. Löschen?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Kartennummer des Kliniksystems (HIS) eingeben</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Der Patient konnte nicht aus dem Kliniksystem (HIS) gelesen werden</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Der Patient wurde aus dem Kliniksystem (HIS) gelesen</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Patientendaten</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Daten mit gleichem Ausweis suchen</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Daten mit gleicher Patientennummer suchen</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Daten mit gleicher Auftragsnummer suchen</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Daten mit gleicher ambulanter/stationärer Nummer suchen</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Gleicher Name und gleiches Geschlecht</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Prüfergebnis bestätigen?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Der Prüfdienst wird aufgerufen</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>Die Verbindung zur elektronischen Akte besteht; sie wird hier nur aufgerufen.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Ein Klick auf einen Fall öffnet die elektronische Akte</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>Der Fall wartet auf eine Mitbefundung. Abbrechen?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Mitbefundung abbrechen?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Der Dienst zum Abbrechen der Mitbefundung wird aufgerufen</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>Der Fall wartet auf ein Konsil. Abbrechen?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Konsil abbrechen?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Der Dienst zum Abbrechen des Konsils wird aufgerufen</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Befund bestätigen und Mitbefundung abschließen?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Befund bestätigen und Konsil abschließen?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>Der Fall wird als befundet markiert</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>Der Fall wird als konsiliert markiert</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Befund zurückgeben?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Befundrückgabe</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Der Dienst zur Befundrückgabe wird aufgerufen</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Zusammen mit „Gruppenbefund“ und „Expertenkonsil“: nur für Fälle mit Anfrage; ein Klick markiert den Fall als „vorrangig“.</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Fügt den Fall den Favoriten hinzu; zu sehen unter Favoriten.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>„Befund löschen“ fragt zuerst; danach werden EKG und Befund gelöscht, Fall und Patient bleiben.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Zur Ansicht wechseln</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Modus: Einzelableitung</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Befund speichern</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Analyse und Befund</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Ein Befundeintrag wird angelegt</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>EKG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Aktuelles EKG löschen? Es kann nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>EKG-Merkmale: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Befund: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export fehlgeschlagen</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Exportiert: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Konsil beenden</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Hausinterne Mitbefundung</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Einen Arzt wählen</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Arzt %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Verlaufsanmeldung</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Zuerst die Ärzte aus der Verlaufsliste nach links verschieben</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Ärzte für die Verlaufsliste wählen</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>Die Liste der Verlaufsärzte ist leer</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Mitbefundung abbrechen</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>Der Netzwerkport ist falsch</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>Der Datenordner existiert nicht; einen vorhandenen Ordner wählen</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>Der Befund ist nicht gespeichert. Trotzdem beenden?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Fallimport</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Kontextmenü</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>Der Befund ist nicht gespeichert. Trotzdem schließen?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Einstellungen gespeichert</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>Das Modul Langzeitblutdruck ist nicht verfügbar</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Offline kann nicht geprüft werden. Zum Prüfen online anmelden.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Die Untersuchung konnte nicht vom Server gelesen werden; nichts wurde geprüft.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Diese Untersuchung wurde bereits geprüft.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Diese Untersuchung wurde nicht zur Prüfung eingereicht und kann nicht geprüft werden.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>Das Prüfergebnis wurde gespeichert, aber die Signatur ist fehlgeschlagen; die Untersuchung bleibt in Prüfung.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>Das Prüfergebnis wurde signiert, aber die Untersuchung konnte nicht als geprüft markiert werden.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Prüfung abgeschlossen</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>12-Kanal-EKG + 3-Kanal-VKG</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>12-Kanal-EKG</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>15-Kanal-EKG</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>16-Kanal-EKG</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>18-Kanal-EKG</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>COM-Einstellungen</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Befund hochladen</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Diagnose hochladen</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM-Port</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Vorläufig</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Konsilmeinung</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Vorsorge - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Analysen</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Regionale Vorsorge</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Hinterwand</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>COM-Port verwenden</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Tonsignal</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Konsil abgeschlossen</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>Live-EKG</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Geprüft</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Debug-Protokoll</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>Zu prüfen</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Spätpotenziale</translation>
    </message>
    <message>
        <source>心率变异</source>
        <translation>HRV</translation>
    </message>
    <message>
        <source>心率震荡</source>
        <translation>HRT</translation>
    </message>
    <message>
        <source>心电图机上传</source>
        <translation>Vom EKG-Gerät</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>PKG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Auftrag scannen</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Benennung des Befundformats</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Befundverlauf</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Wiederholtes Tonsignal</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Zuweisen</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Datenordner</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Standard Kind</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Standard Erwachsener</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Leiterdiagramm</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Untersuchungen</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Nachrichtenhinweise</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Benutzerwahl</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Konsilanfragen</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Befundanfragen</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Anfordernde Abteilung</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Elektronische Akte</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Fallaktualisierung</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>Aktennummer</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Arbeitslast Gemeinde</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Gemeinde monatlich</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Fremdsysteme</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>Muskel-EKG</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Unter-IDs erzeugen</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Fremddaten holen</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Befundkonsil</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Befundrückblick</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Befundmeinung</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Ärzte wählen:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Laufband</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Nach der Aufzeichnung öffnen</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Aufzeichnung (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Aufnahmebox</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Aufnahmegerät</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Atropintest</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Verlaufsdatum</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Verlaufsmarke</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Verlaufsärzte</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>Ruhe-EKG</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>HF-EKG</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Arzt</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Meinung</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Ärzte im Verlauf</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Berechtigte Ärzte</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Geräteverbindung von %1 abgelehnt</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Öffnet das Scanfenster zum Einscannen des Papierauftrags. Der Scan wird mit dem Terminfall gespeichert und kann später auf der Befundseite über „Auftrag“ angesehen werden. (Ein Scanner oder ähnliches Gerät wird benötigt.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Übernimmt die Patientendaten eines Netzwerkfalls in den aktuellen Fall. Ein Klick öffnet die Auswahl der Netzwerkfälle; filtern, den Netzwerkfall wählen und bestätigen: seine Patientendaten gehen in den aktuellen Fall über.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Fall wählen und auf „Befund öffnen“ klicken: der Befund des Patienten öffnet sich in einem neuen Reiter und die Befundseite wird gezeigt; 2. Solange ein Arbeitsplatz den Fall geöffnet hat, kann ein anderer ihn nur schreibgeschützt öffnen und erhält einen Hinweis; 3. Ein bereits geöffneter Fall wird zuerst gespeichert und geschlossen, dann öffnet sich der gewählte Fall. Nach „Befund öffnen“ wird die Diagnoseseite des Falls gezeigt.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Zusätzliche oder neue Untersuchung ohne Kurve: ein Befund nur mit Patientendaten und Diagnose. Ein Klick öffnet die Diagnoseseite mit leerem Kurvenbereich.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Fall wählen und auf Anzeigen klicken: der Befund des Patienten öffnet sich in einem neuen Reiter und die Befundseite wird gezeigt; 2. Solange ein Arbeitsplatz den Fall geöffnet hat, kann ein anderer ihn nur schreibgeschützt öffnen und erhält einen Hinweis; 3. Ein bereits geöffneter Fall wird zuerst gespeichert und geschlossen, dann öffnet sich der gewählte Fall.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dextrokardie (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Rechtspräkordial (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Hinterwand (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Hinterwand, rechtspräkordial (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Rechtspräkordial, Hinterwand (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>Die Analyse hat für diese Aufzeichnung kein Ergebnis ergeben.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>der Name der Exportdatei konnte nicht gebildet werden</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>die Exportbibliothek ist nicht verfügbar</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>keine GDT-Anforderung gelesen aus</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>die GDT-Anforderungsdatei ist nicht lesbar:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>die GDT-Empfänger-ID (Feld 8315) ist leer oder länger als 8 Zeichen</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>die GDT-Absender-ID (Feld 8316) ist leer oder länger als 8 Zeichen</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>der Falldatensatz ist unvollständig</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 synchron</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 Echtzeit</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 synchron</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 Spalten</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Vorrangige Befundung</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Raster aus</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Befund löschen</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Einzelableitung drucken</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Einzelableitung</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Ableitungen im Wechsel</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Frühere Fälle</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>EKG-Bild kopieren</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Grobes Raster</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Feines Raster</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>DICOM exportieren</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>GDT exportieren</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>PDF exportieren</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>XML exportieren</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Bild exportieren</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Befundvorlagen</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Zu Favoriten</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Website besuchen</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Fallinformationen</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Muskelfilter</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Extremitätenableitungen</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Brustwandableitungen</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Rhythmusableitungen</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Telekonsil</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Fortlaufende Ableitungen</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Tiefpass 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Tiefpass 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Tiefpass 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Tiefpass 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Hochpass 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Hochpass 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Netzfilter 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Netzfilter 60Hz</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
<context>
    <name>messagebox</name>
    <message>
        <source>ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Nein</translation>
    </message>
</context>
</TS>
