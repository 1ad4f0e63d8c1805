<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>VelmoraVcgEx</name>
    <message>
        <source>11001</source>
        <comment>姓名</comment>
        <translation>Имя</translation>
    </message>
    <message>
        <source>11002</source>
        <comment>性别</comment>
        <translation>Пол</translation>
    </message>
    <message>
        <source>11003</source>
        <comment>年龄</comment>
        <translation>Возраст</translation>
    </message>
    <message>
        <source>11004</source>
        <comment>岁</comment>
        <translation>л</translation>
    </message>
    <message>
        <source>11005</source>
        <comment>月</comment>
        <translation>мес</translation>
    </message>
    <message>
        <source>11006</source>
        <comment>天</comment>
        <translation>д</translation>
    </message>
    <message>
        <source>11007</source>
        <comment>身高</comment>
        <translation>Рост</translation>
    </message>
    <message>
        <source>11008</source>
        <comment>体重</comment>
        <translation>Вес</translation>
    </message>
    <message>
        <source>11009</source>
        <comment>血压</comment>
        <translation>Давление</translation>
    </message>
    <message>
        <source>11010</source>
        <comment>民族</comment>
        <translation>Раса</translation>
    </message>
    <message>
        <source>11011</source>
        <comment>药物</comment>
        <translation>Препараты</translation>
    </message>
    <message>
        <source>11012</source>
        <comment>症状</comment>
        <translation>Симптомы</translation>
    </message>
    <message>
        <source>11013</source>
        <comment>起搏器</comment>
        <translation>Кардиостимулятор</translation>
    </message>
    <message>
        <source>11014</source>
        <comment>有</comment>
        <translation>Есть</translation>
    </message>
    <message>
        <source>11015</source>
        <comment>无</comment>
        <translation>Нет</translation>
    </message>
    <message>
        <source>11016</source>
        <comment>测量值</comment>
        <translation>Измерения</translation>
    </message>
    <message>
        <source>11017</source>
        <comment>心率</comment>
        <translation>ЧСС</translation>
    </message>
    <message>
        <source>11018</source>
        <comment>心率</comment>
        <translation>ЧСС</translation>
    </message>
    <message>
        <source>11019</source>
        <comment>P波时限</comment>
        <translation>Длит. P</translation>
    </message>
    <message>
        <source>11020</source>
        <comment>PR间期</comment>
        <translation>Интервал PR</translation>
    </message>
    <message>
        <source>11021</source>
        <comment>QRS时限</comment>
        <translation>Длит. QRS</translation>
    </message>
    <message>
        <source>11022</source>
        <comment>QT/QTc</comment>
        <translation>QT/QTc</translation>
    </message>
    <message>
        <source>11023</source>
        <comment>度</comment>
        <translation>град</translation>
    </message>
    <message>
        <source>11024</source>
        <comment>电轴</comment>
        <translation>Ось</translation>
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
        <translation>№ исследования</translation>
    </message>
    <message>
        <source>11028</source>
        <comment>病历号</comment>
        <translation>№ записи</translation>
    </message>
    <message>
        <source>11029</source>
        <comment>科室</comment>
        <translation>Отделение</translation>
    </message>
    <message>
        <source>11030</source>
        <comment>床号</comment>
        <translation>Койка</translation>
    </message>
    <message>
        <source>11031</source>
        <comment>门诊号</comment>
        <translation>№ амбулат.</translation>
    </message>
    <message>
        <source>11032</source>
        <comment>住院号</comment>
        <translation>№ стационара</translation>
    </message>
    <message>
        <source>11033</source>
        <comment>检查时间</comment>
        <translation>Время исследования</translation>
    </message>
    <message>
        <source>11034</source>
        <comment>单位</comment>
        <translation>Ед.</translation>
    </message>
    <message>
        <source>11035</source>
        <comment>心电图特征</comment>
        <translation>Признаки ЭКГ</translation>
    </message>
    <message>
        <source>11036</source>
        <comment>心电图诊断</comment>
        <translation>Заключение ЭКГ</translation>
    </message>
    <message>
        <source>11037</source>
        <comment>诊断</comment>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>11038</source>
        <comment>结论</comment>
        <translation>Вывод</translation>
    </message>
    <message>
        <source>11039</source>
        <comment>心电图报告单</comment>
        <translation>Отчёт ЭКГ</translation>
    </message>
    <message>
        <source>11040</source>
        <comment>心向量图报告单</comment>
        <translation>Отчёт ВКГ</translation>
    </message>
    <message>
        <source>11041</source>
        <comment>男</comment>
        <translation>Муж.</translation>
    </message>
    <message>
        <source>11042</source>
        <comment>女</comment>
        <translation>Жен.</translation>
    </message>
    <message>
        <source>11043</source>
        <comment>诊断提示</comment>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>11044</source>
        <comment>科室</comment>
        <translation>Отделение</translation>
    </message>
    <message>
        <source>11045</source>
        <comment>医生</comment>
        <translation>Врач</translation>
    </message>
    <message>
        <source>11046</source>
        <comment>打印时间</comment>
        <translation>Время печати</translation>
    </message>
    <message>
        <source>11047</source>
        <comment>页</comment>
        <translation>Стр.</translation>
    </message>
    <message>
        <source>11048</source>
        <comment>共</comment>
        <translation>из</translation>
    </message>
    <message>
        <source>11049</source>
        <comment>导联</comment>
        <translation>Отведение</translation>
    </message>
    <message>
        <source>11050</source>
        <comment>滤波</comment>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>11051</source>
        <comment>走纸速度</comment>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>11052</source>
        <comment>灵敏度</comment>
        <translation>Чувствительность</translation>
    </message>
    <message>
        <source>11053</source>
        <comment>增益</comment>
        <translation>Усиление</translation>
    </message>
    <message>
        <source>11054</source>
        <comment>播放</comment>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>11055</source>
        <comment>暂停</comment>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>11056</source>
        <comment>停止</comment>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>11057</source>
        <comment>结束</comment>
        <translation>Конец</translation>
    </message>
    <message>
        <source>11058</source>
        <comment>速度</comment>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>11059</source>
        <comment>平面</comment>
        <translation>Плоскость</translation>
    </message>
    <message>
        <source>11060</source>
        <comment>全部</comment>
        <translation>Все</translation>
    </message>
    <message>
        <source>11061</source>
        <comment>环</comment>
        <translation>Петля</translation>
    </message>
    <message>
        <source>11062</source>
        <comment>动画</comment>
        <translation>Анимация</translation>
    </message>
    <message>
        <source>11063</source>
        <comment>连续</comment>
        <translation>Непрерывно</translation>
    </message>
    <message>
        <source>11064</source>
        <comment>逐环</comment>
        <translation>По петлям</translation>
    </message>
    <message>
        <source>11065</source>
        <comment>无动画</comment>
        <translation>Без анимации</translation>
    </message>
    <message>
        <source>11066</source>
        <comment>放大</comment>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>11067</source>
        <comment>还原</comment>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>11068</source>
        <comment>最小化</comment>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>11069</source>
        <comment>关闭</comment>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>11070</source>
        <comment>复合波</comment>
        <translation>Комплекс</translation>
    </message>
    <message>
        <source>11071</source>
        <comment>分析结果</comment>
        <translation>Результаты</translation>
    </message>
    <message>
        <source>11072</source>
        <comment>角度</comment>
        <translation>Угол</translation>
    </message>
    <message>
        <source>11073</source>
        <comment>额面</comment>
        <translation>Фронтальная</translation>
    </message>
    <message>
        <source>11074</source>
        <comment>横面</comment>
        <translation>Горизонтальная</translation>
    </message>
    <message>
        <source>11075</source>
        <comment>右侧面</comment>
        <translation>Правая сагиттальная</translation>
    </message>
    <message>
        <source>11076</source>
        <comment>幅度(mv)/角度(度)</comment>
        <translation>Амплитуда (мВ)/угол (°)</translation>
    </message>
    <message>
        <source>11077</source>
        <comment>心向量图</comment>
        <translation>Векторкардиограмма</translation>
    </message>
    <message>
        <source>11078</source>
        <comment>时间心向量图</comment>
        <translation>Временная ВКГ</translation>
    </message>
    <message>
        <source>11079</source>
        <comment>心向量图(单环)</comment>
        <translation>ВКГ (одна петля)</translation>
    </message>
    <message>
        <source>11080</source>
        <comment>综合心向量图</comment>
        <translation>Сводная ВКГ</translation>
    </message>
    <message>
        <source>11081</source>
        <comment>VCG综合参数</comment>
        <translation>Параметры ВКГ</translation>
    </message>
    <message>
        <source>11082</source>
        <comment>QRS环</comment>
        <translation>Петля QRS</translation>
    </message>
    <message>
        <source>11083</source>
        <comment>P环</comment>
        <translation>Петля P</translation>
    </message>
    <message>
        <source>11084</source>
        <comment>T环</comment>
        <translation>Петля T</translation>
    </message>
    <message>
        <source>11085</source>
        <comment>三环合一</comment>
        <translation>Все петли</translation>
    </message>
    <message>
        <source>11086</source>
        <comment>QRS环最大向量幅度</comment>
        <translation>Амплитуда макс. вектора QRS</translation>
    </message>
    <message>
        <source>11087</source>
        <comment>P环最大向量幅度</comment>
        <translation>Амплитуда макс. вектора P</translation>
    </message>
    <message>
        <source>11088</source>
        <comment>T环最大向量幅度</comment>
        <translation>Амплитуда макс. вектора T</translation>
    </message>
    <message>
        <source>11089</source>
        <comment>QRS环最大向量角度</comment>
        <translation>Угол макс. вектора QRS</translation>
    </message>
    <message>
        <source>11090</source>
        <comment>P环最大向量角度</comment>
        <translation>Угол макс. вектора P</translation>
    </message>
    <message>
        <source>11091</source>
        <comment>T环最大向量角度</comment>
        <translation>Угол макс. вектора T</translation>
    </message>
    <message>
        <source>11092</source>
        <comment>T波起点</comment>
        <translation>Начало T</translation>
    </message>
    <message>
        <source>11093</source>
        <comment>T波终点</comment>
        <translation>Конец T</translation>
    </message>
    <message>
        <source>11094</source>
        <comment>秒</comment>
        <translation>с</translation>
    </message>
    <message>
        <source>11095</source>
        <comment>幅度</comment>
        <translation>Амплитуда</translation>
    </message>
    <message>
        <source>11096</source>
        <comment>心向量分析</comment>
        <translation>Анализ ВКГ</translation>
    </message>
    <message>
        <source>11097</source>
        <comment>毫秒/点</comment>
        <translation>мс/точка</translation>
    </message>
    <message>
        <source>11098</source>
        <comment>打印</comment>
        <translation>Печать</translation>
    </message>
    <message>
        <source>11099</source>
        <comment>心向量报告单</comment>
        <translation>Отчёт ВКГ</translation>
    </message>
    <message>
        <source>11100</source>
        <comment>CW</comment>
        <translation>по ч.с.</translation>
    </message>
    <message>
        <source>11101</source>
        <comment>CCW</comment>
        <translation>против ч.с.</translation>
    </message>
    <message>
        <source>11102</source>
        <comment>投影面</comment>
        <translation>Плоскость</translation>
    </message>
    <message>
        <source>11103</source>
        <comment>运行时间</comment>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>11104</source>
        <comment>最大向量</comment>
        <translation>Макс. вектор</translation>
    </message>
    <message>
        <source>11105</source>
        <comment>面积</comment>
        <translation>Площадь</translation>
    </message>
    <message>
        <source>11106</source>
        <comment>运行方向</comment>
        <translation>Направление</translation>
    </message>
    <message>
        <source>11107</source>
        <comment>T环长宽比</comment>
        <translation>Дл./шир. петли T</translation>
    </message>
    <message>
        <source>11108</source>
        <comment>夹角</comment>
        <translation>Угол</translation>
    </message>
    <message>
        <source>11109</source>
        <comment>Ⅰ象限面积</comment>
        <translation>Площадь I кв.</translation>
    </message>
    <message>
        <source>11110</source>
        <comment>Ⅱ象限面积</comment>
        <translation>Площадь II кв.</translation>
    </message>
    <message>
        <source>11111</source>
        <comment>Ⅲ象限面积</comment>
        <translation>Площадь III кв.</translation>
    </message>
    <message>
        <source>11112</source>
        <comment>Ⅳ象限面积</comment>
        <translation>Площадь IV кв.</translation>
    </message>
    <message>
        <source>11113</source>
        <comment>[旋转方向和平面最大向量]</comment>
        <translation>[Направление вращения и максимальный вектор]</translation>
    </message>
    <message>
        <source>11114</source>
        <comment>[QRS环向量初始运行40ms]</comment>
        <translation>[Петля QRS, первые 40 мс]</translation>
    </message>
    <message>
        <source>11115</source>
        <comment>[QRS环面积]</comment>
        <translation>[Площадь петли QRS]</translation>
    </message>
    <message>
        <source>11116</source>
        <comment>T向量环参数</comment>
        <translation>Параметры петли T</translation>
    </message>
    <message>
        <source>11117</source>
        <comment>[P,QRS,T环间期(ms)]</comment>
        <translation>[Длительность петель P, QRS, T (мс)]</translation>
    </message>
    <message>
        <source>11118</source>
        <comment>医生签名</comment>
        <translation>Подпись врача</translation>
    </message>
    <message>
        <source>11119</source>
        <comment>P向量环参数表</comment>
        <translation>Параметры петли P</translation>
    </message>
    <message>
        <source>11120</source>
        <comment>QRS向量环参数表</comment>
        <translation>Параметры петли QRS</translation>
    </message>
    <message>
        <source>11121</source>
        <comment>QRS向量环初始40ms运行参数表</comment>
        <translation>Петля QRS, первые 40 мс</translation>
    </message>
    <message>
        <source>11122</source>
        <comment>时间</comment>
        <translation>Время</translation>
    </message>
    <message>
        <source>11123</source>
        <comment>无文件名</comment>
        <translation>Нет имени файла</translation>
    </message>
    <message>
        <source>11124</source>
        <comment>该文件不能分析</comment>
        <translation>Этот файл нельзя проанализировать</translation>
    </message>
    <message>
        <source>11125</source>
        <comment>提示</comment>
        <translation>Сообщение</translation>
    </message>
    <message>
        <source>11126</source>
        <comment>读取数据错误</comment>
        <translation>Ошибка чтения данных</translation>
    </message>
    <message>
        <source>11127</source>
        <comment>注：所有参数和结论需经医生最终确认。</comment>
        <translation>Примечание: все параметры и заключения должны быть подтверждены врачом.</translation>
    </message>
</context>
<context>
    <name>VelmoraVcgEx/templates</name>
    <message>
        <source>4000/4002</source>
        <comment>用户信息</comment>
        <translation>Пациент</translation>
    </message>
    <message>
        <source>4000/4003</source>
        <comment>诊断</comment>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>4000/4005</source>
        <comment>打印预览</comment>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>4000/4006</source>
        <comment>打印</comment>
        <translation>Печать</translation>
    </message>
    <message>
        <source>4001/1</source>
        <comment>回放模式</comment>
        <translation>Воспроизведение</translation>
    </message>
    <message>
        <source>4001/2</source>
        <comment>速度</comment>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>4001/3</source>
        <comment>X</comment>
        <translation>X</translation>
    </message>
    <message>
        <source>4001/4</source>
        <comment>增益</comment>
        <translation>Усиление</translation>
    </message>
    <message>
        <source>4001/4007</source>
        <comment>三面总览</comment>
        <translation>Три плоскости</translation>
    </message>
    <message>
        <source>4001/4008</source>
        <comment>额面</comment>
        <translation>Фронтальная</translation>
    </message>
    <message>
        <source>4001/4009</source>
        <comment>横面</comment>
        <translation>Горизонтальная</translation>
    </message>
    <message>
        <source>4001/4010</source>
        <comment>右侧面</comment>
        <translation>Правая сагиттальная</translation>
    </message>
    <message>
        <source>4001/4011</source>
        <comment>三环合一</comment>
        <translation>Все петли</translation>
    </message>
    <message>
        <source>4001/4012</source>
        <comment>QRS环</comment>
        <translation>Петля QRS</translation>
    </message>
    <message>
        <source>4001/4013</source>
        <comment>P环</comment>
        <translation>Петля P</translation>
    </message>
    <message>
        <source>4001/4014</source>
        <comment>T环</comment>
        <translation>Петля T</translation>
    </message>
    <message>
        <source>4001/4015</source>
        <comment>静止</comment>
        <translation>Статично</translation>
    </message>
    <message>
        <source>4001/4016</source>
        <comment>模式1</comment>
        <translation>Режим 1</translation>
    </message>
    <message>
        <source>4001/4017</source>
        <comment>模式2</comment>
        <translation>Режим 2</translation>
    </message>
    <message>
        <source>4001/4018</source>
        <comment>播放</comment>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>4001/4019</source>
        <comment>暂停</comment>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>4001/4020</source>
        <comment>停止</comment>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>4001/4021</source>
        <comment>最后</comment>
        <translation>В конец</translation>
    </message>
    <message>
        <source>4001/4024</source>
        <comment>打印复合波</comment>
        <translation>Печать комплекса</translation>
    </message>
    <message>
        <source>4016/0</source>
        <comment>&amp;PaperSpeed</comment>
        <translation>&amp;Скорость</translation>
    </message>
    <message>
        <source>4016/32771</source>
        <comment>12.5 mm/s</comment>
        <translation>12.5 мм/с</translation>
    </message>
    <message>
        <source>4016/32772</source>
        <comment>25 mm/s</comment>
        <translation>25 мм/с</translation>
    </message>
    <message>
        <source>4016/32773</source>
        <comment>50 mm/s</comment>
        <translation>50 мм/с</translation>
    </message>
    <message>
        <source>4017/0</source>
        <comment>Gain</comment>
        <translation>Усиление</translation>
    </message>
    <message>
        <source>4017/32774</source>
        <comment>5 mm/mV</comment>
        <translation>5 мм/мВ</translation>
    </message>
    <message>
        <source>4017/32775</source>
        <comment>10 mm/mV</comment>
        <translation>10 мм/мВ</translation>
    </message>
    <message>
        <source>4017/32776</source>
        <comment>20 mm/mV</comment>
        <translation>20 мм/мВ</translation>
    </message>
</context>
</TS>
