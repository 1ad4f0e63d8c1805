<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN" name="RUS" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>P波时限</source>
        <translation>Длительность P</translation>
    </message>
    <message>
        <source>P-R间期</source>
        <translation>Интервал P-R</translation>
    </message>
    <message>
        <source>QRS时限</source>
        <translation>Длительность QRS</translation>
    </message>
    <message>
        <source>Q-T间期</source>
        <translation>Интервал Q-T</translation>
    </message>
    <message>
        <source>T波时限</source>
        <translation>Длительность T</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>ЧСС</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>分规倍数</source>
        <translation>Кратность циркуля</translation>
    </message>
    <message>
        <source>毫米(mm)</source>
        <translation>Миллиметры (мм)</translation>
    </message>
    <message>
        <source>心率(bpm)</source>
        <translation>ЧСС (уд/мин)</translation>
    </message>
    <message>
        <source>毫秒(ms)</source>
        <translation>Миллисекунды (мс)</translation>
    </message>
    <message>
        <source>横向参数</source>
        <translation>Горизонтальные параметры</translation>
    </message>
    <message>
        <source>毫伏(mV)</source>
        <translation>Милливольты (мВ)</translation>
    </message>
    <message>
        <source>纵向参数</source>
        <translation>Вертикальные параметры</translation>
    </message>
    <message>
        <source>测量心电轴</source>
        <translation>Измерить электрическую ось</translation>
    </message>
    <message>
        <source>心电轴对照表</source>
        <translation>Таблица электрической оси</translation>
    </message>
    <message>
        <source>显示下标尺</source>
        <translation>Показать нижнюю линейку</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Прозрачность</translation>
    </message>
    <message>
        <source>不透明</source>
        <translation>Непрозрачный</translation>
    </message>
    <message>
        <source>半透明</source>
        <translation>Полупрозрачный</translation>
    </message>
    <message>
        <source>全透明</source>
        <translation>Полностью прозрачный</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Внешний вид</translation>
    </message>
    <message>
        <source>锁定光标跟随</source>
        <translation>Фиксировать следование курсора</translation>
    </message>
    <message>
        <source>隐藏标尺</source>
        <translation>Скрыть линейку</translation>
    </message>
    <message>
        <source>请输入正确的用户名和密码</source>
        <translation>Введите правильные имя пользователя и пароль.</translation>
    </message>
    <message>
        <source>服务器地址错误</source>
        <translation>Неверный адрес сервера</translation>
    </message>
    <message>
        <source>用户名或密码错误，请重新输入</source>
        <translation>Неверное имя пользователя или пароль. Повторите ввод.</translation>
    </message>
    <message>
        <source>数字签名登陆失败</source>
        <translation>Ошибка входа в модуль цифровой подписи!</translation>
    </message>
    <message>
        <source>数字签名失败</source>
        <translation>Ошибка цифровой подписи!</translation>
    </message>
    <message>
        <source>加载控件失败</source>
        <translation>Ошибка загрузки элементов управления!</translation>
    </message>
    <message>
        <source>无法找到UKey,请确认UKey是否插好！</source>
        <translation>UKey не найден, убедитесь, что UKey вставлен правильно.</translation>
    </message>
    <message>
        <source>插入的UKey与您的当前登陆账号不匹配</source>
        <translation>Вставленный UKey не соответствует вашей учетной записи</translation>
    </message>
    <message>
        <source>链接CA服务器失败！</source>
        <translation>Не удалось подключиться к серверу CA!</translation>
    </message>
    <message>
        <source>保存数字签名失败</source>
        <translation>Не удалось сохранить цифровую подпись!</translation>
    </message>
    <message>
        <source>本地签名失败！</source>
        <translation>Ошибка локальной подписи!</translation>
    </message>
    <message>
        <source>数据库访问失败！</source>
        <translation>Ошибка локальной базы данных!</translation>
    </message>
    <message>
        <source>使用UKey</source>
        <translation>Использовать UKey</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Запомнить пароль</translation>
    </message>
    <message>
        <source>离线登录</source>
        <translation>Автономный вход</translation>
    </message>
    <message>
        <source>自动登录</source>
        <translation>Автоматический вход</translation>
    </message>
    <message>
        <source>心电网络系统5.0 - 主窗口</source>
        <translation>Сетевая система ЭКГ 5.0 - Главное окно</translation>
    </message>
    <message>
        <source>帮助(H)</source>
        <translation>Справка(H)</translation>
    </message>
    <message>
        <source>选项(S)</source>
        <translation>Параметры(S)</translation>
    </message>
    <message>
        <source>全屏(F)</source>
        <translation>Во весь экран(F)</translation>
    </message>
    <message>
        <source>登录(L)</source>
        <translation>Вход(L)</translation>
    </message>
    <message>
        <source>邮箱/账号/用户名</source>
        <translation>Эл. почта / учётная запись / имя</translation>
    </message>
    <message>
        <source>请输入密码...</source>
        <translation>Пароль...</translation>
    </message>
    <message>
        <source>请输入服务器IP和端口...</source>
        <translation>IP и порт сервера...</translation>
    </message>
    <message>
        <source>Quenta 5.0 登录</source>
        <translation>Quenta 5.0 — вход</translation>
    </message>
    <message>
        <source>注册</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>软件版本号: 5.0</source>
        <translation>Версия программы: 5.0</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
</context>
</TS>
