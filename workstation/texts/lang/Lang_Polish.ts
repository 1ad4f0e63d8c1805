<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="zh_CN" name="POL" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>Szybkie EKG</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Układ</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 kolumna</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Filtr GP</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Filtr DP</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Filtr sieci</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Istniejący pacjenci</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Istniejące raporty</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Lista raportów</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Nazwisko</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Wyczyść</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Istniejące raporty</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Nowy pacjent</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Łączenie odprowadzeń -- przetwarzanie danych próby</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropina</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Kończyny</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Wynik przetwarzania</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Wyżej</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Niżej</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Opis ogólny</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 odprowadzeń  tryb dodatkowych odprowadzeń</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 odprowadzeń  tryb dodatkowych odprowadzeń</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Prawa klatka V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Prawa klatka V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Prawa klatka V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Ściana tylna V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Prawa klatka+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Prawa klatka+ściana tylna w jednym zapisie
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Prawa klatka+ściana tylna w jednym zapisie
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Prawa klatka+ściana tylna w jednym zapisie
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Prawa klatka+ściana tylna w dwóch zapisach
pierwszy:V4-V3R V5-V4R V6-V5R
drugi:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Prawa klatka+ściana tylna w dwóch zapisach
pierwszy:V1-V7 V2-V8 V3-V9
drugi:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Porównaj EKG</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Wybierz zapis</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Odpr.:</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Liczba</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Poprz. pobudz.</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Nast. pobudz.</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Nakładanie</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Analiza autom.</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Zwykły przebieg</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Wyślij wszystko</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Oś</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnoza - asystent raportu</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Analiza nałożenia</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Rejestr konsultacji</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Raport konsultacji</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Pacjent</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 Stacja EKG</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Użytkownik</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Wiadomości&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Motyw</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Opinia</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimalizuj</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maksymalizuj</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Przywróć</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Przypadki</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Przypadki sieciowe</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Konsultacje</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Szybkie przypadki</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Obserwacje</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Ulubione</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Badania</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>EKG spoczynkowe</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Holter EKG</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>Holter RR</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Powiązanie danych</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Wizyty</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnoza</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Statystyki</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Odcień</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Język</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Wybierz lekarza weryfikującego</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Dane podstawowe</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Ambulat.</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Szpital</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Nagły</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Przegląd</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>Nr karty</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Pobierz</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Nazwisko</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Nazwa fonet.</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Płeć</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Nieznana</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Mężczyzna</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Kobieta</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>Nr dowodu</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Wiek</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>lat</translation>
    </message>
    <message>
        <source>天</source>
        <translation>dni</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>Nr pacjenta</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>Nr raportu</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Data badania</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Typ karty</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>Nr karty pac.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>Nr ambulat.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>Nr hospit.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Oddział</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Łóżko</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Lekarz kierujący</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Oddział</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Wywiad</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Powiąż</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Zapisz</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>Nr zlecenia</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Pacjent</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Rozp. kliniczne</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Typ pacjenta</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Typ badania</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>EKG 12-odpr.</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>EKG 15-odpr.</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>EKG 18-odpr.</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>Wektokardiogram</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Test wysiłkowy</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Próba lekowa</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Typ raportu</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Wszystkie raporty</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Wszystkie EKG</translation>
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
        <translation>Data wizyty</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Data od</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Data do</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Niezbadane</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Grupa diagnoz</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Wyczyść</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Szukaj</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Nowy</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Szybkie badanie</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edytuj</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Badaj</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Osobny raport</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Otwórz raport</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Załóż rejestrator</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Zdejmij rejestrator</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Schemat odpr.</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Importuj przypadek</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Eksportuj przypadek</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Pobierz przypadek</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Usuń przypadek</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Dowolny</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Raport</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>Nr badania</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Oddz. kierujący</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Wszystko</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Priorytet</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Stan</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Surowe</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Niewydrukowane</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Niezweryfikowane</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Zdiagnozowane</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Zweryfikowane</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Więcej</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Lekarz weryfikujący</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Lekarz opisujący</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Opis</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Wniosek</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Wektor EKG</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Raport widma TCD</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Tylko mój oddział</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Podgląd</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Ulubione</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Weryfikuj</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Lista odbioru</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Plan statystyk</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Jakość regionalna</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Badania miesięczne</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Badania placówek</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Trudne konsultacje</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Liczba badań</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Przebieg konsultacji</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Śledzenie danych</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Odrzucone zapisy</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR wg wieku</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Załamek P wg wieku</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Rozkład QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Rytm wg wieku</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 wg wieku i płci</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Obciążenie</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Badania wg lekarza</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Badania wg oddziału</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Statystyki naukowe</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Szerokość QRS, rozpoznania komorowe</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Odstęp PR, preekscytacja</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc wg wieku, mężczyźni</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc wg wieku, kobiety</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Oblicz</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Tabela danych</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Eksportuj listę</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Wykres</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Typ wykresu</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Punktowy</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Liniowy</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Proste</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Słupkowy poziomy</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Kolumnowy</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Warstwowy</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Warstwowy gładki</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Kołowy</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Pierścieniowy</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Radarowy</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>Widok 3D</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Wg wierszy</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Wg kolumn</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Zapisz wykres</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Kopiuj</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Lista wizyt</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID hospit.</translation>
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
        <translation>Wybierz dane EKG</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Podgląd</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Krok 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Lista danych</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Niepowiązane</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Szukaj</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Okres</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Zaplanowane</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Zarejestrowane</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Wyszukiwanie</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Zaplanował</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Zarejestrował</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Bez obs.</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Obserw.</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Zapisz obserwację</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Pokaż raport</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Data planu</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Data wpisu</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Wynik obserwacji</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Wiadomości</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Czas zlecenia</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Wpisz...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Nazwisko pacjenta</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Placówka kier.</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Zlecający</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Przyjął</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Jedn. wieku</translation>
    </message>
    <message>
        <source>月</source>
        <translation>mies.</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Szukaj diagnozy</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Czas badania</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Stan konsultacji</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Dane powiązane</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Podgląd danych</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Dane pacjenta</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Adres</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Numer karty</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Badanie</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Dane do powiązania</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Resetuj</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Uruchom</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Przewiń</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Z rozpoznanymi</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Częst. przedsionk.</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Częst. komór</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Oś</translation>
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
        <translation>Frazy</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Zapisz jako</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>Tylko EKG</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>Tylko RR</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>EKG + RR</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Eksportuj</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Importuj</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Wniosek</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Przyp.</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Prędkość</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Wzm.</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Widok</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Siatka</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analizuj</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Pomiar</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>ud/min</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>Odstęp P-R</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Odstęp Q-T</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Kolumny</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Kolumna</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Nazwisko:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Zaplanował:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Data planu:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Zarejestrował:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Data wpisu:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Wynik obserwacji: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Zakończ obserwację</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Nowa wizyta</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Motyw</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Szybki podgląd</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Indeks</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Jednostka</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Data zlecenia</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Data raportu</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Oddział badający</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Wszystkie</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 wierszy, 0 stron</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 wierszy, %2 stron</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 wierszy, %2 stron</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pauza</translation>
    </message>
    <message>
        <source>%1年%2月</source>
        <translation>%2.%1</translation>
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
        <translation>Odstęp PR</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>Czas P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Oś P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Poprz. odpr.</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Nast. odpr.</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Dalej</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Dane kliniczne</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Dziś</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Wspólne zapisy</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Powiązane zapisy</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Tryb jednego odpr.</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Usuń scalenie</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Usuń zapis</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Usuń grupę</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Poprz. strona</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Nast. strona</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Pierwsza strona</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Ostatnia strona</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Scal 15 odpr.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Scal 18 odpr.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Podobne</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Scal zapisy</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Porównaj zapisy</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Ustawienia podst.</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Korekta odpr.</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Grupy odpr.</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Funkcje</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Cyrkiel równoległy</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Tryb: podgląd</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Cechy EKG</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Szybko 15 odpr.</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Szybko 18 odpr.</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Pomiar ramką</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Dane</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Zlecenie</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Diagnoza autom.</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Przejdź</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Rejestruj</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Dodatkowe odpr.</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>Nr urządzenia</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Czas raportu</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Czas wysłania</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>Kod ID</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Pod-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Ocena</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Powód zwrotu</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Atrybut</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Kod kreskowy</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Utworzono</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Wniosek</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>Nr przypadku</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Zablokowany</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Czas zapisu</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Czas trwania</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Typ odpr.</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Bateria pusta</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Czas analizy</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Czas wydruku</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Zapisz i zbadaj</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Zarejestrowano mniej niż %1 s; nie można zapisać danych</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Kontynuować rejestrację?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Zapisać dane?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Nie udało się zapisać danych (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Zatrzymaj</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Wybierz najwyżej trzy</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Ustawienia rejestracji</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>Czas rejestracji musi być całkowitą liczbą sekund od %1 do %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Trwa wysyłanie lub pobieranie...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Nie udało się zweryfikować plików</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>Plik EKG nie został pobrany. Pobrać go najpierw?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Nd</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Pn</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Wt</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Śr</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Cz</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Pt</translation>
    </message>
    <message>
        <source>六</source>
        <translation>So</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Miesiąc %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Błędny parametr</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Strona</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Przeciągnij, aby wybrać początek...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Dane oryginalne</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Wybrane</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Odprowadzenie</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Uwaga</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Popraw odprowadzenia</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>Plik nie istnieje!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Korekta: późniejsza naprawa błędnie podłączonych odprowadzeń</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Schemat korekty odprowadzeń</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Porównaj EKG    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Odprow. przedsercowe ½</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Nazwisko:%1 %2  Płeć:%3  Wiek:%4  Rozpoznanie:%5  Opis:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Powiązać bieżące EKG z pacjentem „%1”?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Dodatkowe odprowadzenia -- zmiana nazw</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Lupa pobudzenia</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>HR:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Pomiar odstępów</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Pomiar napięcia</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Narzędzia pomiarowe</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Wizyta: %1  Badanie: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Brak dostępnych oddziałów</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>To ostatni wiersz</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Uwaga</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Zapisano</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Ulubione przypadki</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>Usuwanie nie jest jeszcze dostępne</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Wybierz przypadek</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Operacja nie powiodła się</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Pobierz wniosek</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Przypadki kontrolne</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Inna stacja zablokowała przypadek; zostanie otwarty tylko do odczytu</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - brak badania</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Wybrane</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Stan przypadku</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - rozpoznano</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Resetuj dane</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Teraz otworzy się strona rozpoznania</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Zbadany, bez rozpoznania</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Ulubione</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Wykonaj zapytanie</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Oddział</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Wyczyść dane</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Badania w trakcie weryfikacji nie można otworzyć z przypadków sieciowych</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Nie można otworzyć zablokowanego przypadku</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Plik nie istnieje</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Brak lekarza do weryfikacji</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Przypadki sieciowe</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Najpierw wybierz przypadek</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Skoroszyt Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, rozdzielany przecinkami (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>Wyeksportowano listę odbioru. Otworzyć?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Lista odbioru raportów EKG</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Lp.</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Odebrano (podpis)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Operacja nie powiodła się!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>Wybrano przypadków: %1. Usunąć?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Wpisz numer karty systemu szpitalnego (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Nie udało się pobrać pacjenta z systemu HIS</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Pobrano pacjenta z systemu HIS</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Dane pacjenta</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Szukaj danych z tym samym dowodem</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Szukaj danych z tym samym nr pacjenta</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Szukaj danych z tym samym nr zlecenia</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Szukaj danych z tym samym nr ambulat./szpit.</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>To samo nazwisko i płeć</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Potwierdzić wynik weryfikacji?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Wywołano usługę weryfikacji</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>Połączenie z elektroniczną dokumentacją istnieje; tu jest tylko wywoływane.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Kliknięcie przypadku otwiera dokumentację elektroniczną</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>Przypadek czeka na wspólne rozpoznanie. Anulować?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Anulować wspólne rozpoznanie?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Wywołano usługę anulowania wspólnego rozpoznania</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>Przypadek czeka na konsultację. Anulować?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Anulować konsultację?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Wywołano usługę anulowania konsultacji</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Potwierdzić rozpoznanie i zakończyć wspólne rozpoznanie?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Potwierdzić rozpoznanie i zakończyć konsultację?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>Przypadek oznaczono jako rozpoznany</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>Przypadek oznaczono jako skonsultowany</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Zwrócić rozpoznanie?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Zwrot rozpoznania</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Wywołano usługę zwrotu rozpoznania</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Działa z „rozpoznaniem grupowym” i „konsultacją eksperta”: tylko dla przypadków z wnioskiem; kliknięcie oznacza przypadek jako „priorytetowy”.</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Dodaje przypadek do ulubionych; widoczny w Ulubionych.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>„Usuń raport” najpierw pyta; po potwierdzeniu usuwa EKG i rozpoznanie, zachowując przypadek i pacjenta.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Przełącz na widok</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Tryb: jedno odprowadzenie</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Zapisz wniosek</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Analiza i rozpoznanie</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Dodano wpis raportu</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>EKG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Usunąć bieżące EKG? Nie da się go przywrócić.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Cechy EKG: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Rozpoznanie: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Eksport nie powiódł się</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Wyeksportowano: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Zakończ konsultację</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Wewnętrzne wspólne rozpoznanie</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Wybierz lekarza</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Lekarz %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Rejestracja kontroli</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Najpierw przenieś lekarzy z listy kontroli w lewo</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Wybierz lekarzy do listy kontroli</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>Lista lekarzy kontroli jest pusta</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Anuluj wspólne rozpoznanie</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>Błędny port sieciowy</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>Folder danych nie istnieje; wybierz istniejący</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Podgląd wydruku</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>Rozpoznanie nie jest zapisane. Mimo to wyjść?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Wyjdź</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Podręcznik użytkownika</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Sprawdź aktualizacje</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Import przypadku</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Menu kontekstowe</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>Rozpoznanie nie jest zapisane. Mimo to zamknąć?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Urządzenia</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Sieć</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Zapisano ustawienia</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Zaawansowane</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Adres serwera</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>Moduł ABPM jest niedostępny</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Nie można weryfikować w trybie offline. Zaloguj się online, aby weryfikować.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Nie można odczytać badania z serwera; nic nie zweryfikowano.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>To badanie zostało już zweryfikowane.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>To badanie nie zostało przekazane do weryfikacji i nie może być zweryfikowane.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>Wynik weryfikacji zapisano, ale podpis się nie powiódł; badanie nadal czeka na weryfikację.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>Wynik weryfikacji podpisano, ale nie udało się oznaczyć badania jako zweryfikowanego.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Weryfikacja zakończona</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>EKG 12-odpr. + VKG 3-odpr.</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>EKG 12-odprowadzeniowe</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>EKG 15-odprowadzeniowe</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>EKG 16-odprowadzeniowe</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>EKG 18 odpr.</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Ustawienia COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Wyślij wniosek</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Wyślij rozpoznanie</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port COM</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Tymczas.</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Opinia konsultacji</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Badanie - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Analizy</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Odstęp</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Moduły</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Badania regionalne</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Ściana tylna</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Użyj portu COM</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Tydzień</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Dźwięk</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Sygnał dźwiękowy</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Czcionka</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Konsultacja zakończona</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>EKG na żywo</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Sprawdzone</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Dziennik debugowania</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>Do sprawdzenia</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Późne potencjały</translation>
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
        <translation>Z elektrokardiografu</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>FKG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Skanuj zlecenie</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Nazewnictwo formatu raportu</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Raporty</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Rejestr raportów</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Powtarzany sygnał</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Przydziel</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Folder danych</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Format daty</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Godzina</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Standard: dziecko</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Standard: dorosły</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Diagram drabinkowy</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Badania</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Szybkość</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Powiadomienia</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Wybór użytkownika</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Prośby o konsultację</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Prośby o rozpoznanie</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Oddział zlecający</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Dokumentacja elektr.</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Odświeżanie</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>Nr historii</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Obciążenie gmin</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Gminy miesięcznie</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Systemy zewnętrzne</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Statystyki</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>EKG mięśniowe</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Odświeżaj sam</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Generuj pod-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Dane zewnętrzne</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Konsultacja diagnostyczna</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Przegląd rozpoznania</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Opinia diagnostyczna</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Wybierz lekarzy:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Bieżnia</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Otwórz po rejestracji</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Czas (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Rejestrator</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Urządzenie rejestrujące</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Resetuj</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Próba atropinowa</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Data kontroli</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Znacznik kontroli</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Lekarze kontroli</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>EKG spoczynkowe</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>EKG HF</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Lekarz</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Opinia</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Czas</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Lekarze prowadzący</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Lekarze uprawnieni</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Akcja</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Ten rok</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Odrzucono połączenie urządzenia z %1</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Otwiera okno skanowania papierowego skierowania. Skan jest zapisywany z umówionym badaniem i można go później obejrzeć na stronie raportu diagnostycznego przyciskiem „Skierowanie”. (Potrzebny jest skaner lub podobne urządzenie.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Pobiera dane pacjenta z badania sieciowego i przypisuje je do bieżącego badania. Kliknięcie otwiera wybór badań sieciowych; przefiltruj, wybierz badanie sieciowe i potwierdź: jego dane pacjenta przechodzą do bieżącego badania.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Wybierz badanie i kliknij „Otwórz raport”: raport diagnostyczny pacjenta otworzy się w nowej karcie i zostanie pokazana strona raportu; 2. Gdy jedna stacja ma badanie otwarte, inna może je otworzyć tylko do odczytu i zostanie o tym powiadomiona; 3. Już otwarte badanie jest najpierw zapisywane i zamykane, potem otwiera się wybrane badanie. Po „Otwórz raport” zostanie pokazana strona diagnozy badania.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Dodatkowe lub nowe badanie bez przebiegu: raport zawierający tylko dane pacjenta i diagnozę. Kliknięcie otwiera stronę diagnozy z pustym obszarem przebiegu.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Wybierz badanie i kliknij Pokaż: raport diagnostyczny pacjenta otworzy się w nowej karcie i zostanie pokazana strona raportu; 2. Gdy jedna stacja ma badanie otwarte, inna może je otworzyć tylko do odczytu i zostanie o tym powiadomiona; 3. Już otwarte badanie jest najpierw zapisywane i zamykane, potem otwiera się wybrane badanie.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dekstrokardia (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Prawa klatka (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Ściana tylna (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Ściana tylna, prawa klatka (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Prawa klatka, ściana tylna (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>Analiza nie dała wyniku dla tego zapisu.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>nie można utworzyć nazwy pliku eksportu</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>biblioteka eksportu jest niedostępna</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>nie można zapisać pliku</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>nie odczytano żądania GDT z</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>nie można odczytać pliku żądania GDT:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>identyfikator odbiorcy GDT (pole 8315) jest pusty lub dłuższy niż 8 znaków</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>identyfikator nadawcy GDT (pole 8316) jest pusty lub dłuższy niż 8 znaków</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>rekord przypadku jest niekompletny</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 synchronicznie</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 czas rzeczywisty</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 synchronicznie</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 kolumny</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Diagnoza priorytetowa</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Bez siatki</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Usuń raport</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Druk jednego odprowadzenia</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Jedno odprowadzenie</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Odprowadzenia kolejno</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Poprzednie przypadki</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Kopiuj obraz EKG</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Duża siatka</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Mała siatka</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Eksportuj DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Eksportuj GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Eksportuj PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Eksportuj XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Eksportuj obraz</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Szablony raportu</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Dodaj do ulubionych</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Odwiedź stronę</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Informacje o przypadku</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Biały</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Różowy</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Czerwony</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Zielony</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Niebieski</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Czarny</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Filtr EMG</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Odprowadzenia kończynowe</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Odprowadzenia przedsercowe</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Odprowadzenia rytmu</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Telekonsultacja</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Odprowadzenia ciągłe</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Filtr DP 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Filtr DP 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Filtr DP 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Filtr DP 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Filtr GP 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Filtr GP 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Filtr sieci 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Filtr sieci 60Hz</translation>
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
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Ponów</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Przerwij</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignoruj</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Tak</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Nie</translation>
    </message>
</context>
</TS>
