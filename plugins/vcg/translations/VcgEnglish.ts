<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>VelmoraVcgEx</name>
    <message>
        <source>11001</source>
        <comment>姓名</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>11002</source>
        <comment>性别</comment>
        <translation>Sex</translation>
    </message>
    <message>
        <source>11003</source>
        <comment>年龄</comment>
        <translation>Age</translation>
    </message>
    <message>
        <source>11004</source>
        <comment>岁</comment>
        <translation>y</translation>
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
        <translation>Height</translation>
    </message>
    <message>
        <source>11008</source>
        <comment>体重</comment>
        <translation>Weight</translation>
    </message>
    <message>
        <source>11009</source>
        <comment>血压</comment>
        <translation>Blood pressure</translation>
    </message>
    <message>
        <source>11010</source>
        <comment>民族</comment>
        <translation>Race</translation>
    </message>
    <message>
        <source>11011</source>
        <comment>药物</comment>
        <translation>Medication</translation>
    </message>
    <message>
        <source>11012</source>
        <comment>症状</comment>
        <translation>Symptoms</translation>
    </message>
    <message>
        <source>11013</source>
        <comment>起搏器</comment>
        <translation>Pacemaker</translation>
    </message>
    <message>
        <source>11014</source>
        <comment>有</comment>
        <translation>Yes</translation>
    </message>
    <message>
        <source>11015</source>
        <comment>无</comment>
        <translation>No</translation>
    </message>
    <message>
        <source>11016</source>
        <comment>测量值</comment>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>11017</source>
        <comment>心率</comment>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>11018</source>
        <comment>心率</comment>
        <translation>HR</translation>
    </message>
    <message>
        <source>11019</source>
        <comment>P波时限</comment>
        <translation>P duration</translation>
    </message>
    <message>
        <source>11020</source>
        <comment>PR间期</comment>
        <translation>PR interval</translation>
    </message>
    <message>
        <source>11021</source>
        <comment>QRS时限</comment>
        <translation>QRS duration</translation>
    </message>
    <message>
        <source>11022</source>
        <comment>QT/QTc</comment>
        <translation>QT/QTc</translation>
    </message>
    <message>
        <source>11023</source>
        <comment>度</comment>
        <translation>deg</translation>
    </message>
    <message>
        <source>11024</source>
        <comment>电轴</comment>
        <translation>Axis</translation>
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
        <translation>Exam no.</translation>
    </message>
    <message>
        <source>11028</source>
        <comment>病历号</comment>
        <translation>Record no.</translation>
    </message>
    <message>
        <source>11029</source>
        <comment>科室</comment>
        <translation>Department</translation>
    </message>
    <message>
        <source>11030</source>
        <comment>床号</comment>
        <translation>Bed</translation>
    </message>
    <message>
        <source>11031</source>
        <comment>门诊号</comment>
        <translation>Outpatient no.</translation>
    </message>
    <message>
        <source>11032</source>
        <comment>住院号</comment>
        <translation>Inpatient no.</translation>
    </message>
    <message>
        <source>11033</source>
        <comment>检查时间</comment>
        <translation>Exam time</translation>
    </message>
    <message>
        <source>11034</source>
        <comment>单位</comment>
        <translation>Unit</translation>
    </message>
    <message>
        <source>11035</source>
        <comment>心电图特征</comment>
        <translation>ECG features</translation>
    </message>
    <message>
        <source>11036</source>
        <comment>心电图诊断</comment>
        <translation>ECG diagnosis</translation>
    </message>
    <message>
        <source>11037</source>
        <comment>诊断</comment>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>11038</source>
        <comment>结论</comment>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>11039</source>
        <comment>心电图报告单</comment>
        <translation>ECG Report</translation>
    </message>
    <message>
        <source>11040</source>
        <comment>心向量图报告单</comment>
        <translation>VCG Report</translation>
    </message>
    <message>
        <source>11041</source>
        <comment>男</comment>
        <translation>Male</translation>
    </message>
    <message>
        <source>11042</source>
        <comment>女</comment>
        <translation>Female</translation>
    </message>
    <message>
        <source>11043</source>
        <comment>诊断提示</comment>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>11044</source>
        <comment>科室</comment>
        <translation>Department</translation>
    </message>
    <message>
        <source>11045</source>
        <comment>医生</comment>
        <translation>Physician</translation>
    </message>
    <message>
        <source>11046</source>
        <comment>打印时间</comment>
        <translation>Printed</translation>
    </message>
    <message>
        <source>11047</source>
        <comment>页</comment>
        <translation>Page</translation>
    </message>
    <message>
        <source>11048</source>
        <comment>共</comment>
        <translation>of</translation>
    </message>
    <message>
        <source>11049</source>
        <comment>导联</comment>
        <translation>Lead</translation>
    </message>
    <message>
        <source>11050</source>
        <comment>滤波</comment>
        <translation>Filter</translation>
    </message>
    <message>
        <source>11051</source>
        <comment>走纸速度</comment>
        <translation>Speed</translation>
    </message>
    <message>
        <source>11052</source>
        <comment>灵敏度</comment>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>11053</source>
        <comment>增益</comment>
        <translation>Gain</translation>
    </message>
    <message>
        <source>11054</source>
        <comment>播放</comment>
        <translation>Play</translation>
    </message>
    <message>
        <source>11055</source>
        <comment>暂停</comment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>11056</source>
        <comment>停止</comment>
        <translation>Stop</translation>
    </message>
    <message>
        <source>11057</source>
        <comment>结束</comment>
        <translation>End</translation>
    </message>
    <message>
        <source>11058</source>
        <comment>速度</comment>
        <translation>Speed</translation>
    </message>
    <message>
        <source>11059</source>
        <comment>平面</comment>
        <translation>Plane</translation>
    </message>
    <message>
        <source>11060</source>
        <comment>全部</comment>
        <translation>All</translation>
    </message>
    <message>
        <source>11061</source>
        <comment>环</comment>
        <translation>Loop</translation>
    </message>
    <message>
        <source>11062</source>
        <comment>动画</comment>
        <translation>Animation</translation>
    </message>
    <message>
        <source>11063</source>
        <comment>连续</comment>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>11064</source>
        <comment>逐环</comment>
        <translation>Loop by loop</translation>
    </message>
    <message>
        <source>11065</source>
        <comment>无动画</comment>
        <translation>No animation</translation>
    </message>
    <message>
        <source>11066</source>
        <comment>放大</comment>
        <translation>Enlarge</translation>
    </message>
    <message>
        <source>11067</source>
        <comment>还原</comment>
        <translation>Restore</translation>
    </message>
    <message>
        <source>11068</source>
        <comment>最小化</comment>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>11069</source>
        <comment>关闭</comment>
        <translation>Close</translation>
    </message>
    <message>
        <source>11070</source>
        <comment>复合波</comment>
        <translation>Complex wave</translation>
    </message>
    <message>
        <source>11071</source>
        <comment>分析结果</comment>
        <translation>Results</translation>
    </message>
    <message>
        <source>11072</source>
        <comment>角度</comment>
        <translation>Angle</translation>
    </message>
    <message>
        <source>11073</source>
        <comment>额面</comment>
        <translation>Frontal</translation>
    </message>
    <message>
        <source>11074</source>
        <comment>横面</comment>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>11075</source>
        <comment>右侧面</comment>
        <translation>Right sagittal</translation>
    </message>
    <message>
        <source>11076</source>
        <comment>幅度(mv)/角度(度)</comment>
        <translation>Amplitude (mV)/angle (°)</translation>
    </message>
    <message>
        <source>11077</source>
        <comment>心向量图</comment>
        <translation>Vectorcardiogram</translation>
    </message>
    <message>
        <source>11078</source>
        <comment>时间心向量图</comment>
        <translation>Time vectorcardiogram</translation>
    </message>
    <message>
        <source>11079</source>
        <comment>心向量图(单环)</comment>
        <translation>Vectorcardiogram (single loop)</translation>
    </message>
    <message>
        <source>11080</source>
        <comment>综合心向量图</comment>
        <translation>Composite vectorcardiogram</translation>
    </message>
    <message>
        <source>11081</source>
        <comment>VCG综合参数</comment>
        <translation>VCG parameters</translation>
    </message>
    <message>
        <source>11082</source>
        <comment>QRS环</comment>
        <translation>QRS loop</translation>
    </message>
    <message>
        <source>11083</source>
        <comment>P环</comment>
        <translation>P loop</translation>
    </message>
    <message>
        <source>11084</source>
        <comment>T环</comment>
        <translation>T loop</translation>
    </message>
    <message>
        <source>11085</source>
        <comment>三环合一</comment>
        <translation>All loops</translation>
    </message>
    <message>
        <source>11086</source>
        <comment>QRS环最大向量幅度</comment>
        <translation>QRS loop max. vector amplitude</translation>
    </message>
    <message>
        <source>11087</source>
        <comment>P环最大向量幅度</comment>
        <translation>P loop max. vector amplitude</translation>
    </message>
    <message>
        <source>11088</source>
        <comment>T环最大向量幅度</comment>
        <translation>T loop max. vector amplitude</translation>
    </message>
    <message>
        <source>11089</source>
        <comment>QRS环最大向量角度</comment>
        <translation>QRS loop max. vector angle</translation>
    </message>
    <message>
        <source>11090</source>
        <comment>P环最大向量角度</comment>
        <translation>P loop max. vector angle</translation>
    </message>
    <message>
        <source>11091</source>
        <comment>T环最大向量角度</comment>
        <translation>T loop max. vector angle</translation>
    </message>
    <message>
        <source>11092</source>
        <comment>T波起点</comment>
        <translation>T onset</translation>
    </message>
    <message>
        <source>11093</source>
        <comment>T波终点</comment>
        <translation>T offset</translation>
    </message>
    <message>
        <source>11094</source>
        <comment>秒</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>11095</source>
        <comment>幅度</comment>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>11096</source>
        <comment>心向量分析</comment>
        <translation>VCG analysis</translation>
    </message>
    <message>
        <source>11097</source>
        <comment>毫秒/点</comment>
        <translation>ms/dot</translation>
    </message>
    <message>
        <source>11098</source>
        <comment>打印</comment>
        <translation>Print</translation>
    </message>
    <message>
        <source>11099</source>
        <comment>心向量报告单</comment>
        <translation>Vectorcardiogram report</translation>
    </message>
    <message>
        <source>11100</source>
        <comment>CW</comment>
        <translation>CW</translation>
    </message>
    <message>
        <source>11101</source>
        <comment>CCW</comment>
        <translation>CCW</translation>
    </message>
    <message>
        <source>11102</source>
        <comment>投影面</comment>
        <translation>Plane</translation>
    </message>
    <message>
        <source>11103</source>
        <comment>运行时间</comment>
        <translation>Duration</translation>
    </message>
    <message>
        <source>11104</source>
        <comment>最大向量</comment>
        <translation>Max. vector</translation>
    </message>
    <message>
        <source>11105</source>
        <comment>面积</comment>
        <translation>Area</translation>
    </message>
    <message>
        <source>11106</source>
        <comment>运行方向</comment>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>11107</source>
        <comment>T环长宽比</comment>
        <translation>T loop length/width</translation>
    </message>
    <message>
        <source>11108</source>
        <comment>夹角</comment>
        <translation>Angle</translation>
    </message>
    <message>
        <source>11109</source>
        <comment>Ⅰ象限面积</comment>
        <translation>Quadrant I area</translation>
    </message>
    <message>
        <source>11110</source>
        <comment>Ⅱ象限面积</comment>
        <translation>Quadrant II area</translation>
    </message>
    <message>
        <source>11111</source>
        <comment>Ⅲ象限面积</comment>
        <translation>Quadrant III area</translation>
    </message>
    <message>
        <source>11112</source>
        <comment>Ⅳ象限面积</comment>
        <translation>Quadrant IV area</translation>
    </message>
    <message>
        <source>11113</source>
        <comment>[旋转方向和平面最大向量]</comment>
        <translation>[Rotation and maximum vector in the planes]</translation>
    </message>
    <message>
        <source>11114</source>
        <comment>[QRS环向量初始运行40ms]</comment>
        <translation>[QRS loop, first 40 ms]</translation>
    </message>
    <message>
        <source>11115</source>
        <comment>[QRS环面积]</comment>
        <translation>[QRS loop area]</translation>
    </message>
    <message>
        <source>11116</source>
        <comment>T向量环参数</comment>
        <translation>T loop parameters</translation>
    </message>
    <message>
        <source>11117</source>
        <comment>[P,QRS,T环间期(ms)]</comment>
        <translation>[P, QRS, T loop durations (ms)]</translation>
    </message>
    <message>
        <source>11118</source>
        <comment>医生签名</comment>
        <translation>Physician's signature</translation>
    </message>
    <message>
        <source>11119</source>
        <comment>P向量环参数表</comment>
        <translation>P loop parameters</translation>
    </message>
    <message>
        <source>11120</source>
        <comment>QRS向量环参数表</comment>
        <translation>QRS loop parameters</translation>
    </message>
    <message>
        <source>11121</source>
        <comment>QRS向量环初始40ms运行参数表</comment>
        <translation>QRS loop, first 40 ms</translation>
    </message>
    <message>
        <source>11122</source>
        <comment>时间</comment>
        <translation>Time</translation>
    </message>
    <message>
        <source>11123</source>
        <comment>无文件名</comment>
        <translation>No file name</translation>
    </message>
    <message>
        <source>11124</source>
        <comment>该文件不能分析</comment>
        <translation>This file cannot be analysed</translation>
    </message>
    <message>
        <source>11125</source>
        <comment>提示</comment>
        <translation>Notice</translation>
    </message>
    <message>
        <source>11126</source>
        <comment>读取数据错误</comment>
        <translation>Error reading data</translation>
    </message>
    <message>
        <source>11127</source>
        <comment>注：所有参数和结论需经医生最终确认。</comment>
        <translation>Note: all parameters and conclusions must be confirmed by the physician.</translation>
    </message>
</context>
<context>
    <name>VelmoraVcgEx/templates</name>
    <message>
        <source>4000/4002</source>
        <comment>用户信息</comment>
        <translation>Patient</translation>
    </message>
    <message>
        <source>4000/4003</source>
        <comment>诊断</comment>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>4000/4005</source>
        <comment>打印预览</comment>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>4000/4006</source>
        <comment>打印</comment>
        <translation>Print</translation>
    </message>
    <message>
        <source>4001/1</source>
        <comment>回放模式</comment>
        <translation>Playback</translation>
    </message>
    <message>
        <source>4001/2</source>
        <comment>速度</comment>
        <translation>Speed</translation>
    </message>
    <message>
        <source>4001/3</source>
        <comment>X</comment>
        <translation>X</translation>
    </message>
    <message>
        <source>4001/4</source>
        <comment>增益</comment>
        <translation>Gain</translation>
    </message>
    <message>
        <source>4001/4007</source>
        <comment>三面总览</comment>
        <translation>Three planes</translation>
    </message>
    <message>
        <source>4001/4008</source>
        <comment>额面</comment>
        <translation>Frontal</translation>
    </message>
    <message>
        <source>4001/4009</source>
        <comment>横面</comment>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>4001/4010</source>
        <comment>右侧面</comment>
        <translation>Right sagittal</translation>
    </message>
    <message>
        <source>4001/4011</source>
        <comment>三环合一</comment>
        <translation>All loops</translation>
    </message>
    <message>
        <source>4001/4012</source>
        <comment>QRS环</comment>
        <translation>QRS loop</translation>
    </message>
    <message>
        <source>4001/4013</source>
        <comment>P环</comment>
        <translation>P loop</translation>
    </message>
    <message>
        <source>4001/4014</source>
        <comment>T环</comment>
        <translation>T loop</translation>
    </message>
    <message>
        <source>4001/4015</source>
        <comment>静止</comment>
        <translation>Static</translation>
    </message>
    <message>
        <source>4001/4016</source>
        <comment>模式1</comment>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>4001/4017</source>
        <comment>模式2</comment>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>4001/4018</source>
        <comment>播放</comment>
        <translation>Play</translation>
    </message>
    <message>
        <source>4001/4019</source>
        <comment>暂停</comment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>4001/4020</source>
        <comment>停止</comment>
        <translation>Stop</translation>
    </message>
    <message>
        <source>4001/4021</source>
        <comment>最后</comment>
        <translation>Last</translation>
    </message>
    <message>
        <source>4001/4024</source>
        <comment>打印复合波</comment>
        <translation>Print complex wave</translation>
    </message>
    <message>
        <source>4016/0</source>
        <comment>&amp;PaperSpeed</comment>
        <translation>&amp;Paper speed</translation>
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
        <translation>Gain</translation>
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
