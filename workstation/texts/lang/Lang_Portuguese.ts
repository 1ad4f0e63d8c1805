<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="zh_CN" name="PTG" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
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
        <translation>1 coluna</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Passa-alto</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Passa-baixo</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Filtro de rede</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Pac. existentes</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Relatórios existentes</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Lista de relatórios</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Rel. existentes</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Novo paciente</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Combinar derivações -- processamento dos dados do teste</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropina</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Membros</translation>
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
        <translation>Descer</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Descrição geral</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 derivações  modo derivações adicionais</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 derivações  modo derivações adicionais</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Tórax direito V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Tórax direito V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Tórax direito V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Parede posterior V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Tórax direito+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Tórax direito+parede posterior num registo
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Tórax direito+parede posterior num registo
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Tórax direito+parede posterior num registo
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Tórax direito+parede posterior em dois registos
primeiro:V4-V3R V5-V4R V6-V5R
segundo:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Tórax direito+parede posterior em dois registos
primeiro:V1-V7 V2-V8 V3-V9
segundo:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Comparar ECG</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Escolher traçado</translation>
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
        <translation>Número</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Batim. anterior</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Próximo batim.</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Sobrepor</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Análise auto</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Traçado normal</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Enviar tudo</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Eixo</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnóstico - assistente de relatório</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Análise sobreposta</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Registo de consultas</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Relatório de consulta</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Paciente</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 Estação de ECG</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Usuário</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Mensagens&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Comentários</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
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
        <translation>Fechar</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Casos</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Casos da rede</translation>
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
        <translation>Acompanhamento</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Favoritos</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Exames</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>ECG em repouso</translation>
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
        <translation>Vincular dados</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Agendamentos</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnóstico</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Estatísticas</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Tom de cor</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Escolher médico revisor</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Dados básicos</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Ambulat.</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Internado</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Urgência</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Check-up</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>N.º cartão</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Obter</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Nome fonético</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Masculino</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Feminino</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>N.º documento</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Idade</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>anos</translation>
    </message>
    <message>
        <source>天</source>
        <translation>dias</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>N.º paciente</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>N.º relatório</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Data do exame</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Tipo de cartão</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>N.º cartão pac.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>N.º amb.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>N.º intern.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Ala</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Leito</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Telefone</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Médico solic.</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Setor</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Vincular</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Salvar</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>N.º pedido</translation>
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
        <translation>Tipo de paciente</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Tipo de exame</translation>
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
        <translation>Vetorcardiograma</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Teste ergométrico</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Teste farmacol.</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Tipo de relatório</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Todos os relatórios</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Todos os ECG</translation>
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
        <translation>Data agendada</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Data inicial</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Data final</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Não examinado</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Grupo diagnóstico</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Novo</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Exame rápido</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Alterar</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Exame</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Relat. separado</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Abrir relatório</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Colocar gravador</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Retirar gravador</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Esquema derivações</translation>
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
        <translation>Excluir caso</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Laudo</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>N.º exame</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Setor solicit.</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Tudo</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Prioritário</translation>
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
        <translation>Não impresso</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Não revisado</translation>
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
        <translation>Mais</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Médico revisor</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Médico relator</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Descrição</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Conclusão</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Vetor ECG</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Relatório espectral DTC</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Só meu setor</translation>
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
        <translation>Recibo</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Plano estatístico</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Qualidade regional</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Exames mensais locais</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Exames por unidade</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Consultas difíceis</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Contagem de exames</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Andamento consulta</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Rastreio de dados</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Traçados rejeitados</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR por idade</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Onda P por idade</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Distribuição QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Ritmo por idade</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 por idade e sexo</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Carga de trabalho</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Exames por médico</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Exames por setor</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Estatística científica</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Largura QRS, diagnósticos ventriculares</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Intervalo PR, pré-excitação</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc por idade, homens</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc por idade, mulheres</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Tabela de dados</translation>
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
        <translation>Dispersão</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Linhas</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Retas</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Barras</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Colunas</translation>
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
        <translation>Pizza</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Rosca</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>Vista 3D</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Por linhas</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Por colunas</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Salvar gráfico</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Agendamentos</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID internação</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Passo 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Passo 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Escolher dados ECG</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Visualizar</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Passo 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Lista de dados</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Não vinculado</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Agendado</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Registrado</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Pesquisa básica</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Agendado por</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Registrado por</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Sem seguir</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Seguidos</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Registrar acompanham.</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Ver relatório</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Agendado em</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Registrado em</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Resultado acomp.</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Mensagens</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Solicitado em</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Digite...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Nome do paciente</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Unid. solic.</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Solicitante</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Aceito por</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Unid. idade</translation>
    </message>
    <message>
        <source>月</source>
        <translation>meses</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Pesq. diagnóst.</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Hora do exame</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Estado consulta</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Dados vinculados</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Visualizar dados</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Dados do paciente</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Número do cartão</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Exame</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Dados a vincular</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Reiniciar</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Executar</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Avançar</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Incluir diagnosticados</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Freq. atrial</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Freq. ventricular</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Eixo</translation>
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
        <translation>Salvar como</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>Só ECG</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>Só PA</translation>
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
        <translation>Conclusão</translation>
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
        <translation>Ganho</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Vista</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grade</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analisar</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Medir</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>bpm</translation>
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
        <translation>Colunas</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Coluna</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Telefone:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Agendado por:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Agendado em:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Registrado por:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Registrado em:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Resultado: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Concluir acompanham.</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Novo agendamento</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Visualização rápida</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Índice</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unidade</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Data do pedido</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Data do relatório</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Setor do exame</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 linhas, 0 páginas</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 linhas, %2 páginas</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 linhas, %2 páginas</translation>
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
        <translation>Duração P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Eixo P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Deriv. anterior</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Próxima deriv.</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Próximo</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Dados clínicos</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Hoje</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Traçados partilhados</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Traçados vinculados</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Modo uma derivação</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Excluir fusão</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Excluir traçado</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Excluir grupo</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Próxima página</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Primeira página</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Fundir 15 deriv.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Fundir 18 deriv.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Similares</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Fundir traçados</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Comparar traçados</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Ajustes básicos</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Correção deriv.</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Grupos de deriv.</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Utilit.</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Compasso paralelo</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Modo: visualização</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Características ECG</translation>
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
        <translation>Medir com caixa</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Dados</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Diagnóstico auto</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Ir para</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Adquirir</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Deriv. adicionais</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>N.º aparelho</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Hora do relatório</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Hora de envio</translation>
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
        <translation>Classificação</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Motivo devolução</translation>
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
        <translation>Criado em</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Conclusão</translation>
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
        <translation>Hora do registro</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Duração</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Tipo deriv.</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Bateria esgotada</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Hora da análise</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Hora impressão</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>E examinar</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Menos de %1 s registados; os dados não podem ser salvos</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Continuar o registo?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Salvar os dados?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Não foi possível salvar os dados (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Escolha no máximo três</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Definições de registo</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>O tempo de registo deve ser um número inteiro de segundos entre %1 e %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Um envio ou transferência está em curso...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Não foi possível verificar os ficheiros</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>O ficheiro de ECG não foi transferido. Transferi-lo primeiro?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Se</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Te</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Qa</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Qi</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Sx</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sá</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Mês %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Parâmetro incorreto</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Página</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Arraste para escolher o início...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Dados originais</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Escolhido</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Derivação</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Observação</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Corrigir derivações</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>O ficheiro não existe!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Correção: remédio posterior quando as derivações foram mal ligadas</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Esquema de ajuste de derivações</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Comparar ECG    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Precordiais a metade</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Nome:%1 %2  Sexo:%3  Idade:%4  Diagnóstico:%5  Descrição:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Associar o ECG atual ao paciente «%1»?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Derivações adicionais -- renomear</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Lupa de batimento</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>FC:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Medição de intervalos</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Medição de tensão</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Ferramentas de medição</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Marcação: %1  Exame: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Nenhum departamento disponível</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>É a última linha</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Salvo</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Casos favoritos</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>A eliminação ainda não está disponível</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Escolha um caso</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>A operação falhou</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Obter a conclusão</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Casos de seguimento</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Outra estação bloqueou este caso; abre só de leitura</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - sem exame</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Selecionado</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Estado do caso</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - diagnosticado</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Repor a entrada</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Agora abre a página de diagnóstico</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Examinado, sem diagnóstico</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favorito</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Executar a consulta</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Limpar a entrada</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Um exame em revisão não pode ser aberto a partir dos casos de rede</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Não é possível abrir um caso bloqueado</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>O ficheiro não existe</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Nenhum médico pode rever agora</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Casos de rede</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Escolha primeiro um caso</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Livro do Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, separado por vírgulas (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>A lista de receção foi exportada. Abri-la?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Lista de receção de relatórios de ECG</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Recebido (assinatura)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>A operação falhou!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>%1 casos selecionados. Eliminá-los?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Introduza o número do cartão do sistema hospitalar (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Não foi possível ler o paciente do sistema hospitalar (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>O paciente foi lido do sistema hospitalar (HIS)</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Dados do paciente</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Procurar dados com o mesmo documento</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Procurar dados com o mesmo n.º de paciente</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Procurar dados com o mesmo n.º de pedido</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Procurar dados com o mesmo n.º de consulta/internamento</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Mesmo nome e sexo</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Confirmar o resultado da revisão?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>O serviço de revisão é chamado</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>A ligação ao processo eletrónico existe; aqui é apenas chamada.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Um clique num caso abre o processo eletrónico</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>O caso aguarda um diagnóstico conjunto. Cancelá-lo?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Cancelar o diagnóstico conjunto?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>O serviço de cancelamento do diagnóstico conjunto é chamado</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>O caso aguarda uma consulta. Cancelá-la?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Cancelar a consulta?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>O serviço de cancelamento da consulta é chamado</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Confirmar o diagnóstico e concluir o diagnóstico conjunto?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Confirmar o diagnóstico e concluir a consulta?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>O caso é marcado como diagnosticado</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>O caso é marcado como consultado</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Devolver o diagnóstico?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Devolução do diagnóstico</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>O serviço de devolução do diagnóstico é chamado</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Funciona com «diagnóstico de grupo» e «consulta de especialista»: só para casos que o pediram; um clique marca o caso como «prioritário».</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Adiciona o caso aos favoritos; veja em Casos favoritos.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>«Eliminar relatório» pergunta primeiro; após confirmar elimina os ECG e o diagnóstico e mantém o caso e o paciente.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Mudar para modo vista</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Modo: derivação única</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Salvar a conclusão</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Análise e diagnóstico</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>É adicionada uma entrada de relatório</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>ECG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Eliminar o ECG atual? Não poderá ser recuperado.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Características do ECG: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Diagnóstico: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>A exportação falhou</translation>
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
        <translation>Escolha um médico</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Médico %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Registo de seguimento</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Mova primeiro os médicos da lista de seguimento para a esquerda</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Escolha médicos para a lista de seguimento</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>A lista de médicos de seguimento está vazia</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Cancelar diagnóstico conjunto</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>A porta de rede está errada</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>A pasta de dados não existe; escolha uma existente</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Pré-visualização</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>O diagnóstico não está salvo. Sair mesmo assim?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Manual do utilizador</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Procurar atualizações</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Importação de caso</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Menu de contexto</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>O diagnóstico não está salvo. Fechar mesmo assim?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Dispositivos</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Rede</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Definições salvas</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Avançado</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Endereço do servidor</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>O módulo MAPA não está disponível</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Não é possível revisar offline. Inicie sessão online para revisar.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Não foi possível ler o exame do servidor; nada foi revisado.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Este exame já foi revisado.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Este exame não foi enviado para revisão e não pode ser revisado.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>O resultado da revisão foi guardado, mas a assinatura falhou; o exame continua em revisão.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>O resultado da revisão foi assinado, mas o exame não pôde ser marcado como revisado.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Revisão concluída</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>ECG 12 deriv. + VCG 3 deriv.</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>ECG de 12 derivações</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>ECG de 15 derivações</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>ECG de 16 derivações</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>ECG 18 deriv.</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Definições COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Enviar conclusão</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Enviar diagnóstico</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Porta série</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Tempor.</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Parecer da consulta</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Check-up - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Análises</translation>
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
        <translation>Check-ups regionais</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Posterior</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Usar a porta série</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Som</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Aviso sonoro</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Tipo de letra</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Consulta concluída</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>ECG em direto</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Revistos</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Registo de depuração</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>Por rever</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Potenciais tardios</translation>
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
        <translation>Do eletrocardiógrafo</translation>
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
        <translation>Digitalizar</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Nomenclatura do formato de relatório</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Relatórios</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Registo de relatórios</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Aviso sonoro repetido</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Atribuir</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Pasta de dados</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Formato de data</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Criança padrão</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Adulto padrão</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Diagrama em escada</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Exames</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Alertas de mensagens</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Escolha do utilizador</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Pedidos de consulta</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Pedidos de diagnóstico</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Depto. requisitante</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Processo eletrónico</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Atualização</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>N.º de processo</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Carga comunitária</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Comunidade mensal</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Sistemas externos</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Estatísticas</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>ECG muscular</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Atualizar sozinho</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Gerar sub-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Dados externos</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Consulta diagnóstica</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Revisão do diagnóstico</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Parecer diagnóstico</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Escolha os médicos:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Passadeira</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Abrir ao terminar o registo</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Tempo (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Caixa de registo</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Dispositivo de registo</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Repor</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Teste da atropina</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Data de seguimento</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Marca de seguimento</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Médicos de seguimento</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>ECG de repouso</translation>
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
        <translation>Parecer</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Médicos que acompanham</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Médicos autorizados</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Ação</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Este ano</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Ligação de dispositivo de %1 recusada</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Abre a janela de digitalização para digitalizar o pedido em papel. A digitalização é guardada com o caso agendado e pode ser vista mais tarde na página do relatório de diagnóstico através de 'Pedido'. (É necessário um scanner ou dispositivo semelhante.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Obtém os dados do paciente de um caso de rede e atribui-os ao caso atual. Um clique abre a escolha de casos de rede; filtre, escolha o caso de rede e confirme: os seus dados do paciente passam para o caso atual.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Escolha um caso e clique em 'Abrir relatório': o relatório de diagnóstico do paciente abre num novo separador e a página do relatório é mostrada; 2. Enquanto uma estação tiver o caso aberto, outra só o pode abrir em modo de leitura e é avisada disso; 3. Um caso já aberto é primeiro guardado e fechado, depois abre-se o caso escolhido. Depois de 'Abrir relatório' é mostrada a página de diagnóstico do caso.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Exame adicional ou novo sem traçado: um relatório só com os dados do paciente e o diagnóstico. Um clique abre a página de diagnóstico com a área do traçado vazia.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Escolha um caso e clique em Ver: o relatório de diagnóstico do paciente abre num novo separador e a página do relatório é mostrada; 2. Enquanto uma estação tiver o caso aberto, outra só o pode abrir em modo de leitura e é avisada disso; 3. Um caso já aberto é primeiro guardado e fechado, depois abre-se o caso escolhido.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dextrocardia (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Tórax direito (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Parede posterior (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Parede posterior, tórax direito (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Tórax direito, parede posterior (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>A análise não obteve resultado para este registo.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>não foi possível formar o nome do ficheiro de exportação</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>a biblioteca de exportação não está disponível</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>não é possível escrever o ficheiro</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>nenhum pedido GDT foi lido de</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>o ficheiro de pedido GDT não pode ser lido:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>o ID do recetor GDT (campo 8315) está vazio ou tem mais de 8 caracteres</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>o ID do emissor GDT (campo 8316) está vazio ou tem mais de 8 caracteres</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>o registo do caso está incompleto</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 síncrono</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 tempo real</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 síncrono</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 colunas</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Diagnóstico prioritário</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Sem grelha</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Eliminar relatório</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Imprimir derivação única</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Derivação única</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Derivações em rotação</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Casos anteriores</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Copiar imagem do ECG</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Grelha grande</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Grelha pequena</translation>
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
        <translation>Exportar imagem</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Modelos de relatório</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Adicionar aos favoritos</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Visitar o sítio web</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Informações do caso</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Branco</translation>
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
        <translation>Vermelho</translation>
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
        <translation>Preto</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Filtro EMG</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Derivações dos membros</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Derivações precordiais</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Derivações de ritmo</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Teleconsulta</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Derivações contínuas</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Passa-baixo 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Passa-baixo 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Passa-baixo 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Passa-baixo 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Passa-alto 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Passa-alto 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Filtro de rede 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Filtro de rede 60Hz</translation>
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Anular</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorar</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Sim</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Não</translation>
    </message>
</context>
</TS>
