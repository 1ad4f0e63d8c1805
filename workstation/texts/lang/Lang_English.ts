<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN" name="ENU" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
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
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
