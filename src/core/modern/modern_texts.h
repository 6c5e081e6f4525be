#pragma once

// The texts of the modern site's pages, Russian and English after the labels' language.

namespace zentrova::modern_texts {

struct Texts {
  const char* lang;
  const char* skip;
  const char* search;
  const char* find;
  const char* listPages;  // heading of the entry page's index
  const char* pageOf;     // "page K of N": "%1" and "%2" stand for K and N
  const char* pagesTop;   // labels of the pager above and below the rows
  const char* pagesBottom;
  const char* previous;
  const char* next;
  const char* contents;    // the link to the entry page
  const char* ownPage;     // the link from a row to its own page
  const char* backToList;  // the link from a file's page to its row
  const char* emptyList;
  const char* feedTitle;
  const char* madeWith;    // footer
  const char* filesCount;  // footer: "%1" files
};

inline constexpr Texts kRussian = {
    "ru",
    "Перейти к содержимому",
    "Поиск",
    "Найти",
    "Страницы списка",
    "страница %1 из %2",
    "Страницы списка (вверху)",
    "Страницы списка (внизу)",
    "← Предыдущая",
    "Следующая →",
    "Оглавление",
    "Страница файла",
    "К строке списка",
    "Список пуст.",
    "Новые файлы",
    "Создано программой Zentrova",
    "Файлов: %1",
};

inline constexpr Texts kEnglish = {
    "en",
    "Skip to content",
    "Search",
    "Find",
    "List pages",
    "page %1 of %2",
    "List pages (top)",
    "List pages (bottom)",
    "← Previous",
    "Next →",
    "Contents",
    "File page",
    "Back to the list",
    "The list is empty.",
    "New files",
    "Made with Zentrova",
    "Files: %1",
};

inline const Texts& For(bool russian) { return russian ? kRussian : kEnglish; }

}  // namespace zentrova::modern_texts
