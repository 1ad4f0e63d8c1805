<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="zh_CN" name="PTG" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>Duração P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Intervalo P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Duração QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Intervalo Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Duração T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Frequência cardíaca</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Múltiplo do compasso</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Milímetros (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>FC (bpm)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Milissegundos (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Parâmetros horizontais</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Milivolts (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Parâmetros verticais</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Medir o eixo elétrico</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tabela do eixo elétrico</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Mostrar régua inferior</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparência</translation>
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
        <translation>Aparência</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Bloquear o seguimento do cursor</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Ocultar régua</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Introduza o nome de utilizador e a palavra-passe corretos.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Endereço do servidor incorreto</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Nome de utilizador ou palavra-passe incorretos. Tente novamente.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Falha no início de sessão do módulo de assinatura digital!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Falha na assinatura digital!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Falha ao carregar os controlos!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>UKey não encontrada, verifique se a UKey está bem inserida.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>A UKey inserida não corresponde ao seu ID de início de sessão</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Falha na ligação aos servidores CA!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Falha ao guardar a assinatura digital!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Falha na assinatura local!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Erro da base de dados local!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Utilizar UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Iniciar sessão</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Memorizar palavra-passe</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Início de sessão offline</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Início de sessão automático</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Sistema de ECG em rede 5.0 - Janela principal</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Ajuda(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Opções(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Ecrã inteiro(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Iniciar sessão(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-mail / conta / utilizador</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Palavra-passe...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP e porta do servidor...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 — início de sessão</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Registar</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Versão do software: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
