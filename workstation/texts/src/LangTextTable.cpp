// The numbered interface texts, one row per number, columns in language order: Chinese,
// English, Russian, French, German, Spanish, Italian, Portuguese, Polish, Czech (UTF-8).
#include "LangTextTable.h"

// GetText uses the number as the row index and the language as the column. The "// N" marks are
// not checked by the compiler, so inserting or removing a row shifts every later text. A surplus
// row or column fails to compile, but a missing one leaves null pointers that GetText would hand
// out. Rows with equal texts, such as 200 and 202, are separate numbers, and editing one leaves
// the other unchanged. Row 319 holds a printf-style %d that each translation must keep. Save the
// source as UTF-8, or the non-ASCII texts are damaged.
const char* const g_langTexts[CLangText::kRowCount][CLangText::kLanguageCount] = {
    // 0
    {"心电设置", "ECG setting", "Настройки ЭКГ", "Paramètres ECG", "EKG-Einstellungen", "Configuración de ECG", "Impostazioni ECG", "Configuração de ECG", "Ustawienia EKG", "Nastavení EKG"},
    // 1
    {"显示设置", "Display setting", "Настройки отображения", "Paramètres d'affichage", "Anzeigeeinstellungen", "Configuración de pantalla", "Impostazioni di visualizzazione", "Configuração de exibição", "Ustawienia wyświetlania", "Nastavení zobrazení"},
    // 2
    {"打印设置", "Print setting", "Настройки печати", "Paramètres d'impression", "Druckeinstellungen", "Configuración de impresión", "Impostazioni di stampa", "Configuração de impressão", "Ustawienia drukowania", "Nastavení tisku"},
    // 3
    {"正常值设置", "Normal value setting", "Настройка нормальных значений", "Paramètres des valeurs normales", "Normalwerte einstellen", "Configuración de valores normales", "Impostazione valori normali", "Configuração de valores normais", "Ustawienia wartości prawidłowych", "Nastavení normálních hodnot"},
    // 4
    {"额面电轴偏移图", "Frontal plane axis deviation chart", "Диаграмма отклонения оси во фронтальной плоскости", "Diagramme de déviation axiale (plan frontal)", "Diagramm der Achsabweichung (Frontalebene)", "Gráfico de desviación del eje en el plano frontal", "Grafico di deviazione dell'asse sul piano frontale", "Gráfico de desvio do eixo no plano frontal", "Wykres odchylenia osi w płaszczyźnie czołowej", "Graf odchylky osy ve frontální rovině"},
    // 5
    {"保存", "Save", "Сохранить", "Enregistrer", "Speichern", "Guardar", "Salva", "Guardar", "Zapisz", "Uložit"},
    // 6
    {"确定", "OK", "ОК", "OK", "OK", "Aceptar", "OK", "OK", "OK", "OK"},
    // 7
    {"取消", "Cancel", "Отмена", "Annuler", "Abbrechen", "Cancelar", "Annulla", "Cancelar", "Anuluj", "Zrušit"},
    // 8
    {"颜色设置", "Color setting", "Настройки цвета", "Paramètres de couleur", "Farbeinstellungen", "Configuración de color", "Impostazioni colore", "Configuração de cor", "Ustawienia kolorów", "Nastavení barev"},
    // 9
    {"小网格线颜色", "Small grid line color", "Цвет линий мелкой сетки", "Couleur de la petite grille", "Farbe des kleinen Rasters", "Color de la cuadrícula pequeña", "Colore della griglia piccola", "Cor da grelha pequena", "Kolor linii małej siatki", "Barva čar malé mřížky"},
    // 10
    {"大网格线颜色", "Big grid line color", "Цвет линий крупной сетки", "Couleur de la grande grille", "Farbe des großen Rasters", "Color de la cuadrícula grande", "Colore della griglia grande", "Cor da grelha grande", "Kolor linii dużej siatki", "Barva čar velké mřížky"},
    // 11
    {"心率字体颜色", "Heart rate font color", "Цвет шрифта ЧСС", "Couleur de police de la FC", "Schriftfarbe der Herzfrequenz", "Color de fuente de la FC", "Colore del carattere FC", "Cor da fonte da FC", "Kolor czcionki tętna", "Barva písma tepové frekvence"},
    // 12
    {"节律设置", "Rhythm setting", "Настройки ритма", "Paramètres du rythme", "Rhythmuseinstellungen", "Configuración de ritmo", "Impostazioni ritmo", "Configuração de ritmo", "Ustawienia rytmu", "Nastavení rytmu"},
    // 13
    {"节律导联1：", "Rhythm lead 1:", "Отведение ритма 1:", "Dérivation de rythme 1 :", "Rhythmusableitung 1:", "Derivación de ritmo 1:", "Derivazione ritmo 1:", "Derivação de ritmo 1:", "Odprowadzenie rytmu 1:", "Svod rytmu 1:"},
    // 14
    {"节律导联2：", "Rhythm lead 2:", "Отведение ритма 2:", "Dérivation de rythme 2 :", "Rhythmusableitung 2:", "Derivación de ritmo 2:", "Derivazione ritmo 2:", "Derivação de ritmo 2:", "Odprowadzenie rytmu 2:", "Svod rytmu 2:"},
    // 15
    {"节律导联3：", "Rhythm lead 3:", "Отведение ритма 3:", "Dérivation de rythme 3 :", "Rhythmusableitung 3:", "Derivación de ritmo 3:", "Derivazione ritmo 3:", "Derivação de ritmo 3:", "Odprowadzenie rytmu 3:", "Svod rytmu 3:"},
    // 16
    {"默认", "Default", "По умолчанию", "Par défaut", "Standard", "Predeterminado", "Predefinito", "Predefinição", "Domyślne", "Výchozí"},
    // 17
    {"其他设置", "Other settings", "Прочие настройки", "Autres paramètres", "Weitere Einstellungen", "Otras configuraciones", "Altre impostazioni", "Outras configurações", "Inne ustawienia", "Další nastavení"},
    // 18
    {"点", "Point", "Точка", "Point", "Punkt", "Punto", "Punto", "Ponto", "Punkt", "Bod"},
    // 19
    {"线", "Line", "Линия", "Ligne", "Linie", "Línea", "Linea", "Linha", "Linia", "Čára"},
    // 20
    {"基线宽度", "Baseline width", "Толщина изолинии", "Épaisseur de la ligne de base", "Breite der Grundlinie", "Grosor de la línea base", "Spessore della linea di base", "Espessura da linha de base", "Grubość linii bazowej", "Šířka izolinie"},
    // 21
    {"大网格线记录", "Big grid line record", "Запись линий крупной сетки", "Tracé de la grande grille", "Großes Raster aufzeichnen", "Registro de cuadrícula grande", "Traccia della griglia grande", "Registo da grelha grande", "Rysowanie dużej siatki", "Záznam čar velké mřížky"},
    // 22
    {"大网格线宽度", "Big grid line width", "Толщина линий крупной сетки", "Épaisseur de la grande grille", "Linienbreite des großen Rasters", "Grosor de la cuadrícula grande", "Spessore della griglia grande", "Espessura da grelha grande", "Grubość linii dużej siatki", "Šířka čar velké mřížky"},
    // 23
    {"小网格线记录", "Small grid line record", "Запись линий мелкой сетки", "Tracé de la petite grille", "Kleines Raster aufzeichnen", "Registro de cuadrícula pequeña", "Traccia della griglia piccola", "Registo da grelha pequena", "Rysowanie małej siatki", "Záznam čar malé mřížky"},
    // 24
    {"小网格线宽度", "Small grid line width", "Толщина линий мелкой сетки", "Épaisseur de la petite grille", "Linienbreite des kleinen Rasters", "Grosor de la cuadrícula pequeña", "Spessore della griglia piccola", "Espessura da grelha pequena", "Grubość linii małej siatki", "Šířka čar malé mřížky"},
    // 25
    {"大网格线颜色", "Big grid line color", "Цвет линий крупной сетки", "Couleur de la grande grille", "Farbe des großen Rasters", "Color de la cuadrícula grande", "Colore della griglia grande", "Cor da grelha grande", "Kolor linii dużej siatki", "Barva čar velké mřížky"},
    // 26
    {"线条设置", "Line setting", "Настройки линий", "Paramètres des lignes", "Linieneinstellungen", "Configuración de líneas", "Impostazioni linee", "Configuração de linhas", "Ustawienia linii", "Nastavení čar"},
    // 27
    {"波形颜色", "Waveform color", "Цвет кривой", "Couleur du tracé", "Kurvenfarbe", "Color de la onda", "Colore della forma d'onda", "Cor da onda", "Kolor przebiegu", "Barva křivky"},
    // 28
    {"导联名称颜色", "Lead name color", "Цвет названий отведений", "Couleur du nom des dérivations", "Farbe der Ableitungsnamen", "Color del nombre de derivación", "Colore nome derivazione", "Cor do nome da derivação", "Kolor nazw odprowadzeń", "Barva názvů svodů"},
    // 29
    {"起搏分析", "Pace analysis", "Анализ кардиостимуляции", "Analyse de stimulation", "Schrittmacheranalyse", "Análisis de marcapasos", "Analisi del pacemaker", "Análise de pacemaker", "Analiza stymulacji", "Analýza stimulace"},
    // 30
    {"弱", "Weak", "Слабый", "Faible", "Schwach", "Débil", "Debole", "Fraco", "Słaby", "Slabý"},
    // 31
    {"正常", "Normal", "Обычный", "Normal", "Normal", "Normal", "Normale", "Normal", "Normalny", "Normální"},
    // 32
    {"强", "Strong", "Сильный", "Fort", "Stark", "Fuerte", "Forte", "Forte", "Silny", "Silný"},
    // 33
    {"关闭", "Close", "Закрыть", "Fermer", "Schließen", "Cerrar", "Chiudi", "Fechar", "Zamknij", "Zavřít"},
    // 34
    {"12*1格式（纵向）", "12*1 format (Vertical)", "Формат 12*1 (вертикальный)", "Format 12*1 (vertical)", "Format 12*1 (vertikal)", "Formato 12*1 (vertical)", "Formato 12*1 (verticale)", "Formato 12*1 (vertical)", "Format 12*1 (pionowy)", "Formát 12*1 (svislý)"},
    // 35
    {"6*2实时格式（横向）", "6*2 real-time format (Horizontal)", "Формат 6*2 в реальном времени (горизонтальный)", "Format 6*2 temps réel (horizontal)", "Format 6*2 Echtzeit (horizontal)", "Formato 6*2 en tiempo real (horizontal)", "Formato 6*2 in tempo reale (orizzontale)", "Formato 6*2 em tempo real (horizontal)", "Format 6*2 w czasie rzeczywistym (poziomy)", "Formát 6*2 v reálném čase (vodorovný)"},
    // 36
    {"6*2同步格式（横向）", "6*2 Synchronous format (Horizontal)", "Синхронный формат 6*2 (горизонтальный)", "Format 6*2 synchrone (horizontal)", "Format 6*2 synchron (horizontal)", "Formato 6*2 síncrono (horizontal)", "Formato 6*2 sincrono (orizzontale)", "Formato 6*2 síncrono (horizontal)", "Format 6*2 synchroniczny (poziomy)", "Formát 6*2 synchronní (vodorovný)"},
    // 37
    {"6*2+1实时格式（横向）", "6*2+1 real-time format (Horizontal)", "Формат 6*2+1 в реальном времени (горизонтальный)", "Format 6*2+1 temps réel (horizontal)", "Format 6*2+1 Echtzeit (horizontal)", "Formato 6*2+1 en tiempo real (horizontal)", "Formato 6*2+1 in tempo reale (orizzontale)", "Formato 6*2+1 em tempo real (horizontal)", "Format 6*2+1 w czasie rzeczywistym (poziomy)", "Formát 6*2+1 v reálném čase (vodorovný)"},
    // 38
    {"3*4+1实时格式（横向）", "3*4+1 real-time format (Horizontal)", "Формат 3*4+1 в реальном времени (горизонтальный)", "Format 3*4+1 temps réel (horizontal)", "Format 3*4+1 Echtzeit (horizontal)", "Formato 3*4+1 en tiempo real (horizontal)", "Formato 3*4+1 in tempo reale (orizzontale)", "Formato 3*4+1 em tempo real (horizontal)", "Format 3*4+1 w czasie rzeczywistym (poziomy)", "Formát 3*4+1 v reálném čase (vodorovný)"},
    // 39
    {"3*4+3实时格式（横向）", "3*4+3 real-time format (Horizontal)", "Формат 3*4+3 в реальном времени (горизонтальный)", "Format 3*4+3 temps réel (horizontal)", "Format 3*4+3 Echtzeit (horizontal)", "Formato 3*4+3 en tiempo real (horizontal)", "Formato 3*4+3 in tempo reale (orizzontale)", "Formato 3*4+3 em tempo real (horizontal)", "Format 3*4+3 w czasie rzeczywistym (poziomy)", "Formát 3*4+3 v reálném čase (vodorovný)"},
    // 40
    {"3*5+1实时格式（横向）", "3*5+1 real-time format(Horizontal)", "Формат 3*5+1 в реальном времени (горизонтальный)", "Format 3*5+1 temps réel (horizontal)", "Format 3*5+1 Echtzeit (horizontal)", "Formato 3*5+1 en tiempo real (horizontal)", "Formato 3*5+1 in tempo reale (orizzontale)", "Formato 3*5+1 em tempo real (horizontal)", "Format 3*5+1 w czasie rzeczywistym (poziomy)", "Formát 3*5+1 v reálném čase (vodorovný)"},
    // 41
    {"3*5+3实时格式（横向）", "3*5+3 real-time format (Horizontal)", "Формат 3*5+3 в реальном времени (горизонтальный)", "Format 3*5+3 temps réel (horizontal)", "Format 3*5+3 Echtzeit (horizontal)", "Formato 3*5+3 en tiempo real (horizontal)", "Formato 3*5+3 in tempo reale (orizzontale)", "Formato 3*5+3 em tempo real (horizontal)", "Format 3*5+3 w czasie rzeczywistym (poziomy)", "Formát 3*5+3 v reálném čase (vodorovný)"},
    // 42
    {"6*2+3实时格式（横向）", "6*2+3 real-time format (Horizontal)", "Формат 6*2+3 в реальном времени (горизонтальный)", "Format 6*2+3 temps réel (horizontal)", "Format 6*2+3 Echtzeit (horizontal)", "Formato 6*2+3 en tiempo real (horizontal)", "Formato 6*2+3 in tempo reale (orizzontale)", "Formato 6*2+3 em tempo real (horizontal)", "Format 6*2+3 w czasie rzeczywistym (poziomy)", "Formát 6*2+3 v reálném čase (vodorovný)"},
    // 43
    {"15*1格式（纵向）", "15*1 format (Vertical)", "Формат 15*1 (вертикальный)", "Format 15*1 (vertical)", "Format 15*1 (vertikal)", "Formato 15*1 (vertical)", "Formato 15*1 (verticale)", "Formato 15*1 (vertical)", "Format 15*1 (pionowy)", "Formát 15*1 (svislý)"},
    // 44
    {"附加导联（横向）", "Extra leads (Horizontal)", "Дополнительные отведения (горизонтальный)", "Dérivations supplémentaires (horizontal)", "Zusätzliche Ableitungen (horizontal)", "Derivaciones adicionales (horizontal)", "Derivazioni aggiuntive (orizzontale)", "Derivações adicionais (horizontal)", "Dodatkowe odprowadzenia (poziomy)", "Doplňkové svody (vodorovný)"},
    // 45
    {"6*3+1实时格式（横向）", "6*3+1 real-time format (Horizontal)", "Формат 6*3+1 в реальном времени (горизонтальный)", "Format 6*3+1 temps réel (horizontal)", "Format 6*3+1 Echtzeit (horizontal)", "Formato 6*3+1 en tiempo real (horizontal)", "Formato 6*3+1 in tempo reale (orizzontale)", "Formato 6*3+1 em tempo real (horizontal)", "Format 6*3+1 w czasie rzeczywistym (poziomy)", "Formát 6*3+1 v reálném čase (vodorovný)"},
    // 46
    {"3*6+1实时格式（横向）", "3*6+1 real-time format (Horizontal)", "Формат 3*6+1 в реальном времени (горизонтальный)", "Format 3*6+1 temps réel (horizontal)", "Format 3*6+1 Echtzeit (horizontal)", "Formato 3*6+1 en tiempo real (horizontal)", "Formato 3*6+1 in tempo reale (orizzontale)", "Formato 3*6+1 em tempo real (horizontal)", "Format 3*6+1 w czasie rzeczywistym (poziomy)", "Formát 3*6+1 v reálném čase (vodorovný)"},
    // 47
    {"3*6+3实时格式（横向）", "3*6+3 real-time format (Horizontal)", "Формат 3*6+3 в реальном времени (горизонтальный)", "Format 3*6+3 temps réel (horizontal)", "Format 3*6+3 Echtzeit (horizontal)", "Formato 3*6+3 en tiempo real (horizontal)", "Formato 3*6+3 in tempo reale (orizzontale)", "Formato 3*6+3 em tempo real (horizontal)", "Format 3*6+3 w czasie rzeczywistym (poziomy)", "Formát 3*6+3 v reálném čase (vodorovný)"},
    // 48
    {"8*2同步格式（纵向）", "8*2 Synchronous format (Vertical)", "Синхронный формат 8*2 (вертикальный)", "Format 8*2 synchrone (vertical)", "Format 8*2 synchron (vertikal)", "Formato 8*2 síncrono (vertical)", "Formato 8*2 sincrono (verticale)", "Formato 8*2 síncrono (vertical)", "Format 8*2 synchroniczny (pionowy)", "Formát 8*2 synchronní (svislý)"},
    // 49
    {"6*3+1实时格式（横向）", "6*3+1 real-time format (Horizontal)", "Формат 6*3+1 в реальном времени (горизонтальный)", "Format 6*3+1 temps réel (horizontal)", "Format 6*3+1 Echtzeit (horizontal)", "Formato 6*3+1 en tiempo real (horizontal)", "Formato 6*3+1 in tempo reale (orizzontale)", "Formato 6*3+1 em tempo real (horizontal)", "Format 6*3+1 w czasie rzeczywistym (poziomy)", "Formát 6*3+1 v reálném čase (vodorovný)"},
    // 50
    {"3*6+1实时格式（横向）", "3*6+1 real-time format (Horizontal)", "Формат 3*6+1 в реальном времени (горизонтальный)", "Format 3*6+1 temps réel (horizontal)", "Format 3*6+1 Echtzeit (horizontal)", "Formato 3*6+1 en tiempo real (horizontal)", "Formato 3*6+1 in tempo reale (orizzontale)", "Formato 3*6+1 em tempo real (horizontal)", "Format 3*6+1 w czasie rzeczywistym (poziomy)", "Formát 3*6+1 v reálném čase (vodorovný)"},
    // 51
    {"3*6+3实时格式（横向）", "3*6+3 real-time format (Horizontal)", "Формат 3*6+3 в реальном времени (горизонтальный)", "Format 3*6+3 temps réel (horizontal)", "Format 3*6+3 Echtzeit (horizontal)", "Formato 3*6+3 en tiempo real (horizontal)", "Formato 3*6+3 in tempo reale (orizzontale)", "Formato 3*6+3 em tempo real (horizontal)", "Format 3*6+3 w czasie rzeczywistym (poziomy)", "Formát 3*6+3 v reálném čase (vodorovný)"},
    // 52
    {"9*2同步格式（纵向）", "9*2 Synchronous format (Vertical)", "Синхронный формат 9*2 (вертикальный)", "Format 9*2 synchrone (vertical)", "Format 9*2 synchron (vertikal)", "Formato 9*2 síncrono (vertical)", "Formato 9*2 sincrono (verticale)", "Formato 9*2 síncrono (vertical)", "Format 9*2 synchroniczny (pionowy)", "Formát 9*2 synchronní (svislý)"},
    // 53
    {"添加", "Add", "Добавить", "Ajouter", "Hinzufügen", "Añadir", "Aggiungi", "Adicionar", "Dodaj", "Přidat"},
    // 54
    {"删除", "Del", "Удалить", "Suppr.", "Entf.", "Elim.", "Elim.", "Elim.", "Usuń", "Smazat"},
    // 55
    {"时间差", "Interval", "Интервал", "Intervalle", "Intervall", "Intervalo", "Intervallo", "Intervalo", "Odstęp", "Interval"},
    // 56
    {"幅度差", "Amplitude", "Амплитуда", "Amplitude", "Amplitude", "Amplitud", "Ampiezza", "Amplitude", "Amplituda", "Amplituda"},
    // 57
    {"折算心率", "HR", "ЧСС", "FC", "HF", "FC", "FC", "FC", "HR", "TF"},
    // 58
    {"波形太短，无法分析！  /  请重新选择起点。", "Waveform is to short to be analyzed!  /  Please reselect the start point.", "Кривая слишком короткая для анализа!  /  Выберите начальную точку заново.", "Tracé trop court pour être analysé !  /  Veuillez resélectionner le point de départ.", "Kurve zu kurz für die Analyse!  /  Bitte den Startpunkt neu wählen.", "La onda es demasiado corta para analizarla.  /  Vuelva a seleccionar el punto de inicio.", "Forma d'onda troppo breve per l'analisi!  /  Riselezionare il punto iniziale.", "Onda demasiado curta para ser analisada!  /  Selecione novamente o ponto inicial.", "Przebieg jest zbyt krótki do analizy!  /  Wybierz ponownie punkt początkowy.", "Křivka je příliš krátká pro analýzu!  /  Vyberte znovu počáteční bod."},
    // 59
    {"检测到异常，无法分析数据。是否手动编辑？", "Unable to analyze the data because anomaly detected. Edit manually?", "Обнаружена аномалия, анализ данных невозможен. Редактировать вручную?", "Anomalie détectée, analyse des données impossible. Modifier manuellement ?", "Anomalie erkannt, die Daten können nicht analysiert werden. Manuell bearbeiten?", "Se detectó una anomalía y no se pueden analizar los datos. ¿Editar manualmente?", "Anomalia rilevata, impossibile analizzare i dati. Modificare manualmente?", "Anomalia detetada, não é possível analisar os dados. Editar manualmente?", "Wykryto anomalię, nie można przeanalizować danych. Edytować ręcznie?", "Zjištěna anomálie, data nelze analyzovat. Upravit ručně?"},
    // 60
    {"分析", "Analyze", "Анализ", "Analyser", "Analysieren", "Analizar", "Analizza", "Analisar", "Analizuj", "Analyzovat"},
    // 61
    {"是否保存分析结果？", "Save the analysis?", "Сохранить результаты анализа?", "Enregistrer l'analyse ?", "Analyse speichern?", "¿Guardar el análisis?", "Salvare l'analisi?", "Guardar a análise?", "Zapisać analizę?", "Uložit analýzu?"},
    // 62
    {"波群", "Wave complex", "Комплекс", "Complexe", "Komplex", "Complejo", "Complesso", "Complexo", "Zespół", "Komplex"},
    // 63
    {"当前心搏", "Current beat", "Текущий комплекс", "Battement actuel", "Aktueller Schlag", "Latido actual", "Battito corrente", "Batimento atual", "Bieżące pobudzenie", "Aktuální stah"},
    // 64
    {"对比", "Compare", "Сравнить", "Comparer", "Vergleichen", "Comparar", "Confronta", "Comparar", "Porównaj", "Porovnat"},
    // 65
    {"心电回顾", "ECG review", "Просмотр ЭКГ", "Revue ECG", "EKG-Ansicht", "Revisión de ECG", "Revisione ECG", "Revisão de ECG", "Przegląd EKG", "Prohlížení EKG"},
    // 66
    {"肢体导联：左右手反接", "Limb leads: lead switch in left and right arms", "Отведения от конечностей: перепутаны электроды левой и правой руки", "Dérivations des membres : inversion bras gauche et bras droit", "Extremitätenableitungen: linker und rechter Arm vertauscht", "Derivaciones de miembros: inversión de brazo izquierdo y derecho", "Derivazioni degli arti: inversione braccio sinistro e destro", "Derivações dos membros: troca dos braços esquerdo e direito", "Odprowadzenia kończynowe: zamiana lewej i prawej ręki", "Končetinové svody: záměna levé a pravé ruky"},
    // 67
    {"胸导联", "Chest leads", "Грудные отведения", "Dérivations précordiales", "Brustwandableitungen", "Derivaciones precordiales", "Derivazioni precordiali", "Derivações precordiais", "Odprowadzenia przedsercowe", "Hrudní svody"},
    // 68
    {"导联互换", "Lead switch", "Перестановка отведений", "Inversion de dérivations", "Ableitungstausch", "Intercambio de derivaciones", "Scambio derivazioni", "Troca de derivações", "Zamiana odprowadzeń", "Záměna svodů"},
    // 69
    {"图片格式", "Image format", "Формат изображения", "Format image", "Bildformat", "Formato de imagen", "Formato immagine", "Formato de imagem", "Format obrazu", "Formát obrázku"},
    // 70
    {"Word格式", "Word format", "Формат Word", "Format Word", "Word-Format", "Formato Word", "Formato Word", "Formato Word", "Format Word", "Formát Word"},
    // 71
    {"XML格式", "XML format", "Формат XML", "Format XML", "XML-Format", "Formato XML", "Formato XML", "Formato XML", "Format XML", "Formát XML"},
    // 72
    {"DICOM格式", "DICOM format", "Формат DICOM", "Format DICOM", "DICOM-Format", "Formato DICOM", "Formato DICOM", "Formato DICOM", "Format DICOM", "Formát DICOM"},
    // 73
    {"上一心搏", "Previous beat", "Предыдущий комплекс", "Battement précédent", "Vorheriger Schlag", "Latido anterior", "Battito precedente", "Batimento anterior", "Poprzednie pobudzenie", "Předchozí stah"},
    // 74
    {"下一心搏", "Next beat", "Следующий комплекс", "Battement suivant", "Nächster Schlag", "Latido siguiente", "Battito successivo", "Batimento seguinte", "Następne pobudzenie", "Další stah"},
    // 75
    {"心电报告", "ECG report", "Заключение ЭКГ", "Rapport ECG", "EKG-Befund", "Informe de ECG", "Referto ECG", "Relatório de ECG", "Raport EKG", "Zpráva EKG"},
    // 76
    {"诊断已修改，是否保存？", "The diagnosis has been modified. Save?", "Заключение изменено. Сохранить?", "Le diagnostic a été modifié. Enregistrer ?", "Die Diagnose wurde geändert. Speichern?", "El diagnóstico se ha modificado. ¿Guardar?", "La diagnosi è stata modificata. Salvare?", "O diagnóstico foi alterado. Guardar?", "Diagnoza została zmieniona. Zapisać?", "Diagnóza byla změněna. Uložit?"},
    // 77
    {"特征值", "Eigen values", "Характерные значения", "Valeurs caractéristiques", "Kennwerte", "Valores característicos", "Valori caratteristici", "Valores característicos", "Wartości charakterystyczne", "Charakteristické hodnoty"},
    // 78
    {"标准", "Standard", "Стандарт", "Standard", "Standard", "Estándar", "Standard", "Padrão", "Standard", "Standard"},
    // 79
    {"导联方式", "Lead mode", "Режим отведений", "Mode de dérivation", "Ableitungsmodus", "Modo de derivación", "Modalità derivazioni", "Modo de derivação", "Tryb odprowadzeń", "Režim svodů"},
    // 80
    {"导联格式", "Lead format", "Формат отведений", "Format des dérivations", "Ableitungsformat", "Formato de derivaciones", "Formato derivazioni", "Formato das derivações", "Format odprowadzeń", "Formát svodů"},
    // 81
    {"Hb类型", "Hb type", "Тип Hb", "Type Hb", "Hb-Typ", "Tipo Hb", "Tipo Hb", "Tipo Hb", "Typ Hb", "Typ Hb"},
    // 82
    {"清除", "Clear", "Очистить", "Effacer", "Löschen", "Borrar", "Cancella", "Limpar", "Wyczyść", "Vymazat"},
    // 83
    {"采集完成后直接打开", "Open directly after acquisition.", "Открыть сразу после регистрации.", "Ouvrir directement après l'acquisition.", "Nach der Aufnahme direkt öffnen.", "Abrir directamente tras la adquisición.", "Apri direttamente dopo l'acquisizione.", "Abrir diretamente após a aquisição.", "Otwórz bezpośrednio po akwizycji.", "Po záznamu ihned otevřít."},
    // 84
    {"彩色打印", "Color printing", "Цветная печать", "Impression couleur", "Farbdruck", "Impresión en color", "Stampa a colori", "Impressão a cores", "Druk kolorowy", "Barevný tisk"},
    // 85
    {"报告格式", "Report format", "Формат заключения", "Format du rapport", "Befundformat", "Formato del informe", "Formato del referto", "Formato do relatório", "Format raportu", "Formát zprávy"},
    // 86
    {"已批准", "Approved", "Утверждено", "Approuvé", "Freigegeben", "Aprobado", "Approvato", "Aprovado", "Zatwierdzono", "Schváleno"},
    // 87
    {"* U为上限，L为下限", "* U is the upper limit, L is the lower limit", "* U — верхний предел, L — нижний предел", "* U est la limite supérieure, L la limite inférieure", "* U ist die Obergrenze, L die Untergrenze", "* U es el límite superior, L el límite inferior", "* U è il limite superiore, L il limite inferiore", "* U é o limite superior, L o limite inferior", "* U to górna granica, L to dolna granica", "* U je horní mez, L je dolní mez"},
    // 88
    {"外部", "External", "Внешний", "Externe", "Extern", "Externo", "Esterno", "Externo", "Zewnętrzny", "Externí"},
    // 89
    {"导联重命名", "Lead rename", "Переименовать отведение", "Renommer la dérivation", "Ableitung umbenennen", "Renombrar derivación", "Rinomina derivazione", "Renomear derivação", "Zmień nazwę odprowadzenia", "Přejmenovat svod"},
    // 90
    {"电子病历", "EMR", "ЭМК", "DME", "EPA", "HCE", "CCE", "RCE", "EDM", "EZK"},
    // 91
    {"轮廓模式", "Contour mode", "Контурный режим", "Mode contour", "Konturmodus", "Modo contorno", "Modalità contorno", "Modo contorno", "Tryb konturu", "Režim obrysu"},
    // 92
    {"关闭轮廓模式", "disable Contour mode", "Отключить контурный режим", "Désactiver le mode contour", "Konturmodus deaktivieren", "Desactivar modo contorno", "Disattiva modalità contorno", "Desativar modo contorno", "Wyłącz tryb konturu", "Vypnout režim obrysu"},
    // 93
    {"设置打印起始位置", "Set printing start position", "Задать начало печати", "Définir le début d'impression", "Druckstartposition festlegen", "Establecer el inicio de impresión", "Imposta la posizione iniziale di stampa", "Definir a posição inicial de impressão", "Ustaw początek wydruku", "Nastavit začátek tisku"},
    // 94
    {"删除打印起始位置", "Delete printing start position", "Удалить начало печати", "Supprimer le début d'impression", "Druckstartposition löschen", "Eliminar el inicio de impresión", "Elimina la posizione iniziale di stampa", "Eliminar a posição inicial de impressão", "Usuń początek wydruku", "Smazat začátek tisku"},
    // 95
    {"打印波形", "Print waveforms", "Печать кривых", "Imprimer les tracés", "Kurven drucken", "Imprimir ondas", "Stampa forme d'onda", "Imprimir ondas", "Drukuj przebiegi", "Tisk křivek"},
    // 96
    {"打印导联波形", "Print lead waveforms", "Печать кривых отведений", "Imprimer les tracés des dérivations", "Ableitungskurven drucken", "Imprimir ondas de derivaciones", "Stampa forme d'onda delle derivazioni", "Imprimir ondas das derivações", "Drukuj przebiegi odprowadzeń", "Tisk křivek svodů"},
    // 97
    {"更多", "More", "Еще", "Plus", "Mehr", "Más", "Altro", "Mais", "Więcej", "Více"},
    // 98
    {"自动生成结果", "Automatically generated results", "Автоматически сформированные результаты", "Résultats générés automatiquement", "Automatisch erzeugte Ergebnisse", "Resultados generados automáticamente", "Risultati generati automaticamente", "Resultados gerados automaticamente", "Wyniki wygenerowane automatycznie", "Automaticky generované výsledky"},
    // 99
    {"下一个病人", "Next patient", "Следующий пациент", "Patient suivant", "Nächster Patient", "Siguiente paciente", "Paziente successivo", "Próximo paciente", "Następny pacjent", "Další pacient"},
    // 100
    {"上传心电文件", "Upload ecg file", "Загрузить файл ЭКГ", "Charger le fichier ECG", "EKG-Datei hochladen", "Cargar archivo de ECG", "Carica file ECG", "Carregar ficheiro de ECG", "Prześlij plik EKG", "Nahrát soubor EKG"},
    // 101
    {"保存结论", "Save result", "Сохранить результат", "Enregistrer le résultat", "Ergebnis speichern", "Guardar resultado", "Salva risultato", "Guardar resultado", "Zapisz wynik", "Uložit výsledek"},
    // 102
    {"请输入正确的P波时限", "Please input correct Pdur", "Введите правильную длительность P", "Veuillez saisir une durée P correcte", "Bitte eine gültige P-Dauer eingeben", "Introduzca una duración de P correcta", "Inserire una durata P corretta", "Introduza uma duração de P correta", "Wprowadź prawidłowy czas trwania P", "Zadejte správné trvání P"},
    // 103
    {"打印组合导联波形", "Print lead-Comb waveforms", "Печать кривых комбинированных отведений", "Imprimer les tracés des dérivations combinées", "Kurven der kombinierten Ableitungen drucken", "Imprimir ondas de derivaciones combinadas", "Stampa forme d'onda delle derivazioni combinate", "Imprimir ondas das derivações combinadas", "Drukuj przebiegi odprowadzeń łączonych", "Tisk křivek kombinovaných svodů"},
    // 104
    {"是否继续采集", "Weather continue collect", "Продолжить регистрацию?", "Continuer l'acquisition ?", "Aufnahme fortsetzen?", "¿Continuar la adquisición?", "Continuare l'acquisizione?", "Continuar a aquisição?", "Kontynuować akwizycję?", "Pokračovat v záznamu?"},
    // 105
    {"采集时间不足12秒，不能保存！", "Collect time not enough 12 sec,can not save!", "Время регистрации меньше 12 с, сохранение невозможно!", "Durée d'acquisition inférieure à 12 s, enregistrement impossible !", "Aufnahmezeit unter 12 s, Speichern nicht möglich!", "Tiempo de adquisición inferior a 12 s; no se puede guardar.", "Tempo di acquisizione inferiore a 12 s, impossibile salvare!", "Tempo de aquisição inferior a 12 s, não é possível guardar!", "Czas akwizycji krótszy niż 12 s, nie można zapisać!", "Doba záznamu kratší než 12 s, nelze uložit!"},
    // 106
    {"打印模板", "Print templates", "Печать шаблонов", "Imprimer les modèles", "Vorlagen drucken", "Imprimir plantillas", "Stampa modelli", "Imprimir modelos", "Drukuj szablony", "Tisk šablon"},
    // 107
    {"报告格式命名", "Report format naming", "Именование формата отчета", "Nommage du format de rapport", "Benennung des Befundformats", "Nombre del formato de informe", "Denominazione formato referto", "Nomenclatura do formato de relatório", "Nazewnictwo formatu raportu", "Pojmenování formátu zprávy"},
    // 108
    {"分页模式", "paging mode", "Постраничный режим", "Mode page", "Seitenmodus", "Modo paginado", "Modalità pagina", "Modo de paginação", "Tryb stronicowania", "Stránkovací režim"},
    // 109
    {"普通模式", "normal mode", "Обычный режим", "Mode normal", "Normalmodus", "Modo normal", "Modalità normale", "Modo normal", "Tryb normalny", "Normální režim"},
    // 110
    {"节律", "Rhythm", "Ритм", "Rythme", "Rhythmus", "Ritmo", "Ritmo", "Ritmo", "Rytm", "Rytmus"},
    // 111
    {"标准差", "Standard deviation", "Стандартное отклонение", "Écart type", "Standardabweichung", "Desviación estándar", "Deviazione standard", "Desvio padrão", "Odchylenie standardowe", "Směrodatná odchylka"},
    // 112
    {"节律打印报告", "Rhythm print report", "Отчет ритма для печати", "Rapport de rythme à imprimer", "Rhythmusbefund drucken", "Informe de ritmo para imprimir", "Referto ritmo da stampare", "Relatório de ritmo para impressão", "Raport rytmu do druku", "Tisková zpráva rytmu"},
    // 113
    {"偏差率", "Deviation ratio", "Коэффициент отклонения", "Taux d'écart", "Abweichungsrate", "Índice de desviación", "Rapporto di deviazione", "Taxa de desvio", "Współczynnik odchylenia", "Poměr odchylky"},
    // 114
    {"QRS个数", "Number of QRS", "Число QRS", "Nombre de QRS", "Anzahl QRS", "Número de QRS", "Numero di QRS", "Número de QRS", "Liczba QRS", "Počet QRS"},
    // 115
    {"早搏", "Premature complexes", "Экстрасистолы", "Extrasystoles", "Extrasystolen", "Extrasístoles", "Extrasistoli", "Extrassístoles", "Pobudzenia przedwczesne", "Extrasystoly"},
    // 116
    {"趋势图", "Trend", "Тренд", "Tendance", "Trend", "Tendencia", "Andamento", "Tendência", "Trend", "Trend"},
    // 117
    {"直方图", "Histogram", "Гистограмма", "Histogramme", "Histogramm", "Histograma", "Istogramma", "Histograma", "Histogram", "Histogram"},
    // 118
    {"时间", "Time", "Время", "Heure", "Zeit", "Hora", "Ora", "Hora", "Czas", "Čas"},
    // 119
    {"最小R-R", "Minimum R-R", "Мин. R-R", "R-R minimal", "Minimales R-R", "R-R mínimo", "R-R minimo", "R-R mínimo", "Minimalny R-R", "Minimální R-R"},
    // 120
    {"平均R-R", "Average R-R", "Средний R-R", "R-R moyen", "Mittleres R-R", "R-R medio", "R-R medio", "R-R médio", "Średni R-R", "Průměrný R-R"},
    // 121
    {"最大R-R", "Max R-R", "Макс. R-R", "R-R maximal", "Maximales R-R", "R-R máximo", "R-R massimo", "R-R máximo", "Maksymalny R-R", "Maximální R-R"},
    // 122
    {"最大值", "Maximum", "Максимум", "Maximum", "Maximum", "Máximo", "Massimo", "Máximo", "Maksimum", "Maximum"},
    // 123
    {"最小值", "Minimum", "Минимум", "Minimum", "Minimum", "Mínimo", "Minimo", "Mínimo", "Minimum", "Minimum"},
    // 124
    {"打开", "Open", "Открыть", "Ouvrir", "Öffnen", "Abrir", "Apri", "Abrir", "Otwórz", "Otevřít"},
    // 125
    {"设备编号", "Device No", "Номер устройства", "N° d'appareil", "Gerätenummer", "N.º de dispositivo", "N. dispositivo", "N.º do dispositivo", "Nr urządzenia", "Číslo zařízení"},
    // 126
    {"排序", "Sorting", "Сортировка", "Tri", "Sortierung", "Ordenación", "Ordinamento", "Ordenação", "Sortowanie", "Řazení"},
    // 127
    {"有效期", "Expiring date", "Срок действия", "Date d'expiration", "Ablaufdatum", "Fecha de caducidad", "Data di scadenza", "Data de validade", "Data ważności", "Datum platnosti"},
    // 128
    {"刷新", "Refresh", "Обновить", "Actualiser", "Aktualisieren", "Actualizar", "Aggiorna", "Atualizar", "Odśwież", "Obnovit"},
    // 129
    {"覆盖", "overwrite", "перезаписать", "écraser", "überschreiben", "sobrescribir", "sovrascrivi", "substituir", "zastąp", "přepsat"},
    // 130
    {"条记录", "total records", "всего записей", "enregistrements au total", "Datensätze insgesamt", "registros en total", "record totali", "registos no total", "rekordów łącznie", "záznamů celkem"},
    // 131
    {"自动刷新", "Auto Refresh", "Автообновление", "Actualisation automatique", "Automatisch aktualisieren", "Actualización automática", "Aggiornamento automatico", "Atualização automática", "Automatyczne odświeżanie", "Automatické obnovení"},
    // 132
    {"关于", "About", "О программе", "À propos", "Info", "Acerca de", "Informazioni", "Acerca de", "O programie", "O programu"},
    // 133
    {"版权所有 © Tavrin，保留所有权利。", "© Tavrin. All rights reserved.", "© Tavrin. Все права защищены.", "© Tavrin. Tous droits réservés.", "© Tavrin. Alle Rechte vorbehalten.", "© Tavrin. Todos los derechos reservados.", "© Tavrin. Tutti i diritti riservati.", "© Tavrin. Todos os direitos reservados.", "© Tavrin. Wszelkie prawa zastrzeżone.", "© Tavrin. Všechna práva vyhrazena."},
    // 134
    {"心电管理系统", "ECG Management System", "Система управления ЭКГ", "Système de gestion ECG", "EKG-Managementsystem", "Sistema de gestión de ECG", "Sistema di gestione ECG", "Sistema de gestão de ECG", "System zarządzania EKG", "Systém správy EKG"},
    // 135
    {"RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi", "RIV AzezUrezudi"},
    // 136
    {"心电网络系统", "ECG Net System", "Сетевая система ЭКГ", "Système ECG en réseau", "EKG-Netzwerksystem", "Sistema de ECG en red", "Sistema ECG in rete", "Sistema de ECG em rede", "Sieciowy system EKG", "Síťový systém EKG"},
    // 137
    {"发布", "Release", "Выпуск", "Version publiée", "Release", "Publicación", "Rilascio", "Lançamento", "Wydanie", "Vydání"},
    // 138
    {"软件版本", "Software version", "Версия ПО", "Version du logiciel", "Softwareversion", "Versión del software", "Versione software", "Versão do software", "Wersja oprogramowania", "Verze softwaru"},
    // 139
    {"是否删除该文件？", "Delete this file?", "Удалить этот файл?", "Supprimer ce fichier ?", "Diese Datei löschen?", "¿Eliminar este archivo?", "Eliminare questo file?", "Eliminar este ficheiro?", "Usunąć ten plik?", "Smazat tento soubor?"},
    // 140
    {"可能会覆盖源文件，是否继续？", "May overwrite the source file, continue?", "Исходный файл может быть перезаписан. Продолжить?", "Le fichier source risque d'être écrasé. Continuer ?", "Die Quelldatei kann überschrieben werden. Fortfahren?", "Puede sobrescribirse el archivo de origen. ¿Continuar?", "Il file di origine potrebbe essere sovrascritto. Continuare?", "O ficheiro de origem pode ser substituído. Continuar?", "Plik źródłowy może zostać nadpisany. Kontynuować?", "Zdrojový soubor může být přepsán. Pokračovat?"},
    // 141
    {"操作失败！", "Failed!", "Не удалось!", "Échec!", "Fehler!", "Error.", "Fallito!", "Falha!", "Nieudane!", "Neúspěšně!"},
    // 142
    {"操作成功！", "Successfully!", "Успешно!", "C'est réussi !", "Erfolgreich!", "Correcto.", "Operazione completata!", "Bem sucedido!", "Zakończono pomyślnie.", "Uspěšně!"},
    // 143
    {"文件不存在！", "File was not found!", "Файл не найден!", "Fichier introuvable !", "Datei nicht gefunden!", "No se encontró el archivo.", "File non trovato!", "Ficheiro não encontrado!", "Nie znaleziono pliku!", "Soubor nebyl nalezen!"},
    // 144
    {"文件已存在。", "The file has already existed.", "Файл уже существует.", "Le fichier existe déjà.", "Die Datei existiert bereits.", "El archivo ya existe.", "Il file esiste già.", "O ficheiro já existe.", "Plik już istnieje.", "Soubor již existuje."},
    // 145
    {"输入的字符无效。", "The input character is invalid.", "Введен недопустимый символ.", "Le caractère saisi n'est pas valide.", "Das eingegebene Zeichen ist ungültig.", "El carácter introducido no es válido.", "Il carattere inserito non è valido.", "O carácter introduzido é inválido.", "Wprowadzony znak jest nieprawidłowy.", "Zadaný znak je neplatný."},
    // 146
    {"新建病人", "New patient", "Новый пациент", "Nouveau patient", "Neuer Patient", "Nuevo paciente", "Nuovo paziente", "Novo paciente", "Nowy pacjent", "Nový pacient"},
    // 147
    {"快速心电", "Fast ECG", "Быстрая ЭКГ", "ECG rapide", "Schnell-EKG", "ECG rápido", "ECG rapido", "ECG rápido", "Szybkie EKG", "Rychlé EKG"},
    // 148
    {"新建检查", "New exam", "Новое обследование", "Nouvel examen", "Neue Untersuchung", "Nuevo examen", "Nuovo esame", "Novo exame", "Nowe badanie", "Nové vyšetření"},
    // 149
    {"开始", "Start", "Старт", "Démarrer", "Start", "Iniciar", "Avvia", "Iniciar", "Start", "Spustit"},
    // 150
    {"编辑", "Edit", "Изменить", "Modifier", "Bearbeiten", "Editar", "Modifica", "Editar", "Edytuj", "Upravit"},
    // 151
    {"删除", "Delete", "Удалить", "Supprimer", "Löschen", "Eliminar", "Elimina", "Eliminar", "Usuń", "Smazat"},
    // 152
    {"上传", "Upload", "Загрузить", "Charger", "Hochladen", "Cargar", "Carica", "Carregar", "Prześlij", "Nahrát"},
    // 153
    {"是否退出？", "Exit?", "Выйти?", "Quitter ?", "Beenden?", "¿Salir?", "Uscire?", "Sair?", "Zakończyć?", "Ukončit?"},
    // 154
    {"心电图", "ECG", "ЭКГ", "ECG", "EKG", "ECG", "ECG", "ECG", "EKG", "EKG"},
    // 155
    {"心电向量", "VCG", "ВКГ", "VCG", "VKG", "VCG", "VCG", "VCG", "WKG", "VKG"},
    // 156
    {"心室晚电位", "VLP", "ППЖ", "PTV", "Spätpotentiale", "PTV", "PTV", "PTV", "PPK", "PKP"},
    // 157
    {"心率变异", "HRV", "ВСР", "VFC", "HRV", "VFC", "HRV", "VFC", "HRV", "HRV"},
    // 158
    {"高频心电", "HFECG", "ВЧ ЭКГ", "ECG HF", "HF-EKG", "ECG AF", "ECG AF", "ECG AF", "EKG WR", "HF EKG"},
    // 159
    {"心音图", "FCG", "ФКГ", "PCG", "PKG", "FCG", "FCG", "FCG", "FKG", "FKG"},
    // 160
    {"心率震荡", "HRT", "ТСР", "TFC", "HRT", "TFC", "HRT", "TFC", "HRT", "HRT"},
    // 161
    {"QT离散度", "QT", "QT", "QT", "QT", "QT", "QT", "QT", "QT", "QT"},
    // 162
    {"血糖分析", "BGAnalysis", "Анализ глюкозы", "Analyse glycémie", "Blutzuckeranalyse", "Análisis de glucosa", "Analisi glicemia", "Análise de glicemia", "Analiza glikemii", "Analýza glykémie"},
    // 163
    {"血压分析", "BPAnalysis", "Анализ АД", "Analyse PA", "Blutdruckanalyse", "Análisis de PA", "Analisi PA", "Análise de PA", "Analiza ciśnienia", "Analýza TK"},
    // 164
    {"文件导入", "File import", "Импорт файлов", "Importer des fichiers", "Dateiimport", "Importar archivos", "Importa file", "Importar ficheiros", "Import plików", "Import souborů"},
    // 165
    {"文件导出", "File export", "Экспорт файлов", "Exporter des fichiers", "Dateiexport", "Exportar archivos", "Esporta file", "Exportar ficheiros", "Eksport plików", "Export souborů"},
    // 166
    {"统计", "Statistics", "Статистика", "Statistiques", "Statistik", "Estadísticas", "Statistiche", "Estatísticas", "Statystyki", "Statistika"},
    // 167
    {"分析库", "Analysis library", "Библиотека анализа", "Bibliothèque d'analyse", "Analysebibliothek", "Biblioteca de análisis", "Libreria di analisi", "Biblioteca de análise", "Biblioteka analiz", "Knihovna analýz"},
    // 168
    {"医嘱", "Doctor advice", "Назначения врача", "Prescription médicale", "Ärztliche Anordnung", "Indicación médica", "Prescrizione medica", "Prescrição médica", "Zalecenia lekarza", "Pokyny lékaře"},
    // 169
    {"用户管理", "User management", "Управление пользователями", "Gestion des utilisateurs", "Benutzerverwaltung", "Gestión de usuarios", "Gestione utenti", "Gestão de utilizadores", "Zarządzanie użytkownikami", "Správa uživatelů"},
    // 170
    {"心电分析", "ECG analysis", "Анализ ЭКГ", "Analyse ECG", "EKG-Analyse", "Análisis de ECG", "Analisi ECG", "Análise de ECG", "Analiza EKG", "Analýza EKG"},
    // 171
    {"病例管理", "Case management", "Управление случаями", "Gestion des dossiers", "Fallverwaltung", "Gestión de casos", "Gestione casi", "Gestão de casos", "Zarządzanie przypadkami", "Správa případů"},
    // 172
    {"系统设置", "System setting", "Системные настройки", "Paramètres système", "Systemeinstellungen", "Configuración del sistema", "Impostazioni di sistema", "Configuração do sistema", "Ustawienia systemu", "Nastavení systému"},
    // 173
    {"系统", "System", "Система", "Système", "System", "Sistema", "Sistema", "Sistema", "System", "Systém"},
    // 174
    {"视频", "Video", "Видео", "Vidéo", "Video", "Vídeo", "Video", "Vídeo", "Wideo", "Video"},
    // 175
    {"该功能需要授权才能使用。", "This function needs a permission to use.", "Для использования этой функции требуется разрешение.", "Cette fonction nécessite une autorisation.", "Für diese Funktion ist eine Berechtigung erforderlich.", "Esta función requiere un permiso.", "Questa funzione richiede un'autorizzazione.", "Esta função requer uma autorização.", "Ta funkcja wymaga uprawnienia.", "Tato funkce vyžaduje oprávnění."},
    // 176
    {"查询", "Search", "Поиск", "Rechercher", "Suchen", "Buscar", "Cerca", "Pesquisar", "Szukaj", "Hledat"},
    // 177
    {"高级查询", "Advanced search", "Расширенный поиск", "Recherche avancée", "Erweiterte Suche", "Búsqueda avanzada", "Ricerca avanzata", "Pesquisa avançada", "Wyszukiwanie zaawansowane", "Pokročilé hledání"},
    // 178
    {"重置", "Reset", "Сброс", "Réinitialiser", "Zurücksetzen", "Restablecer", "Reimposta", "Repor", "Resetuj", "Obnovit výchozí"},
    // 179
    {"请稍候...", "Waiting...", "Подождите...", "Veuillez patienter...", "Bitte warten...", "Espere...", "Attendere...", "Aguarde...", "Proszę czekać...", "Čekejte..."},
    // 180
    {"查询条件", "Query condition", "Условия поиска", "Critères de recherche", "Suchkriterien", "Condiciones de búsqueda", "Criteri di ricerca", "Condições de pesquisa", "Warunki wyszukiwania", "Podmínky hledání"},
    // 181
    {"今天", "Today", "Сегодня", "Aujourd'hui", "Heute", "Hoy", "Oggi", "Hoje", "Dzisiaj", "Dnes"},
    // 182
    {"昨天", "Yesterday", "Вчера", "Hier", "Gestern", "Ayer", "Ieri", "Ontem", "Wczoraj", "Včera"},
    // 183
    {"最近4天", "Last 4 days", "Последние 4 дня", "4 derniers jours", "Letzte 4 Tage", "Últimos 4 días", "Ultimi 4 giorni", "Últimos 4 dias", "Ostatnie 4 dni", "Poslední 4 dny"},
    // 184
    {"最近一周", "Last week", "Последняя неделя", "Semaine dernière", "Letzte Woche", "Última semana", "Ultima settimana", "Última semana", "Ostatni tydzień", "Poslední týden"},
    // 185
    {"全部", "All", "Все", "Tout", "Alle", "Todo", "Tutto", "Tudo", "Wszystko", "Vše"},
    // 186
    {"病人信息", "Patient information", "Данные пациента", "Informations patient", "Patientendaten", "Información del paciente", "Dati paziente", "Informações do paciente", "Dane pacjenta", "Údaje pacienta"},
    // 187
    {"下一步", "Next", "Далее", "Suivant", "Weiter", "Siguiente", "Avanti", "Seguinte", "Dalej", "Další"},
    // 188
    {"病人信息", "Patient information", "Данные пациента", "Informations patient", "Patientendaten", "Información del paciente", "Dati paziente", "Informações do paciente", "Dane pacjenta", "Údaje pacienta"},
    // 189
    {"其他", "Others", "Прочее", "Autres", "Sonstiges", "Otros", "Altro", "Outros", "Inne", "Ostatní"},
    // 190
    {"危险因素", "Risk factors", "Факторы риска", "Facteurs de risque", "Risikofaktoren", "Factores de riesgo", "Fattori di rischio", "Fatores de risco", "Czynniki ryzyka", "Rizikové faktory"},
    // 191
    {"新建检查", "New exam", "Новое обследование", "Nouvel examen", "Neue Untersuchung", "Nuevo examen", "Nuovo esame", "Novo exame", "Nowe badanie", "Nové vyšetření"},
    // 192
    {"静息心电", "Resting ECG", "ЭКГ покоя", "ECG de repos", "Ruhe-EKG", "ECG en reposo", "ECG a riposo", "ECG em repouso", "EKG spoczynkowe", "Klidové EKG"},
    // 193
    {"3导联心电", "3 lead ECG", "3-канальная ЭКГ", "ECG 3 dérivations", "3-Kanal-EKG", "ECG de 3 derivaciones", "ECG a 3 derivazioni", "ECG de 3 derivações", "EKG 3-odprowadzeniowe", "3svodové EKG"},
    // 194
    {"12导联心电", "12 lead ECG", "12-канальная ЭКГ", "ECG 12 dérivations", "12-Kanal-EKG", "ECG de 12 derivaciones", "ECG a 12 derivazioni", "ECG de 12 derivações", "EKG 12-odprowadzeniowe", "12svodové EKG"},
    // 195
    {"15导联心电", "15 lead ECG", "15-канальная ЭКГ", "ECG 15 dérivations", "15-Kanal-EKG", "ECG de 15 derivaciones", "ECG a 15 derivazioni", "ECG de 15 derivações", "EKG 15-odprowadzeniowe", "15svodové EKG"},
    // 196
    {"12导联心电 + 3导联心电向量", "12 lead ECG + 3 lead VCG ", "12-канальная ЭКГ + 3-канальная ВКГ", "ECG 12 dérivations + VCG 3 dérivations", "12-Kanal-EKG + 3-Kanal-VKG", "ECG de 12 derivaciones + VCG de 3 derivaciones", "ECG a 12 derivazioni + VCG a 3 derivazioni", "ECG de 12 derivações + VCG de 3 derivações", "EKG 12-odprowadzeniowe + WKG 3-odprowadzeniowe", "12svodové EKG + 3svodové VKG"},
    // 197
    {"16导联心电", "16 lead ECG", "16-канальная ЭКГ", "ECG 16 dérivations", "16-Kanal-EKG", "ECG de 16 derivaciones", "ECG a 16 derivazioni", "ECG de 16 derivações", "EKG 16-odprowadzeniowe", "16svodové EKG"},
    // 198
    {"18导联心电", "18 lead ECG", "18-канальная ЭКГ", "ECG 18 dérivations", "18-Kanal-EKG", "ECG de 18 derivaciones", "ECG a 18 derivazioni", "ECG de 18 derivações", "EKG 18-odprowadzeniowe", "18svodové EKG"},
    // 199
    {"保存成功！", "Save successfully!", "Успешно сохранено!", "Enregistrement réussi !", "Erfolgreich gespeichert!", "Guardado correctamente.", "Salvataggio riuscito!", "Guardado com sucesso!", "Zapisano pomyślnie!", "Úspěšně uloženo!"},
    // 200
    {"是", "Yes", "Да", "Oui", "Ja", "Sí", "Sì", "Sim", "Tak", "Ano"},
    // 201
    {"否", "No", "Нет", "Non", "Nein", "No", "No", "Não", "Nie", "Ne"},
    // 202
    {"是", "Yes", "Да", "Oui", "Ja", "Sí", "Sì", "Sim", "Tak", "Ano"},
    // 203
    {"否", "No", "Нет", "Non", "Nein", "No", "No", "Não", "Nie", "Ne"},
    // 204
    {"常规设置", "General setting", "Общие настройки", "Paramètres généraux", "Allgemeine Einstellungen", "Configuración general", "Impostazioni generali", "Configuração geral", "Ustawienia ogólne", "Obecná nastavení"},
    // 205
    {"医院", "Hospital", "Больница", "Hôpital", "Krankenhaus", "Hospital", "Ospedale", "Hospital", "Szpital", "Nemocnice"},
    // 206
    {"日期格式", "Date format", "Формат даты", "Format de date", "Datumsformat", "Formato de fecha", "Formato data", "Formato de data", "Format daty", "Formát data"},
    // 207
    {"语言", "Language", "Язык", "Langue", "Sprache", "Idioma", "Lingua", "Idioma", "Język", "Jazyk"},
    // 208
    {"字体", "Font", "Шрифт", "Police", "Schriftart", "Fuente", "Carattere", "Tipo de letra", "Czcionka", "Písmo"},
    // 209
    {"数据路径", "Data path", "Путь к данным", "Chemin des données", "Datenpfad", "Ruta de datos", "Percorso dati", "Caminho dos dados", "Ścieżka danych", "Cesta k datům"},
    // 210
    {"记录纸尺寸", "Recording paper size", "Размер бумаги", "Format du papier", "Papiergröße", "Tamaño del papel", "Formato carta", "Tamanho do papel", "Rozmiar papieru", "Velikost papíru"},
    // 211
    {"开启调试日志", "Open the debug log", "Включить журнал отладки", "Activer le journal de débogage", "Debug-Protokoll aktivieren", "Activar el registro de depuración", "Attiva il registro di debug", "Ativar o registo de depuração", "Włącz dziennik debugowania", "Zapnout ladicí protokol"},
    // 212
    {"自动创建病历", "Create medical record automatically", "Автоматически создавать медкарту", "Créer le dossier médical automatiquement", "Krankenakte automatisch anlegen", "Crear historia clínica automáticamente", "Crea automaticamente la cartella clinica", "Criar registo clínico automaticamente", "Automatycznie twórz dokumentację medyczną", "Automaticky vytvářet zdravotní záznam"},
    // 213
    {"高级设置", "Advanced setting", "Расширенные настройки", "Paramètres avancés", "Erweiterte Einstellungen", "Configuración avanzada", "Impostazioni avanzate", "Configuração avançada", "Ustawienia zaawansowane", "Pokročilá nastavení"},
    // 214
    {"静息心电", "Resting ECG", "ЭКГ покоя", "ECG de repos", "Ruhe-EKG", "ECG en reposo", "ECG a riposo", "ECG em repouso", "EKG spoczynkowe", "Klidové EKG"},
    // 215
    {"动态心电", "Holter", "Холтер", "Holter", "Langzeit-EKG", "Holter", "Holter", "Holter", "Holter", "Holter"},
    // 216
    {"运动平板", "Treadmill", "Тредмил", "Tapis roulant", "Laufband", "Cinta rodante", "Treadmill", "Passadeira", "Bieżnia", "Běžecký pás"},
    // 217
    {"网络病历", "Online cases", "Сетевые случаи", "Dossiers en ligne", "Online-Fälle", "Casos en línea", "Casi online", "Casos online", "Przypadki online", "Online případy"},
    // 218
    {"本地病历", "Local cases", "Локальные случаи", "Dossiers locaux", "Lokale Fälle", "Casos locales", "Casi locali", "Casos locais", "Przypadki lokalne", "Místní případy"},
    // 219
    {"审核病历", "Audit cases", "Случаи на проверке", "Dossiers à valider", "Prüffälle", "Casos de auditoría", "Casi da controllare", "Casos de auditoria", "Przypadki do audytu", "Případy k ověření"},
    // 220
    {"会诊病历", "Consultation cases", "Консультационные случаи", "Dossiers de consultation", "Konsultationsfälle", "Casos de consulta", "Casi di consulto", "Casos de consulta", "Przypadki konsultacyjne", "Konzultační případy"},
    // 221
    {"转诊病历", "Referral cases", "Направленные случаи", "Dossiers adressés", "Überweisungsfälle", "Casos derivados", "Casi inviati", "Casos referenciados", "Przypadki skierowane", "Odeslané případy"},
    // 222
    {"采集模块", "Acquisition module", "Модуль регистрации", "Module d'acquisition", "Aufnahmemodul", "Módulo de adquisición", "Modulo di acquisizione", "Módulo de aquisição", "Moduł akwizycji", "Záznamový modul"},
    // 223
    {"心电上传", "ECG upload", "Загрузка ЭКГ", "Chargement ECG", "EKG-Upload", "Carga de ECG", "Caricamento ECG", "Carregamento de ECG", "Przesyłanie EKG", "Nahrávání EKG"},
    // 224
    {"心电实时采集", "ECG real-time acquisition", "Регистрация ЭКГ в реальном времени", "Acquisition ECG en temps réel", "EKG-Echtzeitaufnahme", "Adquisición de ECG en tiempo real", "Acquisizione ECG in tempo reale", "Aquisição de ECG em tempo real", "Akwizycja EKG w czasie rzeczywistym", "Záznam EKG v reálném čase"},
    // 225
    {"采集设备设置", "Acquisition device setting", "Настройки регистрирующего устройства", "Paramètres de l'appareil d'acquisition", "Einstellungen des Aufnahmegeräts", "Configuración del dispositivo de adquisición", "Impostazioni del dispositivo di acquisizione", "Configuração do dispositivo de aquisição", "Ustawienia urządzenia akwizycji", "Nastavení záznamového zařízení"},
    // 226
    {"未使用！", "Not used!", "Не используется!", "Non utilisé !", "Nicht verwendet!", "No se utiliza.", "Non utilizzato!", "Não utilizado!", "Nieużywane!", "Nepoužito!"},
    // 227
    {"工作目录容量超过5G，或当前磁盘剩余空间不足1G，是否清理？", "The capacity of working directory is more than 5G, or the free space of current disk is less than 1G. Clean it up?", "Объем рабочей папки превышает 5 ГБ или на текущем диске свободно менее 1 ГБ. Выполнить очистку?", "Le dossier de travail dépasse 5 Go ou l'espace libre du disque est inférieur à 1 Go. Nettoyer ?", "Das Arbeitsverzeichnis ist größer als 5 GB oder auf dem Laufwerk sind weniger als 1 GB frei. Aufräumen?", "La carpeta de trabajo supera 5 GB o el espacio libre del disco es inferior a 1 GB. ¿Limpiar?", "La cartella di lavoro supera 5 GB o lo spazio libero sul disco è inferiore a 1 GB. Pulire?", "A pasta de trabalho excede 5 GB ou o espaço livre no disco é inferior a 1 GB. Limpar?", "Katalog roboczy przekracza 5 GB lub wolne miejsce na dysku jest mniejsze niż 1 GB. Wyczyścić?", "Pracovní složka přesahuje 5 GB nebo je na disku volno méně než 1 GB. Vyčistit?"},
    // 228
    {"危急警告", "Critical warning", "Критическое предупреждение", "Avertissement critique", "Kritische Warnung", "Advertencia crítica", "Avviso critico", "Aviso crítico", "Ostrzeżenie krytyczne", "Kritické varování"},
    // 229
    {"第三方系统", "Third-party system", "Сторонняя система", "Système tiers", "Drittsystem", "Sistema de terceros", "Sistema di terze parti", "Sistema de terceiros", "System zewnętrzny", "Systém třetí strany"},
    // 230
    {"获取第三方平台数据", "Get Third-party data", "Внешние данные", "Données externes", "Fremddaten holen", "Datos externos", "Dati esterni", "Dados externos", "Dane zewnętrzne", "Externí data"},
    // 231
    {"上传诊断结果", "Upload the diagnostic results", "Передать результаты диагностики", "Charger les résultats du diagnostic", "Diagnoseergebnisse hochladen", "Cargar los resultados del diagnóstico", "Carica i risultati della diagnosi", "Carregar os resultados do diagnóstico", "Prześlij wyniki diagnozy", "Nahrát výsledky diagnózy"},
    // 232
    {"上传诊断文件到第三方系统", "Upload the diagnostic file to a Third-party system", "Передать файл диагностики в стороннюю систему", "Charger le fichier de diagnostic vers un système tiers", "Diagnosedatei in ein Drittsystem hochladen", "Cargar el archivo de diagnóstico en un sistema de terceros", "Carica il file di diagnosi su un sistema di terze parti", "Carregar o ficheiro de diagnóstico para um sistema de terceiros", "Prześlij plik diagnozy do systemu zewnętrznego", "Nahrát soubor diagnózy do systému třetí strany"},
    // 233
    {"自动生成第三方平台文件", "Automatically generate 3rd platform file", "Автоматически создавать файл для сторонней системы", "Générer automatiquement le fichier pour le système tiers", "Datei für das Drittsystem automatisch erzeugen", "Generar automáticamente el archivo para terceros", "Genera automaticamente il file per terze parti", "Gerar automaticamente o ficheiro para terceiros", "Automatycznie generuj plik dla systemu zewnętrznego", "Automaticky vytvářet soubor pro třetí stranu"},
    // 234
    {"自动生成第三方平台病人信息", "Automatically generate 3rd platform patient information", "Автоматически создавать данные пациента для сторонней системы", "Générer automatiquement les informations patient pour le système tiers", "Patientendaten für das Drittsystem automatisch erzeugen", "Generar automáticamente la información del paciente para terceros", "Genera automaticamente i dati paziente per terze parti", "Gerar automaticamente as informações do paciente para terceiros", "Automatycznie generuj dane pacjenta dla systemu zewnętrznego", "Automaticky vytvářet údaje pacienta pro třetí stranu"},
    // 235
    {"文件类型", "File type", "Тип файла", "Type de fichier", "Dateityp", "Tipo de archivo", "Tipo di file", "Tipo de ficheiro", "Typ pliku", "Typ souboru"},
    // 236
    {"文件名", "File name", "Имя файла", "Nom du fichier", "Dateiname", "Nombre de archivo", "Nome file", "Nome do ficheiro", "Nazwa pliku", "Název souboru"},
    // 237
    {"图片", "Picture", "Изображение", "Image", "Bild", "Imagen", "Immagine", "Imagem", "Obraz", "Obrázek"},
    // 238
    {"检查编号", "Test ID", "ID обследования", "ID d'examen", "Untersuchungs-ID", "ID de examen", "ID esame", "ID do exame", "ID badania", "ID vyšetření"},
    // 239
    {"申请单号", "Requisition number", "Номер направления", "N° de demande", "Anforderungsnummer", "N.º de solicitud", "N. richiesta", "N.º de requisição", "Nr skierowania", "Číslo žádanky"},
    // 240
    {"电子病历存储路径", "EMR storage path", "Путь хранения ЭМК", "Chemin de stockage du DME", "Speicherpfad der EPA", "Ruta de almacenamiento de HCE", "Percorso di archiviazione CCE", "Caminho de armazenamento do RCE", "Ścieżka zapisu EDM", "Cesta k úložišti EZK"},
    // 241
    {"电子病历名称", "EMR name", "Название ЭМК", "Nom du DME", "Name der EPA", "Nombre de HCE", "Nome CCE", "Nome do RCE", "Nazwa EDM", "Název EZK"},
    // 242
    {"电子病历参数", "EMR parameter", "Параметр ЭМК", "Paramètre du DME", "EPA-Parameter", "Parámetro de HCE", "Parametro CCE", "Parâmetro do RCE", "Parametr EDM", "Parametr EZK"},
    // 243
    {"监控目录", "Monitor directory", "Отслеживаемая папка", "Dossier surveillé", "Überwachtes Verzeichnis", "Carpeta supervisada", "Cartella monitorata", "Pasta monitorizada", "Katalog monitorowany", "Sledovaná složka"},
    // 244
    {"网络设置", "Network setting", "Настройки сети", "Paramètres réseau", "Netzwerkeinstellungen", "Configuración de red", "Impostazioni di rete", "Configuração de rede", "Ustawienia sieci", "Nastavení sítě"},
    // 245
    {"消息提醒", "Message reminder", "Уведомления", "Rappel de messages", "Nachrichtenerinnerung", "Aviso de mensajes", "Promemoria messaggi", "Lembrete de mensagens", "Przypomnienia o wiadomościach", "Upozornění na zprávy"},
    // 246
    {"检查消息", "Check message", "Сообщения об обследованиях", "Messages d'examen", "Untersuchungsnachrichten", "Mensajes de examen", "Messaggi esame", "Mensagens de exame", "Wiadomości o badaniach", "Zprávy o vyšetřeních"},
    // 247
    {"报告消息", "Report message", "Сообщения о заключениях", "Messages de rapport", "Befundnachrichten", "Mensajes de informe", "Messaggi referto", "Mensagens de relatório", "Wiadomości o raportach", "Zprávy o nálezech"},
    // 248
    {"待审核消息", "Pending messages", "Ожидающие сообщения", "Messages en attente", "Ausstehende Nachrichten", "Mensajes pendientes", "Messaggi in attesa", "Mensagens pendentes", "Wiadomości oczekujące", "Čekající zprávy"},
    // 249
    {"已审核消息", "Proved messages", "Проверенные сообщения", "Messages validés", "Geprüfte Nachrichten", "Mensajes verificados", "Messaggi verificati", "Mensagens verificadas", "Wiadomości sprawdzone", "Ověřené zprávy"},
    // 250
    {"声音提示", "Sound reminder", "Звуковое уведомление", "Rappel sonore", "Akustischer Hinweis", "Aviso sonoro", "Avviso sonoro", "Aviso sonoro", "Powiadomienie dźwiękowe", "Zvukové upozornění"},
    // 251
    {"持续声音提示", "Continuous sound reminder", "Непрерывное звуковое уведомление", "Rappel sonore continu", "Fortlaufender akustischer Hinweis", "Aviso sonoro continuo", "Avviso sonoro continuo", "Aviso sonoro contínuo", "Ciągłe powiadomienie dźwiękowe", "Nepřetržité zvukové upozornění"},
    // 252
    {"呼叫系统", "Call system", "Система вызова", "Système d'appel", "Rufsystem", "Sistema de llamada", "Sistema di chiamata", "Sistema de chamada", "System przywoławczy", "Vyvolávací systém"},
    // 253
    {"测试", "Test", "Тест", "Test", "Test", "Prueba", "Test", "Teste", "Test", "Test"},
    // 254
    {"端口号", "Net port", "Сетевой порт", "Port réseau", "Netzwerkport", "Puerto de red", "Porta di rete", "Porta de rede", "Port sieciowy", "Síťový port"},
    // 255
    {"GDT设置", "GDT setting", "Настройки GDT", "Paramètres GDT", "GDT-Einstellungen", "Configuración GDT", "Impostazioni GDT", "Configuração GDT", "Ustawienia GDT", "Nastavení GDT"},
    // 256
    {"GDT路径", "GDT path", "Путь GDT", "Chemin GDT", "GDT-Pfad", "Ruta GDT", "Percorso GDT", "Caminho GDT", "Ścieżka GDT", "Cesta GDT"},
    // 257
    {"报告路径", "Report path", "Путь к заключениям", "Chemin des rapports", "Befundpfad", "Ruta de informes", "Percorso referti", "Caminho dos relatórios", "Ścieżka raportów", "Cesta ke zprávám"},
    // 258
    {"输入文件名", "Input file name", "Имя входного файла", "Nom du fichier d'entrée", "Name der Eingabedatei", "Nombre del archivo de entrada", "Nome file di input", "Nome do ficheiro de entrada", "Nazwa pliku wejściowego", "Název vstupního souboru"},
    // 259
    {"输出文件名", "Output file name", "Имя выходного файла", "Nom du fichier de sortie", "Name der Ausgabedatei", "Nombre del archivo de salida", "Nome file di output", "Nome do ficheiro de saída", "Nazwa pliku wyjściowego", "Název výstupního souboru"},
    // 260
    {"心电ID", "ECG ID", "ID ЭКГ", "ID ECG", "EKG-ID", "ID de ECG", "ID ECG", "ID do ECG", "ID EKG", "ID EKG"},
    // 261
    {"EDP ID", "EDP ID", "ID EDP", "ID EDP", "EDV-ID", "ID de EDP", "ID EDP", "ID do EDP", "ID EDP", "ID EDP"},
    // 262
    {"采集完成后自动导出", "Auto export after sampling finishes", "Автоэкспорт после завершения регистрации", "Exportation automatique après l'acquisition", "Nach der Aufnahme automatisch exportieren", "Exportar automáticamente al terminar la adquisición", "Esporta automaticamente al termine dell'acquisizione", "Exportar automaticamente após a aquisição", "Automatyczny eksport po zakończeniu akwizycji", "Po dokončení záznamu automaticky exportovat"},
    // 263
    {"诊断时输出", "Output when making diagnosis", "Вывод при постановке диагноза", "Exporter lors du diagnostic", "Bei der Diagnose ausgeben", "Exportar al realizar el diagnóstico", "Esporta durante la diagnosi", "Exportar ao efetuar o diagnóstico", "Eksport podczas diagnozy", "Exportovat při diagnóze"},
    // 264
    {"COM 设置", "COM setting", "Настройки COM", "Paramètres COM", "COM-Einstellungen", "Configuración COM", "Impostazioni COM", "Configuração COM", "Ustawienia COM", "Nastavení COM"},
    // 265
    {"启用串口", "Enable COM", "Включить COM", "Activer COM", "COM aktivieren", "Activar COM", "Attiva COM", "Ativar COM", "Włącz COM", "Povolit COM"},
    // 266
    {"串口号", "Serial port No.", "Номер COM-порта", "N° de port série", "Nr. der seriellen Schnittstelle", "N.º de puerto serie", "N. porta seriale", "N.º da porta série", "Nr portu szeregowego", "Číslo sériového portu"},
    // 267
    {"波特率", "Baud rate", "Скорость (бод)", "Débit en bauds", "Baudrate", "Velocidad en baudios", "Velocità in baud", "Taxa de transmissão", "Szybkość transmisji", "Přenosová rychlost"},
    // 268
    {"数据位", "Data bits", "Биты данных", "Bits de données", "Datenbits", "Bits de datos", "Bit di dati", "Bits de dados", "Bity danych", "Datové bity"},
    // 269
    {"停止位", "Stop bits", "Стоповые биты", "Bits d'arrêt", "Stoppbits", "Bits de parada", "Bit di stop", "Bits de paragem", "Bity stopu", "Stop bity"},
    // 270
    {"校验位", "Parity", "Четность", "Parité", "Parität", "Paridad", "Parità", "Paridade", "Parzystość", "Parita"},
    // 271
    {"心电数据尚未下载，是否立即下载？", "ECG data are not downloaded yet. Download now?", "Данные ЭКГ еще не загружены. Загрузить сейчас?", "Les données ECG ne sont pas encore téléchargées. Télécharger maintenant ?", "Die EKG-Daten sind noch nicht heruntergeladen. Jetzt herunterladen?", "Los datos de ECG aún no se han descargado. ¿Descargar ahora?", "I dati ECG non sono ancora stati scaricati. Scaricare ora?", "Os dados de ECG ainda não foram transferidos. Transferir agora?", "Dane EKG nie zostały jeszcze pobrane. Pobrać teraz?", "Data EKG ještě nejsou stažena. Stáhnout nyní?"},
    // 272
    {"正在下载…", "Downloading…", "Загрузка…", "Téléchargement…", "Wird heruntergeladen…", "Descargando…", "Download in corso…", "A transferir…", "Pobieranie…", "Stahování…"},
    // 273
    {"上传失败", "Upload failed", "Ошибка передачи", "Échec du chargement", "Hochladen fehlgeschlagen", "Error al cargar", "Caricamento non riuscito", "Falha no carregamento", "Przesyłanie nieudane", "Nahrání selhalo"},
    // 274
    {"下载失败", "Download failed", "Ошибка загрузки", "Échec du téléchargement", "Herunterladen fehlgeschlagen", "Error al descargar", "Download non riuscito", "Falha na transferência", "Pobieranie nieudane", "Stažení selhalo"},
    // 275
    {"正在压缩", "Compressing", "Сжатие", "Compression", "Komprimierung", "Comprimiendo", "Compressione", "A comprimir", "Kompresja", "Komprese"},
    // 276
    {"正在解压", "Decompressing", "Распаковка", "Décompression", "Dekomprimierung", "Descomprimiendo", "Decompressione", "A descomprimir", "Dekompresja", "Dekomprese"},
    // 277
    {"正在审核中的检查，不能从网络病历打开！", "This is an audit case. It's unable to open it in Online cases file!", "Это случай на проверке. Его нельзя открыть в сетевых случаях!", "Ce dossier est en cours de validation. Impossible de l'ouvrir dans les dossiers en ligne !", "Dieser Fall wird geprüft. Er kann nicht unter Online-Fälle geöffnet werden!", "Este caso está en auditoría. No se puede abrir en Casos en línea.", "Questo caso è in fase di controllo. Impossibile aprirlo nei casi online!", "Este caso está em auditoria. Não é possível abri-lo nos casos online!", "Ten przypadek jest w trakcie audytu. Nie można go otworzyć w przypadkach online!", "Tento případ se právě ověřuje. Nelze jej otevřít v online případech!"},
    // 278
    {"下载", "Download", "Загрузить", "Télécharger", "Herunterladen", "Descargar", "Scarica", "Transferir", "Pobierz", "Stáhnout"},
    // 279
    {"该病例已分析，上传结论文件可能覆盖之前的诊断，是否继续？", "This case has been analyzed. Uploading conclusion file may overwrite the previous diagnoses, continue?", "Этот случай уже проанализирован. Передача файла заключения может перезаписать прежние диагнозы. Продолжить?", "Ce dossier a déjà été analysé. Le chargement du fichier de conclusion peut écraser les diagnostics précédents. Continuer ?", "Dieser Fall wurde bereits analysiert. Das Hochladen der Befunddatei kann frühere Diagnosen überschreiben. Fortfahren?", "Este caso ya se ha analizado. Cargar el archivo de conclusión puede sobrescribir los diagnósticos anteriores. ¿Continuar?", "Questo caso è già stato analizzato. Il caricamento del file di conclusione può sovrascrivere le diagnosi precedenti. Continuare?", "Este caso já foi analisado. Carregar o ficheiro de conclusão pode substituir os diagnósticos anteriores. Continuar?", "Ten przypadek został już przeanalizowany. Przesłanie pliku wniosków może nadpisać poprzednie diagnozy. Kontynuować?", "Tento případ již byl analyzován. Nahrání souboru závěru může přepsat předchozí diagnózy. Pokračovat?"},
    // 280
    {"模板已修改，是否保存？", "The template has been modified. Save?", "Шаблон изменен. Сохранить?", "Le modèle a été modifié. Enregistrer ?", "Die Vorlage wurde geändert. Speichern?", "La plantilla se ha modificado. ¿Guardar?", "Il modello è stato modificato. Salvare?", "O modelo foi alterado. Guardar?", "Szablon został zmieniony. Zapisać?", "Šablona byla změněna. Uložit?"},
    // 281
    {"无权限", "No permission", "Нет прав доступа", "Pas permis", "Keine Berechtigung", "Sin permiso", "Nessun permesso", "Sem autorização", "Brak uprawnień", "Nemáte oprávnění"},
    // 282
    {"校验错误", "Parity error", "Ошибка четности", "Erreur parité", "Paritätsfehler", "Error de paridad", "Errore di parità", "Erro de paridade", "Błąd parowania", "Chyba parity"},
    // 283
    {"提交会诊失败，请勿重复提交", "Fail to submit a consultation! Please do not submit the same case twice!", "Неудачная попытка представить консультацию! Пожалуйста, не отправляйте тот же случай два раза!", "Échec de l'envoi d'une consultation. Ne pas soumettre un examen 2 fois.", "Fehler beim Senden einer Konsultation! Bitte denselben Fall nicht zweimal senden!", "Error de envío de una consulta. No envíe el mismo caso dos veces.", "Presentazione consulto non riuscita! Preghiamo non presentare due volte lo stesso caso!", "Falha ao enviar uma consulta! Não envie o mesmo caso duas vezes!", "Wysłanie konsultacji nieudane! Nie przesyłać tego samego przyp. dwukrotnie!", "Odeslání konzultace selhalo! Prosím neopakujte odeslání dvakrát!"},
    // 284
    {"结束会诊失败！该病例的会诊已结束。", "Fail to stop the consultation! The consultation of this case is finished.", "Не удалось завершить консультацию! Консультация по этому случаю уже завершена.", "Échec de l'arrêt de la consultation. La consultation de ce dossier est terminée.", "Konsultation konnte nicht beendet werden! Die Konsultation dieses Falls ist abgeschlossen.", "No se pudo detener la consulta. La consulta de este caso ya ha finalizado.", "Impossibile terminare il consulto! Il consulto di questo caso è già concluso.", "Falha ao terminar a consulta! A consulta deste caso já terminou.", "Nie udało się zakończyć konsultacji! Konsultacja tego przypadku została zakończona.", "Konzultaci nelze ukončit! Konzultace tohoto případu je již dokončena."},
    // 285
    {"已审核", "Audited", "Проверенные", "Audité", "Überwacht", "Auditado", "Controllato", "Auditado", "Zaudytow.", "Ověřené"},
    // 286
    {"webservice错误", "Webservice error", "Ошибка вебсервиса", "Erreur service web", "Webservice-Fehler", "Error de servicio web", "Errore servizio web", "Erro do serviço Web", "Błąd usługi sieciowej", "Chyba webservisu"},
    // 287
    {"网络错误", "Network error", "Ошибка сети", "Erreur de réseau", "Netzwerkfehler", "Error de red", "Errore di rete", "Erro de rede", "Błąd sieci", "Chyba sítě"},
    // 288
    {"失败，请勿重复上传", "Failed! Please do not upload repeatedly!", "Сбой! Пожалуйста, не загружайте повторно!", "Échec. Ne pas charger à plusieurs reprises.", "Fehler! Bitte nicht wiederholt hochladen!", "Error. No cargue el mismo elemento varias veces.", "Respinto! Preghiamo non caricare ripetutamente!", "Falha! Não tente efetuar o carregamento várias vezes seguidas!", "Nieudane! Nie przesyłać wielokrotnie!", "Chyba! Neopakujte nahrání!"},
    // 289
    {"获取审核医生列表失败！", "Fail to obtain the audit doctor list!", "Не удалось получить список проверяющих врачей!", "Échec de l'obtention de la liste des médecins valideurs !", "Liste der prüfenden Ärzte konnte nicht abgerufen werden!", "No se pudo obtener la lista de médicos auditores.", "Impossibile ottenere l'elenco dei medici revisori!", "Falha ao obter a lista de médicos auditores!", "Nie udało się pobrać listy lekarzy weryfikujących!", "Nepodařilo se načíst seznam ověřujících lékařů!"},
    // 290
    {"获取会诊医院列表失败！", "Fail to obtain the consulting hospital list!", "Не удалось получить список консультирующих больниц!", "Échec de l'obtention de la liste des hôpitaux consultants !", "Liste der konsultierenden Krankenhäuser konnte nicht abgerufen werden!", "No se pudo obtener la lista de hospitales consultores.", "Impossibile ottenere l'elenco degli ospedali di consulto!", "Falha ao obter a lista de hospitais de consulta!", "Nie udało się pobrać listy szpitali konsultujących!", "Nepodařilo se načíst seznam konzultujících nemocnic!"},
    // 291
    {"密码错误", "Incorrect password", "Неверный пароль", "Mot de Passe Incorrect", "Falsches Kennwort", "Contraseña incorrecta", "Password errata", "Palavra-passe incorreta", "Nieprawidłowe hasło", "Špatné heslo"},
    // 292
    {"该检查已被其他用户打开,如出现异常情况,5分钟后可以打开", "The check has been open to other users, such as the abnormal situation, can open after 5 minutes", "Это обследование открыто другим пользователем. При сбое его можно будет открыть через 5 минут", "Cet examen est ouvert par un autre utilisateur. En cas d'anomalie, il pourra être ouvert dans 5 minutes", "Diese Untersuchung ist von einem anderen Benutzer geöffnet. Bei einer Störung kann sie nach 5 Minuten geöffnet werden", "Otro usuario tiene abierto este examen. Si se produce una anomalía, podrá abrirse al cabo de 5 minutos", "Questo esame è aperto da un altro utente. In caso di anomalia potrà essere aperto dopo 5 minuti", "Este exame está aberto por outro utilizador. Em caso de anomalia, poderá ser aberto após 5 minutos", "To badanie jest otwarte przez innego użytkownika. W razie awarii można je otworzyć po 5 minutach", "Toto vyšetření má otevřené jiný uživatel. V případě poruchy jej lze otevřít po 5 minutách"},
    // 293
    {"文件名", "File name", "Имя файла", "Nom du fichier", "Dateiname", "Nombre de archivo", "Nome file", "Nome do ficheiro", "Nazwa pliku", "Název souboru"},
    // 294
    {"上传第三方报告文件", "Upload 3rd report file", "Передать файл заключения сторонней системы", "Charger le fichier de rapport tiers", "Befunddatei des Drittsystems hochladen", "Cargar el archivo de informe de terceros", "Carica il file di referto di terze parti", "Carregar o ficheiro de relatório de terceiros", "Prześlij plik raportu z systemu zewnętrznego", "Nahrát soubor zprávy třetí strany"},
    // 295
    {"请选择记录和文件", "Please select record and file", "Выберите запись и файл", "Veuillez sélectionner un enregistrement et un fichier", "Bitte Datensatz und Datei auswählen", "Seleccione un registro y un archivo", "Selezionare record e file", "Selecione o registo e o ficheiro", "Wybierz rekord i plik", "Vyberte záznam a soubor"},
    // 296
    {"从AnXin查询", "Query from AnXin", "Запрос из AnXin", "Interroger AnXin", "Abfrage aus AnXin", "Consultar en AnXin", "Interroga AnXin", "Consultar no AnXin", "Zapytanie z AnXin", "Dotaz z AnXin"},
    // 297
    {"错误", "Error", "Ошибка", "Erreur", "Fehler", "Error", "Errore", "Erro", "Błąd", "Chyba"},
    // 298
    {"警告", "Warning", "Предупреждение", "Avertissement", "Warnung", "Advertencia", "Avviso", "Aviso", "Ostrzeżenie", "Varování"},
    // 299
    {"自动登录", "Auto login", "Автоматический вход", "Connexion automatique", "Automatisch anmelden", "Inicio de sesión automático", "Accesso automatico", "Início de sessão automático", "Automatyczne logowanie", "Automatické přihlášení"},
    // 300
    {"密码", "Password", "Пароль", "Mot de passe", "Kennwort", "Contraseña", "Password", "Palavra-passe", "Hasło", "Heslo"},
    // 301
    {"记住密码", "Keep password", "Запомнить пароль", "Mémoriser le mot de passe", "Kennwort merken", "Recordar contraseña", "Ricorda password", "Memorizar palavra-passe", "Zapamiętaj hasło", "Zapamatovat heslo"},
    // 302
    {"确认密码", "Confirm password", "Подтверждение пароля", "Confirmer le mot de passe", "Kennwort bestätigen", "Confirmar contraseña", "Conferma password", "Confirmar palavra-passe", "Potwierdź hasło", "Potvrzení hesla"},
    // 303
    {"管理员账号不能编辑。", "Administrator's account can not be edited.", "Учетную запись администратора нельзя изменить.", "Le compte administrateur ne peut pas être modifié.", "Das Administratorkonto kann nicht bearbeitet werden.", "La cuenta de administrador no se puede editar.", "L'account amministratore non può essere modificato.", "A conta de administrador não pode ser editada.", "Nie można edytować konta administratora.", "Účet správce nelze upravit."},
    // 304
    {"用户名", "User name", "Имя пользователя", "Nom d'utilisateur", "Benutzername", "Nombre de usuario", "Nome utente", "Nome de utilizador", "Nazwa użytkownika", "Uživatelské jméno"},
    // 305
    {"真实姓名", "Real name", "Настоящее имя", "Nom réel", "Vollständiger Name", "Nombre real", "Nome reale", "Nome real", "Imię i nazwisko", "Skutečné jméno"},
    // 306
    {"用户类型", "User type", "Тип пользователя", "Type d'utilisateur", "Benutzertyp", "Tipo de usuario", "Tipo utente", "Tipo de utilizador", "Typ użytkownika", "Typ uživatele"},
    // 307
    {"工号", "Work ID", "Табельный номер", "Matricule", "Personalnummer", "N.º de empleado", "Matricola", "N.º de funcionário", "Nr pracownika", "Osobní číslo"},
    // 308
    {"管理员", "Administrator", "Администратор", "Administrateur", "Administrator", "Administrador", "Amministratore", "Administrador", "Administrator", "Správce"},
    // 309
    {"高级用户", "Advanced users", "Опытные пользователи", "Utilisateurs avancés", "Erweiterte Benutzer", "Usuarios avanzados", "Utenti avanzati", "Utilizadores avançados", "Użytkownicy zaawansowani", "Pokročilí uživatelé"},
    // 310
    {"普通用户", "General users", "Обычные пользователи", "Utilisateurs standard", "Standardbenutzer", "Usuarios generales", "Utenti generici", "Utilizadores gerais", "Użytkownicy standardowi", "Běžní uživatelé"},
    // 311
    {"管理员账号不能删除。", "Administrator's account can not be deleted.", "Учетную запись администратора нельзя удалить.", "Le compte administrateur ne peut pas être supprimé.", "Das Administratorkonto kann nicht gelöscht werden.", "La cuenta de administrador no se puede eliminar.", "L'account amministratore non può essere eliminato.", "A conta de administrador não pode ser eliminada.", "Nie można usunąć konta administratora.", "Účet správce nelze smazat."},
    // 312
    {"该用户已存在。", "This user already exists.", "Такой пользователь уже существует.", "Cet utilisateur existe déjà.", "Dieser Benutzer existiert bereits.", "Este usuario ya existe.", "Questo utente esiste già.", "Este utilizador já existe.", "Ten użytkownik już istnieje.", "Tento uživatel již existuje."},
    // 313
    {"请输入正确的用户名和密码", "Please enter the correct user name and password.", "Введите правильные имя пользователя и пароль.", "Veuillez saisir un nom d'utilisateur et un mot de passe corrects.", "Bitte geben Sie einen gültigen Benutzernamen und ein gültiges Kennwort ein.", "Introduzca un nombre de usuario y una contraseña correctos.", "Inserire nome utente e password corretti.", "Introduza o nome de utilizador e a palavra-passe corretos.", "Wprowadź prawidłową nazwę użytkownika i hasło.", "Zadejte správné uživatelské jméno a heslo."},
    // 314
    {"请输入正确的密码并确认。", "Please enter the correct password and confirm.", "Введите правильный пароль и подтвердите его.", "Veuillez saisir un mot de passe correct et le confirmer.", "Bitte ein gültiges Kennwort eingeben und bestätigen.", "Introduzca una contraseña correcta y confírmela.", "Inserire la password corretta e confermarla.", "Introduza a palavra-passe correta e confirme.", "Wprowadź prawidłowe hasło i potwierdź je.", "Zadejte správné heslo a potvrďte je."},
    // 315
    {"字符长度限制：", "Character length limitation:", "Ограничение длины:", "Longueur maximale :", "Längenbegrenzung:", "Límite de longitud:", "Limite di lunghezza:", "Limite de comprimento:", "Limit długości:", "Omezení délky:"},
    // 316
    {"数值限制：", "Value limitation:", "Ограничение значения:", "Limite de valeur :", "Wertebegrenzung:", "Límite de valor:", "Limite di valore:", "Limite de valor:", "Limit wartości:", "Omezení hodnoty:"},
    // 317
    {"请输入整数。", "Please enter an integer.", "Введите целое число.", "Veuillez saisir un nombre entier.", "Bitte eine ganze Zahl eingeben.", "Introduzca un número entero.", "Inserire un numero intero.", "Introduza um número inteiro.", "Wprowadź liczbę całkowitą.", "Zadejte celé číslo."},
    // 318
    {"请输入小数。", "Please enter a decimal.", "Введите десятичное число.", "Veuillez saisir un nombre décimal.", "Bitte eine Dezimalzahl eingeben.", "Introduzca un número decimal.", "Inserire un numero decimale.", "Introduza um número decimal.", "Wprowadź liczbę dziesiętną.", "Zadejte desetinné číslo."},
    // 319
    {"（精确到小数点后%d位）", "(accurate to %d decimal places)", "(с точностью до %d знаков после запятой)", "(précision de %d décimales)", "(auf %d Dezimalstellen genau)", "(con una precisión de %d decimales)", "(con precisione di %d decimali)", "(com precisão de %d casas decimais)", "(z dokładnością do %d miejsc po przecinku)", "(s přesností na %d desetinných míst)"},
    // 320
    {"请输入数字、字母或下划线。", "Please enter a number, letter or underscore.", "Введите цифру, букву или знак подчеркивания.", "Veuillez saisir un chiffre, une lettre ou un trait de soulignement.", "Bitte eine Ziffer, einen Buchstaben oder einen Unterstrich eingeben.", "Introduzca un número, una letra o un guion bajo.", "Inserire un numero, una lettera o un trattino basso.", "Introduza um número, uma letra ou um sublinhado.", "Wprowadź cyfrę, literę lub podkreślenie.", "Zadejte číslici, písmeno nebo podtržítko."},
    // 321
    {"请输入数字或字母。", "Please enter the numbers or letters.", "Введите цифры или буквы.", "Veuillez saisir des chiffres ou des lettres.", "Bitte Ziffern oder Buchstaben eingeben.", "Introduzca números o letras.", "Inserire numeri o lettere.", "Introduza números ou letras.", "Wprowadź cyfry lub litery.", "Zadejte číslice nebo písmena."},
    // 322
    {"用户名或密码错误，请重新输入", "User name or password is incorrect, please try again.", "Неверное имя пользователя или пароль. Повторите ввод.", "Nom d'utilisateur ou mot de passe incorrect. Veuillez réessayer.", "Benutzername oder Kennwort falsch. Bitte erneut versuchen.", "Nombre de usuario o contraseña incorrectos. Inténtelo de nuevo.", "Nome utente o password errati. Riprovare.", "Nome de utilizador ou palavra-passe incorretos. Tente novamente.", "Nieprawidłowa nazwa użytkownika lub hasło. Spróbuj ponownie.", "Nesprávné uživatelské jméno nebo heslo. Zkuste to znovu."},
    // 323
    {"离线登录", "Offline login", "Автономный вход", "Connexion hors ligne", "Offline anmelden", "Inicio de sesión sin conexión", "Accesso offline", "Início de sessão offline", "Logowanie offline", "Offline přihlášení"},
    // 324
    {"服务器地址", "Server address", "Адрес сервера", "Adresse du serveur", "Serveradresse", "Dirección del servidor", "Indirizzo del server", "Endereço do servidor", "Adres serwera", "Adresa serveru"},
    // 325
    {"服务器地址错误", "Incorrect Server address", "Неверный адрес сервера", "Adresse du serveur incorrecte", "Falsche Serveradresse", "Dirección del servidor incorrecta", "Indirizzo del server errato", "Endereço do servidor incorreto", "Nieprawidłowy adres serwera", "Nesprávná adresa serveru"},
    // 326
    {"你的当前版本过低，需要升级", "The current version is too low, you need to upgrade.", "Текущая версия устарела, требуется обновление.", "La version actuelle est trop ancienne, une mise à jour est nécessaire.", "Die aktuelle Version ist veraltet, ein Update ist erforderlich.", "La versión actual es demasiado antigua; debe actualizarla.", "La versione attuale è obsoleta, è necessario aggiornarla.", "A versão atual está desatualizada, é necessário atualizar.", "Bieżąca wersja jest zbyt stara, wymagana jest aktualizacja.", "Aktuální verze je zastaralá, je nutná aktualizace."},
    // 327
    {"确定要删除该账号吗？", "Are you sure to delete this account?", "Удалить эту учетную запись?", "Voulez-vous vraiment supprimer ce compte ?", "Dieses Konto wirklich löschen?", "¿Seguro que desea eliminar esta cuenta?", "Eliminare davvero questo account?", "Tem a certeza de que pretende eliminar esta conta?", "Czy na pewno usunąć to konto?", "Opravdu smazat tento účet?"},
    // 328
    {"性别", "Gender", "Пол", "Sexe", "Geschlecht", "Sexo", "Sesso", "Sexo", "Płeć", "Pohlaví"},
    // 329
    {"男", "Male", "Мужской", "Homme", "Männlich", "Hombre", "Maschio", "Masculino", "Mężczyzna", "Muž"},
    // 330
    {"女", "Female", "Женский", "Femme", "Weiblich", "Mujer", "Femmina", "Feminino", "Kobieta", "Žena"},
    // 331
    {"姓名", "Name", "Имя", "Nom", "Name", "Nombre", "Nome", "Nome", "Imię i nazwisko", "Jméno"},
    // 332
    {"年龄", "Age", "Возраст", "Âge", "Alter", "Edad", "Età", "Idade", "Wiek", "Věk"},
    // 333
    {"岁", "Year", "лет", "ans", "Jahre", "años", "anni", "anos", "lat", "let"},
    // 334
    {"月", "Month", "мес.", "mois", "Monate", "meses", "mesi", "meses", "mies.", "měs."},
    // 335
    {"天", "Day", "дн.", "jours", "Tage", "días", "giorni", "dias", "dni", "dní"},
    // 336
    {"ID编码", "ID Number", "Идентификатор", "N° d'identification", "ID-Nummer", "N.º de ID", "N. ID", "N.º de ID", "Nr ID", "Číslo ID"},
    // 337
    {"子ID", "Sub-ID No.", "Доп. ID", "N° de sous-ID", "Unter-ID", "N.º de subID", "N. sotto-ID", "N.º de subID", "Nr pod-ID", "Číslo podID"},
    // 338
    {"病历号", "Record No.", "Номер истории болезни", "N° de dossier", "Aktennummer", "N.º de historia", "N. cartella", "N.º de processo", "Nr dokumentacji", "Číslo záznamu"},
    // 339
    {"科室", "Department", "Отделение", "Service", "Abteilung", "Servicio", "Reparto", "Serviço", "Oddział", "Oddělení"},
    // 340
    {"门诊号", "Outpatient admission No.", "Амбулаторный номер", "N° de consultation externe", "Ambulanznummer", "N.º de consulta externa", "N. ambulatoriale", "N.º de consulta externa", "Nr ambulatoryjny", "Ambulantní číslo"},
    // 341
    {"住院号", "Hospital No.", "Номер госпитализации", "N° d'hospitalisation", "Stationäre Nummer", "N.º de hospitalización", "N. ricovero", "N.º de internamento", "Nr hospitalizacji", "Číslo hospitalizace"},
    // 342
    {"病房号", "Room No.", "Номер палаты", "N° de chambre", "Zimmernr.", "N.º de habitación", "N. stanza", "N.º do quarto", "Nr sali", "Číslo pokoje"},
    // 343
    {"床号", "Room No.", "Номер палаты", "N° de chambre", "Zimmernr.", "N.º de habitación", "N. stanza", "N.º do quarto", "Nr sali", "Číslo pokoje"},
    // 344
    {"检查时间", "Examination time", "Время обследования", "Heure de l'examen", "Untersuchungszeit", "Hora del examen", "Ora dell'esame", "Hora do exame", "Czas badania", "Čas vyšetření"},
    // 345
    {"技师", "Technician", "Техник", "Technicien", "Techniker", "Técnico", "Tecnico", "Técnico", "Technik", "Technik"},
    // 346
    {"医师", "Physician", "Врач", "Médecin", "Arzt", "Médico", "Medico", "Médico", "Lekarz", "Lékař"},
    // 347
    {"临床诊断", "Clinical diagnosis", "Клинический диагноз", "Diagnostic clinique", "Klinische Diagnose", "Diagnóstico clínico", "Diagnosi clinica", "Diagnóstico clínico", "Rozpoznanie kliniczne", "Klinická diagnóza"},
    // 348
    {"诊断结论", "Diagnostic Conclusion", "Заключение", "Conclusion diagnostique", "Befund", "Conclusión diagnóstica", "Conclusione diagnostica", "Conclusão diagnóstica", "Wniosek diagnostyczny", "Diagnostický závěr"},
    // 349
    {"申请日期", "Examination date", "Дата обследования", "Date de l'examen", "Untersuchungsdatum", "Fecha del examen", "Data dell'esame", "Data do exame", "Data badania", "Datum vyšetření"},
    // 350
    {"申请科室", "App. Department", "Направившее отделение", "Service demandeur", "Anfordernde Abteilung", "Servicio solicitante", "Reparto richiedente", "Serviço requisitante", "Oddział zlecający", "Žádající oddělení"},
    // 351
    {"检查类型", "Examination type", "Тип обследования", "Type d'examen", "Untersuchungsart", "Tipo de examen", "Tipo di esame", "Tipo de exame", "Rodzaj badania", "Typ vyšetření"},
    // 352
    {"状态", "Status", "Состояние", "État", "Status", "Estado", "Stato", "Estado", "Stan", "Stav"},
    // 353
    {"吸烟", "Smoke", "Курение", "Tabac", "Rauchen", "Tabaquismo", "Fumo", "Tabagismo", "Palenie", "Kouření"},
    // 354
    {"糖尿病", "Diabetes", "Диабет", "Diabète", "Diabetes", "Diabetes", "Diabete", "Diabetes", "Cukrzyca", "Diabetes"},
    // 355
    {"高血压", "Hypertension", "Гипертония", "Hypertension", "Hypertonie", "Hipertensión", "Ipertensione", "Hipertensão", "Nadciśnienie", "Hypertenze"},
    // 356
    {"高血脂", "Hyperlipidemia", "Гиперлипидемия", "Hyperlipidémie", "Hyperlipidämie", "Hiperlipidemia", "Iperlipidemia", "Hiperlipidemia", "Hiperlipidemia", "Hyperlipidémie"},
    // 357
    {"家族病史", "Family medical history", "Семейный анамнез", "Antécédents familiaux", "Familienanamnese", "Antecedentes familiares", "Anamnesi familiare", "Antecedentes familiares", "Wywiad rodzinny", "Rodinná anamnéza"},
    // 358
    {"先天性心脏病", "Congenital heart disease", "Врожденный порок сердца", "Cardiopathie congénitale", "Angeborener Herzfehler", "Cardiopatía congénita", "Cardiopatia congenita", "Cardiopatia congénita", "Wrodzona wada serca", "Vrozená srdeční vada"},
    // 359
    {"症状", "Symptoms", "Симптомы", "Symptômes", "Symptome", "Síntomas", "Sintomi", "Sintomas", "Objawy", "Příznaky"},
    // 360
    {"典型心绞痛", "Classical angina", "Типичная стенокардия", "Angor typique", "Typische Angina pectoris", "Angina típica", "Angina tipica", "Angina típica", "Dławica typowa", "Typická angina pectoris"},
    // 361
    {"非典型心绞痛", "Atypical angina", "Атипичная стенокардия", "Angor atypique", "Atypische Angina pectoris", "Angina atípica", "Angina atipica", "Angina atípica", "Dławica nietypowa", "Atypická angina pectoris"},
    // 362
    {"无心绞痛", "No angina", "Нет стенокардии", "Pas d'angor", "Keine Angina pectoris", "Sin angina", "Nessuna angina", "Sem angina", "Brak dławicy", "Bez anginy pectoris"},
    // 363
    {"无症状", "No symptoms", "Нет симптомов", "Aucun symptôme", "Keine Symptome", "Sin síntomas", "Nessun sintomo", "Sem sintomas", "Brak objawów", "Bez příznaků"},
    // 364
    {"出生日期", "D.O.B", "Дата рождения", "Date de naissance", "Geburtsdatum", "Fecha de nacimiento", "Data di nascita", "Data de nascimento", "Data urodzenia", "Datum narození"},
    // 365
    {"身高", "Height", "Рост", "Taille", "Größe", "Altura", "Altezza", "Altura", "Wzrost", "Výška"},
    // 366
    {"体重", "Weight", "Вес", "Poids", "Gewicht", "Peso", "Peso", "Peso", "Waga", "Hmotnost"},
    // 367
    {"用药史", "Medication history", "Лекарственный анамнез", "Antécédents médicamenteux", "Medikamentenanamnese", "Historial de medicación", "Anamnesi farmacologica", "Historial de medicação", "Przyjmowane leki", "Užívané léky"},
    // 368
    {"地址", "Address", "Адрес", "Adresse", "Adresse", "Dirección", "Indirizzo", "Morada", "Adres", "Adresa"},
    // 369
    {"电话：", "Tel :", "Тел.:", "Tél. :", "Tel.:", "Tel.:", "Tel.:", "Tel.:", "Tel.:", "Tel.:"},
    // 370
    {"身份证号", "ID No.", "Номер удостоверения", "N° d'identité", "Ausweisnummer", "N.º de documento", "N. documento", "N.º de identificação", "Nr dowodu", "Číslo dokladu"},
    // 371
    {"医保号", "Medical insurance No.", "Номер полиса ОМС", "N° d'assurance maladie", "Versichertennummer", "N.º de seguro médico", "N. tessera sanitaria", "N.º de utente", "Nr ubezpieczenia", "Číslo pojištěnce"},
    // 372
    {"申请医生", "App. Physician", "Направивший врач", "Médecin demandeur", "Anfordernder Arzt", "Médico solicitante", "Medico richiedente", "Médico requisitante", "Lekarz zlecający", "Žádající lékař"},
    // 373
    {"房间号", "Room No.", "Номер палаты", "N° de chambre", "Zimmernr.", "N.º de habitación", "N. stanza", "N.º do quarto", "Nr sali", "Číslo pokoje"},
    // 374
    {"自定义1", "User defined 1", "Пользовательское поле 1", "Personnalisé 1", "Benutzerdefiniert 1", "Definido por el usuario 1", "Personalizzato 1", "Definido pelo utilizador 1", "Pole użytkownika 1", "Vlastní 1"},
    // 375
    {"自定义2", "User defined 2", "Пользовательское поле 2", "Personnalisé 2", "Benutzerdefiniert 2", "Definido por el usuario 2", "Personalizzato 2", "Definido pelo utilizador 2", "Pole użytkownika 2", "Vlastní 2"},
    // 376
    {"起搏器", "Pacemaker", "Кардиостимулятор", "Stimulateur cardiaque", "Herzschrittmacher", "Marcapasos", "Pacemaker", "Pacemaker", "Rozrusznik serca", "Kardiostimulátor"},
    // 377
    {"检查类型", "Examination type", "Тип обследования", "Type d'examen", "Untersuchungsart", "Tipo de examen", "Tipo di esame", "Tipo de exame", "Rodzaj badania", "Typ vyšetření"},
    // 378
    {"未知", "Unknown", "Неизвестно", "Inconnu", "Unbekannt", "Desconocido", "Sconosciuto", "Desconhecido", "Nieznany", "Neznámé"},
    // 379
    {"急诊", "Emergency", "Экстренный", "Urgence", "Notfall", "Urgencia", "Urgenza", "Urgência", "Pilne", "Akutní"},
    // 380
    {"未检查", "Uncheck", "Не обследован", "Non examiné", "Nicht untersucht", "Sin examinar", "Non esaminato", "Não examinado", "Niezbadane", "Nevyšetřeno"},
    // 381
    {"已检查", "Checked", "Обследован", "Examiné", "Untersucht", "Examinado", "Esaminato", "Examinado", "Zbadane", "Vyšetřeno"},
    // 382
    {"已报告", "Reported", "Заключение готово", "Rapport établi", "Befundet", "Informado", "Refertato", "Relatado", "Opisane", "Popsáno"},
    // 383
    {"已打印", "Printed", "Напечатано", "Imprimé", "Gedruckt", "Impreso", "Stampato", "Impresso", "Wydrukowane", "Vytištěno"},
    // 384
    {"审核中", "Auditing", "На проверке", "En validation", "In Prüfung", "En auditoría", "In controllo", "Em auditoria", "W audycie", "Ověřuje se"},
    // 385
    {"已审核", "Audited", "Проверено", "Validé", "Geprüft", "Auditado", "Controllato", "Auditado", "Zaudytowane", "Ověřeno"},
    // 386
    {"会诊中", "Consulting", "Консультируется", "En consultation", "In Konsultation", "En consulta", "In consulto", "Em consulta", "W konsultacji", "Konzultuje se"},
    // 387
    {"结束会诊", "Consulted", "Консультация завершена", "Consultation terminée", "Konsultiert", "Consultado", "Consultato", "Consultado", "Skonsultowane", "Konzultováno"},
    // 388
    {"已上传", "Uploaded", "Передано", "Chargé", "Hochgeladen", "Cargado", "Caricato", "Carregado", "Przesłane", "Nahráno"},
    // 389
    {"就诊类别", "Visiting category", "Категория обращения", "Type de venue", "Behandlungsart", "Tipo de visita", "Tipo di accesso", "Tipo de visita", "Rodzaj wizyty", "Typ návštěvy"},
    // 390
    {"住院", "Inpatient", "Стационарный", "Hospitalisé", "Stationär", "Hospitalizado", "Ricoverato", "Internado", "Hospitalizowany", "Hospitalizovaný"},
    // 391
    {"门诊", "Outpatient", "Амбулаторный", "Externe", "Ambulant", "Ambulatorio", "Ambulatoriale", "Ambulatório", "Ambulatoryjny", "Ambulantní"},
    // 392
    {"用户可选", "User optional", "По выбору пользователя", "Au choix de l'utilisateur", "Benutzerwahl", "Opción del usuario", "A scelta dell'utente", "Opção do utilizador", "Do wyboru przez użytkownika", "Volitelné uživatelem"},
    // 393
    {"备注", "Remark", "Примечание", "Remarque", "Bemerkung", "Observación", "Nota", "Observação", "Uwagi", "Poznámka"},
    // 394
    {"未上传", "Not uploaded", "Не передано", "Non chargé", "Nicht hochgeladen", "Sin cargar", "Non caricato", "Não carregado", "Nieprzesłane", "Nenahráno"},
    // 395
    {"未打印", "Not Printed", "Не напечатано", "Non imprimé", "Nicht gedruckt", "Sin imprimir", "Non stampato", "Não impresso", "Niewydrukowane", "Nevytištěno"},
    // 396
    {"上传日期", "Upload Date", "Дата передачи", "Date de chargement", "Upload-Datum", "Fecha de carga", "Data di caricamento", "Data de carregamento", "Data przesłania", "Datum nahrání"},
    // 397
    {"紧急程度", "Emergency Level", "Срочность", "Niveau d'urgence", "Dringlichkeit", "Nivel de urgencia", "Livello di urgenza", "Nível de urgência", "Stopień pilności", "Naléhavost"},
    // 398
    {"正常", "Normal", "Норма", "Normal", "Normal", "Normal", "Normale", "Normal", "Prawidłowy", "Normální"},
    // 399
    {"可疑", "Suspicious", "Подозрительный", "Suspect", "Verdächtig", "Sospechoso", "Sospetto", "Suspeito", "Podejrzany", "Podezřelý"},
    // 400
    {"阳性", "Positive", "Положительный", "Positif", "Positiv", "Positivo", "Positivo", "Positivo", "Dodatni", "Pozitivní"},
    // 401
    {"危急", "Critical", "Критический", "Critique", "Kritisch", "Crítico", "Critico", "Crítico", "Krytyczny", "Kritický"},
    // 402
    {"无法识别", "Unrecognized", "Не распознано", "Non reconnu", "Nicht erkannt", "No reconocido", "Non riconosciuto", "Não reconhecido", "Nierozpoznany", "Nerozpoznáno"},
    // 403
    {"血压", "BP", "АД", "PA", "RR", "PA", "PA", "PA", "RR", "TK"},
    // 404
    {"血糖", "BG", "Глюкоза", "Glycémie", "BZ", "Glucemia", "Glicemia", "Glicemia", "Glikemia", "Glykémie"},
    // 405
    {"标志", "Logo", "Логотип", "Logo", "Logo", "Logotipo", "Logo", "Logótipo", "Logo", "Logo"},
    // 406
    {"心电子ID", "ECG subID", "Доп. ID ЭКГ", "Sous-ID ECG", "EKG-Unter-ID", "SubID de ECG", "Sotto-ID ECG", "SubID do ECG", "Pod-ID EKG", "PodID EKG"},
    // 407
    {"打印", "Print", "Печать", "Imprimer", "Drucken", "Imprimir", "Stampa", "Imprimir", "Drukuj", "Tisk"},
    // 408
    {"打印预览", "PrintPreview", "Предварительный просмотр", "Aperçu avant impression", "Druckvorschau", "Vista previa de impresión", "Anteprima di stampa", "Pré-visualizar impressão", "Podgląd wydruku", "Náhled tisku"},
    // 409
    {"医生签名", "Doctor signature", "Подпись врача", "Signature du médecin", "Unterschrift des Arztes", "Firma del médico", "Firma del medico", "Assinatura do médico", "Podpis lekarza", "Podpis lékaře"},
    // 410
    {"注：所有测量和诊断结果须经医生确认。", "Note: All the measurements and interpretations must be confirmed by the doctor.", "Примечание: все измерения и интерпретации должны быть подтверждены врачом.", "Remarque : toutes les mesures et interprétations doivent être confirmées par le médecin.", "Hinweis: Alle Messungen und Interpretationen müssen vom Arzt bestätigt werden.", "Nota: todas las mediciones e interpretaciones deben ser confirmadas por el médico.", "Nota: tutte le misurazioni e interpretazioni devono essere confermate dal medico.", "Nota: todas as medições e interpretações devem ser confirmadas pelo médico.", "Uwaga: wszystkie pomiary i interpretacje muszą zostać potwierdzone przez lekarza.", "Poznámka: všechna měření a interpretace musí potvrdit lékař."},
    // 411
    {"打印时间", "Print time", "Время печати", "Heure d'impression", "Druckzeit", "Hora de impresión", "Ora di stampa", "Hora de impressão", "Czas wydruku", "Čas tisku"},
    // 412
    {"诊断", "Interpretation", "Интерпретация", "Interprétation", "Interpretation", "Interpretación", "Interpretazione", "Interpretação", "Interpretacja", "Interpretace"},
    // 413
    {"诊断提示", "Diagnosis prompt", "Диагностическая подсказка", "Suggestion diagnostique", "Diagnosehinweis", "Sugerencia diagnóstica", "Suggerimento diagnostico", "Sugestão de diagnóstico", "Podpowiedź diagnostyczna", "Diagnostická nápověda"},
    // 414
    {"测量结果", "Measurement results", "Результаты измерений", "Résultats des mesures", "Messergebnisse", "Resultados de las mediciones", "Risultati delle misurazioni", "Resultados das medições", "Wyniki pomiarów", "Výsledky měření"},
    // 415
    {"分析诊断", "Interpretation", "Интерпретация", "Interprétation", "Interpretation", "Interpretación", "Interpretazione", "Interpretação", "Interpretacja", "Interpretace"},
    // 416
    {"找不到打印机，请重新将打印机连接到计算机！", "Unable to find the printer. Please reconnect the printer to the computer!", "Принтер не найден. Подключите принтер к компьютеру заново!", "Imprimante introuvable. Veuillez reconnecter l'imprimante à l'ordinateur !", "Drucker nicht gefunden. Bitte den Drucker erneut mit dem Computer verbinden!", "No se encuentra la impresora. Vuelva a conectarla al equipo.", "Stampante non trovata. Ricollegare la stampante al computer!", "Impressora não encontrada. Volte a ligar a impressora ao computador!", "Nie znaleziono drukarki. Podłącz ponownie drukarkę do komputera!", "Tiskárna nebyla nalezena. Znovu ji připojte k počítači!"},
    // 417
    {"心率", "HR", "ЧСС", "FC", "HF", "FC", "FC", "FC", "HR", "TF"},
    // 418
    {"增益", "Gain", "Усиление", "Gain", "Verstärkung", "Ganancia", "Guadagno", "Ganho", "Wzmocnienie", "Zesílení"},
    // 419
    {"PR间期(ms)", "PR interval(ms)", "Интервал PR (мс)", "Intervalle PR (ms)", "PR-Intervall (ms)", "Intervalo PR (ms)", "Intervallo PR (ms)", "Intervalo PR (ms)", "Odstęp PR (ms)", "Interval PR (ms)"},
    // 420
    {"QRS电轴( °)", "QRS axis( °)", "Ось QRS (°)", "Axe QRS (°)", "QRS-Achse (°)", "Eje QRS (°)", "Asse QRS (°)", "Eixo QRS (°)", "Oś QRS (°)", "Osa QRS (°)"},
    // 421
    {"QT/QTc间期 (ms)", "QT/QTc interval (ms)", "Интервал QT/QTc (мс)", "Intervalle QT/QTc (ms)", "QT/QTc-Intervall (ms)", "Intervalo QT/QTc (ms)", "Intervallo QT/QTc (ms)", "Intervalo QT/QTc (ms)", "Odstęp QT/QTc (ms)", "Interval QT/QTc (ms)"},
    // 422
    {"P波时限：", "P duration:", "Длительность P:", "Durée P :", "P-Dauer:", "Duración P:", "Durata P:", "Duração P:", "Czas trwania P:", "Trvání P:"},
    // 423
    {"QRS时限：", "QRS duration:", "Длительность QRS:", "Durée QRS :", "QRS-Dauer:", "Duración QRS:", "Durata QRS:", "Duração QRS:", "Czas trwania QRS:", "Trvání QRS:"},
    // 424
    {"PR间期", "PR interval", "Интервал PR", "Intervalle PR", "PR-Intervall", "Intervalo PR", "Intervallo PR", "Intervalo PR", "Odstęp PR", "Interval PR"},
    // 425
    {"P/QRS/T电轴", "P/QRS/T Axis", "Ось P/QRS/T", "Axe P/QRS/T", "P/QRS/T-Achse", "Eje P/QRS/T", "Asse P/QRS/T", "Eixo P/QRS/T", "Oś P/QRS/T", "Osa P/QRS/T"},
    // 426
    {"P波宽度", "P wave width", "Ширина зубца P", "Largeur de l'onde P", "Breite der P-Welle", "Anchura de la onda P", "Larghezza dell'onda P", "Largura da onda P", "Szerokość załamka P", "Šířka vlny P"},
    // 427
    {"QRS波群宽度", "QRS complex width", "Ширина комплекса QRS", "Largeur du complexe QRS", "Breite des QRS-Komplexes", "Anchura del complejo QRS", "Larghezza del complesso QRS", "Largura do complexo QRS", "Szerokość zespołu QRS", "Šířka komplexu QRS"},
    // 428
    {"T波宽度", "T wave width", "Ширина зубца T", "Largeur de l'onde T", "Breite der T-Welle", "Anchura de la onda T", "Larghezza dell'onda T", "Largura da onda T", "Szerokość załamka T", "Šířka vlny T"},
    // 429
    {"QT间期", "QT interval", "Интервал QT", "Intervalle QT", "QT-Intervall", "Intervalo QT", "Intervallo QT", "Intervalo QT", "Odstęp QT", "Interval QT"},
    // 430
    {"QTc间期", "QTc interval", "Интервал QTc", "Intervalle QTc", "QTc-Intervall", "Intervalo QTc", "Intervallo QTc", "Intervalo QTc", "Odstęp QTc", "Interval QTc"},
    // 431
    {"P电轴", "P axis", "Ось P", "Axe P", "P-Achse", "Eje P", "Asse P", "Eixo P", "Oś P", "Osa P"},
    // 432
    {"QRS电轴", "QRS axis", "Ось QRS", "Axe QRS", "QRS-Achse", "Eje QRS", "Asse QRS", "Eixo QRS", "Oś QRS", "Osa QRS"},
    // 433
    {"T电轴", "T axis", "Ось T", "Axe T", "T-Achse", "Eje T", "Asse T", "Eixo T", "Oś T", "Osa T"},
    // 434
    {"走纸速度", "Paper speed", "Скорость бумаги", "Vitesse du papier", "Papiervorschub", "Velocidad del papel", "Velocità carta", "Velocidade do papel", "Prędkość przesuwu", "Rychlost posunu"},
    // 435
    {"测量", "Measurement", "Измерение", "Mesure", "Messung", "Medición", "Misurazione", "Medição", "Pomiar", "Měření"},
    // 436
    {"R-R间期", "R-R interval", "Интервал R-R", "Intervalle R-R", "R-R-Intervall", "Intervalo R-R", "Intervallo R-R", "Intervalo R-R", "Odstęp R-R", "Interval R-R"},
    // 437
    {"请选择三个附加导联！", "Please select three extra leads!", "Выберите три дополнительных отведения!", "Veuillez sélectionner trois dérivations supplémentaires !", "Bitte drei zusätzliche Ableitungen auswählen!", "Seleccione tres derivaciones adicionales.", "Selezionare tre derivazioni aggiuntive!", "Selecione três derivações adicionais!", "Wybierz trzy dodatkowe odprowadzenia!", "Vyberte tři doplňkové svody!"},
    // 438
    {"统计报表", "Statistical report", "Статистический отчет", "Rapport statistique", "Statistikbericht", "Informe estadístico", "Report statistico", "Relatório estatístico", "Raport statystyczny", "Statistická zpráva"},
    // 439
    {"统计报表编辑", "Statistical report edit", "Редактирование статистического отчета", "Modifier le rapport statistique", "Statistikbericht bearbeiten", "Editar informe estadístico", "Modifica report statistico", "Editar relatório estatístico", "Edycja raportu statystycznego", "Úprava statistické zprávy"},
    // 440
    {"选择", "Select", "Выбрать", "Sélectionner", "Auswählen", "Seleccionar", "Seleziona", "Selecionar", "Wybierz", "Vybrat"},
    // 441
    {"统计报表名称", "Statistical report name", "Название статистического отчета", "Nom du rapport statistique", "Name des Statistikberichts", "Nombre del informe estadístico", "Nome del report statistico", "Nome do relatório estatístico", "Nazwa raportu statystycznego", "Název statistické zprávy"},
    // 442
    {"统计报表标题", "Statistical report title", "Заголовок статистического отчета", "Titre du rapport statistique", "Titel des Statistikberichts", "Título del informe estadístico", "Titolo del report statistico", "Título do relatório estatístico", "Tytuł raportu statystycznego", "Nadpis statistické zprávy"},
    // 443
    {"添加", "Add", "Добавить", "Ajouter", "Hinzufügen", "Añadir", "Aggiungi", "Adicionar", "Dodaj", "Přidat"},
    // 444
    {"删除", "Delete", "Удалить", "Supprimer", "Löschen", "Eliminar", "Elimina", "Eliminar", "Usuń", "Smazat"},
    // 445
    {"编辑", "Edit", "Изменить", "Modifier", "Bearbeiten", "Editar", "Modifica", "Editar", "Edytuj", "Upravit"},
    // 446
    {"统计时间", "Statistical time", "Период статистики", "Période statistique", "Statistikzeitraum", "Período estadístico", "Periodo statistico", "Período estatístico", "Okres statystyki", "Období statistiky"},
    // 447
    {"添加", "Add", "Добавить", "Ajouter", "Hinzufügen", "Añadir", "Aggiungi", "Adicionar", "Dodaj", "Přidat"},
    // 448
    {"统计项名称", "Statistical item name", "Название статистического показателя", "Nom de l'élément statistique", "Name des Statistikelements", "Nombre del elemento estadístico", "Nome della voce statistica", "Nome do item estatístico", "Nazwa pozycji statystyki", "Název statistické položky"},
    // 449
    {"自定义查询", "User-defined query", "Пользовательский запрос", "Requête personnalisée", "Benutzerdefinierte Abfrage", "Consulta personalizada", "Query personalizzata", "Consulta personalizada", "Zapytanie użytkownika", "Vlastní dotaz"},
    // 450
    {"按病人信息查询", "Query by patient information", "Запрос по данным пациента", "Requête par informations patient", "Abfrage nach Patientendaten", "Consulta por datos del paciente", "Query per dati paziente", "Consulta por informações do paciente", "Zapytanie według danych pacjenta", "Dotaz podle údajů pacienta"},
    // 451
    {"按分析值查询", "Query by analysis values", "Запрос по значениям анализа", "Requête par valeurs d'analyse", "Abfrage nach Analysewerten", "Consulta por valores de análisis", "Query per valori di analisi", "Consulta por valores de análise", "Zapytanie według wartości analizy", "Dotaz podle hodnot analýzy"},
    // 452
    {"设置", "Setting", "Настройка", "Paramètres", "Einstellungen", "Configuración", "Impostazioni", "Configuração", "Ustawienia", "Nastavení"},
    // 453
    {"查询1", "Query 1", "Запрос 1", "Requête 1", "Abfrage 1", "Consulta 1", "Query 1", "Consulta 1", "Zapytanie 1", "Dotaz 1"},
    // 454
    {"查询2", "Query 2", "Запрос 2", "Requête 2", "Abfrage 2", "Consulta 2", "Query 2", "Consulta 2", "Zapytanie 2", "Dotaz 2"},
    // 455
    {"查询3", "Query 3", "Запрос 3", "Requête 3", "Abfrage 3", "Consulta 3", "Query 3", "Consulta 3", "Zapytanie 3", "Dotaz 3"},
    // 456
    {"查询4", "Query 4", "Запрос 4", "Requête 4", "Abfrage 4", "Consulta 4", "Query 4", "Consulta 4", "Zapytanie 4", "Dotaz 4"},
    // 457
    {"报告医生工作量统计", "Reported Physician Workload Statistics", "Статистика нагрузки врачей по заключениям", "Statistiques de charge des médecins rapporteurs", "Arbeitsstatistik der befundenden Ärzte", "Estadísticas de carga de trabajo de los médicos informantes", "Statistiche sul carico di lavoro dei medici refertanti", "Estatísticas de carga de trabalho dos médicos relatores", "Statystyka obciążenia lekarzy opisujących", "Statistika vytížení popisujících lékařů"},
    // 458
    {"QRS电轴统计", "QRS Axis Statistics", "Статистика оси QRS", "Statistiques de l'axe QRS", "Statistik der QRS-Achse", "Estadísticas del eje QRS", "Statistiche asse QRS", "Estatísticas do eixo QRS", "Statystyka osi QRS", "Statistika osy QRS"},
    // 459
    {"QT间期统计", "QT Interval Statistics", "Статистика интервала QT", "Statistiques de l'intervalle QT", "Statistik des QT-Intervalls", "Estadísticas del intervalo QT", "Statistiche intervallo QT", "Estatísticas do intervalo QT", "Statystyka odstępu QT", "Statistika intervalu QT"},
    // 460
    {"心率统计", "Heart Rate Statistics", "Статистика ЧСС", "Statistiques de fréquence cardiaque", "Herzfrequenzstatistik", "Estadísticas de frecuencia cardíaca", "Statistiche frequenza cardiaca", "Estatísticas de frequência cardíaca", "Statystyka częstości rytmu serca", "Statistika tepové frekvence"},
    // 461
    {"性别统计", "Gender Statistics", "Статистика по полу", "Statistiques par sexe", "Statistik nach Geschlecht", "Estadísticas por sexo", "Statistiche per sesso", "Estatísticas por sexo", "Statystyka według płci", "Statistika podle pohlaví"},
    // 462
    {"PR间期统计", "PR Interval Statistics", "Статистика интервала PR", "Statistiques de l'intervalle PR", "Statistik des PR-Intervalls", "Estadísticas del intervalo PR", "Statistiche intervallo PR", "Estatísticas do intervalo PR", "Statystyka odstępu PR", "Statistika intervalu PR"},
    // 463
    {"工作量统计", "Workload Statistics", "Статистика нагрузки", "Statistiques de charge de travail", "Arbeitsstatistik", "Estadísticas de carga de trabajo", "Statistiche carico di lavoro", "Estatísticas de carga de trabalho", "Statystyka obciążenia", "Statistika vytížení"},
    // 464
    {"统计结果", "Statistical Results", "Результаты статистики", "Résultats statistiques", "Statistikergebnisse", "Resultados estadísticos", "Risultati statistici", "Resultados estatísticos", "Wyniki statystyczne", "Statistické výsledky"},
    // 465
    {"检查类型", "Examination type", "Тип обследования", "Type d'examen", "Untersuchungsart", "Tipo de examen", "Tipo di esame", "Tipo de exame", "Rodzaj badania", "Typ vyšetření"},
    // 466
    {"未检查项目", "Unchecked items", "Необследованные позиции", "Éléments non examinés", "Nicht untersuchte Positionen", "Elementos sin examinar", "Voci non esaminate", "Itens não examinados", "Pozycje niezbadane", "Nevyšetřené položky"},
    // 467
    {"请输入报表标题！", "Please enter the report title!", "Введите заголовок отчета!", "Veuillez saisir le titre du rapport !", "Bitte den Berichtstitel eingeben!", "Introduzca el título del informe.", "Inserire il titolo del report!", "Introduza o título do relatório!", "Wprowadź tytuł raportu!", "Zadejte nadpis zprávy!"},
    // 468
    {"请输入项目名称！", "Please enter the project name!", "Введите название позиции!", "Veuillez saisir le nom de l'élément !", "Bitte den Positionsnamen eingeben!", "Introduzca el nombre del elemento.", "Inserire il nome della voce!", "Introduza o nome do item!", "Wprowadź nazwę pozycji!", "Zadejte název položky!"},
    // 469
    {"确定要删除该模板吗？", "Are you sure to delete this template?", "Удалить этот шаблон?", "Voulez-vous vraiment supprimer ce modèle ?", "Diese Vorlage wirklich löschen?", "¿Seguro que desea eliminar esta plantilla?", "Eliminare davvero questo modello?", "Tem a certeza de que pretende eliminar este modelo?", "Czy na pewno usunąć ten szablon?", "Opravdu smazat tuto šablonu?"},
    // 470
    {"不能对系统模板执行该操作。", "Can not perform the operation in System template.", "Эту операцию нельзя выполнить с системным шаблоном.", "Opération impossible sur un modèle système.", "Dieser Vorgang ist bei Systemvorlagen nicht möglich.", "No se puede realizar esta operación en una plantilla del sistema.", "Impossibile eseguire l'operazione su un modello di sistema.", "Não é possível efetuar esta operação num modelo do sistema.", "Nie można wykonać tej operacji na szablonie systemowym.", "Tuto operaci nelze provést se systémovou šablonou."},
    // 471
    {"第一类", "The first category", "Первая категория", "Première catégorie", "Erste Kategorie", "Primera categoría", "Prima categoria", "Primeira categoria", "Pierwsza kategoria", "První kategorie"},
    // 472
    {"第二类", "The second category", "Вторая категория", "Deuxième catégorie", "Zweite Kategorie", "Segunda categoría", "Seconda categoria", "Segunda categoria", "Druga kategoria", "Druhá kategorie"},
    // 473
    {"第三类", "The third category", "Третья категория", "Troisième catégorie", "Dritte Kategorie", "Tercera categoría", "Terza categoria", "Terceira categoria", "Trzecia kategoria", "Třetí kategorie"},
    // 474
    {"无配置文件", "No configuration file", "Нет файла конфигурации", "Aucun fichier de configuration", "Keine Konfigurationsdatei", "No hay archivo de configuración", "Nessun file di configurazione", "Sem ficheiro de configuração", "Brak pliku konfiguracji", "Chybí konfigurační soubor"},
    // 475
    {"记录仪设置", "Recorder setting", "Настройки регистратора", "Paramètres de l'enregistreur", "Rekordereinstellungen", "Configuración del grabador", "Impostazioni registratore", "Configuração do gravador", "Ustawienia rejestratora", "Nastavení záznamníku"},
    // 476
    {"导联图", "Lead figure", "Схема отведений", "Schéma des dérivations", "Ableitungsschema", "Esquema de derivaciones", "Schema derivazioni", "Esquema das derivações", "Schemat odprowadzeń", "Schéma svodů"},
    // 477
    {"参数设置", "Param setting", "Настройка параметров", "Paramètres", "Parametereinstellungen", "Configuración de parámetros", "Impostazione parametri", "Configuração de parâmetros", "Ustawienia parametrów", "Nastavení parametrů"},
    // 478
    {"动态血压", "ABP", "СМАД", "MAPA", "ABDM", "MAPA", "ABPM", "MAPA", "ABPM", "AMTK"},
    // 479
    {"未找到记录仪！是否选择本地路径？", "No recorder! Choose local path?", "Регистратор не найден! Выбрать локальный путь?", "Aucun enregistreur ! Choisir un chemin local ?", "Kein Rekorder gefunden! Lokalen Pfad wählen?", "No hay grabador. ¿Elegir una ruta local?", "Nessun registratore! Scegliere un percorso locale?", "Nenhum gravador! Escolher um caminho local?", "Brak rejestratora! Wybrać ścieżkę lokalną?", "Záznamník nenalezen! Zvolit místní cestu?"},
    // 480
    {"数据文件", "Data files", "Файлы данных", "Fichiers de données", "Datendateien", "Archivos de datos", "File di dati", "Ficheiros de dados", "Pliki danych", "Datové soubory"},
    // 481
    {"诊断文件", "Diagnosis files", "Файлы заключений", "Fichiers de diagnostic", "Diagnosedateien", "Archivos de diagnóstico", "File di diagnosi", "Ficheiros de diagnóstico", "Pliki diagnozy", "Soubory diagnózy"},
    // 482
    {"正在发送", "Sending", "Отправка", "Envoi en cours", "Wird gesendet", "Enviando", "Invio in corso", "A enviar", "Wysyłanie", "Odesílání"},
    // 483
    {"发送", "Send", "Отправить", "Envoyer", "Senden", "Enviar", "Invia", "Enviar", "Wyślij", "Odeslat"},
    // 484
    {"打印注意事项", "Print precautions", "Указания для печати", "Consignes d'impression", "Druckhinweise", "Indicaciones de impresión", "Avvertenze di stampa", "Indicações de impressão", "Zalecenia do wydruku", "Pokyny k tisku"},
    // 485
    {"白天和夜间时段都必须长于5小时", "Daytime and nighttime interval must be longer than 5 hours", "Дневной и ночной периоды должны быть длиннее 5 часов", "Les périodes de jour et de nuit doivent dépasser 5 heures", "Tag- und Nachtzeitraum müssen länger als 5 Stunden sein", "Los períodos diurno y nocturno deben superar las 5 horas", "I periodi diurno e notturno devono superare le 5 ore", "Os períodos diurno e noturno devem ser superiores a 5 horas", "Okres dzienny i nocny muszą być dłuższe niż 5 godzin", "Denní i noční období musí být delší než 5 hodin"},
    // 486
    {"白天开始时间", "Day start time", "Начало дня", "Début de la journée", "Tagesbeginn", "Inicio del día", "Inizio giorno", "Início do dia", "Początek dnia", "Začátek dne"},
    // 487
    {"夜间开始时间", "Night start time", "Начало ночи", "Début de la nuit", "Nachtbeginn", "Inicio de la noche", "Inizio notte", "Início da noite", "Początek nocy", "Začátek noci"},
    // 488
    {"白天测量间隔", "Day recording interval", "Интервал измерений днем", "Intervalle d'enregistrement de jour", "Messintervall am Tag", "Intervalo de registro diurno", "Intervallo di registrazione diurno", "Intervalo de registo diurno", "Odstęp pomiarów w dzień", "Interval měření ve dne"},
    // 489
    {"夜间测量间隔", "Night recording interval", "Интервал измерений ночью", "Intervalle d'enregistrement de nuit", "Messintervall in der Nacht", "Intervalo de registro nocturno", "Intervallo di registrazione notturno", "Intervalo de registo noturno", "Odstęp pomiarów w nocy", "Interval měření v noci"},
    // 490
    {"收缩压首次参考值", "SBP first reference value", "Первое опорное значение САД", "Première valeur de référence de la PAS", "Erster Referenzwert systolisch", "Primer valor de referencia de PAS", "Primo valore di riferimento PAS", "Primeiro valor de referência da PAS", "Pierwsza wartość odniesienia SBP", "První referenční hodnota STK"},
    // 491
    {"记录时长", "Recording duration", "Длительность записи", "Durée d'enregistrement", "Aufzeichnungsdauer", "Duración del registro", "Durata della registrazione", "Duração do registo", "Czas rejestracji", "Doba záznamu"},
    // 492
    {"医疗信息", "Medical information", "Медицинские сведения", "Informations médicales", "Medizinische Angaben", "Información médica", "Informazioni mediche", "Informações médicas", "Informacje medyczne", "Lékařské údaje"},
    // 493
    {"记录仪信息", "Recorder information", "Сведения о регистраторе", "Informations sur l'enregistreur", "Rekorderangaben", "Información del grabador", "Informazioni registratore", "Informações do gravador", "Informacje o rejestratorze", "Údaje záznamníku"},
    // 494
    {"正在检测记录仪…", "Detecting Recorder…", "Поиск регистратора…", "Détection de l'enregistreur…", "Rekorder wird gesucht…", "Detectando el grabador…", "Rilevamento registratore…", "A detetar o gravador…", "Wykrywanie rejestratora…", "Hledání záznamníku…"},
    // 495
    {"正在接收数据…", "Receiving data…", "Прием данных…", "Réception des données…", "Daten werden empfangen…", "Recibiendo datos…", "Ricezione dati…", "A receber dados…", "Odbieranie danych…", "Příjem dat…"},
    // 496
    {"未找到记录仪！请检查记录仪是否正确连接！", "No Recorder! Check if the Recorder is connected correctly!", "Регистратор не найден! Проверьте правильность подключения регистратора!", "Aucun enregistreur ! Vérifiez que l'enregistreur est correctement connecté !", "Kein Rekorder! Bitte prüfen, ob der Rekorder richtig angeschlossen ist!", "No hay grabador. Compruebe que está bien conectado.", "Nessun registratore! Verificare che il registratore sia collegato correttamente!", "Nenhum gravador! Verifique se o gravador está corretamente ligado!", "Brak rejestratora! Sprawdź, czy rejestrator jest prawidłowo podłączony!", "Záznamník nenalezen! Zkontrolujte, zda je správně připojen!"},
    // 497
    {"正在创建数据文件…", "Creating data file…", "Создание файла данных…", "Création du fichier de données…", "Datendatei wird erstellt…", "Creando archivo de datos…", "Creazione file di dati…", "A criar o ficheiro de dados…", "Tworzenie pliku danych…", "Vytváření datového souboru…"},
    // 498
    {"采集", "Acquisition", "Регистрация", "Acquisition", "Aufnahme", "Adquisición", "Acquisizione", "Aquisição", "Akwizycja", "Záznam"},
    // 499
    {"一列", "One column", "Один столбец", "Une colonne", "Eine Spalte", "Una columna", "Una colonna", "Uma coluna", "Jedna kolumna", "Jeden sloupec"},
    // 500
    {"两列", "Two columns", "Два столбца", "Deux colonnes", "Zwei Spalten", "Dos columnas", "Due colonne", "Duas colunas", "Dwie kolumny", "Dva sloupce"},
    // 501
    {"开始", "Start", "Старт", "Démarrer", "Start", "Iniciar", "Avvia", "Iniciar", "Start", "Spustit"},
    // 502
    {"暂停", "Pause", "Пауза", "Pause", "Pause", "Pausa", "Pausa", "Pausa", "Pauza", "Pozastavit"},
    // 503
    {"继续", "Continue", "Продолжить", "Continuer", "Fortsetzen", "Continuar", "Continua", "Continuar", "Kontynuuj", "Pokračovat"},
    // 504
    {"停止", "Stop", "Стоп", "Arrêter", "Stopp", "Detener", "Arresta", "Parar", "Stop", "Zastavit"},
    // 505
    {"成人", "Adult", "Взрослый", "Adulte", "Erwachsener", "Adulto", "Adulto", "Adulto", "Dorosły", "Dospělý"},
    // 506
    {"儿童", "Pediatric", "Детский", "Pédiatrique", "Kinder", "Pediátrico", "Pediatrico", "Pediátrico", "Dziecięcy", "Dětský"},
    // 507
    {"后壁", "Posterior", "Задние", "Postérieures", "Posterior", "Posteriores", "Posteriori", "Posteriores", "Tylne", "Zadní"},
    // 508
    {"解析失败，请重置连接！", "Resolution fails, please reconnect!", "Ошибка разбора данных, переподключитесь!", "Échec du décodage, veuillez reconnecter !", "Dekodierung fehlgeschlagen, bitte neu verbinden!", "Error de decodificación; vuelva a conectar.", "Decodifica non riuscita, ricollegare!", "Falha na descodificação, volte a ligar!", "Błąd dekodowania, połącz ponownie!", "Dekódování selhalo, připojte znovu!"},
    // 509
    {"采集盒未连接！", "ECG acquisition box is not connected.", "Блок регистрации ЭКГ не подключен.", "Le boîtier d'acquisition ECG n'est pas connecté.", "Die EKG-Aufnahmebox ist nicht angeschlossen.", "La caja de adquisición de ECG no está conectada.", "Il modulo di acquisizione ECG non è collegato.", "A caixa de aquisição de ECG não está ligada.", "Moduł akwizycji EKG nie jest podłączony.", "Záznamová jednotka EKG není připojena."},
    // 510
    {"导联脱落：", "Lead off:", "Отсоединение отведений:", "Dérivation déconnectée :", "Elektrode gelöst:", "Derivación desconectada:", "Derivazione staccata:", "Derivação desligada:", "Odłączone odprowadzenie:", "Odpojený svod:"},
    // 511
    {"溢出：", "Overflow:", "Перегрузка:", "Saturation :", "Übersteuerung:", "Saturación:", "Saturazione:", "Saturação:", "Przesterowanie:", "Přetečení:"},
    // 512
    {"数字签名登陆失败", "Digtal Sign model login Fail!", "Ошибка входа в модуль цифровой подписи!", "Échec de connexion au module de signature numérique !", "Anmeldung am Signaturmodul fehlgeschlagen!", "Error al iniciar sesión en el módulo de firma digital.", "Accesso al modulo di firma digitale non riuscito!", "Falha no início de sessão do módulo de assinatura digital!", "Logowanie do modułu podpisu cyfrowego nieudane!", "Přihlášení k modulu digitálního podpisu selhalo!"},
    // 513
    {"数字签名失败", "Digtal Sign Fail!", "Ошибка цифровой подписи!", "Échec de la signature numérique !", "Digitale Signatur fehlgeschlagen!", "Error de firma digital.", "Firma digitale non riuscita!", "Falha na assinatura digital!", "Podpis cyfrowy nieudany!", "Digitální podpis selhal!"},
    // 514
    {"加载控件失败", "Loading Controls Fail!", "Ошибка загрузки элементов управления!", "Échec du chargement des contrôles !", "Steuerelemente konnten nicht geladen werden!", "Error al cargar los controles.", "Caricamento dei controlli non riuscito!", "Falha ao carregar os controlos!", "Ładowanie kontrolek nieudane!", "Načtení ovládacích prvků selhalo!"},
    // 515
    {"无法找到UKey,请确认UKey是否插好！", "Can not find UKey,please ensure your UKey inset well.", "UKey не найден, убедитесь, что UKey вставлен правильно.", "UKey introuvable, vérifiez que la UKey est bien insérée.", "UKey nicht gefunden, bitte prüfen, ob der UKey richtig eingesteckt ist.", "No se encuentra la UKey; compruebe que está bien insertada.", "UKey non trovata, verificare che sia inserita correttamente.", "UKey não encontrada, verifique se a UKey está bem inserida.", "Nie znaleziono UKey, upewnij się, że UKey jest prawidłowo włożony.", "UKey nenalezen, ověřte, zda je správně zasunut."},
    // 516
    {"插入的UKey与您的当前登陆账号不匹配", "UKey inserted not match your Login ID", "Вставленный UKey не соответствует вашей учетной записи", "La UKey insérée ne correspond pas à votre identifiant", "Der eingesteckte UKey passt nicht zu Ihrer Anmelde-ID", "La UKey insertada no coincide con su ID de inicio de sesión", "La UKey inserita non corrisponde al proprio ID di accesso", "A UKey inserida não corresponde ao seu ID de início de sessão", "Włożony UKey nie pasuje do Twojego identyfikatora logowania", "Zasunutý UKey neodpovídá vašemu přihlašovacímu účtu"},
    // 517
    {"链接CA服务器失败！", "connect CA Servers Fail!", "Не удалось подключиться к серверу CA!", "Échec de connexion aux serveurs CA !", "Verbindung zum CA-Server fehlgeschlagen!", "Error al conectar con los servidores de CA.", "Connessione ai server CA non riuscita!", "Falha na ligação aos servidores CA!", "Połączenie z serwerem CA nieudane!", "Připojení k serveru CA selhalo!"},
    // 518
    {"保存数字签名失败", "Save digtal Sign Fail!", "Не удалось сохранить цифровую подпись!", "Échec de l'enregistrement de la signature numérique !", "Digitale Signatur konnte nicht gespeichert werden!", "Error al guardar la firma digital.", "Salvataggio della firma digitale non riuscito!", "Falha ao guardar a assinatura digital!", "Zapisanie podpisu cyfrowego nieudane!", "Uložení digitálního podpisu selhalo!"},
    // 519
    {"本地签名失败！", "Local Sign Fail!", "Ошибка локальной подписи!", "Échec de la signature locale !", "Lokale Signatur fehlgeschlagen!", "Error de firma local.", "Firma locale non riuscita!", "Falha na assinatura local!", "Podpis lokalny nieudany!", "Místní podpis selhal!"},
    // 520
    {"数据库访问失败！", "Local DB error!", "Ошибка локальной базы данных!", "Erreur de la base de données locale !", "Fehler der lokalen Datenbank!", "Error de la base de datos local.", "Errore del database locale!", "Erro da base de dados local!", "Błąd lokalnej bazy danych!", "Chyba místní databáze!"},
    // 521
    {"使用UKey", "Use UKey", "Использовать UKey", "Utiliser la UKey", "UKey verwenden", "Usar UKey", "Usa UKey", "Utilizar UKey", "Użyj UKey", "Použít UKey"},
};
