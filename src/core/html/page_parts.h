#pragma once

// Pieces shared by the page writers: the page text buffer, size texts, the description
// cell, the picture test and the head of the list and per-file pages.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/paths.h"
#include "base/textfile.h"
#include "html/page_options.h"

namespace zentrova::page {

// Collects page text in Windows-1251 and hands it to the output file in large pieces, so a
// page of many rows costs appends only.
class PageText {
 public:
  explicit PageText(AtomicFile& file);
  PageText(const PageText&) = delete;
  PageText& operator=(const PageText&) = delete;

  // Markup bytes as they are.
  void Raw(std::string_view bytes) { buf_.append(bytes); }
  // Program text (UTF-8, or raw Windows-1251 bytes) converted to Windows-1251.
  void Text(std::string_view text);
  // A file name shown as text: & < > " escaped, then converted like Text.
  void Name(std::string_view name);
  // A link address, percent-encoded.
  void Url(std::string_view url, const PathStyle& style);
  void Int(int64_t value);
  void EndLine();
  void Line(std::string_view bytes) {
    Raw(bytes);
    EndLine();
  }
  void TextLine(std::string_view text) {
    Text(text);
    EndLine();
  }
  // Hands the rest over and makes the page appear.
  void Commit();

 private:
  void HandOver();

  AtomicFile& file_;
  std::string buf_;
  std::string scratch_;
};

// The size of a grid cell as the list page shows it: value, blank and unit (" b", " Kb",
// " Mb"), or "1 ?" when the cell is no integer.
void AppendListSize(std::string& out, std::string_view cell);
std::string ListSizeText(std::string_view cell);
// The size as a per-file page shows it: "12 b ", "3 Kb", "10 Mb", or "?".
void AppendFileSize(std::string& out, std::string_view cell);
std::string FileSizeText(std::string_view cell);

// The part of a relative path after its last "/": the name shown as a link.
std::string_view LinkName(std::string_view relPath);

// Reads the description file at path (contents is reused between rows) and writes its lines
// after the first, each followed by "<BR>", or one line naming relPath when it cannot be
// opened. Throws IoError when the file opens but cannot be read.
void WriteDescription(PageText& page, const std::string& path, std::string_view relPath,
                      std::string& contents);

// Values computed once per writer call.
struct RowContext {
  explicit RowContext(const PageOptions& options);

  const PageOptions& options;
  std::string fileLinkPrefix;                                // percent-encoded
  std::string pictureLinkPrefix;                             // percent-encoded
  std::string fontBack, title, titleBack, other, otherBack;  // "#RRGGBB"
  // Reused between rows.
  std::string path;
  std::string contents;

  // The picture of a row exists: DirImages + "/" + name is a file.
  bool PictureExists(std::string_view name);
  // "<IMG SRC=\"...\">"
  void WritePictureTag(PageText& page, std::string_view name) const;
  // The link to the listed file: "<A HREF=\"...\">" + picture or name + "</A>".
  void WriteFileLink(PageText& page, std::string_view relPath, std::string_view pictureName,
                     bool hasPicture) const;
  // The description lines of a row.
  void WriteDescription(PageText& page, std::string_view descName, std::string_view relPath);
};

// Lines from "<HTML>" to "<TABLE BORDER=0>". The title is written as a file name when
// titleIsName, else as fixed text.
void WriteTableHead(PageText& page, const RowContext& ctx, std::string_view title, bool titleIsName,
                    const char* generator, const char* heading);

// "<TD BGCOLOR=#......" [" COLSPAN=3 ALIGN=CENTER"] ">" + the row anchor.
void WriteTitleCellOpening(PageText& page, const RowContext& ctx, int row);

}  // namespace zentrova::page
