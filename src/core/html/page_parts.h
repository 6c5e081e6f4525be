#pragma once

// Pieces shared by the page writers: the page text buffer, size texts, the description
// cell, the picture test and the head of the list and per-file pages.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "base/atomic_file.h"
#include "base/directory_files.h"
#include "base/disk.h"
#include "base/paths.h"
#include "filelist/file_grid.h"
#include "html/output_file.h"
#include "html/page_options.h"

namespace zentrova::page {

// Collects page text in Windows-1251 and hands it to the output file in large pieces. The
// text goes into a plain buffer with room to spare, so a piece of markup costs a copy and a
// bounds test: a page of 100,000 rows is millions of pieces.
class PageText {
 public:
  explicit PageText(AtomicFile& file);
  PageText(const PageText&) = delete;
  PageText& operator=(const PageText&) = delete;

  // Markup bytes as they are.
  void Raw(std::string_view bytes) {
    if (bytes.size() > room_) MakeRoom(bytes.size());
    std::memcpy(buf_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    room_ -= bytes.size();
  }
  // Program text (UTF-8, or raw Windows-1251 bytes) converted to Windows-1251.
  void Text(std::string_view text);
  // A file name shown as text: & < > " escaped, then converted like Text.
  void Name(std::string_view name);
  // A link address, percent-encoded.
  void Url(std::string_view url, const PathStyle& style);
  void Int(int64_t value);
  void EndLine() {
    Raw("\r\n");
    EndPiece();
  }
  // Ends a piece of whole lines written with Raw: the text may go out now.
  void EndPiece() {
    if (used_ >= kChunk) HandOver();
  }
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
  // Pieces of this size go to the output file at once.
  static constexpr size_t kChunk = 1 << 18;

  void MakeRoom(size_t bytes);
  void HandOver();

  AtomicFile& file_;
  std::unique_ptr<char[]> buf_;  // bytes [0, used_) are the text, then room_ bytes of room
  size_t used_ = 0;
  size_t room_ = 0;
  std::string scratch_;
};

// OpenOutputFile for one page of many written into the same directory: when the dialog
// takes the proposed path dir + name, the listing of dir tells that no file of that name
// exists, without asking the file system once per page. The page joins batch; when a page
// of the same path is still waiting there, the batch is finished first, so that the page
// is found, asked about and compared as the one written before it.
OpenResult OpenPageFile(Prompts& prompts, const std::string& proposedPath, DirectoryFiles* dir,
                        std::string_view name, Disk& disk, AtomicBatch& batch);

// Tells options.pageDone of a page just committed.
void PageDone(const PageOptions& options, const OpenResult& out);
// The list page reports its progress every this many rows.
inline constexpr int kProgressRows = 4096;

// Writes text as a link address (AppendUrl's rules) to out, which has room for three bytes
// per byte of text; returns the bytes written.
size_t EncodeUrl(char* out, std::string_view text, char separator);

// The size of a grid cell as the list page shows it: value, blank and unit (" b", " Kb",
// " Mb"), or "1 ?" when the cell is no integer.
void AppendListSize(std::string& out, std::string_view cell);
std::string ListSizeText(std::string_view cell);
// The size as a per-file page shows it: "12 b ", "3 Kb", "10 Mb", or "?".
void AppendFileSize(std::string& out, std::string_view cell);
std::string FileSizeText(std::string_view cell);

// The part of a relative path after its last "/": the name shown as a link.
std::string_view LinkName(std::string_view relPath);

// Writes the lines of a description after its first, each followed by "<BR>", or one line
// naming relPath when the file could not be opened (opened false).
void WriteDescriptionLines(PageText& page, bool opened, std::string_view contents,
                           std::string_view relPath);

// Values computed once per writer call.
struct RowContext {
  RowContext(const PageOptions& options, Disk& disk);

  const PageOptions& options;
  std::string fileLinkPrefix;                                // percent-encoded
  std::string pictureLinkPrefix;                             // percent-encoded
  std::string fontBack, title, titleBack, other, otherBack;  // "#RRGGBB"
  // Each directory is listed once per writer call rather than asked once per row.
  DirectoryFiles texts;
  DirectoryFiles images;
  std::string contents;  // reused between rows

  // The picture of a row exists: DirImages + "/" + name is a file.
  bool PictureExists(std::string_view name);
  // "<IMG SRC=\"...\">"
  void WritePictureTag(PageText& page, std::string_view name) const;
  // The description lines of a row.
  void WriteDescription(PageText& page, std::string_view descName, std::string_view relPath);
};

// Lines from "<HTML>" to "<TABLE BORDER=0>". The title is written as a file name when
// titleIsName, else as fixed text.
void WriteTableHead(PageText& page, const RowContext& ctx, std::string_view title, bool titleIsName,
                    const char* generator, const char* heading);

// The markup of one row: the title with its anchor, the file link, the picture, size and
// date, the description, in the cells the options ask for. The list page and a file's own
// page write the same row in their own spellings (the list shades every other cell and
// rounds sizes its way); the markup between the texts is put together once per page.
class RowMarkup {
 public:
  enum class Page { kList, kFile };
  RowMarkup(Page page, const RowContext& ctx);

  // Row r of grid; size is room for its size text, reused between rows.
  void Write(PageText& page, RowContext& ctx, const FileGrid& grid, int r, std::string& size) const;

 private:
  Page page_;
  std::string rowStart_;    // up to the anchor's number
  std::string titleStart_;  // from the number to the title
  std::string titleEnd_;    // from the title into the file link's cell
  std::string linkStart_;   // the file link up to its address
  std::string pictureCell_, sizeCell_, descriptionCell_;
};

}  // namespace zentrova::page
