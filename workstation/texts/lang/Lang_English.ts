<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN" name="ENU" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>Quick ECG</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 column</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>High-pass</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Low-pass</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>AC filter</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Existing patients</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Existing reports</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Report list</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Existing reports</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>New patient</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Combine leads -- test data processing</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropine</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Limb leads</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Processing result</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Overall description</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15-lead  extra lead mode</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18-lead  extra lead mode</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Right chest V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Right chest V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Right chest V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Posterior V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Right chest+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Right chest+posterior in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Right chest+posterior in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Right chest+posterior in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Right chest+posterior in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Right chest+posterior in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Compare ECGs</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Choose ECG</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Lead:</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Previous beat</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Next beat</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Superimpose</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Auto analysis</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Normal wave</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Send all</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnosis - report assistant</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Overlay analysis</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Consultation records</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Consultation report</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>P波时限</source>
        <translation>P duration</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>P-R interval</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>QRS duration</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Q-T interval</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>T duration</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Caliper multiple</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Millimetres (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>Heart rate (bpm)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Milliseconds (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Horizontal parameters</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Millivolts (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Vertical parameters</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Measure electrical axis</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Electrical axis chart</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Show lower ruler</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Opaque</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Semi-transparent</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>Fully transparent</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Lock cursor tracking</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Hide ruler</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Please enter the correct user name and password.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Incorrect Server address</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>User name or password is incorrect, please try again.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Digital signature login failed!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Digital signature failed!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Failed to load controls!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>Cannot find the UKey. Please make sure it is inserted properly.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>The inserted UKey does not match your login ID.</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Failed to connect to the CA server!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Failed to save the digital signature!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Local signature failed!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Database access failed!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Use UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Offline login</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Auto login</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>ECG Net System 5.0 - Main window</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Help(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Options(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Full screen(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Login(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-mail / account / user name</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Password...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>Server IP and port...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 login</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Software version: 5.0</translation>
    </message>
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 ECG Workstation</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Messages&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Skin</translation>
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
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Cases</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Consultations</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Quick cases</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Follow-up</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Examinations</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>Resting ECG</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Holter ECG</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>Ambulatory BP</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Data linking</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Bookings</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnosis</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Colour tone</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Choose auditing doctor</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Outpatient</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Inpatient</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Emergency</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Check-up</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>Card no.</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Fetch</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Phonetic name</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>ID number</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>years</translation>
    </message>
    <message>
        <source>天</source>
        <translation>days</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>Patient no.</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>Report no.</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Exam date</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Card type</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>Patient card no.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>Outpat. no.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>Inpatient no.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Ward</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Bed</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Requesting doctor</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>History</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>Request no.</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Clinical diagnosis</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Patient type</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Exam type</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>12-lead ECG</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>15-lead ECG</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>18-lead ECG</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>Vectorcardiogram</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Treadmill test</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Drug test</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Report type</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>All reports</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>All ECGs</translation>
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
        <translation>Appointment date</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Not examined</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Diagnosis group</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Quick exam</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Examine</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Separate report</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Open report</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Fit recorder</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Remove recorder</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Lead diagram</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Import case</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Export case</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Retrieve case</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Delete case</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>Exam no.</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Req. dept.</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>All</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Raw</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Not printed</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Not audited</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Diagnosed</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Audited</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>More</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Auditing doctor</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Reporting doctor</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Findings</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>ECG vector</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>TCD spectrum report</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Own department only</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Audit</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Receipt list</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Statistics plan</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Regional exam quality</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Monthly community exams</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Regional facility exams</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Difficult consultations</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Community exam counts</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Consultation progress</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Data tracking</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Rejected tracings</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR interval by age</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>P wave by age</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>QRS distribution</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Rhythm by age</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 by age and sex</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Workload</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Exams by doctor</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Exams by department</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Research statistics</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>QRS width, ventricular diagnoses</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>PR interval, pre-excitation</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc by age, men</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc by age, women</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Data table</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Export list</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Chart type</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Scatter</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Smooth area</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Doughnut</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>3D view</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>By row</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>By column</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Appointments</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>Inpatient ID</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Step 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Step 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Choose ECG data</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Step 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Data list</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>Tag ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Not linked</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Search period</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Basic search</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Scheduled by</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Registered by</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Followed up</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Record follow-up</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>View report</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Scheduled on</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Registered on</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Follow-up result</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Message box</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Requested at</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Type here...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Patient name</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Requesting facility</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Requester</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Accepted by</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Age unit</translation>
    </message>
    <message>
        <source>月</source>
        <translation>months</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Diagnosis search</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Exam time</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Consultation status</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Linked data</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Preview data</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Patient information</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Card number</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Examination</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Data to link</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Fast forward</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Include diagnosed</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Atrial rate</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Ventricular rate</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Axis</translation>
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
        <translation>Phrases</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>ECG only</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>BP only</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>ECG + BP</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Case</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>View</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grid</translation>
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
        <translation>Measure</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>bpm</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>P-R interval</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Q-T interval</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Scheduled by:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Scheduled on:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Registered by:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Registered on:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Follow-up result: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Finish follow-up</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>New appointment</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Quick preview</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Request date</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Report date</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Examining dept.</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>All</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 rows, 0 pages</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 rows, %2 pages</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 rows, %2 pages</translation>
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
        <translation>PR interval</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>P duration</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>P axis</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Previous lead</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Next lead</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Clinical information</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Shared ECGs</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Linked ECGs</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Single-lead mode</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Delete merge</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Delete ECG</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Merge to 15</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Merge to 18</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Similar</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Merge ECGs</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Basic settings</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Fix leads</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Lead groups</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Parallel caliper</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Mode: view</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>ECG features</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Fast 15-lead</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Fast 18-lead</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Box measure</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Request</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Acquire</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Extra leads</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>Device no.</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Report time</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Upload time</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>ID code</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Sub-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Return reason</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Created on</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>Case no.</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Recorded at</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Lead type</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Battery empty at</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Analysed at</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Printed at</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Save and check</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Less than %1 s recorded; the data cannot be saved</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Continue recording?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Save the data?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>The data could not be saved (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Choose no more than three</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Recording settings</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>The recording time must be a whole number of seconds from %1 to %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>An upload or download is in progress...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>The files could not be verified</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>The ECG data file has not been downloaded. Download it first?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Tu</translation>
    </message>
    <message>
        <source>三</source>
        <translation>We</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Th</translation>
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
        <translation>Month %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Wrong parameter</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Drag to choose the start time...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Original data</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Chosen</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Lead</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Correct leads</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>The file does not exist!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Correction: the remedy afterwards when leads were connected wrongly</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Lead adjustment chart</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Compare ECGs    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Chest leads halved</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Name:%1 %2  Sex:%3  Age:%4  Diagnosis:%5  Description:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Link the current ECG to the patient "%1"?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Extra leads -- rename leads</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Beat magnifier</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>HR:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Interval measurement</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Voltage measurement</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Measuring tools</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Appointment: %1  Examination: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>No department is available</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>This is the last row</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Favourite cases</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>Deleting is not available yet</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Choose a case</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>The operation failed</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Get the conclusion</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Follow-up cases</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Another workstation has locked this case; it opens read-only</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - no examination</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Chosen</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Case status</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - diagnosed</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Reset the input</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>The diagnosis page opens now</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Examined, not diagnosed</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Run the query</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Department</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Clear the input</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>An examination under review cannot be opened from the network cases</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>A locked case cannot be opened</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>No doctor can review now</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Network cases</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Choose a case first</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, comma separated (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>The receipt list was exported. Open it?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>ECG department report receipt list</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Received (signature)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>The operation failed!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>%1 cases chosen. Delete them?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Enter the card number of the hospital system (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>The patient could not be read from the hospital system (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>The patient was read from the hospital system (HIS)</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Patient information</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Find data with the same ID card</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Find data with the same patient number</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Find data with the same request number</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Find data with the same outpatient/inpatient number</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Data with the same name and sex</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Confirm the review result?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>The review service is called</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>The link to the electronic record system exists; it is only called here.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>A click on a case opens the electronic record system</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>The case waits for a joint diagnosis. Cancel it?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Cancel the joint diagnosis?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>The joint-diagnosis service is called to cancel</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>The case waits for a consultation. Cancel it?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Cancel the consultation?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>The consultation service is called to cancel</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Confirm the diagnosis and finish the joint diagnosis?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Confirm the diagnosis and finish the consultation?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>The case is marked as diagnosed</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>The case is marked as consulted</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Send the diagnosis back?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Diagnosis sent back</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>The service is called to send the diagnosis back</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Works with 'group diagnosis' and 'expert consultation': only for cases that asked for one; a click marks the case as a 'priority case'.</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Adds the case to the favourites; see it under Favourite cases.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>'Delete report' asks first; once confirmed it deletes the case's ECGs and diagnosis and keeps the case and patient.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Switch to view mode</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Mode: single lead</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Save the conclusion</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Analysis and diagnosis</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>A report entry is added</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>ECG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Delete the current ECG? It cannot be restored.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>ECG features: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Diagnosis: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>The export failed</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Exported: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>End consultation</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>In-hospital joint diagnosis</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Choose a doctor</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Doctor %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Follow-up registration</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>First move the doctors out of the follow-up list to the left</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Choose doctors for the follow-up list</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>The follow-up doctors list is empty</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Cancel joint diagnosis</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>The network port is wrong</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>The data folder does not exist; choose an existing folder</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>The case's diagnosis is not saved. Quit anyway?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>User manual</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Case import</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Context menu</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>The case's diagnosis is not saved. Close anyway?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>The ambulatory blood pressure module is not available</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Cases cannot be audited offline. Log in online to audit.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>The examination could not be read from the server; nothing was audited.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>This examination has already been audited.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>This examination has not been submitted for audit and cannot be audited.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>The audit result was saved, but signing failed; the examination is still being audited.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>The audit result was signed, but the examination could not be marked as audited.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Audit complete</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>12-lead ECG + 3-lead VCG</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>12-lead ECG</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>15-lead ECG</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>16-lead ECG</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>18-lead ECG</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>COM settings</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Upload conclusion</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Upload diagnosis</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Temporary</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Consultation opinion</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Checkup - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Analyses</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Regional checkups</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Posterior</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Use the serial port</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Sound alert</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Consultation done</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>Live ECG upload</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Reviewed</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Debug log</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>To be reviewed</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Late potentials</translation>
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
        <translation>ECG machine upload</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>PCG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Scan the request</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Report format naming</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Report records</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Repeated sound alert</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Data folder</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Date format</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Hour</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Standard child</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Standard adult</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Ladder diagram</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Examinations</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Message alerts</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>User's choice</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Consultation requests</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Diagnosis requests</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Requesting department</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Electronic record</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Case refresh</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>Record number</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Community workload</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Community monthly</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>External systems</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>Muscle ECG</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Refresh automatically</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Generate sub-IDs</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Fetch external data</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Diagnosis consultation</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Diagnosis review</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Diagnosis opinion</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Choose the doctors:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Treadmill</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Open when the recording ends</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Acquisition box</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Recording device</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Atropine test</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Follow-up date</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Follow-up mark</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Follow-up doctors</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>Resting ECG</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>HF ECG</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Doctor</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Opinion</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Doctors doing follow-up</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Doctors allowed follow-up</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>A device connection from %1 was refused</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Opens the scanning window to scan the paper request form. The scan is stored with the appointment case and can be viewed later on the diagnosis report page with 'Request form'. (A scanner or similar device is needed.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Takes the patient information from a network case and gives it to the current case. A click opens the network case chooser; filter, choose the network case and confirm: its patient information goes to the current case.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Choose a case and click 'Open report': the patient's diagnosis report opens in a new tab and the diagnosis report page is shown; 2. While one workstation has the case open, another can open it read-only only, and is told so; 3. A case that is open already is saved and closed first, then the chosen case opens. After 'Open report' the case's diagnosis page is shown.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>An added or new examination without a waveform: a report with only the patient information and the diagnosis. A click opens the diagnosis page with an empty waveform area.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Choose a case and click View: the patient's diagnosis report opens in a new tab and the diagnosis report page is shown; 2. While one workstation has the case open, another can open it read-only only, and is told so; 3. A case that is open already is saved and closed first, then the chosen case opens.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dextrocardia (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Right chest (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Posterior (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Posterior, right chest (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Right chest, posterior (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>The analysis found no result in this recording.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>the export file name could not be made</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>the export library is not available</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>cannot write the file</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>no GDT request was read from</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>the GDT request file cannot be read:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>the GDT receiver ID (field 8315) is empty or longer than 8 characters</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>the GDT sender ID (field 8316) is empty or longer than 8 characters</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>the case record is incomplete</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 synchronous</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 real time</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 synchronous</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 columns</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Priority diagnosis</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Grid off</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Delete report</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Single-lead print</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Single lead</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Leads in turn</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Previous cases</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Copy ECG image</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Large grid</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Small grid</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Export DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Export GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Export XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export image</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Report templates</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Add to favourites</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Visit the website</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Case information</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>EMG filter</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Limb leads</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Chest leads</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Rhythm leads</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Remote consultation</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Continuous leads</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Low-pass 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Low-pass 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Low-pass 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Low-pass 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>High-pass 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>High-pass 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>AC filter 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>AC filter 60Hz</translation>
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
        <translation>Cancel</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
</context>
</TS>
