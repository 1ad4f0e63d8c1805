<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="zh_CN" name="ESP" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>Duración P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Intervalo P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Duración QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Intervalo Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Duración T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Frecuencia cardíaca</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Múltiplo del compás</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Milímetros (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>FC (lpm)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Milisegundos (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Parámetros horizontales</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Milivoltios (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Parámetros verticales</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Medir el eje eléctrico</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tabla del eje eléctrico</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Mostrar regla inferior</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Opaco</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Semitransparente</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>Totalmente transparente</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Apariencia</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Bloquear el seguimiento del cursor</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Ocultar regla</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Introduzca un nombre de usuario y una contraseña correctos.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Dirección del servidor incorrecta</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Nombre de usuario o contraseña incorrectos. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Error al iniciar sesión en el módulo de firma digital.</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Error de firma digital.</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Error al cargar los controles.</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>No se encuentra la UKey; compruebe que está bien insertada.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>La UKey insertada no coincide con su ID de inicio de sesión</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Error al conectar con los servidores de CA.</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Error al guardar la firma digital.</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Error de firma local.</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Error de la base de datos local.</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Usar UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Iniciar sesión</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Recordar contraseña</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Inicio de sesión sin conexión</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Inicio de sesión automático</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Sistema de ECG en red 5.0 - Ventana principal</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Ayuda(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Opciones(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Pantalla completa(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Iniciar sesión(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>Correo / cuenta / usuario</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Contraseña...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP y puerto del servidor...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 — inicio de sesión</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Registrarse</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Versión del software: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
