#pragma once

// The fixed texts of the generated pages, in UTF-8; they reach the page in Windows-1251.

namespace zentrova::page_texts {

inline constexpr const char* kTitleRu = "Список файлов ";
inline constexpr const char* kTitleEn = "File List";
inline constexpr const char* kHeadingRu = "Описание файлов ";
inline constexpr const char* kHeadingEn = "File Description";
// Stands in for a description that cannot be read, followed by the file's path.
inline constexpr const char* kNoDescription = "Описание ";

inline constexpr const char* kMetaContentType =
    "<META content=\"text/html; charset=windows-1251\" http-equiv=Content-Type>";
inline constexpr const char* kMetaKeywords =
    "<META NAME=\"KEYWORDS\" CONTENT=\"софт программы windows dos delphi pascal software "
    "freeware tips faqs\">";
// The list page and the per-file pages carry different versions; the date follows.
inline constexpr const char* kGeneratorList =
    "<META NAME=\"GENERATOR\" CONTENT=\"Quorvel by Tesmark V1.1 -";
inline constexpr const char* kGeneratorFile =
    "<META NAME=\"GENERATOR\" CONTENT=\"Quorvel by Tesmark V1.0 -";
inline constexpr const char* kGeneratorCatalog = "<META NAME=\"GENERATOR\" CONTENT=\"Brindale - ";
inline constexpr const char* kGeneratorFrames =
    "<META NAME=\"GENERATOR\" CONTENT=\"Quorvel by Tesmark V1.1\">";
inline constexpr const char* kMetaKeywordsFrames =
    "<META NAME=\"KEYWORDS\" CONTENT=\"софт программы windows dos delphi pascal software "
    "freeware tips FAQ\">";
inline constexpr const char* kMetaContentTypeTop =
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">";

// The titles of the save dialogs: what each one saves.
inline constexpr const char* kSaveFramesetPage = "Save the frameset page";
inline constexpr const char* kSaveTitlePage = "Save the title page";
inline constexpr const char* kSaveCatalogPage = "Save the catalogue page";
inline constexpr const char* kSaveListPage = "Save the list page";
inline constexpr const char* kSaveFilePage = "Save the file page";
inline constexpr const char* kSaveFilePages = "Save the file pages";
// Asked once before pages of one run replace files: the count, then this.
inline constexpr const char* kRewritePagesPrefix = "Rewrite ";
inline constexpr const char* kRewritePagesSuffix = " existing pages?";

}  // namespace zentrova::page_texts
