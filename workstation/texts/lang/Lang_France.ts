<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="zh_CN" name="FRA" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>ECG rapide</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 colonne</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>Passe-haut</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>Passe-bas</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Filtre secteur</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Patients existants</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Rapports existants</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Liste des rapports</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Rapports existants</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Nouveau patient</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Combinaison des dérivations -- traitement des données du test</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Atropine</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Membres</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Résultat du traitement</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Description globale</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 dérivations  mode dérivations supplémentaires</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 dérivations  mode dérivations supplémentaires</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Thorax droit V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Thorax droit V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Thorax droit V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Paroi postérieure V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Thorax droit+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Thorax droit+paroi postérieure en une fois
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Thorax droit+paroi postérieure en une fois
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Thorax droit+paroi postérieure en une fois
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Thorax droit+paroi postérieure en deux fois
première :V4-V3R V5-V4R V6-V5R
seconde :V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Thorax droit+paroi postérieure en deux fois
première :V1-V7 V2-V8 V3-V9
seconde :V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Comparer les ECG</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Choisir un tracé</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Dériv. :</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Batt. précédent</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>Batt. suivant</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Superposer</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Analyse auto</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Tracé normal</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Tout envoyer</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Axe</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Diagnostic - assistant de rapport</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Analyse superposée</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Historique des consultations</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Rapport de consultation</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>P波时限</source>
        <translation>Durée P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Intervalle P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Durée QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Intervalle Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Durée T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Fréquence cardiaque</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Multiple du compas</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Millimètres (mm)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>FC (bpm)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Millisecondes (ms)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Paramètres horizontaux</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Millivolts (mV)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Paramètres verticaux</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Mesurer l&apos;axe électrique</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Tableau de l&apos;axe électrique</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Afficher la règle inférieure</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Transparence</translation>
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
        <translation>Entièrement transparent</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Verrouiller le suivi du curseur</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Masquer la règle</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Veuillez saisir un nom d&apos;utilisateur et un mot de passe corrects.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Adresse du serveur incorrecte</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Nom d&apos;utilisateur ou mot de passe incorrect. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Échec de connexion au module de signature numérique !</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Échec de la signature numérique !</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Échec du chargement des contrôles !</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>UKey introuvable, vérifiez que la UKey est bien insérée.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>La UKey insérée ne correspond pas à votre identifiant</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Échec de connexion aux serveurs CA !</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Échec de l&apos;enregistrement de la signature numérique !</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Échec de la signature locale !</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Erreur de la base de données locale !</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Utiliser la UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Mémoriser le mot de passe</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Connexion hors ligne</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Connexion automatique</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Système ECG en réseau 5.0 - Fenêtre principale</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Aide(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Options(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Plein écran(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Connexion(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>E-mail / compte / nom d'utilisateur</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Mot de passe...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP et port du serveur...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 — connexion</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>S'inscrire</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Version du logiciel : 5.0</translation>
    </message>
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 Station ECG</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Messages&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Dossiers</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Dossiers réseau</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Consultations</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Dossiers rapides</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Suivis</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Examens</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>ECG de repos</translation>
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
        <translation>Liaison données</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Rendez-vous</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Diagnostic</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Choisir le médecin valideur</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Informations de base</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Externe</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Hospitalisé</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Urgences</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Bilan</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>N° carte</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Obtenir</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Nom phonétique</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sexe</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Homme</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Femme</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>N° d'identité</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>ans</translation>
    </message>
    <message>
        <source>天</source>
        <translation>jours</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>N° patient</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>N° rapport</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Date d'examen</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Type de carte</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>N° carte patient</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>N° externe</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>N° hosp.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Lit</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Téléphone</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Médecin dem.</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Antécédents</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Lier</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Enreg.</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>N° demande</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Diagnostic clinique</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Type de patient</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Type d'examen</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>ECG 12 dériv.</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>ECG 15 dériv.</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>ECG 18 dériv.</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>Vecteur ECG</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Test sur tapis</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Test pharmaco.</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Type de rapport</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Tous les rapports</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Tous les ECG</translation>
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
        <translation>Date du rendez-vous</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Date de fin</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Non examiné</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Groupe diagnostic</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Examen rapide</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Rapport séparé</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Ouvrir le rapport</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Poser l'enregistreur</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Retirer l'enreg.</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Schéma des dériv.</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Importer le dossier</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Exporter le dossier</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Suppr. le dossier</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>N° examen</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Prioritaire</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>État</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Brut</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Non imprimé</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Non validé</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Diagnostiqué</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Validé</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Médecin valideur</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Médecin du rapport</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Vecteur ECG</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Rapport spectral DTC</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Mon service seul</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Valider</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Impr.</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Bordereau</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>Plan statistique</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Qualité régionale</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Examens mensuels locaux</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Examens des établissements</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Cas difficiles</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Nombre d'examens locaux</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Déroulement</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Suivi des données</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Tracés rejetés</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR selon l'âge</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Onde P selon l'âge</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Distribution QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Rythme selon l'âge</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 selon âge et sexe</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Charge de travail</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Examens par médecin</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Examens par service</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Stats de recherche</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Largeur QRS, diagnostics ventriculaires</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Intervalle PR, préexcitation</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc selon l'âge, hommes</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc selon l'âge, femmes</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Calculer</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Tableau</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Exporter la liste</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Graphique</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Type de graphique</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Nuage de points</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Courbe</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Droites</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Barres</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>Aires</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Aires lissées</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Secteurs</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Anneau</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Radar</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>Vue 3D</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>Par ligne</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>Par colonne</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Enregistrer le graphique</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Rendez-vous</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID hospitalisation</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Étape 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Étape 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Choisir les données ECG</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Étape 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Liste des données</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Non lié</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Planifié</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Recherche simple</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Planifié par</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Enregistré par</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Non suivi</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Suivi fait</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Saisir le suivi</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Voir le rapport</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Planifié le</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Enregistré le</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Résultat du suivi</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Messagerie</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Demandé le</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Saisir...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>Nom du patient</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Établissement</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Demandeur</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Accepté par</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Unité d'âge</translation>
    </message>
    <message>
        <source>月</source>
        <translation>mois</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Rech. diagnostic</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Heure d'examen</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>État consultation</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Données liées</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Aperçu des données</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Informations patient</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Numéro de carte</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Données à lier</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Lancer</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Avance rapide</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Inclure diagnostiqués</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Fréq. auriculaire</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Fréq. ventriculaire</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Axe</translation>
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
        <translation>Enreg. sous</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>ECG seul</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>PA seule</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>ECG + PA</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Vue</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grille</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analyser</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Mesurer</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>bpm</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>Intervalle P-R</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Intervalle Q-T</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Colonnes</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Colonne</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Tél. :</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Planifié par :</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Planifié le :</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Enregistré par :</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Enregistré le :</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Résultat du suivi : </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Terminer le suivi</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Nouveau rendez-vous</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Aperçu rapide</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Date de demande</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Date du rapport</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Service d'examen</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 lignes, 0 pages</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 lignes, %2 pages</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 lignes, %2 pages</translation>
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
        <translation>Intervalle PR</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>Durée P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Axe P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Dériv. précédente</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>Dériv. suivante</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Informations cliniques</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Aujourd'hui</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Tracés partagés</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Tracés liés</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Mode une dérivation</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Supprimer la fusion</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Supprimer le tracé</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Supprimer le groupe</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Première page</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Dernière page</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Fusion 15 dériv.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Fusion 18 dériv.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Proches</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Fusion des tracés</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Comparer les tracés</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Réglages de base</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Correction des dériv.</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Groupes de dériv.</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Compas parallèle</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Mode : affichage</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Caractéristiques ECG</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Rapide 15 dériv.</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Rapide 18 dériv.</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Mesure par cadre</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Données</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Bon</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Diagnostic auto</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Aller à</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Acquérir</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Dériv. supplémentaires</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>N° appareil</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Heure du rapport</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Heure d'envoi</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>Code ID</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Sous-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Motif du retour</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Attribut</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Code-barres</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Créé le</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Conclusion</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>N° dossier</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Verrouillé</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Enregistré le</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Type de dériv.</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Batterie vide à</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Analysé le</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Imprimé le</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>Et examiner</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Moins de %1 s enregistrées ; les données ne peuvent pas être enregistrées</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Continuer l'enregistrement ?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Enregistrer les données ?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Échec de l'enregistrement des données (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Trois au maximum</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Réglages d'enregistrement</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>La durée d'enregistrement doit être un nombre entier de secondes entre %1 et %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Un envoi ou un téléchargement est en cours...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Impossible de vérifier les fichiers</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>Le fichier ECG n'a pas été téléchargé. Le télécharger d'abord ?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Di</translation>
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
        <translation>Me</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Je</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Ve</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Mois %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Paramètre incorrect</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Faites glisser pour choisir le début...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Données d'origine</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Choisi</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Dérivation</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Corriger les dérivations</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>Le fichier n'existe pas !</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Correction : remède a posteriori quand les dérivations ont été mal branchées</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Schéma d'ajustement des dérivations</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Comparer les ECG    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Précordiales réduites de moitié</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Nom:%1 %2  Sexe:%3  Âge:%4  Diagnostic:%5  Description:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Associer l'ECG actuel au patient « %1 » ?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Dérivations supplémentaires -- renommer</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Loupe de battement</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>FC :</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Mesure des intervalles</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Mesure de tension</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Outils de mesure</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Rendez-vous : %1  Examen : %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Aucun service disponible</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>C'est la dernière ligne</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Dossiers favoris</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>La suppression n'est pas encore disponible</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Choisissez un dossier</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>L'opération a échoué</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Obtenir la conclusion</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Dossiers de suivi</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Un autre poste a verrouillé ce dossier ; il s'ouvre en lecture seule</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - aucun examen</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Choisi</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>État du dossier</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - diagnostiqué</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Réinitialiser la saisie</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>La page de diagnostic s'ouvre</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Examiné, non diagnostiqué</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>Favori</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Lancer la requête</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Effacer la saisie</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Un examen en cours de vérification ne peut pas être ouvert depuis les dossiers réseau</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Un dossier verrouillé ne peut pas être ouvert</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Le fichier n'existe pas</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Aucun médecin ne peut vérifier</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Dossiers réseau</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Choisissez d'abord un dossier</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Classeur Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, séparateur virgule (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>La liste de réception a été exportée. L'ouvrir ?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Liste de réception des comptes rendus ECG</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Reçu (signature)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>L'opération a échoué !</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>%1 dossiers choisis. Les supprimer ?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Saisissez le numéro de carte du système hospitalier (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Impossible de lire le patient depuis le système hospitalier (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Le patient a été lu depuis le système hospitalier (HIS)</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Informations patient</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Chercher la même pièce d'identité</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Chercher le même n° de patient</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Chercher le même n° de demande</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Chercher le même n° externe/hospitalisé</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Même nom et même sexe</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Confirmer le résultat de la vérification ?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Le service de vérification est appelé</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>Le lien avec le dossier électronique existe ; il est seulement appelé ici.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Un clic sur un dossier ouvre le dossier électronique</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>Le dossier attend un diagnostic conjoint. L'annuler ?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Annuler le diagnostic conjoint ?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Le service d'annulation du diagnostic conjoint est appelé</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>Le dossier attend une consultation. L'annuler ?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Annuler la consultation ?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Le service d'annulation de la consultation est appelé</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Confirmer le diagnostic et terminer le diagnostic conjoint ?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Confirmer le diagnostic et terminer la consultation ?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>Le dossier est marqué comme diagnostiqué</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>Le dossier est marqué comme consulté</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Renvoyer le diagnostic ?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Renvoi du diagnostic</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Le service de renvoi du diagnostic est appelé</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Fonctionne avec « diagnostic de groupe » et « avis d'expert » : seulement pour les dossiers qui l'ont demandé ; un clic le marque « prioritaire ».</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Ajoute le dossier aux favoris ; voir Dossiers favoris.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>« Supprimer le rapport » demande confirmation ; ensuite il supprime les ECG et le diagnostic et garde le dossier et le patient.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Passer en mode vue</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Mode : dérivation unique</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Enregistrer la conclusion</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Analyse et diagnostic</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Une entrée de rapport est ajoutée</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>ECG</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Supprimer l'ECG actuel ? Il ne pourra pas être restauré.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Caractéristiques ECG : </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Diagnostic : </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>L'export a échoué</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Exporté : </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Terminer la consultation</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Diagnostic conjoint interne</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Choisissez un médecin</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Médecin %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Inscription au suivi</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Déplacez d'abord les médecins de la liste de suivi vers la gauche</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Choisissez les médecins de la liste de suivi</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>La liste des médecins de suivi est vide</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Annuler le diagnostic conjoint</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>Le port réseau est incorrect</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>Le dossier de données n'existe pas ; choisissez un dossier existant</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Aperçu avant impression</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>Le diagnostic du dossier n'est pas enregistré. Quitter quand même ?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Manuel d'utilisation</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Import de dossier</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Menu contextuel</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>Le diagnostic du dossier n'est pas enregistré. Fermer quand même ?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Réglages enregistrés</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Avancé</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Adresse du serveur</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>Le module MAPA n'est pas disponible</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>Impossible de valider hors ligne. Connectez-vous en ligne pour valider.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Impossible de lire l'examen sur le serveur ; rien n'a été validé.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Cet examen a déjà été validé.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Cet examen n'a pas été soumis à validation et ne peut pas être validé.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>Le résultat de validation a été enregistré, mais la signature a échoué ; l'examen reste en validation.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>Le résultat de validation a été signé, mais l'examen n'a pas pu être marqué comme validé.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Validation terminée</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>ECG 12 dériv. + VCG 3 dériv.</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>ECG 12 dérivations</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>ECG 15 dérivations</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>ECG 16 dérivations</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>ECG 18 dérivations</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Réglages COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Envoi conclusion</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Envoi diagnostic</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Port série</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Temporaire</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Avis de consultation</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Bilan - TCD</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Analyses</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Intervalle</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Modules</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Bilans régionaux</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Postérieur</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Activer le port série</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Alerte sonore</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Police</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Consultation terminée</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>ECG en direct</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Vérifiés</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Journal de débogage</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>À vérifier</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>Potentiels tardifs</translation>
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
        <translation>Depuis l'électrocardiographe</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>PCG</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Scan demande</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Nommage du format de rapport</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Historique des rapports</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Alerte sonore répétée</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Attribuer</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Dossier des données</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Format de date</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Enfant standard</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Adulte standard</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Diagramme échelle</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Examens</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Débit (bauds)</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Alertes de messages</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Choix de l'utilisateur</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Demandes de consultation</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Demandes de diagnostic</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Service demandeur</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Dossier électronique</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Actualisation</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>N° de dossier</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Charge des centres</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Centres mensuel</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Systèmes externes</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>ECG musculaire</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Actualiser seul</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Générer les sous-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Données externes</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Consultation diagnostique</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Revue du diagnostic</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Avis diagnostique</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Choisissez les médecins :</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Tapis roulant</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Ouvrir après l'enregistrement</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Durée (s)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Boîtier</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Appareil d'enregistrement</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Test à l'atropine</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Date de suivi</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Marque de suivi</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Médecins du suivi</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>ECG de repos</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>ECG HF</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Médecin</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Avis</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Médecins qui suivent</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Médecins autorisés</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Cette année</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Connexion d'appareil depuis %1 refusée</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Ouvre la fenêtre de numérisation pour numériser la demande papier. Le document est enregistré avec le dossier du rendez-vous et peut être consulté plus tard sur la page du rapport de diagnostic via « Demande ». (Un scanner ou un appareil similaire est nécessaire.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Reprend les informations patient d'un dossier réseau pour le dossier actuel. Un clic ouvre le choix des dossiers réseau ; filtrez, choisissez le dossier réseau et confirmez : ses informations patient passent au dossier actuel.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Choisissez un dossier et cliquez sur « Ouvrir le rapport » : le rapport de diagnostic du patient s'ouvre dans un nouvel onglet et la page du rapport de diagnostic s'affiche ; 2. Tant qu'un poste a le dossier ouvert, un autre ne peut l'ouvrir qu'en lecture seule et en est averti ; 3. Un dossier déjà ouvert est d'abord enregistré et fermé, puis le dossier choisi s'ouvre. Après « Ouvrir le rapport », la page de diagnostic du dossier s'affiche.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Examen complémentaire ou nouvel examen sans tracé : un rapport avec seulement les informations patient et le diagnostic. Un clic ouvre la page de diagnostic avec une zone de tracé vide.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Choisissez un dossier et cliquez sur Afficher : le rapport de diagnostic du patient s'ouvre dans un nouvel onglet et la page du rapport de diagnostic s'affiche ; 2. Tant qu'un poste a le dossier ouvert, un autre ne peut l'ouvrir qu'en lecture seule et en est averti ; 3. Un dossier déjà ouvert est d'abord enregistré et fermé, puis le dossier choisi s'ouvre.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Dextrocardie (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Thorax droit (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Paroi postérieure (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Paroi postérieure, thorax droit (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Thorax droit, paroi postérieure (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>L'analyse n'a donné aucun résultat pour cet enregistrement.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>impossible de former le nom du fichier d'exportation</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>la bibliothèque d'exportation n'est pas disponible</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>impossible d'écrire le fichier</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>aucune demande GDT n'a été lue dans</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>le fichier de demande GDT est illisible :</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>l'identifiant du destinataire GDT (champ 8315) est vide ou dépasse 8 caractères</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>l'identifiant de l'expéditeur GDT (champ 8316) est vide ou dépasse 8 caractères</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>le dossier du cas est incomplet</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 synchrone</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 temps réel</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 synchrone</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 colonnes</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Diagnostic prioritaire</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Sans grille</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Supprimer le rapport</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Impression d'une dérivation</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Dérivation unique</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Dérivations tour à tour</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Cas antérieurs</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Copier l'image ECG</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Grande grille</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Petite grille</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Exporter en DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Exporter en GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Exporter en PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Exporter en XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Exporter l'image</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Modèles de rapport</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>Ajouter aux favoris</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Visiter le site web</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Informations du cas</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Filtre EMG</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Dérivations des membres</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Dérivations précordiales</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Dérivations de rythme</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Téléconsultation</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Dérivations continues</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>Passe-bas 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>Passe-bas 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>Passe-bas 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>Passe-bas 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>Passe-haut 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>Passe-haut 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Filtre secteur 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Filtre secteur 60Hz</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Abandonner</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Non</translation>
    </message>
</context>
</TS>
