<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="zh_CN" name="ITA" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>ECG rapido</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 colonna</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Passa-alto</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Passa-basso</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Filtro rete</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Pazienti esistenti</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Referti esistenti</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Elenco referti</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Referti esistenti</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Nuovo paziente</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Combinazione derivazioni -- elaborazione dati del test</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropina</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Periferiche</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Risultato</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Giù</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Descrizione generale</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 derivazioni  modalità derivazioni aggiuntive</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 derivazioni  modalità derivazioni aggiuntive</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Torace destro V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Torace destro V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Torace destro V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Parete posteriore V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Torace destro+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Torace destro+parete posteriore in una registrazione
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Torace destro+parete posteriore in una registrazione
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Torace destro+parete posteriore in una registrazione
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Torace destro+parete posteriore in due registrazioni
prima:V4-V3R V5-V4R V6-V5R
seconda:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Torace destro+parete posteriore in due registrazioni
prima:V1-V7 V2-V8 V3-V9
seconda:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Confronta ECG</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Scegli tracciato</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Deriv.:</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Battito prec.</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Battito succ.</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Sovrapponi</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Analisi autom.</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Tracciato normale</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Invia tutto</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Asse</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnosi - assistente referto</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Analisi sovrapposta</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Registro consulti</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Referto consulto</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Paziente</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 Stazione ECG</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Messaggi&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Casi</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Casi di rete</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Consulti</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Casi rapidi</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Follow-up</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Preferiti</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Esami</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>ECG a riposo</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Holter ECG</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>Holter pressorio</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Collega dati</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Appuntamenti</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnosi</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Statistiche</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Scegli medico revisore</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Dati di base</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Ambulat.</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Ricoverato</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Urgenza</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Check-up</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>N. tessera</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Leggi</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Nome fonetico</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sesso</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Maschio</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Femmina</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>N. documento</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Età</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>anni</translation>
    </message>
    <message>
        <source>天</source>
        <translation>giorni</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>N. paziente</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>N. referto</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Data esame</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Tipo tessera</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>N. tessera paz.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>N. amb.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>N. ricovero</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Letto</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Telefono</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Medico rich.</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Anamnesi</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Collega</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>N. richiesta</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Paziente</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Diagnosi clinica</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Tipo paziente</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Tipo esame</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>ECG 12 deriv.</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>ECG 15 deriv.</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>ECG 18 deriv.</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>Vettore ECG</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Test da sforzo</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Test farmacologico</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Tipo referto</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Tutti i referti</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Tutti gli ECG</translation>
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
        <translation>Data appuntamento</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Data inizio</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Data fine</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Non esaminato</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Gruppo diagnosi</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Nuovo</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Esame rapido</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Esamina</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Referto a parte</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Apri referto</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Applica registratore</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Rimuovi registratore</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Schema derivazioni</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Importa caso</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Esporta caso</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Recupera caso</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Elimina caso</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Qualsiasi</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Referto</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>N. esame</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Tutto</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Prioritario</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Non stampato</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Non revisionato</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Diagnosticato</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Revisionato</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Medico revisore</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Medico refertante</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Descrizione</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Conclusione</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Vettore ECG</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Referto spettrale TCD</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Solo il mio reparto</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Visualizza</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Preferiti</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Revisiona</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Ricevuta</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Piano statistico</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Qualità regionale</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Esami mensili locali</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Esami per struttura</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Consulti difficili</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Conteggio esami</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Andamento consulto</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Tracciamento dati</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Tracciati respinti</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR per età</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Onda P per età</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Distribuzione QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Ritmo per età</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 per età e sesso</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Carico di lavoro</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Esami per medico</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Esami per reparto</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Statistiche di ricerca</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Larghezza QRS, diagnosi ventricolari</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Intervallo PR, preeccitazione</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc per età, uomini</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc per età, donne</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Calcola</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Tabella dati</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Esporta elenco</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Grafico</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Tipo di grafico</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Dispersione</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Linee</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Rette</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Barre</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Colonne</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Aree</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Aree smussate</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Torta</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Anello</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>Vista 3D</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Per righe</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Per colonne</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Salva grafico</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Appuntamenti</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID ricovero</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Passo 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Passo 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Scegli dati ECG</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Passo 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Elenco dati</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Non collegato</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Pianificato</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Registrato</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Ricerca semplice</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Pianificato da</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Registrato da</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Non seguiti</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Seguiti</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Registra follow-up</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Vedi referto</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Pianificato il</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Registrato il</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Esito follow-up</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Messaggi</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Richiesto il</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Digita...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Nome paziente</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Struttura rich.</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Richiedente</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Accettato da</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Unità età</translation>
    </message>
    <message>
        <source>月</source>
        <translation>mesi</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Cerca diagnosi</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Ora esame</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Stato consulto</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Dati collegati</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Anteprima dati</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Dati paziente</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Indirizzo</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Numero tessera</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Esame</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Dati da collegare</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Reimposta</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Avanti veloce</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Includi diagnosticati</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Freq. atriale</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Freq. ventricolare</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Asse</translation>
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
        <translation>Frasi</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Salva come</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>Solo ECG</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>Solo PA</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>ECG + PA</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Conclusione</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Caso</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Velocità</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Guad.</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Griglia</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analizza</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Misura</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>bpm</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>Intervallo P-R</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Intervallo Q-T</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Colonne</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Colonna</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Telefono:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Pianificato da:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Pianificato il:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Registrato da:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Registrato il:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Esito: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Chiudi follow-up</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Nuovo appuntamento</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Anteprima rapida</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Indice</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Data richiesta</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Data referto</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Reparto esame</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 righe, 0 pagine</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 righe, %2 pagine</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 righe, %2 pagine</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pausa</translation>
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
        <translation>Intervallo PR</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>Durata P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Asse P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Deriv. precedente</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Deriv. successiva</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Dati clinici</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Oggi</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Tracciati condivisi</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Tracciati collegati</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Modalità singola</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Elimina unione</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Elimina tracciato</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Elimina gruppo</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Pagina precedente</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Pagina successiva</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Prima pagina</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Ultima pagina</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Unisci 15 deriv.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Unisci 18 deriv.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Simili</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Unisci tracciati</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Confronta tracciati</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Impostazioni base</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Correzione deriv.</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Gruppi deriv.</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Utilità</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Compasso parallelo</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Modalità: vista</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Caratteristiche ECG</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Rapido 15 deriv.</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Rapido 18 deriv.</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Misura a riquadro</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Dati</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Richiesta</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Diagnosi autom.</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Vai a</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Acquisire</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Deriv. aggiuntive</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>N. dispositivo</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Ora referto</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Ora caricamento</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>Codice ID</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Sotto-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Valutazione</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Motivo reso</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Attributo</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Codice a barre</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Creato il</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Conclusione</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>N. caso</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Bloccato</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Ora registrazione</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Durata</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Tipo deriv.</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Batteria scarica</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Ora analisi</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Ora stampa</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Ed esamina</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Registrati meno di %1 s; i dati non possono essere salvati</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Continuare la registrazione?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Salvare i dati?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Impossibile salvare i dati (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Arresta</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Sceglierne al massimo tre</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Impostazioni di registrazione</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>La durata deve essere un numero intero di secondi da %1 a %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Caricamento o scaricamento in corso...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Impossibile verificare i file</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>Il file ECG non è stato scaricato. Scaricarlo prima?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Ma</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Me</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Gi</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Ve</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Mese %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Parametro errato</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Pagina</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Trascinare per scegliere l'inizio...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Dati originali</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Scelto</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Derivazione</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Correggi derivazioni</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>Il file non esiste!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Correzione: rimedio successivo quando le derivazioni sono state collegate male</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Schema di regolazione derivazioni</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Confronta ECG    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Precordiali dimezzate</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Nome:%1 %2  Sesso:%3  Età:%4  Diagnosi:%5  Descrizione:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Associare l'ECG corrente al paziente «%1»?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Derivazioni aggiuntive -- rinomina</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Lente battito</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>FC:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Misura intervalli</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Misura tensione</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Strumenti di misura</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Appuntamento: %1  Esame: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Nessun reparto disponibile</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>È l'ultima riga</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Salvato</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Casi preferiti</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>L'eliminazione non è ancora disponibile</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Scegliere un caso</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Operazione non riuscita</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Ottieni conclusione</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Casi di follow-up</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Un'altra postazione ha bloccato il caso; si apre in sola lettura</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - nessun esame</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Selezionato</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Stato del caso</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - diagnosticato</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Reimposta l'input</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Ora si apre la pagina di diagnosi</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Esaminato, non diagnosticato</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Preferito</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Esegui ricerca</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Reparto</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Cancella l'input</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Un esame in revisione non può essere aperto dai casi di rete</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Un caso bloccato non può essere aperto</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Il file non esiste</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Nessun medico può revisionare ora</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Casi di rete</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Scegliere prima un caso</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Cartella di Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, separato da virgole (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>Elenco ricevute esportato. Aprirlo?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Elenco ricevute referti ECG</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Ricevuto (firma)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Operazione non riuscita!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>%1 casi selezionati. Eliminarli?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Inserire il numero di tessera del sistema ospedaliero (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Impossibile leggere il paziente dal sistema ospedaliero (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Paziente letto dal sistema ospedaliero (HIS)</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Dati paziente</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Cerca dati con lo stesso documento</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Cerca dati con lo stesso n. paziente</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Cerca dati con lo stesso n. richiesta</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Cerca dati con lo stesso n. ambulatoriale/ricovero</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Stesso nome e sesso</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Confermare l'esito della revisione?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Viene chiamato il servizio di revisione</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>Il collegamento alla cartella elettronica esiste; qui viene solo richiamato.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Un clic su un caso apre la cartella elettronica</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>Il caso attende una diagnosi congiunta. Annullarla?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Annullare la diagnosi congiunta?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Viene chiamato il servizio di annullamento della diagnosi congiunta</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>Il caso attende un consulto. Annullarlo?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Annullare il consulto?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Viene chiamato il servizio di annullamento del consulto</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Confermare la diagnosi e concludere la diagnosi congiunta?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Confermare la diagnosi e concludere il consulto?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>Il caso viene segnato come diagnosticato</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>Il caso viene segnato come consultato</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Restituire la diagnosi?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Restituzione diagnosi</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Viene chiamato il servizio di restituzione della diagnosi</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Funziona con «diagnosi di gruppo» e «consulto esperto»: solo per i casi che l'hanno richiesto; un clic segna il caso come «prioritario».</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Aggiunge il caso ai preferiti; visibile in Casi preferiti.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>«Elimina referto» chiede conferma; poi elimina ECG e diagnosi e conserva caso e paziente.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Passa a modalità vista</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Modalità: derivazione singola</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Salva conclusione</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Analisi e diagnosi</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Viene aggiunta una voce di referto</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>ECG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Eliminare l'ECG corrente? Non potrà essere ripristinato.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Caratteristiche ECG: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Diagnosi: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Esportazione non riuscita</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Esportato: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Termina consulto</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Diagnosi congiunta interna</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Scegliere un medico</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Medico %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Registrazione follow-up</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Spostare prima a sinistra i medici della lista di follow-up</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Scegliere i medici per la lista di follow-up</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>L'elenco dei medici di follow-up è vuoto</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Annulla diagnosi congiunta</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>La porta di rete è errata</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>La cartella dati non esiste; sceglierne una esistente</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Anteprima di stampa</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>La diagnosi non è salvata. Uscire comunque?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Manuale utente</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Guida</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Cerca aggiornamenti</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Importazione caso</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Menu contestuale</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>La diagnosi non è salvata. Chiudere comunque?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Dispositivi</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Rete</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Impostazioni salvate</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Avanzate</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Indirizzo del server</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>Il modulo di monitoraggio pressorio non è disponibile</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Impossibile revisionare offline. Accedere online per revisionare.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Impossibile leggere l'esame dal server; nulla è stato revisionato.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Questo esame è già stato revisionato.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Questo esame non è stato inviato a revisione e non può essere revisionato.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>Il risultato della revisione è stato salvato, ma la firma non è riuscita; l'esame resta in revisione.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>Il risultato della revisione è stato firmato, ma l'esame non è stato segnato come revisionato.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Revisione completata</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>ECG 12 deriv. + VCG 3 deriv.</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>ECG a 12 derivazioni</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>ECG a 15 derivazioni</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>ECG a 16 derivazioni</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>ECG 18 deriv.</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Impostazioni COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Invio conclusione</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Invio diagnosi</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Porta seriale</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Tempor.</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Parere del consulto</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Controllo - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Analisi</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Intervallo</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Moduli</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Controlli regionali</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Posteriore</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Usa porta seriale</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Settimana</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Suono</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Avviso sonoro</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Carattere</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Consulto concluso</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>ECG in tempo reale</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Revisionati</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Log di debug</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>Da revisionare</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Potenziali tardivi</translation>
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
        <translation>Da elettrocardiografo</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>FCG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Scansiona</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Denominazione formato referto</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Referti</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Registro referti</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Avviso sonoro ripetuto</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Assegna</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Cartella dati</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Formato data</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Bambino standard</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Adulto standard</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Diagramma a scala</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Esami</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Avvisi messaggi</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Scelta utente</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Richieste di consulto</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Richieste di diagnosi</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Reparto richiedente</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Cartella elettronica</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Aggiornamento casi</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>N. cartella</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Carico comunità</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Comunità mensile</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Sistemi esterni</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Statistiche</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>ECG muscolare</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Aggiorna da solo</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Genera sotto-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Dati esterni</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Consulto diagnostico</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Revisione diagnosi</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Parere diagnostico</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Scegliere i medici:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Tapis roulant</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Apri a fine registrazione</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Durata (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Box di acquisizione</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Dispositivo di registrazione</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reimposta</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Test all'atropina</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Data follow-up</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Segno follow-up</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Medici di follow-up</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>ECG a riposo</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>ECG HF</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Medico</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Parere</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Medici che seguono</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Medici autorizzati</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Azione</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Quest'anno</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Connessione di un dispositivo da %1 rifiutata</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Apre la finestra di scansione per acquisire la richiesta cartacea. La scansione è salvata con il caso prenotato e si può vedere in seguito nella pagina del referto con 'Richiesta'. (Serve uno scanner o un dispositivo simile.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Prende i dati del paziente da un caso di rete e li assegna al caso attuale. Un clic apre la scelta dei casi di rete; filtrare, scegliere il caso di rete e confermare: i suoi dati del paziente passano al caso attuale.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Scegliere un caso e fare clic su 'Apri referto': il referto del paziente si apre in una nuova scheda e si passa alla pagina del referto; 2. Mentre una postazione ha il caso aperto, un'altra può aprirlo solo in lettura e ne viene avvisata; 3. Un caso già aperto viene prima salvato e chiuso, poi si apre il caso scelto. Dopo 'Apri referto' si passa alla pagina di diagnosi del caso.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Esame aggiuntivo o nuovo senza tracciato: un referto con i soli dati del paziente e la diagnosi. Un clic apre la pagina di diagnosi con l'area del tracciato vuota.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Scegliere un caso e fare clic su Visualizza: il referto del paziente si apre in una nuova scheda e si passa alla pagina del referto; 2. Mentre una postazione ha il caso aperto, un'altra può aprirlo solo in lettura e ne viene avvisata; 3. Un caso già aperto viene prima salvato e chiuso, poi si apre il caso scelto.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Destrocardia (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Torace destro (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Parete posteriore (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Parete posteriore, torace destro (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Torace destro, parete posteriore (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>L'analisi non ha dato alcun risultato per questa registrazione.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>impossibile formare il nome del file di esportazione</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>la libreria di esportazione non è disponibile</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>impossibile scrivere il file</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>nessuna richiesta GDT letta da</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>il file di richiesta GDT non è leggibile:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>l'ID del destinatario GDT (campo 8315) è vuoto o supera 8 caratteri</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>l'ID del mittente GDT (campo 8316) è vuoto o supera 8 caratteri</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>il record del caso è incompleto</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 sincrono</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 tempo reale</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 sincrono</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 colonne</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Diagnosi prioritaria</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Griglia disattivata</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Elimina referto</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Stampa derivazione singola</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Derivazione singola</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Derivazioni a rotazione</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Casi precedenti</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Copia immagine ECG</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Griglia grande</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Griglia piccola</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Esporta DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Esporta GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Esporta PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Esporta XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Esporta immagine</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Modelli di referto</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Aggiungi ai preferiti</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Visita il sito web</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Informazioni sul caso</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Bianco</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Rosso</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Blu</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Nero</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Filtro EMG</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Derivazioni periferiche</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Derivazioni precordiali</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Derivazioni del ritmo</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Teleconsulto</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Derivazioni continue</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Passa-basso 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Passa-basso 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Passa-basso 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Passa-basso 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Passa-alto 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Passa-alto 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Filtro di rete 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Filtro di rete 60Hz</translation>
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
</context>
</TS>
