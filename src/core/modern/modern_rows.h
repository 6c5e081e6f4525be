#pragma once

// The parts of the modern site's pages: what one row shows, read once per row, and the
// markup every page shares.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/disk.h"
#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "html/page_parts.h"
#include "modern/modern_texts.h"
#include "modern/plain_text.h"

namespace zentrova::modern {

// One row as the pages, the row data and the feed show it. Texts are UTF-8; "html" texts
// hold the author's markup, "text" texts are plain.
struct Row {
  int row = 0;
  std::string titleHtml;
  std::string titleText;
  std::string pathText;  // the listed file's relative path, readable
  std::string nameHtml;  // its name, escaped
  std::string fileUrl;   // percent-encoded, relative to the site's root; "" for no link
  std::string sizeText;
  int64_t size = -1;
  std::string dateText;
  int32_t dateKey = 0;
  std::string pictureUrl;  // empty when the row has no picture
  // Its thumbnail, relative to the site's root; empty when it has none.
  std::string thumbUrl;
  int thumbWidth = 0, thumbHeight = 0;
  bool described = false;  // the description file could be read
  std::string descHtml;    // lines after the title, each ending "<br>\n"; or the fallback line
  std::string descText;    // the same lines as plain text, joined with "\n"
  std::string sha256;      // lower-case hex, or empty
};

class RowReader {
 public:
  RowReader(const FileGrid& grid, const PageOptions& options, const std::string& datePattern,
            Disk& disk);
  void Read(int r, Row& row);
  // Only what a row's line takes from the grid: title and path texts, size and date texts
  // (not the description, which needs its file read).
  void ReadCells(int r, Row& row);
  // Row r's title, path and date as plain text and its size, as its line holds them.
  std::string TitleText(int r) const;
  std::string PathText(int r) const;
  std::string DateText(int r) const;
  int64_t Size(int r) const;  // -1 for none

 private:
  const FileGrid& grid_;
  const PageOptions& options_;
  page::RowContext ctx_;
  DateOrder order_;
  std::string contents_;
};

// Whether a link address is relative (so that pages below the root prefix it with "../").
bool IsRelativeUrl(std::string_view url);

// The page from "<!doctype html>" to the opening "<main id=\"main\">" line.
struct PageHead {
  std::string_view title;  // plain text
  std::string_view root;   // "" at the root, "../" below it
  const char* kind;        // "entry", "folder", "file"
  bool feedLink = false;
};
void AppendPageStart(std::string& out, const PageOptions& options, const PageHead& head);
// From "</main>" to the end.
void AppendPageEnd(std::string& out, const PageOptions& options, int rows);

// The parts of a row the column choices show, inside its <li> or <article>. ownUrl: the
// link to the row's own page ("" for none); headingTag "h2" on list pages, "h1" on its own.
void AppendRowParts(std::string& out, const Row& row, const PageOptions& options,
                    std::string_view root, std::string_view ownUrl, const char* headingTag);

// The rows pieces of the search data hold their rows as one string literal, one line per
// row: the browser parses a string several times faster than the same data as arrays, and
// searches it as it is.
// A row's fields, in this order, are separated by a tab: title, path, description (its
// lines separated by "\r"), size text, size in bytes, date text, own page path, and the
// row's place on its folder page ("folders/3.html#r7"). (The date key orders the feed only;
// the table sorts dates by their texts, as the classic list does.)
// The opening of the literal, the records, and its end:
inline constexpr std::string_view kRowsStart = "'\\\n";
inline constexpr std::string_view kRowsEnd = "'";
// A text inside such a literal: tab, line ends and the other control characters become a
// blank, but a "\n" becomes lineBreak when that is given; quotes, backslashes, "</" and the
// script line ends are escaped.
void AppendRecordText(std::string& out, std::string_view text, std::string_view lineBreak);
// A row's line holds the start of its description, at most this many bytes: the search
// finds a description by its start, and the data the site keeps while it is written, and
// a reader loads, does not grow with the descriptions' length.
inline constexpr size_t kRecordDescriptionBytes = 2048;
// The description text as a row's line holds it: cut at a character within the bytes above.
std::string_view RecordDescription(std::string_view text);
// One row's line, with ownPage the path of its own page ("" for none) and place where its
// folder page shows it.
void AppendRowRecord(std::string& out, const Row& row, std::string_view ownPage,
                     std::string_view place);

}  // namespace zentrova::modern
