<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN" name="RUS" guid="{8C1E4F52-3A7D-4B96-A0E5-6D2F9B17C430}">
<context>
    <name></name>
    <message>
        <source>快速心电</source>
        <translation>Быстрая ЭКГ</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>一列</source>
        <translation>1 столбец</translation>
    </message>
    <message>
        <source>高通</source>
        <translation>ФВЧ</translation>
    </message>
    <message>
        <source>低通</source>
        <translation>ФНЧ</translation>
    </message>
    <message>
        <source>工频</source>
        <translation>Сет. фильтр</translation>
    </message>
    <message>
        <source>现有病人</source>
        <translation>Пациенты в базе</translation>
    </message>
    <message>
        <source>现有报告列表</source>
        <translation>Заключения в базе</translation>
    </message>
    <message>
        <source>报告列表</source>
        <translation>Список заключений</translation>
    </message>
    <message>
        <source>姓   名</source>
        <translation>ФИО</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>现有报告</source>
        <translation>Заключения в базе</translation>
    </message>
    <message>
        <source>新病人</source>
        <translation>Новый пациент</translation>
    </message>
    <message>
        <source>组合导联--实验数据处理</source>
        <translation>Комбинирование отведений -- обработка данных пробы</translation>
    </message>
    <message>
        <source>阿托品</source>
        <translation>Атропин</translation>
    </message>
    <message>
        <source>肢导联</source>
        <translation>Конечности</translation>
    </message>
    <message>
        <source>处理结果</source>
        <translation>Результат обработки</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>整体描述</source>
        <translation>Общее описание</translation>
    </message>
    <message>
        <source>15导  附加导联模式</source>
        <translation>15 отведений  режим доп. отведений</translation>
    </message>
    <message>
        <source>18导  附加导联模式</source>
        <translation>18 отведений  режим доп. отведений</translation>
    </message>
    <message>
        <source>右胸 V1-V3R V2-V4R V3-V5R</source>
        <translation>Правые грудные V1-V3R V2-V4R V3-V5R</translation>
    </message>
    <message>
        <source>右胸 V4-V3R V5-V4R V6-V5R</source>
        <translation>Правые грудные V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>右胸 V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</source>
        <translation>Правые грудные V1-V2 V2-V1 V3-V3R V4-V4R V5-V5R V6-V6R</translation>
    </message>
    <message>
        <source>后壁 V4-V7 V5-V8 V6-V9</source>
        <translation>Задняя стенка V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+V7 V4-V3R V5-V4R V6-V7</source>
        <translation>Правые грудные+V7 V4-V3R V5-V4R V6-V7</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</source>
        <translation>Правые грудные+задняя стенка в одной записи
V1-V4R V2-V5R V3-V6R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</source>
        <translation>Правые грудные+задняя стенка в одной записи
V1-V3R V2-V4R V3-V5R V4-VE V5-V7 V6-V8</translation>
    </message>
    <message>
        <source>右胸+后壁 in one
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</source>
        <translation>Правые грудные+задняя стенка в одной записи
V1-V3R V2-V4R V3-V5R V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V4-V3R V5-V4R V6-V5R
two:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</source>
        <translation>Правые грудные+задняя стенка в двух записях
первая:V4-V3R V5-V4R V6-V5R
вторая:V1-V4 V2-V5 V3-V6 V4-V7 V5-V8 V6-V9</translation>
    </message>
    <message>
        <source>右胸+后壁 in two
one:V1-V7 V2-V8 V3-V9
two:V4-V3R V5-V4R V6-V5R</source>
        <translation>Правые грудные+задняя стенка в двух записях
первая:V1-V7 V2-V8 V3-V9
вторая:V4-V3R V5-V4R V6-V5R</translation>
    </message>
    <message>
        <source>图谱对比</source>
        <translation>Сравнение ЭКГ</translation>
    </message>
    <message>
        <source>选择图谱</source>
        <translation>Выбор записи</translation>
    </message>
    <message>
        <source>导联:</source>
        <translation>Отв.:</translation>
    </message>
    <message>
        <source>倍数</source>
        <translation>Масшт.</translation>
    </message>
    <message>
        <source>个数</source>
        <translation>Кол-во</translation>
    </message>
    <message>
        <source>上一心搏</source>
        <translation>Пред. комплекс</translation>
    </message>
    <message>
        <source>下一心搏</source>
        <translation>След. комплекс</translation>
    </message>
    <message>
        <source>叠加波形</source>
        <translation>Наложение</translation>
    </message>
    <message>
        <source>自动分析</source>
        <translation>Автоанализ</translation>
    </message>
    <message>
        <source>正常波形</source>
        <translation>Обычный вид</translation>
    </message>
    <message>
        <source>整体发送</source>
        <translation>Отправить всё</translation>
    </message>
    <message>
        <source>心电轴</source>
        <translation>Ось</translation>
    </message>
    <message>
        <source>诊断分析 - 报告助手</source>
        <translation>Диагностика - помощник заключения</translation>
    </message>
    <message>
        <source>叠加分析</source>
        <translation>Анализ наложения</translation>
    </message>
    <message>
        <source>会诊记录</source>
        <translation>Записи консультаций</translation>
    </message>
    <message>
        <source>会诊报告</source>
        <translation>Консультативное заключение</translation>
    </message>
    <message>
        <source>病人</source>
        <translation>Пациент</translation>
    </message>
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
    <message>
        <source>Quenta 5.0 心电工作站</source>
        <translation>Quenta 5.0 ЭКГ-станция</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>&lt;a href="#" style="color:#1d3461"&gt;消息&lt;/a&gt;</source>
        <translation>&lt;a href="#" style="color:#1d3461"&gt;Сообщения&lt;/a&gt;</translation>
    </message>
    <message>
        <source>换肤</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>反馈</source>
        <translation>Отзыв</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Меню</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Свернуть</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Развернуть</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>病历管理</source>
        <translation>Случаи</translation>
    </message>
    <message>
        <source>网络病历</source>
        <translation>Сетевые случаи</translation>
    </message>
    <message>
        <source>会诊病历</source>
        <translation>Консультации</translation>
    </message>
    <message>
        <source>快速病历</source>
        <translation>Быстрые случаи</translation>
    </message>
    <message>
        <source>随访病历</source>
        <translation>Наблюдение</translation>
    </message>
    <message>
        <source>病历收藏</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>检查管理</source>
        <translation>Обследования</translation>
    </message>
    <message>
        <source>常规心电</source>
        <translation>ЭКГ покоя</translation>
    </message>
    <message>
        <source>动态心电</source>
        <translation>Холтер ЭКГ</translation>
    </message>
    <message>
        <source>动态血压</source>
        <translation>СМАД</translation>
    </message>
    <message>
        <source>数据关联</source>
        <translation>Связь данных</translation>
    </message>
    <message>
        <source>预约关联</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>诊断分析</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>统计分析</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>系统色调</source>
        <translation>Цветовой тон</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>选择审核医生</source>
        <translation>Выбор проверяющего врача</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>基本信息</source>
        <translation>Основные сведения</translation>
    </message>
    <message>
        <source>门诊</source>
        <translation>Амбул.</translation>
    </message>
    <message>
        <source>住院</source>
        <translation>Стац.</translation>
    </message>
    <message>
        <source>急诊</source>
        <translation>Срочно</translation>
    </message>
    <message>
        <source>体检</source>
        <translation>Осмотр</translation>
    </message>
    <message>
        <source>卡号</source>
        <translation>№ карты</translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Взять</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>ФИО</translation>
    </message>
    <message>
        <source>拼音名</source>
        <translation>Транслит.</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Пол</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Муж.</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Жен.</translation>
    </message>
    <message>
        <source>身份证号</source>
        <translation>№ паспорта</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Возраст</translation>
    </message>
    <message>
        <source>岁</source>
        <translation>лет</translation>
    </message>
    <message>
        <source>天</source>
        <translation>дн.</translation>
    </message>
    <message>
        <source>病人号</source>
        <translation>№ пац.</translation>
    </message>
    <message>
        <source>报告号</source>
        <translation>№ отчёта</translation>
    </message>
    <message>
        <source>检查日期</source>
        <translation>Дата обсл.</translation>
    </message>
    <message>
        <source>卡类型</source>
        <translation>Тип карты</translation>
    </message>
    <message>
        <source>就诊卡号</source>
        <translation>№ карты пац.</translation>
    </message>
    <message>
        <source>门诊号</source>
        <translation>№ амбул.</translation>
    </message>
    <message>
        <source>住院号</source>
        <translation>№ стац.</translation>
    </message>
    <message>
        <source>病区</source>
        <translation>Отделение</translation>
    </message>
    <message>
        <source>床号</source>
        <translation>Койка</translation>
    </message>
    <message>
        <source>住址</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Телефон</translation>
    </message>
    <message>
        <source>申请医生</source>
        <translation>Напр. врач</translation>
    </message>
    <message>
        <source>科室</source>
        <translation>Отделение</translation>
    </message>
    <message>
        <source>病史</source>
        <translation>Анамнез</translation>
    </message>
    <message>
        <source>关联</source>
        <translation>Связать</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Сохр.</translation>
    </message>
    <message>
        <source>申请单号</source>
        <translation>№ заявки</translation>
    </message>
    <message>
        <source>病人姓名</source>
        <translation>ФИО</translation>
    </message>
    <message>
        <source>临床诊断</source>
        <translation>Клин. диагноз</translation>
    </message>
    <message>
        <source>病人类型</source>
        <translation>Тип пациента</translation>
    </message>
    <message>
        <source>检查类型</source>
        <translation>Тип обсл.</translation>
    </message>
    <message>
        <source>常规12导心电</source>
        <translation>ЭКГ 12 отв.</translation>
    </message>
    <message>
        <source>常规15导心电</source>
        <translation>ЭКГ 15 отв.</translation>
    </message>
    <message>
        <source>常规18导心电</source>
        <translation>ЭКГ 18 отв.</translation>
    </message>
    <message>
        <source>心向量</source>
        <translation>ВКГ</translation>
    </message>
    <message>
        <source>运动平板试验</source>
        <translation>Тредмил-тест</translation>
    </message>
    <message>
        <source>药物试验</source>
        <translation>Лекарств. проба</translation>
    </message>
    <message>
        <source>报告类型</source>
        <translation>Тип заключения</translation>
    </message>
    <message>
        <source>所有报告</source>
        <translation>Все заключения</translation>
    </message>
    <message>
        <source>所有心电</source>
        <translation>Все ЭКГ</translation>
    </message>
    <message>
        <source>脑电图</source>
        <translation>ЭЭГ</translation>
    </message>
    <message>
        <source>肌电图</source>
        <translation>ЭМГ</translation>
    </message>
    <message>
        <source>预约日期</source>
        <translation>Дата записи</translation>
    </message>
    <message>
        <source>开始日期</source>
        <translation>Начало</translation>
    </message>
    <message>
        <source>结束日期</source>
        <translation>Дата конца</translation>
    </message>
    <message>
        <source>未检查</source>
        <translation>Не обследован</translation>
    </message>
    <message>
        <source>诊断组</source>
        <translation>Группа диагн.</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>快速检查</source>
        <translation>Быстрое обсл.</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>检查</source>
        <translation>Обслед.</translation>
    </message>
    <message>
        <source>独立报告</source>
        <translation>Отд. отчёт</translation>
    </message>
    <message>
        <source>打开报告</source>
        <translation>Открыть заключение</translation>
    </message>
    <message>
        <source>挂盒</source>
        <translation>Установить регистр.</translation>
    </message>
    <message>
        <source>取盒</source>
        <translation>Снять регистр.</translation>
    </message>
    <message>
        <source>心电导联图</source>
        <translation>Схема отведений</translation>
    </message>
    <message>
        <source>导入病历</source>
        <translation>Импорт случая</translation>
    </message>
    <message>
        <source>导出病历</source>
        <translation>Экспорт случая</translation>
    </message>
    <message>
        <source>调出病历</source>
        <translation>Загрузить случай</translation>
    </message>
    <message>
        <source>删除病历</source>
        <translation>Удалить случай</translation>
    </message>
    <message>
        <source>不限定</source>
        <translation>Любой</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>检查号</source>
        <translation>№ обсл.</translation>
    </message>
    <message>
        <source>申请科室</source>
        <translation>Отделение</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>绿色通道</source>
        <translation>Приоритет</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>原始</source>
        <translation>Исходные</translation>
    </message>
    <message>
        <source>末打印</source>
        <translation>Не напечатано</translation>
    </message>
    <message>
        <source>末审核</source>
        <translation>Не проверено</translation>
    </message>
    <message>
        <source>已诊断</source>
        <translation>Диагностировано</translation>
    </message>
    <message>
        <source>已审核</source>
        <translation>Проверено</translation>
    </message>
    <message>
        <source>更多</source>
        <translation>Ещё</translation>
    </message>
    <message>
        <source>审核医生</source>
        <translation>Проверяющий врач</translation>
    </message>
    <message>
        <source>报告医生</source>
        <translation>Врач заключения</translation>
    </message>
    <message>
        <source>检查描述</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>诊断结论</source>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>心电向量</source>
        <translation>Вектор ЭКГ</translation>
    </message>
    <message>
        <source>TCD频谱报告</source>
        <translation>Заключение ТКД</translation>
    </message>
    <message>
        <source>仅查看当前检查部门</source>
        <translation>Только своё отделение</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>收藏夹</source>
        <translation>Избранное</translation>
    </message>
    <message>
        <source>审核</source>
        <translation>Аудит</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>签收表</source>
        <translation>Лист приёма</translation>
    </message>
    <message>
        <source>统计方案</source>
        <translation>План статистики</translation>
    </message>
    <message>
        <source>区域检查质量监督</source>
        <translation>Качество обсл. в регионе</translation>
    </message>
    <message>
        <source>社区月检查量分析</source>
        <translation>Обсл. сообщества за месяц</translation>
    </message>
    <message>
        <source>区域医疗机构检查</source>
        <translation>Обсл. учреждений региона</translation>
    </message>
    <message>
        <source>疑难会诊</source>
        <translation>Сложные случаи</translation>
    </message>
    <message>
        <source>社区检查量统计</source>
        <translation>Число обсл. сообщества</translation>
    </message>
    <message>
        <source>会诊过程</source>
        <translation>Ход консультации</translation>
    </message>
    <message>
        <source>数据追踪</source>
        <translation>Отслеживание</translation>
    </message>
    <message>
        <source>不合格图谱统计</source>
        <translation>Брак записей</translation>
    </message>
    <message>
        <source>PR间期不同年龄段分布</source>
        <translation>PR по возрасту</translation>
    </message>
    <message>
        <source>P波不同年龄段分布</source>
        <translation>Зубец P по возрасту</translation>
    </message>
    <message>
        <source>QRS分布</source>
        <translation>Распределение QRS</translation>
    </message>
    <message>
        <source>心律不同年龄段分布</source>
        <translation>Ритм по возрасту</translation>
    </message>
    <message>
        <source>SV1，RV5随年龄和性别分布</source>
        <translation>SV1, RV5 по возрасту и полу</translation>
    </message>
    <message>
        <source>工作量统计</source>
        <translation>Нагрузка</translation>
    </message>
    <message>
        <source>医生检查分布</source>
        <translation>Обсл. по врачам</translation>
    </message>
    <message>
        <source>科室检查统计</source>
        <translation>Обсл. по отделениям</translation>
    </message>
    <message>
        <source>科研统计</source>
        <translation>Научная статистика</translation>
    </message>
    <message>
        <source>QRS宽度和心电图诊断为室性</source>
        <translation>Ширина QRS, желудочковые</translation>
    </message>
    <message>
        <source>PR间期核诊断为预激综合症</source>
        <translation>Интервал PR, предвозбуждение</translation>
    </message>
    <message>
        <source>男性QTc随年龄的分布关系</source>
        <translation>QTc по возрасту, мужчины</translation>
    </message>
    <message>
        <source>女性QTc随年龄的分布关系</source>
        <translation>QTc по возрасту, женщины</translation>
    </message>
    <message>
        <source>统计</source>
        <translation>Рассчитать</translation>
    </message>
    <message>
        <source>数据报表</source>
        <translation>Таблица данных</translation>
    </message>
    <message>
        <source>导出列表</source>
        <translation>Экспорт списка</translation>
    </message>
    <message>
        <source>图形报表</source>
        <translation>Диаграмма</translation>
    </message>
    <message>
        <source>图表类型</source>
        <translation>Тип диаграммы</translation>
    </message>
    <message>
        <source>散点图</source>
        <translation>Точечная</translation>
    </message>
    <message>
        <source>折线图</source>
        <translation>Линейная</translation>
    </message>
    <message>
        <source>画直线图</source>
        <translation>Прямые</translation>
    </message>
    <message>
        <source>条形图</source>
        <translation>Линейчатая</translation>
    </message>
    <message>
        <source>柱状图</source>
        <translation>Гистограмма</translation>
    </message>
    <message>
        <source>面积图</source>
        <translation>С областями</translation>
    </message>
    <message>
        <source>曲线面积图</source>
        <translation>Сглаж. области</translation>
    </message>
    <message>
        <source>饼图</source>
        <translation>Круговая</translation>
    </message>
    <message>
        <source>圆环图</source>
        <translation>Кольцевая</translation>
    </message>
    <message>
        <source>雷达图</source>
        <translation>Лепестковая</translation>
    </message>
    <message>
        <source>3D显示</source>
        <translation>3D вид</translation>
    </message>
    <message>
        <source>按行</source>
        <translation>По строкам</translation>
    </message>
    <message>
        <source>按列</source>
        <translation>По столбцам</translation>
    </message>
    <message>
        <source>保存图表</source>
        <translation>Сохранить диаграмму</translation>
    </message>
    <message>
        <source>复制到剪贴板</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>预约列表</source>
        <translation>Список записей</translation>
    </message>
    <message>
        <source>住院ID</source>
        <translation>ID стационара</translation>
    </message>
    <message>
        <source>第一步</source>
        <translation>Шаг 1</translation>
    </message>
    <message>
        <source>第二步</source>
        <translation>Шаг 2</translation>
    </message>
    <message>
        <source>选择心电数据</source>
        <translation>Выбор данных ЭКГ</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>第三步</source>
        <translation>Шаг 3</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>数据列表</source>
        <translation>Список данных</translation>
    </message>
    <message>
        <source>标识ID</source>
        <translation>Идентификатор</translation>
    </message>
    <message>
        <source>未关联</source>
        <translation>Не связано</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>查询时间</source>
        <translation>Период поиска</translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Назначено</translation>
    </message>
    <message>
        <source>登记</source>
        <translation>Зарегистр.</translation>
    </message>
    <message>
        <source>基本查询</source>
        <translation>Простой поиск</translation>
    </message>
    <message>
        <source>设定医生</source>
        <translation>Назначил</translation>
    </message>
    <message>
        <source>登记医生</source>
        <translation>Зарегистрировал</translation>
    </message>
    <message>
        <source>未随访</source>
        <translation>Ожидают</translation>
    </message>
    <message>
        <source>已随访</source>
        <translation>Проведено</translation>
    </message>
    <message>
        <source>登记随访</source>
        <translation>Записать наблюдение</translation>
    </message>
    <message>
        <source>查看报告</source>
        <translation>Открыть заключение</translation>
    </message>
    <message>
        <source>设定日期</source>
        <translation>Дата назначения</translation>
    </message>
    <message>
        <source>登记日期</source>
        <translation>Дата регистрации</translation>
    </message>
    <message>
        <source>随访结论</source>
        <translation>Итог наблюдения</translation>
    </message>
    <message>
        <source>消息盒子</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>申请时间</source>
        <translation>Время заявки</translation>
    </message>
    <message>
        <source>请输入...</source>
        <translation>Введите...</translation>
    </message>
    <message>
        <source>患者姓名</source>
        <translation>ФИО пациента</translation>
    </message>
    <message>
        <source>申请机构</source>
        <translation>Учреждение</translation>
    </message>
    <message>
        <source>申请者</source>
        <translation>Заявитель</translation>
    </message>
    <message>
        <source>受理者</source>
        <translation>Принял</translation>
    </message>
    <message>
        <source>年龄单位</source>
        <translation>Ед. возраста</translation>
    </message>
    <message>
        <source>月</source>
        <translation>мес.</translation>
    </message>
    <message>
        <source>诊断查询</source>
        <translation>Поиск диагноза</translation>
    </message>
    <message>
        <source>检查时间</source>
        <translation>Время обсл.</translation>
    </message>
    <message>
        <source>会诊状态</source>
        <translation>Статус конс.</translation>
    </message>
    <message>
        <source>关联数据</source>
        <translation>Связанные данные</translation>
    </message>
    <message>
        <source>预览数据</source>
        <translation>Просмотр данных</translation>
    </message>
    <message>
        <source>患者信息</source>
        <translation>Данные пациента</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>卡号码</source>
        <translation>Номер карты</translation>
    </message>
    <message>
        <source>检查项目</source>
        <translation>Обследование</translation>
    </message>
    <message>
        <source>待关联数据</source>
        <translation>Данные для связи</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>包括已诊断</source>
        <translation>Включая диагностир.</translation>
    </message>
    <message>
        <source>房率</source>
        <translation>Предсерд. ЧСС</translation>
    </message>
    <message>
        <source>室率</source>
        <translation>Желуд. ЧСС</translation>
    </message>
    <message>
        <source>电轴</source>
        <translation>Ось</translation>
    </message>
    <message>
        <source>度</source>
        <translation>°</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>мс</translation>
    </message>
    <message>
        <source>毫伏</source>
        <translation>мВ</translation>
    </message>
    <message>
        <source>词库</source>
        <translation>Фразы</translation>
    </message>
    <message>
        <source>另存</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>单心电</source>
        <translation>Только ЭКГ</translation>
    </message>
    <message>
        <source>单血压</source>
        <translation>Только АД</translation>
    </message>
    <message>
        <source>二合一</source>
        <translation>ЭКГ + АД</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>检查结论</source>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>病例</source>
        <translation>Случай</translation>
    </message>
    <message>
        <source>走速</source>
        <translation>Скор.</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Усил.</translation>
    </message>
    <message>
        <source>视图</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Сетка</translation>
    </message>
    <message>
        <source>滤波</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Анализ</translation>
    </message>
    <message>
        <source>测量</source>
        <translation>Замер</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>уд/мин</translation>
    </message>
    <message>
        <source>P-R期间</source>
        <translation>Интервал P-R</translation>
    </message>
    <message>
        <source>Q-T期间</source>
        <translation>Интервал Q-T</translation>
    </message>
    <message>
        <source>列设置</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>列名</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>ФИО:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Телефон:</translation>
    </message>
    <message>
        <source>设定医生：</source>
        <translation>Назначил:</translation>
    </message>
    <message>
        <source>设定日期：</source>
        <translation>Назначено:</translation>
    </message>
    <message>
        <source>登记医生：</source>
        <translation>Зарегистрировал:</translation>
    </message>
    <message>
        <source>登记日期：</source>
        <translation>Дата рег.:</translation>
    </message>
    <message>
        <source>随访结论: </source>
        <translation>Итог наблюдения: </translation>
    </message>
    <message>
        <source>完成随访</source>
        <translation>Завершить</translation>
    </message>
    <message>
        <source>新建预约</source>
        <translation>Новая запись</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Оформление</translation>
    </message>
    <message>
        <source>快速预览</source>
        <translation>Быстрый просмотр</translation>
    </message>
    <message>
        <source>索引</source>
        <translation>Индекс</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>申请日期</source>
        <translation>Дата заявки</translation>
    </message>
    <message>
        <source>报告日期</source>
        <translation>Дата заключения</translation>
    </message>
    <message>
        <source>检查科室</source>
        <translation>Отделение обсл.</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>总计 0 条，共 0 页</source>
        <translation>0 строк, 0 стр.</translation>
    </message>
    <message>
        <source>总计 %1 条，共 %2 页</source>
        <translation>%1 строк, %2 стр.</translation>
    </message>
    <message>
        <source>总计%1条，共%2页</source>
        <translation>%1 строк, %2 стр.</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>%1年%2月</source>
        <translation>%2.%1</translation>
    </message>
    <message>
        <source>10秒 ▶</source>
        <translation>10 с ▶</translation>
    </message>
    <message>
        <source>◀ 10秒</source>
        <translation>◀ 10 с</translation>
    </message>
    <message>
        <source>PR间期</source>
        <translation>Интервал PR</translation>
    </message>
    <message>
        <source>P时限</source>
        <translation>Длит. P</translation>
    </message>
    <message>
        <source>P电轴</source>
        <translation>Ось P</translation>
    </message>
    <message>
        <source>上一导联</source>
        <translation>Пред. отведение</translation>
    </message>
    <message>
        <source>下一导联</source>
        <translation>След. отведение</translation>
    </message>
    <message>
        <source>下一例</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>临床信息</source>
        <translation>Клинические данные</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Сегодня</translation>
    </message>
    <message>
        <source>共享图谱</source>
        <translation>Общие записи</translation>
    </message>
    <message>
        <source>关联图谱</source>
        <translation>Связанные записи</translation>
    </message>
    <message>
        <source>切换到单导模式</source>
        <translation>Одно отведение</translation>
    </message>
    <message>
        <source>删除合并</source>
        <translation>Удалить слияние</translation>
    </message>
    <message>
        <source>删除图谱</source>
        <translation>Удалить запись</translation>
    </message>
    <message>
        <source>删除组合</source>
        <translation>Удалить группу</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Пред. страница</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>След. страница</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Первая страница</translation>
    </message>
    <message>
        <source>末页</source>
        <translation>Последняя страница</translation>
    </message>
    <message>
        <source>合并15导</source>
        <translation>Слить 15 отв.</translation>
    </message>
    <message>
        <source>合并18导</source>
        <translation>Слить 18 отв.</translation>
    </message>
    <message>
        <source>同类病例</source>
        <translation>Похожие</translation>
    </message>
    <message>
        <source>图谱合并</source>
        <translation>Слияние записей</translation>
    </message>
    <message>
        <source>图谱比较</source>
        <translation>Сравнение записей</translation>
    </message>
    <message>
        <source>基本设置</source>
        <translation>Основные настройки</translation>
    </message>
    <message>
        <source>导联纠错</source>
        <translation>Коррекция отведений</translation>
    </message>
    <message>
        <source>导联组合</source>
        <translation>Группы отведений</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Сервис</translation>
    </message>
    <message>
        <source>平行分规</source>
        <translation>Параллельный циркуль</translation>
    </message>
    <message>
        <source>当前模式:视图模式</source>
        <translation>Режим: просмотр</translation>
    </message>
    <message>
        <source>心电图特征</source>
        <translation>Признаки ЭКГ</translation>
    </message>
    <message>
        <source>快速15导</source>
        <translation>Быстро 15 отв.</translation>
    </message>
    <message>
        <source>快速18导</source>
        <translation>Быстро 18 отв.</translation>
    </message>
    <message>
        <source>打印格式</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>拉框测量</source>
        <translation>Измерение рамкой</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>申请单</source>
        <translation>Заявка</translation>
    </message>
    <message>
        <source>自动诊断</source>
        <translation>Автодиагноз</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Перейти</translation>
    </message>
    <message>
        <source>采集</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>附加导联</source>
        <translation>Доп. отведения</translation>
    </message>
    <message>
        <source>设备号</source>
        <translation>№ устройства</translation>
    </message>
    <message>
        <source>报告时间</source>
        <translation>Время заключения</translation>
    </message>
    <message>
        <source>上传时间</source>
        <translation>Время загрузки</translation>
    </message>
    <message>
        <source>ID编码</source>
        <translation>Код ID</translation>
    </message>
    <message>
        <source>子ID</source>
        <translation>Под-ID</translation>
    </message>
    <message>
        <source>诊断评级</source>
        <translation>Оценка</translation>
    </message>
    <message>
        <source>退回原因</source>
        <translation>Причина возврата</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Свойство</translation>
    </message>
    <message>
        <source>条形码</source>
        <translation>Штрихкод</translation>
    </message>
    <message>
        <source>创建日期</source>
        <translation>Дата создания</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Заключение</translation>
    </message>
    <message>
        <source>病历号</source>
        <translation>№ случая</translation>
    </message>
    <message>
        <source>锁定病历</source>
        <translation>Заблокирован</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Время записи</translation>
    </message>
    <message>
        <source>记录时长</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>导联类型</source>
        <translation>Тип отведений</translation>
    </message>
    <message>
        <source>电池耗尽时间</source>
        <translation>Батарея разряжена</translation>
    </message>
    <message>
        <source>分析时间</source>
        <translation>Время анализа</translation>
    </message>
    <message>
        <source>打印时间</source>
        <translation>Время печати</translation>
    </message>
    <message>
        <source>保存并检查</source>
        <translation>С проверкой</translation>
    </message>
    <message>
        <source>采集不够%1秒，数据无法保存</source>
        <translation>Записано менее %1 с; данные нельзя сохранить</translation>
    </message>
    <message>
        <source>是否继续采集</source>
        <translation>Продолжить запись?</translation>
    </message>
    <message>
        <source>是否保存数据</source>
        <translation>Сохранить данные?</translation>
    </message>
    <message>
        <source>数据保存失败（%1）</source>
        <translation>Не удалось сохранить данные (%1)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>只能选择三个</source>
        <translation>Можно выбрать не более трёх</translation>
    </message>
    <message>
        <source>采集设置</source>
        <translation>Настройки записи</translation>
    </message>
    <message>
        <source>采集时间应为%1到%2秒的整数</source>
        <translation>Время записи должно быть целым числом секунд от %1 до %2</translation>
    </message>
    <message>
        <source>正在执行上传/下载操作...</source>
        <translation>Идёт загрузка или выгрузка...</translation>
    </message>
    <message>
        <source>校验文件失败</source>
        <translation>Не удалось проверить файлы</translation>
    </message>
    <message>
        <source>心电数据文件未下载，是否需要先下载数据？</source>
        <translation>Файл данных ЭКГ не загружен. Загрузить его сначала?</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Вс</translation>
    </message>
    <message>
        <source>一</source>
        <translation>Пн</translation>
    </message>
    <message>
        <source>二</source>
        <translation>Вт</translation>
    </message>
    <message>
        <source>三</source>
        <translation>Ср</translation>
    </message>
    <message>
        <source>四</source>
        <translation>Чт</translation>
    </message>
    <message>
        <source>五</source>
        <translation>Пт</translation>
    </message>
    <message>
        <source>六</source>
        <translation>Сб</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>Месяц %1</translation>
    </message>
    <message>
        <source>参数错误</source>
        <translation>Неверный параметр</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Страница</translation>
    </message>
    <message>
        <source>请拖动选择起始时间......</source>
        <translation>Перетащите, чтобы выбрать начало...</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Исходные данные</translation>
    </message>
    <message>
        <source>已选</source>
        <translation>Выбрано</translation>
    </message>
    <message>
        <source>导联</source>
        <translation>Отведение</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Примечание</translation>
    </message>
    <message>
        <source>纠正导联</source>
        <translation>Исправить отведения</translation>
    </message>
    <message>
        <source>文件不存在！</source>
        <translation>Файл не существует!</translation>
    </message>
    <message>
        <source>校正：对在导联接错的情况下，后期的补救措施</source>
        <translation>Исправление: устранение ошибки подключения отведений после записи</translation>
    </message>
    <message>
        <source>导联调整图</source>
        <translation>Схема настройки отведений</translation>
    </message>
    <message>
        <source>图谱对比    </source>
        <translation>Сравнение ЭКГ    </translation>
    </message>
    <message>
        <source>胸导减半</source>
        <translation>Грудные отведения ½</translation>
    </message>
    <message>
        <source>姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6</source>
        <translation>Имя:%1 %2  Пол:%3  Возраст:%4  Диагноз:%5  Описание:%6</translation>
    </message>
    <message>
        <source>是否将当前图谱关联到病人“%1”？</source>
        <translation>Связать текущую ЭКГ с пациентом «%1»?</translation>
    </message>
    <message>
        <source>附加导联--导联重命名</source>
        <translation>Дополнительные отведения -- переименование</translation>
    </message>
    <message>
        <source>心搏放大</source>
        <translation>Увеличение комплекса</translation>
    </message>
    <message>
        <source>心率:</source>
        <translation>ЧСС:</translation>
    </message>
    <message>
        <source>间期测量</source>
        <translation>Измерение интервалов</translation>
    </message>
    <message>
        <source>电压测量</source>
        <translation>Измер. амплитуды</translation>
    </message>
    <message>
        <source>测量工具</source>
        <translation>Инструменты измерения</translation>
    </message>
    <message>
        <source>预约时间：%1  检查时间：%2 </source>
        <translation>Запись: %1  Обследование: %2 </translation>
    </message>
    <message>
        <source>当前没有可用的部门</source>
        <translation>Нет доступных отделений</translation>
    </message>
    <message>
        <source>已经是最后一条</source>
        <translation>Это последняя строка</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>保存成功</source>
        <translation>Сохранено</translation>
    </message>
    <message>
        <source>病例收藏</source>
        <translation>Избранные случаи</translation>
    </message>
    <message>
        <source>删除接口尚未实现</source>
        <translation>Удаление пока недоступно</translation>
    </message>
    <message>
        <source>请选择病历</source>
        <translation>Выберите случай</translation>
    </message>
    <message>
        <source>操作成功</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>操作失败</source>
        <translation>Операция не выполнена</translation>
    </message>
    <message>
        <source>获取结论</source>
        <translation>Получить заключение</translation>
    </message>
    <message>
        <source>随访病例</source>
        <translation>Случаи наблюдения</translation>
    </message>
    <message>
        <source>此病历已被其他工作站锁定，将以只读方式打开</source>
        <translation>Случай заблокирован другой станцией; он откроется только для чтения</translation>
    </message>
    <message>
        <source>%1 - 没有检查</source>
        <translation>%1 - нет обследования</translation>
    </message>
    <message>
        <source>选中</source>
        <translation>Выбрано</translation>
    </message>
    <message>
        <source>病历状态</source>
        <translation>Состояние случая</translation>
    </message>
    <message>
        <source>%1 - 已诊断</source>
        <translation>%1 - диагноз поставлен</translation>
    </message>
    <message>
        <source>重置用户输入</source>
        <translation>Сбросить ввод</translation>
    </message>
    <message>
        <source>此时应该切换到诊断分析页面</source>
        <translation>Сейчас откроется страница диагностики</translation>
    </message>
    <message>
        <source>已检查、未诊断</source>
        <translation>Обследован, без диагноза</translation>
    </message>
    <message>
        <source>收藏</source>
        <translation>В избранное</translation>
    </message>
    <message>
        <source>执行查询</source>
        <translation>Выполнить запрос</translation>
    </message>
    <message>
        <source>部门</source>
        <translation>Отделение</translation>
    </message>
    <message>
        <source>重新初始化输入</source>
        <translation>Очистить ввод</translation>
    </message>
    <message>
        <source>正在审核中的检查，不能从网络病历中打开</source>
        <translation>Обследование на проверке нельзя открыть из сетевых случаев</translation>
    </message>
    <message>
        <source>不能打开锁定的病历</source>
        <translation>Заблокированный случай нельзя открыть</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>Файл не существует</translation>
    </message>
    <message>
        <source>当前没有可审核的医生</source>
        <translation>Нет врачей для проверки</translation>
    </message>
    <message>
        <source>网络病例</source>
        <translation>Сетевые случаи</translation>
    </message>
    <message>
        <source>请先选择一个病例</source>
        <translation>Сначала выберите случай</translation>
    </message>
    <message>
        <source>Excel 工作簿(*.xlsx)</source>
        <translation>Книга Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV(逗号分隔)(*.csv)</source>
        <translation>CSV, через запятую (*.csv)</translation>
    </message>
    <message>
        <source>签收表导出成功，是否查看？</source>
        <translation>Лист получения экспортирован. Открыть?</translation>
    </message>
    <message>
        <source>心电功能科报告签收表</source>
        <translation>Лист получения заключений ЭКГ</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>№</translation>
    </message>
    <message>
        <source>签收确认（签名）</source>
        <translation>Получено (подпись)</translation>
    </message>
    <message>
        <source>操作失败！</source>
        <translation>Операция не выполнена!</translation>
    </message>
    <message>
        <source>选中%1个病历， 是否确认删除</source>
        <translation>Выбрано случаев: %1. Удалить?</translation>
    </message>
    <message>
        <source>请输入第三方（HIS）系统卡号</source>
        <translation>Введите номер карты больничной системы (HIS)</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息失败</source>
        <translation>Не удалось получить данные пациента из HIS</translation>
    </message>
    <message>
        <source>从第三方（HIS）系统获取病人信息成功</source>
        <translation>Данные пациента получены из HIS</translation>
    </message>
    <message>
        <source>病人信息</source>
        <translation>Данные пациента</translation>
    </message>
    <message>
        <source>查询身份证相同的数据</source>
        <translation>Найти данные с тем же удостоверением</translation>
    </message>
    <message>
        <source>查询病人号相同的数据</source>
        <translation>Найти данные с тем же номером пациента</translation>
    </message>
    <message>
        <source>查询申请单号相同的数据</source>
        <translation>Найти данные с тем же номером заявки</translation>
    </message>
    <message>
        <source>查询门诊/住院号相同的数据</source>
        <translation>Найти данные с тем же амб./стац. номером</translation>
    </message>
    <message>
        <source>同名、同性别的数据</source>
        <translation>Данные с тем же именем и полом</translation>
    </message>
    <message>
        <source>是否确认审核结果</source>
        <translation>Подтвердить результат проверки?</translation>
    </message>
    <message>
        <source>调用审核接口</source>
        <translation>Вызывается служба проверки</translation>
    </message>
    <message>
        <source>与电子病历系统的接口已经存在，此处只做调用。</source>
        <translation>Связь с системой ЭМК уже есть; здесь она только вызывается.</translation>
    </message>
    <message>
        <source>点击病例后，进入电子病例系统</source>
        <translation>Щелчок по случаю открывает систему ЭМК</translation>
    </message>
    <message>
        <source>当前病历为待协诊状态，是否取消协诊？</source>
        <translation>Случай ожидает совместной диагностики. Отменить?</translation>
    </message>
    <message>
        <source>确认取消协诊?</source>
        <translation>Отменить совместную диагностику?</translation>
    </message>
    <message>
        <source>调用取消协诊接口</source>
        <translation>Вызывается служба отмены совместной диагностики</translation>
    </message>
    <message>
        <source>当前病历为待会诊状态，是否取消会诊？</source>
        <translation>Случай ожидает консультации. Отменить?</translation>
    </message>
    <message>
        <source>确认取消会诊?</source>
        <translation>Отменить консультацию?</translation>
    </message>
    <message>
        <source>调用取消会诊接口</source>
        <translation>Вызывается служба отмены консультации</translation>
    </message>
    <message>
        <source>确认诊断结果，完成协诊？</source>
        <translation>Подтвердить диагноз и завершить совместную диагностику?</translation>
    </message>
    <message>
        <source>确认诊断结果，完成会诊？</source>
        <translation>Подтвердить диагноз и завершить консультацию?</translation>
    </message>
    <message>
        <source>将病历的状态设置为已诊断</source>
        <translation>Случай отмечен как диагностированный</translation>
    </message>
    <message>
        <source>将病历的状态设置为已会诊</source>
        <translation>Случай отмечен как проконсультированный</translation>
    </message>
    <message>
        <source>是否退回诊断</source>
        <translation>Вернуть диагноз?</translation>
    </message>
    <message>
        <source>诊断退回</source>
        <translation>Возврат диагноза</translation>
    </message>
    <message>
        <source>调用退回诊断接口</source>
        <translation>Вызывается служба возврата диагноза</translation>
    </message>
    <message>
        <source>配合‘组内协诊’‘专家会诊’工作，故只对已申请‘组内协诊’‘专家会诊’的病历有效，点击后，协诊病历并标记为‘优先病历’。</source>
        <translation>Работает с «групповой диагностикой» и «консультацией эксперта»: только для случаев с запросом; щелчок помечает случай как «приоритетный».</translation>
    </message>
    <message>
        <source>将当前病历加入收藏夹，在病历收藏模块中可查看。</source>
        <translation>Добавляет случай в избранное; он виден в разделе избранного.</translation>
    </message>
    <message>
        <source>点击‘删除报告’后，弹出删除确认框，选择确认后，删除当前病历的图谱及诊断结果，保留病历及病人信息。</source>
        <translation>«Удалить заключение» сначала спрашивает; после подтверждения удаляет ЭКГ и диагноз, сохраняя случай и пациента.</translation>
    </message>
    <message>
        <source>切换到视图模式</source>
        <translation>Режим просмотра</translation>
    </message>
    <message>
        <source>当前模式:单导模式</source>
        <translation>Режим: одно отведение</translation>
    </message>
    <message>
        <source>保存结论</source>
        <translation>Сохранить заключение</translation>
    </message>
    <message>
        <source>分析诊断</source>
        <translation>Анализ и диагноз</translation>
    </message>
    <message>
        <source>添加一条报告记录</source>
        <translation>Добавлена запись заключения</translation>
    </message>
    <message>
        <source>图谱</source>
        <translation>ЭКГ</translation>
    </message>
    <message>
        <source>是否删除当前图谱？删除后无法恢复。</source>
        <translation>Удалить текущую ЭКГ? Восстановить будет нельзя.</translation>
    </message>
    <message>
        <source>心电图特征: </source>
        <translation>Признаки ЭКГ: </translation>
    </message>
    <message>
        <source>诊断结论: </source>
        <translation>Заключение: </translation>
    </message>
    <message>
        <source>导出失败</source>
        <translation>Экспорт не выполнен</translation>
    </message>
    <message>
        <source>导出成功: </source>
        <translation>Экспортировано: </translation>
    </message>
    <message>
        <source>结束会诊</source>
        <translation>Завершить консультацию</translation>
    </message>
    <message>
        <source>院内协诊</source>
        <translation>Внутрибольничная совместная диагностика</translation>
    </message>
    <message>
        <source>请选择医生</source>
        <translation>Выберите врача</translation>
    </message>
    <message>
        <source>医生%1</source>
        <translation>Врач %1</translation>
    </message>
    <message>
        <source>随访登记</source>
        <translation>Регистрация наблюдения</translation>
    </message>
    <message>
        <source>请先左移执行随访登记列表中的医生</source>
        <translation>Сначала переместите врачей из списка наблюдения влево</translation>
    </message>
    <message>
        <source>请选择执行随访登记列表的医生</source>
        <translation>Выберите врачей для списка наблюдения</translation>
    </message>
    <message>
        <source>执行随访登记的医生列表为空</source>
        <translation>Список врачей наблюдения пуст</translation>
    </message>
    <message>
        <source>取消协诊</source>
        <translation>Отменить совместную диагностику</translation>
    </message>
    <message>
        <source>网络端口有误</source>
        <translation>Неверный сетевой порт</translation>
    </message>
    <message>
        <source>数据路径不存在，请选择一个已有的文件夹</source>
        <translation>Папка данных не существует; выберите существующую</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Предварительный просмотр</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否退出？</source>
        <translation>Заключение не сохранено. Всё равно выйти?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>用户手册</source>
        <translation>Руководство пользователя</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Проверить обновления</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>病历导入</source>
        <translation>Импорт случая</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Контекстное меню</translation>
    </message>
    <message>
        <source>病历的诊断结论尚未保存，是否关闭？</source>
        <translation>Заключение не сохранено. Всё равно закрыть?</translation>
    </message>
    <message>
        <source>硬件终端设置</source>
        <translation>Устройства</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Сеть</translation>
    </message>
    <message>
        <source>设置成功</source>
        <translation>Настройки сохранены</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>服务器地址</source>
        <translation>Адрес сервера</translation>
    </message>
    <message>
        <source>动态血压模块不可用</source>
        <translation>Модуль СМАД недоступен</translation>
    </message>
    <message>
        <source>脱机登录时不能审核，请联网登录后再审核</source>
        <translation>В автономном режиме проверка невозможна. Войдите в сеть, чтобы проверить.</translation>
    </message>
    <message>
        <source>无法从服务器读取检查，未审核</source>
        <translation>Не удалось получить обследование с сервера; проверка не выполнена.</translation>
    </message>
    <message>
        <source>该检查已审核</source>
        <translation>Это обследование уже проверено.</translation>
    </message>
    <message>
        <source>该检查未提交审核，不能审核</source>
        <translation>Это обследование не отправлено на проверку и не может быть проверено.</translation>
    </message>
    <message>
        <source>审核结果已保存，但签名失败，检查仍在审核中</source>
        <translation>Результат проверки сохранён, но подписать не удалось; обследование остаётся на проверке.</translation>
    </message>
    <message>
        <source>审核结果已签名，但检查状态未能改为已审核</source>
        <translation>Результат проверки подписан, но не удалось отметить обследование как проверенное.</translation>
    </message>
    <message>
        <source>审核完成</source>
        <translation>Проверка завершена</translation>
    </message>
    <message>
        <source>12导联同步心电+3导心向量</source>
        <translation>12 отв. ЭКГ + 3 отв. ВКГ</translation>
    </message>
    <message>
        <source>12导联心电图</source>
        <translation>ЭКГ 12 отв.</translation>
    </message>
    <message>
        <source>15导联心电图</source>
        <translation>ЭКГ 15 отв.</translation>
    </message>
    <message>
        <source>16导同步心电</source>
        <translation>ЭКГ 16 отв.</translation>
    </message>
    <message>
        <source>18导同步心电</source>
        <translation>ЭКГ 18 отв.</translation>
    </message>
    <message>
        <source>COM 设置</source>
        <translation>Настройки COM</translation>
    </message>
    <message>
        <source>上传结论</source>
        <translation>Отправка выводов</translation>
    </message>
    <message>
        <source>上传诊断结果</source>
        <translation>Выгрузка диагноза</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM-порт</translation>
    </message>
    <message>
        <source>临时</source>
        <translation>Временно</translation>
    </message>
    <message>
        <source>会诊意见</source>
        <translation>Мнение консультанта</translation>
    </message>
    <message>
        <source>体检-TCD</source>
        <translation>Осмотр - ТКД</translation>
    </message>
    <message>
        <source>分析功能</source>
        <translation>Анализы</translation>
    </message>
    <message>
        <source>刷新间隔</source>
        <translation>Интервал</translation>
    </message>
    <message>
        <source>功能模块</source>
        <translation>Модули</translation>
    </message>
    <message>
        <source>区域体检</source>
        <translation>Осмотры региона</translation>
    </message>
    <message>
        <source>后壁</source>
        <translation>Задняя стенка</translation>
    </message>
    <message>
        <source>启用串口</source>
        <translation>Включить COM-порт</translation>
    </message>
    <message>
        <source>周</source>
        <translation>Неделя</translation>
    </message>
    <message>
        <source>声音</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>声音提示</source>
        <translation>Звуковой сигнал</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>完成会诊消息</source>
        <translation>Консультация завершена</translation>
    </message>
    <message>
        <source>实时心电上传</source>
        <translation>ЭКГ в реальном времени</translation>
    </message>
    <message>
        <source>已审核消息</source>
        <translation>Проверенные</translation>
    </message>
    <message>
        <source>开启调试日志</source>
        <translation>Журнал отладки</translation>
    </message>
    <message>
        <source>待审核消息</source>
        <translation>На проверку</translation>
    </message>
    <message>
        <source>心室晚电位</source>
        <translation>ППЖ</translation>
    </message>
    <message>
        <source>心率变异</source>
        <translation>ВСР</translation>
    </message>
    <message>
        <source>心率震荡</source>
        <translation>ТСР</translation>
    </message>
    <message>
        <source>心电图机上传</source>
        <translation>С электрокардиографа</translation>
    </message>
    <message>
        <source>心音图</source>
        <translation>ФКГ</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>扫描单据</source>
        <translation>Скан заявки</translation>
    </message>
    <message>
        <source>报告格式命名</source>
        <translation>Именование формата отчета</translation>
    </message>
    <message>
        <source>报告消息</source>
        <translation>Заключения</translation>
    </message>
    <message>
        <source>报告记录</source>
        <translation>Записи заключений</translation>
    </message>
    <message>
        <source>持续声音提示</source>
        <translation>Повторяющийся сигнал</translation>
    </message>
    <message>
        <source>指派</source>
        <translation>Назначить</translation>
    </message>
    <message>
        <source>数据路径</source>
        <translation>Папка данных</translation>
    </message>
    <message>
        <source>日期格式</source>
        <translation>Формат даты</translation>
    </message>
    <message>
        <source>时</source>
        <translation>Час</translation>
    </message>
    <message>
        <source>标准儿童</source>
        <translation>Стандарт: ребёнок</translation>
    </message>
    <message>
        <source>标准成人</source>
        <translation>Стандарт: взрослый</translation>
    </message>
    <message>
        <source>梯形图</source>
        <translation>Лестничная схема</translation>
    </message>
    <message>
        <source>检查消息</source>
        <translation>Обследования</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Скорость</translation>
    </message>
    <message>
        <source>消息提醒</source>
        <translation>Уведомления</translation>
    </message>
    <message>
        <source>用户选配</source>
        <translation>Выбор пользователя</translation>
    </message>
    <message>
        <source>申请会诊消息</source>
        <translation>Запросы консультаций</translation>
    </message>
    <message>
        <source>申请诊断消息</source>
        <translation>Запросы диагноза</translation>
    </message>
    <message>
        <source>申请部门</source>
        <translation>Отделение-заказчик</translation>
    </message>
    <message>
        <source>电子病历</source>
        <translation>Электронная карта</translation>
    </message>
    <message>
        <source>病历刷新</source>
        <translation>Обновление случаев</translation>
    </message>
    <message>
        <source>病案号</source>
        <translation>Номер истории</translation>
    </message>
    <message>
        <source>社区工作量</source>
        <translation>Нагрузка участков</translation>
    </message>
    <message>
        <source>社区月报</source>
        <translation>Участки за месяц</translation>
    </message>
    <message>
        <source>端口号</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>第三方接口</source>
        <translation>Внешние системы</translation>
    </message>
    <message>
        <source>统计管理</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>肌心电</source>
        <translation>ЭМГ-ЭКГ</translation>
    </message>
    <message>
        <source>自动刷新病历</source>
        <translation>Обновлять автоматически</translation>
    </message>
    <message>
        <source>自动生成子ID</source>
        <translation>Создавать под-ID</translation>
    </message>
    <message>
        <source>获取第三方平台数据</source>
        <translation>Внешние данные</translation>
    </message>
    <message>
        <source>诊断会诊</source>
        <translation>Диагностическая консультация</translation>
    </message>
    <message>
        <source>诊断回顾</source>
        <translation>Обзор диагноза</translation>
    </message>
    <message>
        <source>诊断意见</source>
        <translation>Мнение о диагнозе</translation>
    </message>
    <message>
        <source>请选择协诊医生：</source>
        <translation>Выберите врачей:</translation>
    </message>
    <message>
        <source>运动平板</source>
        <translation>Тредмил</translation>
    </message>
    <message>
        <source>采集完成后直接打开</source>
        <translation>Открывать после записи</translation>
    </message>
    <message>
        <source>采集时间(s)</source>
        <translation>Время записи (с)</translation>
    </message>
    <message>
        <source>采集盒</source>
        <translation>Блок записи</translation>
    </message>
    <message>
        <source>采集设备设置</source>
        <translation>Устройство записи</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>阿托品试验</source>
        <translation>Атропиновая проба</translation>
    </message>
    <message>
        <source>随访日期</source>
        <translation>Дата наблюдения</translation>
    </message>
    <message>
        <source>随访标记</source>
        <translation>Отметка наблюдения</translation>
    </message>
    <message>
        <source>随访登记医生</source>
        <translation>Врачи наблюдения</translation>
    </message>
    <message>
        <source>静息心电</source>
        <translation>ЭКГ покоя</translation>
    </message>
    <message>
        <source>高频心电</source>
        <translation>ВЧ ЭКГ</translation>
    </message>
    <message>
        <source>医生</source>
        <translation>Врач</translation>
    </message>
    <message>
        <source>意见</source>
        <translation>Мнение</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>执行随访登记的医生</source>
        <translation>Врачи, ведущие наблюдение</translation>
    </message>
    <message>
        <source>有随访登记权限的医生</source>
        <translation>Врачи с правом наблюдения</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Действие</translation>
    </message>
    <message>
        <source>今年</source>
        <translation>Этот год</translation>
    </message>
    <message>
        <source>已拒绝来自 %1 的设备连接</source>
        <translation>Подключение устройства с %1 отклонено</translation>
    </message>
    <message>
        <source>启动扫描界面，扫描纸质申请单。与预约病历同步存储，后期可在诊断报告界面，通过点击‘申请单’操作查看。（要用到扫描仪等外部仪器）</source>
        <translation>Открывает окно сканирования бумажного направления. Скан сохраняется вместе с записанным случаем и позже доступен на странице заключения по кнопке «Направление». (Нужен сканер или подобное устройство.)</translation>
    </message>
    <message>
        <source>主要功能是：从网络病历中获取病人信息，并将其赋予当前病历。点击后，进入网络病历选择框，筛选后，选择所需网络病历，点击确认，将选中病历的病人信息赋予当前病历。</source>
        <translation>Берёт данные пациента из сетевого случая и передаёт их текущему случаю. Щелчок открывает выбор сетевых случаев; отфильтруйте, выберите сетевой случай и подтвердите: его данные пациента перейдут в текущий случай.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击‘打开报告’，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；3、	当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。选中病历点击‘打开报告’后，进入该病历的诊断分析界面。	</source>
        <translation>1. Выберите случай и нажмите «Открыть заключение»: заключение пациента откроется на новой вкладке, и будет показана страница заключения; 2. Пока случай открыт на одной станции, другая может открыть его только для чтения и получит об этом сообщение; 3. Уже открытый случай сначала сохраняется и закрывается, затем открывается выбранный. После «Открыть заключение» показывается страница диагностики случая.</translation>
    </message>
    <message>
        <source>加做或新做一份检查不需要传图；即生成一份只有病人信息和诊断结论的报告。点击后，进入诊断分析界面，波形显示区显示空白。</source>
        <translation>Дополнительное или новое исследование без кривой: заключение только с данными пациента и диагнозом. Щелчок открывает страницу диагностики с пустой областью кривой.</translation>
    </message>
    <message>
        <source>1、选中待查看病历后，点击查看，则在新标签页打开该病人的诊断报告，同时界面跳转至诊断报告界面；		2、某一工作站正在打开时，另一工作站只可以以只读方式打开，此时需弹出提示信息其打开为只读方式；		3、当前有病历正在被打开时，自动将原病历保存并关闭，再执行本次打开操作。</source>
        <translation>1. Выберите случай и нажмите «Просмотр»: заключение пациента откроется на новой вкладке, и будет показана страница заключения; 2. Пока случай открыт на одной станции, другая может открыть его только для чтения и получит об этом сообщение; 3. Уже открытый случай сначала сохраняется и закрывается, затем открывается выбранный.</translation>
    </message>
    <message>
        <source>右位心(</source>
        <translation>Декстрокардия (</translation>
    </message>
    <message>
        <source>右胸(</source>
        <translation>Правые грудные (</translation>
    </message>
    <message>
        <source>后壁(</source>
        <translation>Задняя стенка (</translation>
    </message>
    <message>
        <source>后壁右胸(</source>
        <translation>Задняя стенка, правые грудные (</translation>
    </message>
    <message>
        <source>右胸后壁(</source>
        <translation>Правые грудные, задняя стенка (</translation>
    </message>
    <message>
        <source>分析未得到结果</source>
        <translation>Анализ не дал результата для этой записи.</translation>
    </message>
    <message>
        <source>无法生成导出文件名</source>
        <translation>не удалось составить имя файла экспорта</translation>
    </message>
    <message>
        <source>导出库不可用</source>
        <translation>библиотека экспорта недоступна</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>невозможно записать файл</translation>
    </message>
    <message>
        <source>未读到GDT请求文件</source>
        <translation>не прочитан запрос GDT из</translation>
    </message>
    <message>
        <source>GDT请求文件无法读取</source>
        <translation>файл запроса GDT не читается:</translation>
    </message>
    <message>
        <source>GDT接收方ID(8315)为空或超过8个字符</source>
        <translation>идентификатор получателя GDT (поле 8315) пуст или длиннее 8 символов</translation>
    </message>
    <message>
        <source>GDT发送方ID(8316)为空或超过8个字符</source>
        <translation>идентификатор отправителя GDT (поле 8316) пуст или длиннее 8 символов</translation>
    </message>
    <message>
        <source>病例记录不完整</source>
        <translation>запись случая неполна</translation>
    </message>
    <message>
        <source>6×2 同步</source>
        <translation>6×2 синхронно</translation>
    </message>
    <message>
        <source>6×2 实时</source>
        <translation>6×2 в реальном времени</translation>
    </message>
    <message>
        <source>9×2 同步</source>
        <translation>9×2 синхронно</translation>
    </message>
    <message>
        <source>两列</source>
        <translation>2 столбца</translation>
    </message>
    <message>
        <source>优先诊断</source>
        <translation>Приоритетная диагностика</translation>
    </message>
    <message>
        <source>关闭网格</source>
        <translation>Без сетки</translation>
    </message>
    <message>
        <source>删除报告</source>
        <translation>Удалить отчёт</translation>
    </message>
    <message>
        <source>单导打印</source>
        <translation>Печать одного отведения</translation>
    </message>
    <message>
        <source>单导显示</source>
        <translation>Одно отведение</translation>
    </message>
    <message>
        <source>单导轮显</source>
        <translation>Отведения по очереди</translation>
    </message>
    <message>
        <source>历史病例</source>
        <translation>Предыдущие случаи</translation>
    </message>
    <message>
        <source>复制图谱</source>
        <translation>Копировать изображение ЭКГ</translation>
    </message>
    <message>
        <source>大网格</source>
        <translation>Крупная сетка</translation>
    </message>
    <message>
        <source>小网格</source>
        <translation>Мелкая сетка</translation>
    </message>
    <message>
        <source>导出DICOM</source>
        <translation>Экспорт DICOM</translation>
    </message>
    <message>
        <source>导出GDT</source>
        <translation>Экспорт GDT</translation>
    </message>
    <message>
        <source>导出PDF</source>
        <translation>Экспорт PDF</translation>
    </message>
    <message>
        <source>导出XML</source>
        <translation>Экспорт XML</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Экспорт изображения</translation>
    </message>
    <message>
        <source>报告模板</source>
        <translation>Шаблоны отчётов</translation>
    </message>
    <message>
        <source>收藏报告</source>
        <translation>В избранное</translation>
    </message>
    <message>
        <source>查看官网</source>
        <translation>Открыть сайт</translation>
    </message>
    <message>
        <source>病例信息</source>
        <translation>Сведения о случае</translation>
    </message>
    <message>
        <source>白</source>
        <translation>Белый</translation>
    </message>
    <message>
        <source>直接打印</source>
        <translation>Печать</translation>
    </message>
    <message>
        <source>粉红</source>
        <translation>Розовый</translation>
    </message>
    <message>
        <source>红</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>绿</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>蓝</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>黑</source>
        <translation>Чёрный</translation>
    </message>
    <message>
        <source>肌电滤波</source>
        <translation>Фильтр ЭМГ</translation>
    </message>
    <message>
        <source>肢体导联</source>
        <translation>Отведения от конечностей</translation>
    </message>
    <message>
        <source>胸导联</source>
        <translation>Грудные отведения</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>节律导联选择</source>
        <translation>Ритмовые отведения</translation>
    </message>
    <message>
        <source>远程会诊</source>
        <translation>Дистанционная консультация</translation>
    </message>
    <message>
        <source>连续导联</source>
        <translation>Непрерывные отведения</translation>
    </message>
    <message>
        <source>低通 100Hz</source>
        <translation>ФНЧ 100Hz</translation>
    </message>
    <message>
        <source>低通 25Hz</source>
        <translation>ФНЧ 25Hz</translation>
    </message>
    <message>
        <source>低通 35Hz</source>
        <translation>ФНЧ 35Hz</translation>
    </message>
    <message>
        <source>低通 75Hz</source>
        <translation>ФНЧ 75Hz</translation>
    </message>
    <message>
        <source>高通 0.05Hz</source>
        <translation>ФВЧ 0.05Hz</translation>
    </message>
    <message>
        <source>高通 0.5Hz</source>
        <translation>ФВЧ 0.5Hz</translation>
    </message>
    <message>
        <source>工频滤波 50Hz</source>
        <translation>Сет. фильтр 50Hz</translation>
    </message>
    <message>
        <source>工频滤波 60Hz</source>
        <translation>Сет. фильтр 60Hz</translation>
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
        <translation>Отмена</translation>
    </message>
    <message>
        <source>retry</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>ignore</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Нет</translation>
    </message>
</context>
</TS>
