<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>VelmoraVcgEx</name>
    <message>
        <source>11001</source>
        <comment>姓名</comment>
        <translation>Jméno</translation>
    </message>
    <message>
        <source>11002</source>
        <comment>性别</comment>
        <translation>Pohlaví</translation>
    </message>
    <message>
        <source>11003</source>
        <comment>年龄</comment>
        <translation>Věk</translation>
    </message>
    <message>
        <source>11004</source>
        <comment>岁</comment>
        <translation>r</translation>
    </message>
    <message>
        <source>11005</source>
        <comment>月</comment>
        <translation>m</translation>
    </message>
    <message>
        <source>11006</source>
        <comment>天</comment>
        <translation>d</translation>
    </message>
    <message>
        <source>11007</source>
        <comment>身高</comment>
        <translation>Výška</translation>
    </message>
    <message>
        <source>11008</source>
        <comment>体重</comment>
        <translation>Hmotnost</translation>
    </message>
    <message>
        <source>11009</source>
        <comment>血压</comment>
        <translation>Tlak</translation>
    </message>
    <message>
        <source>11010</source>
        <comment>民族</comment>
        <translation>Etnikum</translation>
    </message>
    <message>
        <source>11011</source>
        <comment>药物</comment>
        <translation>Léky</translation>
    </message>
    <message>
        <source>11012</source>
        <comment>症状</comment>
        <translation>Příznaky</translation>
    </message>
    <message>
        <source>11013</source>
        <comment>起搏器</comment>
        <translation>Kardiostimulátor</translation>
    </message>
    <message>
        <source>11014</source>
        <comment>有</comment>
        <translation>Ano</translation>
    </message>
    <message>
        <source>11015</source>
        <comment>无</comment>
        <translation>Ne</translation>
    </message>
    <message>
        <source>11016</source>
        <comment>测量值</comment>
        <translation>Měření</translation>
    </message>
    <message>
        <source>11017</source>
        <comment>心率</comment>
        <translation>Tepová frekvence</translation>
    </message>
    <message>
        <source>11018</source>
        <comment>心率</comment>
        <translation>TF</translation>
    </message>
    <message>
        <source>11019</source>
        <comment>P波时限</comment>
        <translation>Trvání P</translation>
    </message>
    <message>
        <source>11020</source>
        <comment>PR间期</comment>
        <translation>Interval PR</translation>
    </message>
    <message>
        <source>11021</source>
        <comment>QRS时限</comment>
        <translation>Trvání QRS</translation>
    </message>
    <message>
        <source>11022</source>
        <comment>QT/QTc</comment>
        <translation>QT/QTc</translation>
    </message>
    <message>
        <source>11023</source>
        <comment>度</comment>
        <translation>st.</translation>
    </message>
    <message>
        <source>11024</source>
        <comment>电轴</comment>
        <translation>Osa</translation>
    </message>
    <message>
        <source>11025</source>
        <comment>RV5/SV1</comment>
        <translation>RV5/SV1</translation>
    </message>
    <message>
        <source>11026</source>
        <comment>RV5+SV1</comment>
        <translation>RV5+SV1</translation>
    </message>
    <message>
        <source>11027</source>
        <comment>检查号</comment>
        <translation>Č. vyšetření</translation>
    </message>
    <message>
        <source>11028</source>
        <comment>病历号</comment>
        <translation>Č. záznamu</translation>
    </message>
    <message>
        <source>11029</source>
        <comment>科室</comment>
        <translation>Oddělení</translation>
    </message>
    <message>
        <source>11030</source>
        <comment>床号</comment>
        <translation>Lůžko</translation>
    </message>
    <message>
        <source>11031</source>
        <comment>门诊号</comment>
        <translation>Č. ambulantní</translation>
    </message>
    <message>
        <source>11032</source>
        <comment>住院号</comment>
        <translation>Č. hospitalizace</translation>
    </message>
    <message>
        <source>11033</source>
        <comment>检查时间</comment>
        <translation>Čas vyšetření</translation>
    </message>
    <message>
        <source>11034</source>
        <comment>单位</comment>
        <translation>Jednotka</translation>
    </message>
    <message>
        <source>11035</source>
        <comment>心电图特征</comment>
        <translation>Znaky EKG</translation>
    </message>
    <message>
        <source>11036</source>
        <comment>心电图诊断</comment>
        <translation>Diagnóza EKG</translation>
    </message>
    <message>
        <source>11037</source>
        <comment>诊断</comment>
        <translation>Diagnóza</translation>
    </message>
    <message>
        <source>11038</source>
        <comment>结论</comment>
        <translation>Závěr</translation>
    </message>
    <message>
        <source>11039</source>
        <comment>心电图报告单</comment>
        <translation>Zpráva EKG</translation>
    </message>
    <message>
        <source>11040</source>
        <comment>心向量图报告单</comment>
        <translation>Zpráva VKG</translation>
    </message>
    <message>
        <source>11041</source>
        <comment>男</comment>
        <translation>Muž</translation>
    </message>
    <message>
        <source>11042</source>
        <comment>女</comment>
        <translation>Žena</translation>
    </message>
    <message>
        <source>11043</source>
        <comment>诊断提示</comment>
        <translation>Diagnóza</translation>
    </message>
    <message>
        <source>11044</source>
        <comment>科室</comment>
        <translation>Oddělení</translation>
    </message>
    <message>
        <source>11045</source>
        <comment>医生</comment>
        <translation>Lékař</translation>
    </message>
    <message>
        <source>11046</source>
        <comment>打印时间</comment>
        <translation>Vytištěno</translation>
    </message>
    <message>
        <source>11047</source>
        <comment>页</comment>
        <translation>Strana</translation>
    </message>
    <message>
        <source>11048</source>
        <comment>共</comment>
        <translation>z</translation>
    </message>
    <message>
        <source>11049</source>
        <comment>导联</comment>
        <translation>Svod</translation>
    </message>
    <message>
        <source>11050</source>
        <comment>滤波</comment>
        <translation>Filtr</translation>
    </message>
    <message>
        <source>11051</source>
        <comment>走纸速度</comment>
        <translation>Rychlost</translation>
    </message>
    <message>
        <source>11052</source>
        <comment>灵敏度</comment>
        <translation>Citlivost</translation>
    </message>
    <message>
        <source>11053</source>
        <comment>增益</comment>
        <translation>Zesílení</translation>
    </message>
    <message>
        <source>11054</source>
        <comment>播放</comment>
        <translation>Přehrát</translation>
    </message>
    <message>
        <source>11055</source>
        <comment>暂停</comment>
        <translation>Pauza</translation>
    </message>
    <message>
        <source>11056</source>
        <comment>停止</comment>
        <translation>Stop</translation>
    </message>
    <message>
        <source>11057</source>
        <comment>结束</comment>
        <translation>Konec</translation>
    </message>
    <message>
        <source>11058</source>
        <comment>速度</comment>
        <translation>Rychlost</translation>
    </message>
    <message>
        <source>11059</source>
        <comment>平面</comment>
        <translation>Rovina</translation>
    </message>
    <message>
        <source>11060</source>
        <comment>全部</comment>
        <translation>Vše</translation>
    </message>
    <message>
        <source>11061</source>
        <comment>环</comment>
        <translation>Smyčka</translation>
    </message>
    <message>
        <source>11062</source>
        <comment>动画</comment>
        <translation>Animace</translation>
    </message>
    <message>
        <source>11063</source>
        <comment>连续</comment>
        <translation>Souvislá</translation>
    </message>
    <message>
        <source>11064</source>
        <comment>逐环</comment>
        <translation>Po smyčkách</translation>
    </message>
    <message>
        <source>11065</source>
        <comment>无动画</comment>
        <translation>Bez animace</translation>
    </message>
    <message>
        <source>11066</source>
        <comment>放大</comment>
        <translation>Zvětšit</translation>
    </message>
    <message>
        <source>11067</source>
        <comment>还原</comment>
        <translation>Obnovit</translation>
    </message>
    <message>
        <source>11068</source>
        <comment>最小化</comment>
        <translation>Minimalizovat</translation>
    </message>
    <message>
        <source>11069</source>
        <comment>关闭</comment>
        <translation>Zavřít</translation>
    </message>
    <message>
        <source>11070</source>
        <comment>复合波</comment>
        <translation>Komplex</translation>
    </message>
    <message>
        <source>11071</source>
        <comment>分析结果</comment>
        <translation>Výsledky</translation>
    </message>
    <message>
        <source>11072</source>
        <comment>角度</comment>
        <translation>Úhel</translation>
    </message>
    <message>
        <source>11073</source>
        <comment>额面</comment>
        <translation>Frontální</translation>
    </message>
    <message>
        <source>11074</source>
        <comment>横面</comment>
        <translation>Horizontální</translation>
    </message>
    <message>
        <source>11075</source>
        <comment>右侧面</comment>
        <translation>Pravá sagitální</translation>
    </message>
    <message>
        <source>11076</source>
        <comment>幅度(mv)/角度(度)</comment>
        <translation>Amplituda (mV)/úhel (°)</translation>
    </message>
    <message>
        <source>11077</source>
        <comment>心向量图</comment>
        <translation>Vektorkardiogram</translation>
    </message>
    <message>
        <source>11078</source>
        <comment>时间心向量图</comment>
        <translation>Časový vektorkardiogram</translation>
    </message>
    <message>
        <source>11079</source>
        <comment>心向量图(单环)</comment>
        <translation>Vektorkardiogram (jedna smyčka)</translation>
    </message>
    <message>
        <source>11080</source>
        <comment>综合心向量图</comment>
        <translation>Souhrnný vektorkardiogram</translation>
    </message>
    <message>
        <source>11081</source>
        <comment>VCG综合参数</comment>
        <translation>Parametry VKG</translation>
    </message>
    <message>
        <source>11082</source>
        <comment>QRS环</comment>
        <translation>Smyčka QRS</translation>
    </message>
    <message>
        <source>11083</source>
        <comment>P环</comment>
        <translation>Smyčka P</translation>
    </message>
    <message>
        <source>11084</source>
        <comment>T环</comment>
        <translation>Smyčka T</translation>
    </message>
    <message>
        <source>11085</source>
        <comment>三环合一</comment>
        <translation>Všechny smyčky</translation>
    </message>
    <message>
        <source>11086</source>
        <comment>QRS环最大向量幅度</comment>
        <translation>Amplituda max. vektoru QRS</translation>
    </message>
    <message>
        <source>11087</source>
        <comment>P环最大向量幅度</comment>
        <translation>Amplituda max. vektoru P</translation>
    </message>
    <message>
        <source>11088</source>
        <comment>T环最大向量幅度</comment>
        <translation>Amplituda max. vektoru T</translation>
    </message>
    <message>
        <source>11089</source>
        <comment>QRS环最大向量角度</comment>
        <translation>Úhel max. vektoru QRS</translation>
    </message>
    <message>
        <source>11090</source>
        <comment>P环最大向量角度</comment>
        <translation>Úhel max. vektoru P</translation>
    </message>
    <message>
        <source>11091</source>
        <comment>T环最大向量角度</comment>
        <translation>Úhel max. vektoru T</translation>
    </message>
    <message>
        <source>11092</source>
        <comment>T波起点</comment>
        <translation>Začátek T</translation>
    </message>
    <message>
        <source>11093</source>
        <comment>T波终点</comment>
        <translation>Konec T</translation>
    </message>
    <message>
        <source>11094</source>
        <comment>秒</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>11095</source>
        <comment>幅度</comment>
        <translation>Amplituda</translation>
    </message>
    <message>
        <source>11096</source>
        <comment>心向量分析</comment>
        <translation>Analýza VKG</translation>
    </message>
    <message>
        <source>11097</source>
        <comment>毫秒/点</comment>
        <translation>ms/bod</translation>
    </message>
    <message>
        <source>11098</source>
        <comment>打印</comment>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>11099</source>
        <comment>心向量报告单</comment>
        <translation>Zpráva VKG</translation>
    </message>
    <message>
        <source>11100</source>
        <comment>CW</comment>
        <translation>po směru</translation>
    </message>
    <message>
        <source>11101</source>
        <comment>CCW</comment>
        <translation>proti směru</translation>
    </message>
    <message>
        <source>11102</source>
        <comment>投影面</comment>
        <translation>Rovina</translation>
    </message>
    <message>
        <source>11103</source>
        <comment>运行时间</comment>
        <translation>Trvání</translation>
    </message>
    <message>
        <source>11104</source>
        <comment>最大向量</comment>
        <translation>Max. vektor</translation>
    </message>
    <message>
        <source>11105</source>
        <comment>面积</comment>
        <translation>Plocha</translation>
    </message>
    <message>
        <source>11106</source>
        <comment>运行方向</comment>
        <translation>Směr rotace</translation>
    </message>
    <message>
        <source>11107</source>
        <comment>T环长宽比</comment>
        <translation>Smyčka T délka/šířka</translation>
    </message>
    <message>
        <source>11108</source>
        <comment>夹角</comment>
        <translation>Úhel</translation>
    </message>
    <message>
        <source>11109</source>
        <comment>Ⅰ象限面积</comment>
        <translation>Plocha kvadrantu I</translation>
    </message>
    <message>
        <source>11110</source>
        <comment>Ⅱ象限面积</comment>
        <translation>Plocha kvadrantu II</translation>
    </message>
    <message>
        <source>11111</source>
        <comment>Ⅲ象限面积</comment>
        <translation>Plocha kvadrantu III</translation>
    </message>
    <message>
        <source>11112</source>
        <comment>Ⅳ象限面积</comment>
        <translation>Plocha kvadrantu IV</translation>
    </message>
    <message>
        <source>11113</source>
        <comment>[旋转方向和平面最大向量]</comment>
        <translation>[Směr rotace a maximální vektor v rovinách]</translation>
    </message>
    <message>
        <source>11114</source>
        <comment>[QRS环向量初始运行40ms]</comment>
        <translation>[Smyčka QRS, prvních 40 ms]</translation>
    </message>
    <message>
        <source>11115</source>
        <comment>[QRS环面积]</comment>
        <translation>[Plocha smyčky QRS]</translation>
    </message>
    <message>
        <source>11116</source>
        <comment>T向量环参数</comment>
        <translation>Parametry smyčky T</translation>
    </message>
    <message>
        <source>11117</source>
        <comment>[P,QRS,T环间期(ms)]</comment>
        <translation>[Trvání smyček P, QRS, T (ms)]</translation>
    </message>
    <message>
        <source>11118</source>
        <comment>医生签名</comment>
        <translation>Podpis lékaře</translation>
    </message>
    <message>
        <source>11119</source>
        <comment>P向量环参数表</comment>
        <translation>Parametry smyčky P</translation>
    </message>
    <message>
        <source>11120</source>
        <comment>QRS向量环参数表</comment>
        <translation>Parametry smyčky QRS</translation>
    </message>
    <message>
        <source>11121</source>
        <comment>QRS向量环初始40ms运行参数表</comment>
        <translation>Smyčka QRS, prvních 40 ms</translation>
    </message>
    <message>
        <source>11122</source>
        <comment>时间</comment>
        <translation>Čas</translation>
    </message>
    <message>
        <source>11123</source>
        <comment>无文件名</comment>
        <translation>Chybí název souboru</translation>
    </message>
    <message>
        <source>11124</source>
        <comment>该文件不能分析</comment>
        <translation>Tento soubor nelze analyzovat</translation>
    </message>
    <message>
        <source>11125</source>
        <comment>提示</comment>
        <translation>Upozornění</translation>
    </message>
    <message>
        <source>11126</source>
        <comment>读取数据错误</comment>
        <translation>Chyba při čtení dat</translation>
    </message>
    <message>
        <source>11127</source>
        <comment>注：所有参数和结论需经医生最终确认。</comment>
        <translation>Poznámka: všechny parametry a závěry musí potvrdit lékař.</translation>
    </message>
</context>
<context>
    <name>VelmoraVcgEx/templates</name>
    <message>
        <source>4000/4002</source>
        <comment>用户信息</comment>
        <translation>Pacient</translation>
    </message>
    <message>
        <source>4000/4003</source>
        <comment>诊断</comment>
        <translation>Diagnostikovat</translation>
    </message>
    <message>
        <source>4000/4005</source>
        <comment>打印预览</comment>
        <translation>Náhled</translation>
    </message>
    <message>
        <source>4000/4006</source>
        <comment>打印</comment>
        <translation>Tisk</translation>
    </message>
    <message>
        <source>4001/1</source>
        <comment>回放模式</comment>
        <translation>Přehrávání</translation>
    </message>
    <message>
        <source>4001/2</source>
        <comment>速度</comment>
        <translation>Rychlost</translation>
    </message>
    <message>
        <source>4001/3</source>
        <comment>X</comment>
        <translation>X</translation>
    </message>
    <message>
        <source>4001/4</source>
        <comment>增益</comment>
        <translation>Zesílení</translation>
    </message>
    <message>
        <source>4001/4007</source>
        <comment>三面总览</comment>
        <translation>Tři roviny</translation>
    </message>
    <message>
        <source>4001/4008</source>
        <comment>额面</comment>
        <translation>Frontální</translation>
    </message>
    <message>
        <source>4001/4009</source>
        <comment>横面</comment>
        <translation>Horizontální</translation>
    </message>
    <message>
        <source>4001/4010</source>
        <comment>右侧面</comment>
        <translation>Pravá sagitální</translation>
    </message>
    <message>
        <source>4001/4011</source>
        <comment>三环合一</comment>
        <translation>Všechny smyčky</translation>
    </message>
    <message>
        <source>4001/4012</source>
        <comment>QRS环</comment>
        <translation>Smyčka QRS</translation>
    </message>
    <message>
        <source>4001/4013</source>
        <comment>P环</comment>
        <translation>Smyčka P</translation>
    </message>
    <message>
        <source>4001/4014</source>
        <comment>T环</comment>
        <translation>Smyčka T</translation>
    </message>
    <message>
        <source>4001/4015</source>
        <comment>静止</comment>
        <translation>Statický</translation>
    </message>
    <message>
        <source>4001/4016</source>
        <comment>模式1</comment>
        <translation>Režim 1</translation>
    </message>
    <message>
        <source>4001/4017</source>
        <comment>模式2</comment>
        <translation>Režim 2</translation>
    </message>
    <message>
        <source>4001/4018</source>
        <comment>播放</comment>
        <translation>Přehrát</translation>
    </message>
    <message>
        <source>4001/4019</source>
        <comment>暂停</comment>
        <translation>Pauza</translation>
    </message>
    <message>
        <source>4001/4020</source>
        <comment>停止</comment>
        <translation>Stop</translation>
    </message>
    <message>
        <source>4001/4021</source>
        <comment>最后</comment>
        <translation>Konec</translation>
    </message>
    <message>
        <source>4001/4024</source>
        <comment>打印复合波</comment>
        <translation>Tisk komplexu</translation>
    </message>
    <message>
        <source>4016/0</source>
        <comment>&amp;PaperSpeed</comment>
        <translation>&amp;Rychlost papíru</translation>
    </message>
    <message>
        <source>4016/32771</source>
        <comment>12.5 mm/s</comment>
        <translation>12.5 mm/s</translation>
    </message>
    <message>
        <source>4016/32772</source>
        <comment>25 mm/s</comment>
        <translation>25 mm/s</translation>
    </message>
    <message>
        <source>4016/32773</source>
        <comment>50 mm/s</comment>
        <translation>50 mm/s</translation>
    </message>
    <message>
        <source>4017/0</source>
        <comment>Gain</comment>
        <translation>Zesílení</translation>
    </message>
    <message>
        <source>4017/32774</source>
        <comment>5 mm/mV</comment>
        <translation>5 mm/mV</translation>
    </message>
    <message>
        <source>4017/32775</source>
        <comment>10 mm/mV</comment>
        <translation>10 mm/mV</translation>
    </message>
    <message>
        <source>4017/32776</source>
        <comment>20 mm/mV</comment>
        <translation>20 mm/mV</translation>
    </message>
</context>
</TS>
