#pragma once

#include <utility>

// The window's own texts: built-in Russian captions (the English set is the caption schema's)
// and the messages of the wizard in both languages.
namespace zentrova::gui::texts {

inline constexpr const char* kFormCaption = "Генератор WEB страницы по списку файлов";
inline constexpr const char* kFormCaptionEnglish = "Web page generator from a file list";
inline constexpr const char* kVersion = "26.06.02";
inline constexpr const char* kVersionPrefix = "V ";

// Messages and questions.
inline constexpr const char* kAskClose = "Прекратить работу?";
inline constexpr const char* kAskCloseEnglish = "Stop working?";
inline constexpr const char* kNeedDirInfoName = "Задайте имя файла с данными";
inline constexpr const char* kNeedDirInfoNameEnglish = "Give the name of the list file";
inline constexpr const char* kAskReturnToFirst = "Вернуться на первую страницу?";
inline constexpr const char* kAskReturnToFirstEnglish = "Return to the First page ?";
inline constexpr const char* kAskDeleteRow = "Удалить строку ?";
inline constexpr const char* kAskDeleteRowEnglish = "Delete the row?";
inline constexpr const char* kDirInfoProposal = "dirinfo.txt";
inline constexpr const char* kSaveDirInfoTitle = "Save the list as a DIRINFO file";
// "Save As" proposes the list file, which keeps every cell, and offers DIRINFO second.
inline constexpr const char* kListProposal = "list.csv";
inline constexpr const char* kSaveListTitle = "Сохранить список";
inline constexpr const char* kSaveListTitleEnglish = "Save the list";
inline constexpr const char* kListFileType = "Файл списка, UTF-8 CSV";
inline constexpr const char* kListFileTypeEnglish = "List file, UTF-8 CSV";
inline constexpr const char* kDirInfoFileType = "Файл DIRINFO";
inline constexpr const char* kDirInfoFileTypeEnglish = "DIRINFO file";
// Asked before a DIRINFO file is written that loses something: %1 how many rows, %2 the
// list file offered instead. Yes saves that, No the DIRINFO file all the same.
inline constexpr const char* kDirInfoLossRussian =
    "Строк, которые не вернутся из файла DIRINFO такими, как есть: %1. Сохранить вместо "
    "него файл списка %2, в котором сохраняется всё? (Да: файл списка, Нет: всё же DIRINFO)";
inline constexpr const char* kDirInfoLossEnglish =
    "Rows that will not come back from the DIRINFO file as they are: %1. Save the list file "
    "%2 instead, which keeps every cell? (Yes: the list file, No: DIRINFO all the same)";
// The status line after a list file whose columns were partly left out: %1 the first reason.
inline constexpr const char* kListWarningRussian = "Файл списка: %1";
inline constexpr const char* kListWarningEnglish = "List file: %1";
inline constexpr const char* kTopTitleRussian = "Содержимое ";
inline constexpr const char* kTopTitleEnglish = "Directory of ";
inline constexpr const char* kLanguageEnglish = "English";
inline constexpr const char* kLanguageRussian = "Russian";
// The status line after a scan that could not read some archives, and the number.
inline constexpr const char* kArchivesNotReadRussian = "Не удалось прочитать архивов: ";
inline constexpr const char* kArchivesNotReadEnglish = "Archives that could not be read: ";
// The status line after a scan that could not list some folders or look at their files: %1
// how many, %2 the first of them.
inline constexpr const char* kFoldersNotListedRussian =
    "Не удалось прочитать папок: %1 (первая: %2)";
inline constexpr const char* kFoldersNotListedEnglish =
    "Folders that could not be read: %1 (the first: %2)";
// Asked before an edited, sorted or shortened list is listed again.
inline constexpr const char* kAskListAgainRussian =
    "Список изменён. Составить список заново и потерять изменения?";
inline constexpr const char* kAskListAgainEnglish =
    "The list has changes. List the files again and lose them?";
// The status line after a scan that listed nothing: %1 the folder, %2 the mask.
inline constexpr const char* kNothingListedRussian = "В каталоге %1 нет файлов по маске %2";
inline constexpr const char* kNothingListedEnglish = "No files in %1 match the mask %2";
// The status line after a scan, and the check: how many files the exclusion mask skipped.
inline constexpr const char* kExcludedFilesRussian = "Пропущено по маске исключения: %1";
inline constexpr const char* kExcludedFilesEnglish = "Skipped by the exclusion mask: %1";
// The status line after generating: %1 the count, %2 the folder.
inline constexpr const char* kPagesWrittenRussian = "Записано страниц: %1 в %2";
inline constexpr const char* kPagesWrittenEnglish = "%1 pages written to %2";
inline constexpr const char* kPagesKeptRussian = "; оставлено без изменений: %1";
inline constexpr const char* kPagesKeptEnglish = "; %1 kept because unchanged";
// The status line after the modern site was stopped: %1 the count, %2 the folder.
inline constexpr const char* kSiteStoppedRussian = "Прервано; записано страниц: %1 в %2";
inline constexpr const char* kSiteStoppedEnglish = "Cancelled; %1 pages written to %2";
// Asked before the modern site replaces files no earlier run of it wrote: %1 their number,
// %2 the folder; the names follow.
inline constexpr const char* kAskReplaceForeignRussian =
    "В папке %2 есть файлы, которые эта программа не записывала (%1). Заменить их?";
inline constexpr const char* kAskReplaceForeignEnglish =
    "The folder %2 holds %1 files this program did not write. Replace them?";
inline constexpr const char* kNoPagesWrittenRussian = "Страницы не записаны";
inline constexpr const char* kNoPagesWrittenEnglish = "No pages written";
inline constexpr const char* kCancelledRussian = "Прервано";
inline constexpr const char* kCancelledEnglish = "Cancelled";
// The progress of a long scan or generation.
inline constexpr const char* kListingRussian = "Составляется список файлов: %1";
inline constexpr const char* kListingEnglish = "Listing files: %1";
inline constexpr const char* kWritingRussian = "Записываются страницы";
inline constexpr const char* kWritingEnglish = "Writing pages";
inline constexpr const char* kWritingSiteRussian = "Записывается сайт";
inline constexpr const char* kWritingSiteEnglish = "Writing the site";
// The check on the Finish page.
inline constexpr const char* kFindingsTitleRussian = "Результаты проверки";
inline constexpr const char* kFindingsTitleEnglish = "Findings of the check";
inline constexpr const char* kNothingFoundRussian = "Проверка ничего не нашла.";
inline constexpr const char* kNothingFoundEnglish = "The check found nothing.";

// Bottom strip.
inline constexpr const char* kBtnPrev = "<< Назад";
inline constexpr const char* kBtnNext = "Далее >> ";
inline constexpr const char* kBtnClose = "Закрыть";
inline constexpr const char* kLblStatus = "Статус";
inline constexpr const char* kLblStatusEnglish = "Status";

// Page 0, Directory.
inline constexpr const char* kLabel1 = "Выберите  список программ из каталога или файла";
inline constexpr const char* kRadioGroup1 = "Каталог или файл";
inline constexpr const char* kRbtnDirectory = "Каталог";
inline constexpr const char* kRbtnFile = "Файл DIRINFO";
inline constexpr const char* kFilenameEdit1 = "dirinfo.txt";
inline constexpr const char* kChkSubDirectory = "с подкаталогами";
inline constexpr const char* kLabel2 = "Маска выбора файлов";
inline constexpr const char* kEdtFileMask = "*.*";
inline constexpr const char* kChkExceptMask = "Маска исключения файлов";
inline constexpr const char* kEdtExcludeMask = "*.txt;*.htm*;*.gif";
inline constexpr const char* kBtnLanguage = "English";
inline constexpr const char* kLblVersion = "V ";

// Page 1, Text.
inline constexpr const char* kLabel4 = "Откуда взять составляющие описания каждого из файлов";
inline constexpr const char* kLabel9 = "Каталог с одноименными файлами описаний (*.txt)";
inline constexpr const char* kLabel10 = "Каталог с одноименными файлами картинок";
inline constexpr const char* kLabel11 = "Список типов файлов с картинками";
inline constexpr const char* kChkCreateText = "Создать отсутствующие описания";
inline constexpr const char* kChkImportDescriptions = "Описания из descript.ion и FILE_ID.DIZ";
inline constexpr const char* kEdtImageMask = ".gif .jpg .jpeg";
inline constexpr const char* kChkRussian = "Русские надписи";

// Page 2, List.
inline constexpr const char* kLabel5 = "Просмотр и редактирование списка программ";
inline constexpr const char* kLabel13 = "F8 или Delete: удалить строку";
inline constexpr const char* kLabel18 = "Двойной щелчок: сортировка";
inline constexpr const char* kBtnSaveAs = "Сохранить как";

// Page 3, Color.
inline constexpr const char* kLabel6 = "Параметры выходного файла";
inline constexpr const char* kLabel17 = "Нажмите на элемент для смены цвета";
inline constexpr const char* kGroupBox1 = " Столбцы таблицы";
inline constexpr const char* kChkTitle = "Заголовок/название";
inline constexpr const char* kChkFileName = "Файл";
inline constexpr const char* kChkSize = "Размер в отд. столбце";
inline constexpr const char* kChkFileDate = "Дата файла";
inline constexpr const char* kChkPicture = "Картинка";
inline constexpr const char* kChkDescription = "Описание";
inline constexpr const char* kLblFontColor = "Цвет текста";
inline constexpr const char* kLblTitleColor = "Заголовок";
inline constexpr const char* kLblOtherColor = "Прочее";
inline constexpr const char* kFont = "Текст";
inline constexpr const char* kGround = "Фон";
inline constexpr const char* kChkGIFasAnchor = "Картинки вместо имен файлов";
inline constexpr const char* kChkNormColors = "Нормализация цветов";

// Page 4, Output.
inline constexpr const char* kLabel7 = "Формат выходного файла";
inline constexpr const char* kChkFrame = "Генерировать фрейм";
inline constexpr const char* kGroupBox2 = "Формат описаний элементов";
inline constexpr const char* kGroupBox3 = "Варианты оформления";
inline constexpr const char* kRbtnOneFile = "Общий список";
inline constexpr const char* kRbtnSeparateFiles = "В отдельном файле";
inline constexpr const char* kRbtnAsTable = "В виде таблицы";
inline constexpr const char* kRbtnTitleTable = "Таблица с заголовками";
inline constexpr const char* kRbtnAsList = "Список значений";
inline constexpr const char* kGroupBox4 = "Вид сайта";
inline constexpr const char* kRbtnClassic = "Классический";
inline constexpr const char* kRbtnModern = "Современный";
inline constexpr const char* kChkChecksums = "Контрольные суммы SHA-256";
inline constexpr const char* kChkThumbnails = "Миниатюры картинок";

// Page 5, Finish.
inline constexpr const char* kLabel8 = "Генерация странички";
inline constexpr const char* kLabel19 = "Каталог с файлами HTML";
inline constexpr const char* kLabel3 = "Задайте имена файлов:";
inline constexpr const char* kLabel14 = "Фрейм";
inline constexpr const char* kLabel15 = "Каталог";
inline constexpr const char* kLabel16 = "Описания файлов";
inline constexpr const char* kLabel12 = "Заголовок сайта";
inline constexpr const char* kEdtMainName = "index.htm";
inline constexpr const char* kEdtTopName = "top.htm";
inline constexpr const char* kEdtTopTitle = "edtTopTitle";
inline constexpr const char* kEdtCatName = "cat.htm";
inline constexpr const char* kEdtListName = "list.htm";
inline constexpr const char* kGenerate = "Создать";
inline constexpr const char* kBtnView = "Просмотр";
inline constexpr const char* kBtnGenAllHTM = "Создать все файлы";
inline constexpr const char* kBtnCheck = "Проверить";

// The grid's header row in English (the Russian one is the list's own).
inline constexpr const char* kGridHeadersEnglish[] = {
    "No.", "Title", "File", "Size", "Date", "Picture", "Description", "Note", ""};

// The questions and dialog titles of the page writers, in Russian: the English text as the
// writers ask it, and the Russian one (a prefix and a suffix around the rest). A title has no
// suffix and is matched whole.
struct WriterText {
  const char* englishPrefix;
  const char* englishSuffix;
  const char* russianPrefix;
  const char* russianSuffix;
};
inline constexpr WriterText kWriterTexts[] = {
    {"Save the frameset page", "", "Сохранить страницу фрейма", ""},
    {"Save the title page", "", "Сохранить титульную страницу", ""},
    {"Save the catalogue page", "", "Сохранить страницу каталога", ""},
    {"Save the list page", "", "Сохранить страницу списка", ""},
    {"Save the file pages", "", "Сохранить страницы файлов", ""},
    {"Save the file page", "", "Сохранить страницу файла", ""},
    {"Rewrite file ", "?", "Заменить файл ", "?"},
    {"Rewrite ", " existing pages?", "Заменить существующие страницы (", ")?"},
};

// An error box in Russian: the start of a file error's English message, and its Russian
// words (the path and the system's reason follow as they are).
inline constexpr std::pair<const char*, const char*> kFileErrorsRussian[] = {
    {"Unable to write to ", "Не удалось записать в "},
    {"Unable to write ", "Не удалось записать "},
    {"Unable to read ", "Не удалось прочитать "},
    {"Unable to create ", "Не удалось создать "},
    {"Unable to list ", "Не удалось прочитать папку "},
    {"Unable to open ", "Не удалось открыть "},
    {"Unable to remove ", "Не удалось удалить "},
    {"Cannot make the HTML directory ", "Не удалось создать каталог HTML "},
};
// A stored colour that is no colour: %1 the settings file, %2 the key, %3 the text as typed.
inline constexpr const char* kBadColourRussian =
    "Файл настроек %1, раздел [COLOR], ключ %2: «%3» — не цвет. Цвет записывается шестью "
    "шестнадцатеричными цифрами: синий, зелёный, красный (например, 0000FF — красный).";
inline constexpr const char* kBadColourEnglish =
    "Settings file %1, section [COLOR], key %2: '%3' is not a colour. A colour is six "
    "hexadecimal digits, blue-green-red (for example, 0000FF is red).";

// A text that should be an integer: its English message's end, and the Russian one (%1 the
// text with its quotes).
inline constexpr const char* kNotIntegerEnglishEnd = " is not a valid integer value";
inline constexpr const char* kNotIntegerRussian = "%1 не является целым числом";

// The kinds of findings of the check, one line each, in FindingKind's order.
struct FindingText {
  const char* russian;
  const char* english;
};
inline constexpr FindingText kFindingTexts[] = {
    {"у файла нет описания: его страница покажет строку по умолчанию",
     "a listed file has no description: its page shows the fallback line"},
    {"имя описания ведёт за пределы папки описаний: страница покажет строку по умолчанию",
     "a description name leads out of the descriptions folder: the page shows the fallback line"},
    {"путь ведёт за пределы коллекции: на странице имя без ссылки",
     "a listed path leads out of the collection: the pages show its name without a link"},
    {"описание длиннее, чем показывают страницы: обрезано на конце строки",
     "a description longer than the pages show: cut at a line end"},
    {"описание, которое не использует ни один файл списка",
     "a description that no listed file uses"},
    {"картинка, которую не использует ни один файл списка", "a picture that no listed file uses"},
    {"несколько страниц пишутся в один файл: останется последняя",
     "several pages go to one file: the last one stays"},
    {"в заголовке или описании есть знаки, которых нет в Windows-1251: они будут записаны как &#N;",
     "a title or description holds characters Windows-1251 lacks: written as &#N;"},
    {"имя, которое Windows или FAT не может хранить", "a name Windows or FAT cannot hold"},
    {"имя длиннее, чем может быть имя файла", "a name longer than a file name may be"},
    {"на месте файла стоит папка, канал или устройство",
     "a folder, FIFO or device stands where a file would be written"},
    {"строка, которая не вернётся из файла DIRINFO такой, как есть",
     "a row the DIRINFO file will not give back as it is"},
    {"страница уже есть и будет заменена", "a page exists and would be replaced"},
    {"записи файла DIRINFO без полей: строк не дают",
     "DIRINFO records without a field: they give no row"},
    {"картинка, для которой современный сайт не делает миниатюру: она показана целиком",
     "a picture the modern site makes no thumbnail of: it is shown whole"},
};

}  // namespace zentrova::gui::texts
