<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="zh_CN" name="ESP" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>ECG rápido</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 columna</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Paso alto</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Paso bajo</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Filtro de red</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Pac. existentes</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Informes existentes</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Lista de informes</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Inf. existentes</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Nuevo paciente</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Combinar derivaciones -- procesamiento de datos de la prueba</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropina</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Miembros</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Descripción general</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 derivaciones  modo derivaciones adicionales</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 derivaciones  modo derivaciones adicionales</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Tórax derecho V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Tórax derecho V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Tórax derecho V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Pared posterior V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Tórax derecho+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Tórax derecho+pared posterior en una toma
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Tórax derecho+pared posterior en una toma
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Tórax derecho+pared posterior en una toma
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Tórax derecho+pared posterior en dos tomas
primera:V4-V3R V5-V4R V6-V5R
segunda:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Tórax derecho+pared posterior en dos tomas
primera:V1-V7 V2-V8 V3-V9
segunda:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Comparar ECG</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Elegir trazado</translation>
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
        <translation>Cant.</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Latido anterior</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Latido siguiente</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Superponer</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Análisis auto</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Trazado normal</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Enviar todo</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Eje</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnóstico - asistente de informe</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Análisis superpuesto</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Registro de consultas</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Informe de consulta</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Paciente</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 Estación ECG</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Mensajes&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Comentarios</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximizar</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Casos</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Casos de red</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Consultas</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Casos rápidos</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Seguimientos</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Exámenes</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>ECG en reposo</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Holter ECG</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>MAPA</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Vincular datos</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Citas</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Tono de color</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Elegir médico revisor</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Datos básicos</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Ambulat.</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Ingresado</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Urgencias</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Chequeo</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>N.º tarjeta</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Obtener</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Nombre fonético</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Hombre</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Mujer</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>N.º DNI</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Edad</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>años</translation>
    </message>
    <message>
        <source>天</source>
        <translation>días</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>N.º paciente</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>N.º informe</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Fecha examen</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Tipo tarjeta</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>N.º tarjeta pac.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>N.º amb.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>N.º ingreso</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Planta</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Cama</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Teléfono</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Médico solic.</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Servicio</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Historia</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Vincular</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>N.º solicitud</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Diagnóstico clínico</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Tipo paciente</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Tipo examen</translation>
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
        <translation>Vectocardiograma</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Prueba de esfuerzo</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Prueba farmacol.</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Tipo informe</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Todos los informes</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Todos los ECG</translation>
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
        <translation>Fecha de cita</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Fecha inicial</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Fecha final</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>No examinado</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Grupo diagnóstico</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Examen rápido</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modificar</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Informe aparte</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Abrir informe</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Colocar grabadora</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Retirar grabadora</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Esquema derivaciones</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Importar caso</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Exportar caso</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Recuperar caso</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Eliminar caso</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>N.º examen</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Servicio</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Todo</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Prioritario</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>No impreso</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>No revisado</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Diagnosticado</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Revisado</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Médico revisor</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Médico informante</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Conclusión</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Vector ECG</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Informe espectral DTC</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Solo mi servicio</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Ver</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Revisar</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Hoja de recibo</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Plan estadístico</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Calidad regional</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Exámenes mensuales</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Exámenes por centro</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Consultas difíciles</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Recuento de exámenes</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Proceso de consulta</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Seguimiento datos</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Trazados rechazados</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR por edad</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Onda P por edad</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Distribución QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Ritmo por edad</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 por edad y sexo</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Carga de trabajo</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Exámenes por médico</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Exámenes por servicio</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Estadística científica</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Ancho QRS, diagnósticos ventriculares</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Intervalo PR, preexcitación</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc por edad, hombres</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc por edad, mujeres</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Tabla de datos</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Exportar lista</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Gráfico</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Tipo de gráfico</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Dispersión</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Líneas</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Rectas</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Barras</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Columnas</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Áreas</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Áreas suaves</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Circular</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Anillo</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Radial</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>Vista 3D</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Por filas</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Por columnas</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Guardar gráfico</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Citas</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID ingreso</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Paso 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Paso 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Elegir datos ECG</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Paso 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Lista de datos</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Sin vincular</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Programado</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Registrado</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Búsqueda básica</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Programado por</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Registrado por</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Sin seguir</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Seguidos</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Registrar seguimiento</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Ver informe</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Programado el</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Registrado el</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Resultado seguim.</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Solicitado el</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Escriba...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Nombre paciente</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Centro solic.</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Solicitante</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Aceptado por</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Unidad de edad</translation>
    </message>
    <message>
        <source>月</source>
        <translation>meses</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Buscar diagn.</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Hora examen</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Estado consulta</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Datos vinculados</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Vista de datos</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Datos del paciente</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Número tarjeta</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Datos por vincular</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Ejecutar</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Avance rápido</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Incluir diagnosticados</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Frec. auricular</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Frec. ventricular</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Eje</translation>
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
        <translation>Frases</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Guardar como</translation>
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
        <translation>Exportar</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Conclusión</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Caso</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Veloc.</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Ganancia</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Rejilla</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analizar</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>lpm</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>Intervalo P-R</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Intervalo Q-T</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Columnas</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Columna</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Teléfono:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Programado por:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Programado el:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Registrado por:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Registrado el:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Resultado: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Terminar seguimiento</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Nueva cita</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Vista rápida</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Fecha solicitud</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Fecha informe</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Servicio examen</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Todo</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 filas, 0 páginas</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 filas, %2 páginas</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 filas, %2 páginas</translation>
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
        <translation>Intervalo PR</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>Duración P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Eje P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Deriv. anterior</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Deriv. siguiente</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Datos clínicos</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Hoy</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Trazados compartidos</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Trazados vinculados</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Modo una derivación</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Eliminar fusión</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Eliminar trazado</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Eliminar grupo</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Fusionar 15 deriv.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Fusionar 18 deriv.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Similares</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Fusionar trazados</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Comparar trazados</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Ajustes básicos</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Corrección deriv.</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Grupos de deriv.</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Útiles</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Compás paralelo</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Modo: vista</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Rasgos del ECG</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Rápido 15 deriv.</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Rápido 18 deriv.</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Medir con marco</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Solicitud</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Diagnóstico auto</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Ir a</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Adquirir</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Deriv. adicionales</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>N.º equipo</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Hora informe</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Hora de envío</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>Código ID</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Sub-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Calificación</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Motivo devolución</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Atributo</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Código de barras</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Creado el</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Conclusión</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>N.º caso</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Bloqueado</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Hora registro</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Tipo deriv.</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Batería agotada</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Hora análisis</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Hora impresión</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Y examinar</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Menos de %1 s registrados; no se pueden guardar los datos</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>¿Continuar el registro?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>¿Guardar los datos?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>No se pudieron guardar los datos (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Elija como máximo tres</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Ajustes de registro</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>El tiempo de registro debe ser un número entero de segundos entre %1 y %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Hay una carga o descarga en curso...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>No se pudieron verificar los archivos</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>El archivo de ECG no se ha descargado. ¿Descargarlo primero?</translation>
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
        <translation>Mi</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Ju</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Vi</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sá</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Mes %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Parámetro incorrecto</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Arrastre para elegir el inicio...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Datos originales</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Elegido</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Derivación</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Corregir derivaciones</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>¡El archivo no existe!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Corrección: remedio posterior cuando las derivaciones se conectaron mal</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Esquema de ajuste de derivaciones</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Comparar ECG    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Precordiales a la mitad</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Nombre:%1 %2  Sexo:%3  Edad:%4  Diagnóstico:%5  Descripción:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>¿Asociar el ECG actual al paciente «%1»?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Derivaciones adicionales -- renombrar</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Lupa de latido</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>FC:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Medición de intervalos</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Medición de voltaje</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Herramientas de medición</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Cita: %1  Examen: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>No hay ningún departamento disponible</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>Es la última fila</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Guardado</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Casos favoritos</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>La eliminación aún no está disponible</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Elija un caso</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>La operación falló</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Obtener la conclusión</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Casos de seguimiento</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Otra estación ha bloqueado este caso; se abre solo lectura</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - sin examen</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Elegido</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Estado del caso</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - diagnosticado</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Restablecer la entrada</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Ahora se abre la página de diagnóstico</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Examinado, sin diagnóstico</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favorito</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Ejecutar la consulta</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Borrar la entrada</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Un examen en revisión no se puede abrir desde los casos de red</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>No se puede abrir un caso bloqueado</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>El archivo no existe</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Ningún médico puede revisar ahora</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Casos de red</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Elija primero un caso</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Libro de Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, separado por comas (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>Se exportó la lista de recepción. ¿Abrirla?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Lista de recepción de informes de ECG</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Recibido (firma)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>¡La operación falló!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>%1 casos elegidos. ¿Eliminarlos?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Introduzca el número de tarjeta del sistema hospitalario (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>No se pudo leer el paciente del sistema hospitalario (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Se leyó el paciente del sistema hospitalario (HIS)</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Datos del paciente</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Buscar datos con el mismo DNI</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Buscar datos con el mismo n.º de paciente</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Buscar datos con el mismo n.º de solicitud</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Buscar datos con el mismo n.º ambulatorio/ingreso</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Mismo nombre y sexo</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>¿Confirmar el resultado de la revisión?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Se llama al servicio de revisión</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>El enlace con la historia electrónica existe; aquí solo se llama.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Un clic en un caso abre la historia electrónica</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>El caso espera un diagnóstico conjunto. ¿Cancelarlo?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>¿Cancelar el diagnóstico conjunto?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Se llama al servicio para cancelar el diagnóstico conjunto</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>El caso espera una consulta. ¿Cancelarla?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>¿Cancelar la consulta?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Se llama al servicio para cancelar la consulta</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>¿Confirmar el diagnóstico y terminar el diagnóstico conjunto?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>¿Confirmar el diagnóstico y terminar la consulta?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>El caso se marca como diagnosticado</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>El caso se marca como consultado</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>¿Devolver el diagnóstico?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Devolución del diagnóstico</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Se llama al servicio de devolución del diagnóstico</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Funciona con «diagnóstico de grupo» y «consulta experta»: solo para casos que lo pidieron; un clic marca el caso como «prioritario».</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Añade el caso a favoritos; véalo en Casos favoritos.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>«Eliminar informe» pregunta primero; tras confirmar elimina los ECG y el diagnóstico y conserva el caso y el paciente.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Cambiar a modo vista</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Modo: una derivación</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Guardar la conclusión</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Análisis y diagnóstico</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Se añade una entrada de informe</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>ECG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>¿Eliminar el ECG actual? No se podrá recuperar.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Características del ECG: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Diagnóstico: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>La exportación falló</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Exportado: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Terminar consulta</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Diagnóstico conjunto interno</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Elija un médico</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Médico %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Registro de seguimiento</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Mueva primero los médicos de la lista de seguimiento a la izquierda</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Elija médicos para la lista de seguimiento</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>La lista de médicos de seguimiento está vacía</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Cancelar diagnóstico conjunto</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>El puerto de red es incorrecto</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>La carpeta de datos no existe; elija una existente</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>El diagnóstico no está guardado. ¿Salir igualmente?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Manual del usuario</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Importación de caso</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Menú contextual</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>El diagnóstico no está guardado. ¿Cerrar igualmente?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Ajustes guardados</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Dirección del servidor</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>El módulo MAPA no está disponible</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>No se puede revisar sin conexión. Inicie sesión en línea para revisar.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>No se pudo leer el examen del servidor; no se revisó nada.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Este examen ya ha sido revisado.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Este examen no se ha enviado a revisión y no puede revisarse.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>El resultado de la revisión se guardó, pero la firma falló; el examen sigue en revisión.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>El resultado de la revisión se firmó, pero el examen no pudo marcarse como revisado.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Revisión completada</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>ECG 12 deriv. + VCG 3 deriv.</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>ECG de 12 derivaciones</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>ECG de 15 derivaciones</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>ECG de 16 derivaciones</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>ECG 18 deriv.</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Ajustes COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Subir conclusión</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Subir diagnóstico</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Puerto serie</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Temporal</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Opinión de consulta</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Revisión - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Análisis</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Módulos</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Revisiones regionales</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Posterior</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Usar el puerto serie</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Aviso sonoro</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Fuente</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Consulta terminada</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>ECG en directo</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Revisados</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Registro de depuración</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>Por revisar</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Potenciales tardíos</translation>
    </message>
    <message>
        <source>心率变异</source>
        <translation>VFC</translation>
    </message>
    <message>
        <source>心率震荡</source>
        <translation>HRT</translation>
    </message>
    <message>
        <source>心电图机上传</source>
        <translation>Desde el electrocardiógrafo</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>FCG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Nombre del formato de informe</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Informes</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Registro de informes</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Aviso sonoro repetido</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Asignar</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Carpeta de datos</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Formato de fecha</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Niño estándar</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Adulto estándar</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Diagrama en escalera</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Exámenes</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baudios</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Avisos de mensajes</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Elección del usuario</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Solicitudes de consulta</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Solicitudes de diagnóstico</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Depto. solicitante</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Historia electrónica</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>N.º de historia</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Carga comunitaria</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Comunidad mensual</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Sistemas externos</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Estadísticas</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>ECG muscular</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Actualizar solo</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Generar sub-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Datos externos</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Consulta diagnóstica</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Revisión del diagnóstico</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Opinión diagnóstica</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Elija los médicos:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Cinta</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Abrir al terminar el registro</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Tiempo (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Caja de registro</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Dispositivo de registro</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Prueba de atropina</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Fecha de seguimiento</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Marca de seguimiento</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Médicos de seguimiento</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>ECG en reposo</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>ECG AF</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Opinión</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Médicos que siguen</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Médicos autorizados</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Acción</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Este año</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Se rechazó la conexión de un dispositivo desde %1</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Abre la ventana de escaneo para escanear la solicitud en papel. El escaneo se guarda con el caso citado y puede verse después en la página del informe de diagnóstico con 'Solicitud'. (Se necesita un escáner o un dispositivo similar.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Toma los datos del paciente de un caso de red y los asigna al caso actual. Un clic abre la selección de casos de red; filtre, elija el caso de red y confirme: sus datos del paciente pasan al caso actual.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Elija un caso y haga clic en 'Abrir informe': el informe de diagnóstico del paciente se abre en una pestaña nueva y se muestra la página del informe; 2. Mientras una estación tenga el caso abierto, otra solo puede abrirlo en modo de lectura y se le avisa; 3. Un caso ya abierto se guarda y se cierra primero, luego se abre el caso elegido. Tras 'Abrir informe' se muestra la página de diagnóstico del caso.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Examen adicional o nuevo sin trazado: un informe solo con los datos del paciente y el diagnóstico. Un clic abre la página de diagnóstico con el área de trazado vacía.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Elija un caso y haga clic en Ver: el informe de diagnóstico del paciente se abre en una pestaña nueva y se muestra la página del informe; 2. Mientras una estación tenga el caso abierto, otra solo puede abrirlo en modo de lectura y se le avisa; 3. Un caso ya abierto se guarda y se cierra primero, luego se abre el caso elegido.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dextrocardia (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Tórax derecho (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Pared posterior (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Pared posterior, tórax derecho (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Tórax derecho, pared posterior (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>El análisis no ha dado ningún resultado para este registro.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>no se pudo formar el nombre del archivo de exportación</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>la biblioteca de exportación no está disponible</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>no se puede escribir el archivo</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>no se ha leído ninguna solicitud GDT de</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>el archivo de solicitud GDT no se puede leer:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>el ID del receptor GDT (campo 8315) está vacío o tiene más de 8 caracteres</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>el ID del emisor GDT (campo 8316) está vacío o tiene más de 8 caracteres</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>el registro del caso está incompleto</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 síncrono</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 tiempo real</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 síncrono</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 columnas</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Diagnóstico prioritario</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Sin cuadrícula</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Eliminar informe</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Imprimir una derivación</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Derivación única</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Derivaciones por turno</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Casos anteriores</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Copiar imagen de ECG</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Cuadrícula grande</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Cuadrícula pequeña</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Exportar DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Exportar GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Exportar PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Exportar XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Exportar imagen</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Plantillas de informe</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Añadir a favoritos</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Visitar el sitio web</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Información del caso</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Filtro EMG</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Derivaciones de miembros</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Derivaciones precordiales</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Derivaciones de ritmo</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Teleconsulta</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Derivaciones continuas</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Paso bajo 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Paso bajo 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Paso bajo 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Paso bajo 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Paso alto 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Paso alto 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Filtro de red 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Filtro de red 60Hz</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
<context>
    <name>messagebox</name>
    <message>
        <source>ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Omitir</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>no</source>
        <translation>No</translation>
    </message>
</context>
</TS>
