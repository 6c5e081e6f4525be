#pragma once

// The texts of the modern site's pages, Russian and English after the labels' language.

namespace zentrova::modern_texts {

struct Texts {
  const char* lang;
  const char* skip;
  const char* search;
  const char* find;
  const char* folders;     // label of a folder page's list of subfolders
  const char* crumbs;      // label of the way from the top folder to this one
  const char* filesBelow;  // files in a subfolder and below it: "%1"
  const char* pageOf;      // "page K of N": "%1" and "%2" stand for K and N
  const char* pagesTop;    // labels of the pager above and below the rows
  const char* pagesBottom;
  const char* first;
  const char* previous;
  const char* next;
  const char* last;
  const char* contents;    // the link to the entry page
  const char* ownPage;     // the link from a row to its own page
  const char* backToList;  // the link from a file's page to its row on its folder page
  const char* emptyList;
  const char* feedTitle;
  const char* madeWith;    // footer
  const char* filesCount;  // footer: "%1" files
  // Stands in for a description that cannot be read: "%1" is the file's path.
  const char* noDescription;
};

inline constexpr Texts kRussian = {
    "ru",
    "Перейти к содержимому",
    "Поиск",
    "Найти",
    "Папки",
    "Путь к папке",
    "файлов: %1",
    "страница %1 из %2",
    "Страницы папки (вверху)",
    "Страницы папки (внизу)",
    "« Первая",
    "← Предыдущая",
    "Следующая →",
    "Последняя »",
    "Оглавление",
    "Страница файла",
    "К строке в папке",
    "Список пуст.",
    "Новые файлы",
    "Создано программой Zentrova",
    "Файлов: %1",
    "Описание %1",
};

inline constexpr Texts kEnglish = {
    "en",
    "Skip to content",
    "Search",
    "Find",
    "Folders",
    "Folder path",
    "files: %1",
    "page %1 of %2",
    "Folder pages (top)",
    "Folder pages (bottom)",
    "« First",
    "← Previous",
    "Next →",
    "Last »",
    "Contents",
    "File page",
    "Back to its folder",
    "The list is empty.",
    "New files",
    "Made with Zentrova",
    "Files: %1",
    "No description of %1",
};

inline const Texts& For(bool russian) { return russian ? kRussian : kEnglish; }

}  // namespace zentrova::modern_texts
