<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="zh_CN" name="CZE" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>Rychlé EKG</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Formát</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 sloupec</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Horní propust</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Dolní propust</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Síťový filtr</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Stávající pacienti</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Stávající zprávy</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Seznam zpráv</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Jméno</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Vymazat</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Stávající zprávy</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Nový pacient</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Kombinace svodů -- zpracování dat testu</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropin</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Končetiny</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Výsledek zpracování</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Výš</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Níž</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Celkový popis</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 svodů  režim přídavných svodů</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 svodů  režim přídavných svodů</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Pravý hrudník V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Pravý hrudník V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Pravý hrudník V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Zadní stěna V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Pravý hrudník+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Pravý hrudník+zadní stěna v jednom záznamu
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Pravý hrudník+zadní stěna v jednom záznamu
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Pravý hrudník+zadní stěna v jednom záznamu
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Pravý hrudník+zadní stěna ve dvou záznamech
první:V4-V3R V5-V4R V6-V5R
druhý:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Pravý hrudník+zadní stěna ve dvou záznamech
první:V1-V7 V2-V8 V3-V9
druhý:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Porovnat EKG</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Vybrat záznam</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Svod:</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Počet</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Předchozí stah</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Další stah</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Překrýt křivky</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Automat. analýza</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Normální křivka</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Odeslat vše</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Osa</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnostika - asistent zprávy</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Analýza překrytí</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Záznamy konzultací</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Konzultační zpráva</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Pacient</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 EKG stanice</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Uživatel</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Zprávy&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Vzhled</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Zpětná vazba</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Nabídka</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimalizovat</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximalizovat</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Případy</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Síťové případy</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Konzultace</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Rychlé případy</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Sledování</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Oblíbené</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Vyšetření</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>Klidové EKG</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Holter EKG</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>Holter TK</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Propojení dat</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Objednávky</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnostika</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Statistika</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Nastavení</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Barevný tón</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Jazyk</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Vybrat kontrolujícího lékaře</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Základní údaje</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Ambul.</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Lůžkově</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Akutní</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Prohlídka</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>Č. karty</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Načíst</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Jméno</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Fonetické jméno</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Pohlaví</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Neznámé</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Muž</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Žena</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>Č. OP</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Věk</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>let</translation>
    </message>
    <message>
        <source>天</source>
        <translation>dní</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>Č. pacienta</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>Č. zprávy</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Datum vyš.</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Typ karty</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>Č. karty pac.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>Č. ambulance</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>Č. hosp.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Oddělení</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Lůžko</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Žádající lékař</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Oddělení</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Anamnéza</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Propojit</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Uložit</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>Č. žádanky</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Pacient</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Klinická diagnóza</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Typ pacienta</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Typ vyšetření</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>EKG 12 svodů</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>EKG 15 svodů</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>EKG 18 svodů</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>Vektorkardiogram</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Zátěžový test</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Lékový test</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Typ zprávy</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Všechny zprávy</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Všechna EKG</translation>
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
        <translation>Datum objednání</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Datum od</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Datum do</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Nevyšetřeno</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Skupina diagnóz</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Vymazat</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Nový</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Rychlé vyš.</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Upravit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Smazat</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Vyšetřit</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Samost. zpráva</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Otevřít zprávu</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Nasadit záznamník</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Sejmout záznamník</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Schéma svodů</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Importovat případ</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Exportovat případ</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Načíst případ</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Smazat případ</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Libovolný</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Zpráva</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>Č. vyšetření</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Žádající odd.</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Přednost</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Stav</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Všechny</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Původní</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Nevytištěno</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Nezkontrolováno</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Diagnostikováno</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Zkontrolováno</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Více</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Kontrolující lékař</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Popisující lékař</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Popis</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Závěr</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Vektor EKG</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Zpráva spektra TCD</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Jen mé oddělení</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Zobrazit</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Oblíbené</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Kontrola</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Přejímka</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Statistický plán</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Regionální kvalita</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Měsíční vyšetření</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Vyšetření zařízení</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Obtížné konzultace</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Počty vyšetření</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Průběh konzultace</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Sledování dat</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Zamítnuté záznamy</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR dle věku</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Vlna P dle věku</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Rozložení QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Rytmus dle věku</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 dle věku a pohlaví</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Pracovní zátěž</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Vyšetření dle lékaře</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Vyšetření dle odd.</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Výzkumná statistika</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Šířka QRS, komorové diagnózy</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Interval PR, preexcitace</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc dle věku, muži</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc dle věku, ženy</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Spočítat</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Tabulka dat</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Exportovat seznam</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Graf</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Typ grafu</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Bodový</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Spojnicový</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Přímky</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Pruhový</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Sloupcový</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Plošný</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Hladký plošný</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Výsečový</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Prstencový</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Paprskový</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>3D zobrazení</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Po řádcích</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Po sloupcích</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Uložit graf</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Kopírovat</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Seznam objednávek</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID hospitalizace</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Krok 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Krok 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Vybrat data EKG</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Náhled</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Krok 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Seznam dat</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Nepropojeno</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Hledat</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Období</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Naplánováno</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Zapsáno</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Základní hledání</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Naplánoval</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Zapsal</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Nesled.</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Sledováno</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Zapsat sledování</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Zobrazit zprávu</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Naplánováno dne</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Zapsáno dne</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Výsledek sledování</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Zprávy</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Čas žádosti</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Zadejte...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Jméno pacienta</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Žádající zařízení</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Žadatel</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Přijal</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Jednotka věku</translation>
    </message>
    <message>
        <source>月</source>
        <translation>měs.</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Hledat diagnózu</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Čas vyšetření</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Stav konzultace</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Propojená data</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Náhled dat</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Údaje pacienta</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Adresa</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Číslo karty</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Vyšetření</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Data k propojení</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Spustit</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Přetočit</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Včetně diagnostik.</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Frekv. síní</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Frekv. komor</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Osa</translation>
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
        <translation>Fráze</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Uložit jako</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>Jen EKG</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>Jen TK</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>EKG + TK</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Exportovat</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Importovat</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Závěr</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Případ</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Rychlost</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Zesílení</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Pohled</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Mřížka</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analýza</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Měření</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>tep/min</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>Interval P-R</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Interval Q-T</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Sloupce</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Sloupec</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Jméno:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Naplánoval:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Naplánováno:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Zapsal:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Zapsáno:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Výsledek: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Dokončit sledování</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Nová objednávka</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Vzhled</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Rychlý náhled</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Jednotka</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Datum žádosti</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Datum zprávy</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Vyšetřující odd.</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Vše</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 řádků, 0 stran</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 řádků, %2 stran</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 řádků, %2 stran</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pauza</translation>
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
        <translation>Interval PR</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>Trvání P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Osa P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Předchozí svod</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Další svod</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Další</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Klinické údaje</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Dnes</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Sdílené záznamy</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Propojené záznamy</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Režim jednoho svodu</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Smazat sloučení</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Smazat záznam</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Smazat skupinu</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Předchozí strana</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Další strana</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>První strana</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Poslední strana</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Sloučit 15 svodů</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Sloučit 18 svodů</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Podobné</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Sloučit záznamy</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Porovnat záznamy</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Základní nastavení</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Oprava svodů</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Skupiny svodů</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Nástroje</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Paralelní kružítko</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Režim: zobrazení</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Znaky EKG</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Rychle 15 svodů</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Rychle 18 svodů</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Formát</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Měření rámečkem</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Žádanka</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Automat. diagnóza</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Přejít</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Snímat</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Přídavné svody</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>Č. přístroje</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Čas zprávy</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Čas odeslání</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>Kód ID</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Pod-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Hodnocení</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Důvod vrácení</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Vlastnost</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Čárový kód</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Vytvořeno</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Závěr</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>Č. případu</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Zamčeno</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Čas záznamu</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Délka</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Typ svodů</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Baterie vybita</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Čas analýzy</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Čas tisku</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Uložit a vyšetřit</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Zaznamenáno méně než %1 s; data nelze uložit</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Pokračovat v záznamu?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Uložit data?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Data se nepodařilo uložit (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Zastavit</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Spustit</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Vyberte nejvýše tři</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Nastavení záznamu</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>Doba záznamu musí být celé číslo sekund od %1 do %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Probíhá nahrávání nebo stahování...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Soubory se nepodařilo ověřit</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>Soubor EKG nebyl stažen. Nejprve jej stáhnout?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Ne</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Po</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Út</translation>
    </message>
    <message>
        <source>三</source>
        <translation>St</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Čt</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Pá</translation>
    </message>
    <message>
        <source>六</source>
        <translation>So</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Měsíc %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Chybný parametr</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Stránka</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Tažením vyberte začátek...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Původní data</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Vybráno</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Svod</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Poznámka</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Opravit svody</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>Soubor neexistuje!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Oprava: dodatečná náprava chybně připojených svodů</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Schéma úpravy svodů</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Porovnat EKG    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Hrudní svody poloviční</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Jméno:%1 %2  Pohlaví:%3  Věk:%4  Diagnóza:%5  Popis:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Přiřadit aktuální EKG pacientovi „%1“?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Přídavné svody -- přejmenování</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Lupa stahu</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>TF:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Měření intervalů</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Měření napětí</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Měřicí nástroje</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Objednání: %1  Vyšetření: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Není k dispozici žádné oddělení</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>Toto je poslední řádek</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Upozornění</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Uloženo</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Oblíbené případy</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>Mazání zatím není k dispozici</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Vyberte případ</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Hotovo</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Operace se nezdařila</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Načíst závěr</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Případy sledování</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Jiná stanice případ zamkla; otevře se jen pro čtení</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - bez vyšetření</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Vybráno</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Stav případu</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - diagnostikováno</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Obnovit zadání</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Nyní se otevře stránka diagnózy</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Vyšetřeno, bez diagnózy</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Oblíbené</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Spustit dotaz</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Oddělení</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Vymazat zadání</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Vyšetření v kontrole nelze otevřít ze síťových případů</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Zamčený případ nelze otevřít</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Soubor neexistuje</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Žádný lékař nemůže kontrolovat</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Síťové případy</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Nejprve vyberte případ</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Sešit Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, oddělený čárkami (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>Seznam převzetí byl exportován. Otevřít?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Seznam převzetí zpráv EKG</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Č.</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Převzato (podpis)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Operace se nezdařila!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>Vybráno případů: %1. Smazat?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Zadejte číslo karty nemocničního systému (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Pacienta se nepodařilo načíst ze systému HIS</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Pacient byl načten ze systému HIS</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Údaje pacienta</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Hledat data se stejným průkazem</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Hledat data se stejným číslem pacienta</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Hledat data se stejným číslem žádanky</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Hledat data se stejným ambul./hosp. číslem</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Stejné jméno a pohlaví</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Potvrdit výsledek kontroly?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Volá se služba kontroly</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>Propojení s elektronickou dokumentací existuje; zde se jen volá.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Klepnutí na případ otevře elektronickou dokumentaci</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>Případ čeká na společnou diagnózu. Zrušit?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Zrušit společnou diagnózu?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Volá se služba zrušení společné diagnózy</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>Případ čeká na konzultaci. Zrušit?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Zrušit konzultaci?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Volá se služba zrušení konzultace</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Potvrdit diagnózu a dokončit společnou diagnózu?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Potvrdit diagnózu a dokončit konzultaci?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>Případ je označen jako diagnostikovaný</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>Případ je označen jako konzultovaný</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Vrátit diagnózu?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Vrácení diagnózy</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Volá se služba vrácení diagnózy</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Funguje se „skupinovou diagnózou“ a „konzultací experta“: jen u případů s žádostí; klepnutí označí případ jako „přednostní“.</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Přidá případ do oblíbených; viz Oblíbené případy.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>„Smazat zprávu“ se nejprve zeptá; po potvrzení smaže EKG a diagnózu a ponechá případ a pacienta.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Přepnout na zobrazení</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Režim: jeden svod</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Uložit závěr</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Analýza a diagnóza</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Přidán záznam zprávy</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>EKG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Smazat aktuální EKG? Nelze jej obnovit.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Znaky EKG: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Diagnóza: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Export se nezdařil</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Exportováno: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Ukončit konzultaci</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Interní společná diagnóza</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Vyberte lékaře</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Lékař %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Registrace sledování</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Nejprve přesuňte lékaře ze seznamu sledování doleva</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Vyberte lékaře pro seznam sledování</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>Seznam lékařů sledování je prázdný</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Zrušit společnou diagnózu</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>Chybný síťový port</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>Složka dat neexistuje; vyberte existující složku</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Náhled tisku</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>Diagnóza není uložena. Přesto ukončit?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Konec</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Uživatelská příručka</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Nápověda</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Zkontrolovat aktualizace</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>O programu</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Import případu</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Místní nabídka</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>Diagnóza není uložena. Přesto zavřít?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Zařízení</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Síť</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Nastavení uloženo</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Pokročilé</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Adresa serveru</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>Modul ambulantního monitorování tlaku není k dispozici</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Offline nelze kontrolovat. Pro kontrolu se přihlaste online.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Vyšetření nelze načíst ze serveru; nic nebylo zkontrolováno.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Toto vyšetření již bylo zkontrolováno.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Toto vyšetření nebylo odesláno ke kontrole a nelze jej zkontrolovat.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>Výsledek kontroly byl uložen, ale podpis selhal; vyšetření zůstává v kontrole.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>Výsledek kontroly byl podepsán, ale vyšetření nelze označit jako zkontrolované.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Kontrola dokončena</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>EKG 12 svodů + VKG 3 svody</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>EKG 12 svodů</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>EKG 15 svodů</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>EKG 16 svodů</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>EKG 18 svodů</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Nastavení COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Odeslat závěr</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Odeslat diagnózu</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Sériový port</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Dočasně</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Názor konzultace</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Prohlídka - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Analýzy</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Moduly</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Regionální prohlídky</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Zadní stěna</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Použít sériový port</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Týden</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Zvuk</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Zvukové upozornění</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Písmo</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Konzultace hotova</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>Živé EKG</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Zkontrolované</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Ladicí protokol</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>Ke kontrole</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Pozdní potenciály</translation>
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
        <translation>Z EKG přístroje</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>FKG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Otevřít</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Sken žádanky</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Pojmenování formátu zprávy</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Zprávy</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Záznamy zpráv</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Opakované upozornění</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Přidělit</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Složka dat</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Formát data</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Hodina</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Standard dítě</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Standard dospělý</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Žebříčkový diagram</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Vyšetření</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Rychlost</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Upozornění na zprávy</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Volba uživatele</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Žádosti o konzultaci</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Žádosti o diagnózu</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Žádající oddělení</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Elektronický záznam</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Obnova případů</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>Číslo záznamu</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Zátěž obcí</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Obce měsíčně</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Externí systémy</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Statistiky</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>Svalové EKG</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Obnovovat sám</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Vytvářet pod-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Externí data</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Diagnostická konzultace</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Přehled diagnózy</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Diagnostický názor</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Vyberte lékaře:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Běžecký pás</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Otevřít po záznamu</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Doba (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Snímací box</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Záznamové zařízení</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Atropinový test</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Datum sledování</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Značka sledování</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Lékaři sledování</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>Klidové EKG</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>HF EKG</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Lékař</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Názor</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Čas</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Lékaři sledující</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Oprávnění lékaři</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Akce</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Letos</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Připojení zařízení z %1 bylo odmítnuto</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Otevře okno skenování pro naskenování papírové žádanky. Sken se uloží s objednaným případem a lze jej později zobrazit na stránce diagnostické zprávy tlačítkem „Žádanka“. (Je potřeba skener nebo podobné zařízení.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Převezme údaje o pacientovi ze síťového případu a předá je aktuálnímu případu. Kliknutím se otevře výběr síťových případů; vyfiltrujte, zvolte síťový případ a potvrďte: jeho údaje o pacientovi přejdou do aktuálního případu.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Vyberte případ a klikněte na „Otevřít zprávu“: diagnostická zpráva pacienta se otevře na nové kartě a zobrazí se stránka diagnostické zprávy; 2. Dokud má případ otevřený jedna stanice, jiná jej může otevřít jen pro čtení a je na to upozorněna; 3. Již otevřený případ se nejprve uloží a zavře, potom se otevře zvolený případ. Po „Otevřít zprávu“ se zobrazí diagnostická stránka případu.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Doplňkové nebo nové vyšetření bez křivky: zpráva jen s údaji o pacientovi a diagnózou. Kliknutím se otevře diagnostická stránka s prázdnou oblastí křivky.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Vyberte případ a klikněte na Zobrazit: diagnostická zpráva pacienta se otevře na nové kartě a zobrazí se stránka diagnostické zprávy; 2. Dokud má případ otevřený jedna stanice, jiná jej může otevřít jen pro čtení a je na to upozorněna; 3. Již otevřený případ se nejprve uloží a zavře, potom se otevře zvolený případ.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dextrokardie (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Pravý hrudník (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Zadní stěna (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Zadní stěna, pravý hrudník (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Pravý hrudník, zadní stěna (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>Analýza pro tento záznam nedala žádný výsledek.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>název souboru exportu nelze vytvořit</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>knihovna exportu není k dispozici</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>soubor nelze zapsat</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>nebyl načten požadavek GDT ze souboru</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>soubor požadavku GDT nelze přečíst:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>ID příjemce GDT (pole 8315) je prázdné nebo delší než 8 znaků</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>ID odesílatele GDT (pole 8316) je prázdné nebo delší než 8 znaků</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>záznam případu je neúplný</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 synchronně</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 v reálném čase</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 synchronně</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 sloupce</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Přednostní diagnóza</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Bez mřížky</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Smazat zprávu</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Tisk jednoho svodu</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Jeden svod</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Svody postupně</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Předchozí případy</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Kopírovat obraz EKG</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Velká mřížka</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Malá mřížka</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Exportovat DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Exportovat GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Exportovat PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Exportovat XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Exportovat obrázek</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Šablony zprávy</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Přidat k oblíbeným</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Navštívit web</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Informace o případu</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Bílá</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Růžová</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Červená</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Zelená</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Modrá</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Černá</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Filtr EMG</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Končetinové svody</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Hrudní svody</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Rytmové svody</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Telekonzultace</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Souvislé svody</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Dolní propust 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Dolní propust 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Dolní propust 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Dolní propust 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Horní propust 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Horní propust 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Síťový filtr 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Síťový filtr 60Hz</translation>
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
        <translation>Zrušit</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Opakovat</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Přerušit</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorovat</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Ano</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Ne</translation>
    </message>
</context>
</TS>
