<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="zh_CN" name="FRA" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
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
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
