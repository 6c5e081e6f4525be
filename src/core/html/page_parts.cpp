/*
 * Holds the parts the page writers share. PageText gathers a page in a growing buffer, converting
 * text to Windows-1251, and hands it to the AtomicFile. RowContext keeps the colours, link
 * prefixes and directory readers that stay the same for all rows of a run. RowMarkup prepares the
 * fixed markup between cell values once, so that Write() just fills in the values of a row. A
 * writer makes the context first, then the markup from it, then writes the head, the rows and the
 * closing tags, and ends with Commit().
 */
#include "html/page_parts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "base/encoding.h"
#include "base/html_text.h"
#include "base/strconv.h"
#include "base/text_lines.h"
#include "html/htmlutil.h"
#include "html/page_texts.h"
#include "html/relative_url.h"

namespace zentrova::page {
namespace {

// What a byte of a name shown as text needs: an entity, or conversion (not ASCII).
constexpr uint8_t kEntity = 1, kHigh = 2;
// The kinds are separate bits, so Name() can OR them over a whole name and learn in one pass which
// steps it needs.
constexpr std::array<uint8_t, 256> kNameBytes = [] {
  std::array<uint8_t, 256> kinds{};
  for (const char c : std::string_view("&<>\"")) kinds[static_cast<unsigned char>(c)] = kEntity;
  for (int c = 0x80; c < 0x100; ++c) kinds[c] = kHigh;
  return kinds;
}();

// "Описание " in Windows-1251, converted once.
const std::string& NoDescriptionText() {
  static const std::string text = ToCp1251Html(page_texts::kNoDescription);
  return text;
}

void AppendInt(std::string& out, int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

// A size cell as an integer by the rules of TryStrToInt64; plain digits, as the scan writes
// them, are read here directly.
bool ParseSize(std::string_view cell, int64_t& v) {
  // Eighteen digits stay below the int64_t limit of about 9.2e18, so the loop cannot overflow;
  // longer cells, signs and other characters go to the full parser.
  if (cell.empty() || cell.size() > 18) return TryStrToInt64(cell, v);
  int64_t value = 0;
  for (const char c : cell) {
    if (c < '0' || c > '9') return TryStrToInt64(cell, v);
    value = value * 10 + (c - '0');
  }
  v = value;
  return true;
}

// (v + 512) / 1024 for v > 0, without forming the sum, so the largest sizes cannot overflow.
int64_t RoundedKilo(int64_t v) { return v / 1024 + (v % 1024 >= 512 ? 1 : 0); }

}  // namespace

// Asking for no bytes still allocates the 4096-byte minimum, so the buffer is never null.
PageText::PageText(AtomicFile& file) : file_(file) { MakeRoom(0); }

// Capacity is used_ + room_ and at least doubles, which keeps copying rare. With 4000 of 4096
// bytes used and 300 needed, the new size is max(8192, 4300, 4096) = 8192, leaving a room of 4192.
void PageText::MakeRoom(size_t bytes) {
  // Not cleared first: every byte is written before it is handed over.
  const size_t size = std::max({2 * (used_ + room_), used_ + bytes, size_t{4096}});
  std::unique_ptr<char[]> grown(new char[size]);
  if (used_ > 0) std::memcpy(grown.get(), buf_.get(), used_);
  buf_ = std::move(grown);
  room_ = size - used_;
}

void PageText::Text(std::string_view text) {
  if (IsAscii(text)) {
    Raw(text);
    return;
  }
  // Russian text is ASCII and the letters U+0410..U+044F (UTF-8 D0 90..D0 BF, D1 80..D1 8F),
  // which are Windows-1251 C0..FF in order: those go byte by byte. Anything else is left to
  // the full conversion.
  if (text.size() > room_) MakeRoom(text.size());
  char* out = buf_.get() + used_;
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out[n++] = static_cast<char>(c);
      continue;
    }
    // A lead byte at the very end gets 0 as its partner, which fits neither range, so cut-off text
    // takes the full conversion.
    const auto d = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (c == 0xD0 && d >= 0x90 && d <= 0xBF) {
      // D0 90 gives 90 + 30 = C0, and D0 BF gives EF; the D1 branch carries on from D1 80, 80 + 70
      // = F0, up to D1 8F, FF.
      out[n++] = static_cast<char>(d + 0x30);
    } else if (c == 0xD1 && d >= 0x80 && d <= 0x8F) {
      out[n++] = static_cast<char>(d + 0x70);
    } else {
      // used_ has not moved yet, so the letters converted so far are simply dropped and the whole
      // text is converted again from its start.
      scratch_.clear();
      AppendCp1251Html(scratch_, text);
      Raw(scratch_);
      return;
    }
    ++i;
  }
  used_ += n;
  room_ -= n;
}

void PageText::Name(std::string_view name) {
  uint8_t kinds = 0;
  for (const char c : name) kinds |= kNameBytes[static_cast<unsigned char>(c)];
  if (kinds == 0) {
    Raw(name);
    return;
  }
  // Declared outside the branch because name may point into it until the conversion below is done.
  std::string escaped;
  if ((kinds & kEntity) != 0) {
    AppendHtmlEscaped(escaped, name);
    name = escaped;
  }
  scratch_.clear();
  AppendCp1251Html(scratch_, name);
  Raw(scratch_);
}

void PageText::Url(std::string_view url, const PathStyle& style) {
  // The worst case is three bytes for each byte of the address, as a space becomes %20. That much
  // room is secured before encoding, and just the n bytes really written are counted.
  if (3 * url.size() > room_) MakeRoom(3 * url.size());
  const size_t n = EncodeUrl(buf_.get() + used_, url, style.separator);
  used_ += n;
  room_ -= n;
}

void PageText::Int(int64_t value) {
  if (value < 0 || value > 999999999) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    Raw(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
    return;
  }
  // Row numbers: digits written from the back of a small buffer.
  char buf[12];
  char* p = buf + sizeof buf;
  auto v = static_cast<uint32_t>(value);
  // The loop body runs at least once, so 0 is written as "0". For 407 the digits 7, 0 and 4 are
  // stored from the back, and p ends at the first one.
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  Raw(std::string_view(p, static_cast<size_t>(buf + sizeof buf - p)));
}

// Control bytes are replaced here, in the finished buffer, so the rule covers Raw() markup and
// converted text alike. The memory is kept for further writing.
void PageText::HandOver() {
  ReplaceControlBytes(buf_.get(), used_);
  file_.Write(std::string_view(buf_.get(), used_));
  room_ += used_;
  used_ = 0;
}

// Meant to follow Commit(), since Replaced() tells whether the page changed the file. The callback
// may be empty, and calling an empty std::function throws.
void PageDone(const PageOptions& options, const OpenResult& out) {
  if (options.pageDone) options.pageDone(out.path, out.file->Replaced());
}

void PageText::Commit() {
  // The buffered text must reach the file before it is committed, or the end of the page would be
  // lost.
  HandOver();
  file_.Commit();
}

void AppendListSize(std::string& out, std::string_view cell) {
  int64_t v = 0;
  if (!ParseSize(cell, v)) {
    out += "1 ?";
    return;
  }
  const char* unit = " b";
  // Each limit itself keeps the smaller unit: 1024 gives "1024 b" and 1025 gives "1 Kb". The
  // second step works on the kilobytes already rounded: 3145728 becomes 3072, then "3 Mb", while
  // 2048 Kb stays as it is.
  if (v > 1024) {
    v = RoundedKilo(v);
    unit = " Kb";
  }
  if (v > 2048) {
    v = RoundedKilo(v);
    unit = " Mb";
  }
  AppendInt(out, v);
  out += unit;
}

std::string ListSizeText(std::string_view cell) {
  std::string out;
  AppendListSize(out, cell);
  return out;
}

void AppendFileSize(std::string& out, std::string_view cell) {
  int64_t v = 0;
  if (!ParseSize(cell, v)) {
    out += '?';
    return;
  }
  // These limits differ from the list page's. 999 gives "999 b ", 1000 already gives "1 Kb", and
  // 10485759 gives "10240 Kb". From 10485760 on, megabytes are cut, not rounded, so 11534335 is
  // still "10 Mb".
  if (v >= 10485760) {
    AppendInt(out, v / 1048576);
    out += " Mb";
  } else if (v >= 1000) {
    AppendInt(out, (v + 512) / 1024);
    out += " Kb";
  } else {
    AppendInt(out, v);
    out += " b ";
  }
}

std::string FileSizeText(std::string_view cell) {
  std::string out;
  AppendFileSize(out, cell);
  return out;
}

// The part after the last "/": "a/b.txt" gives "b.txt", and a path without "/" comes back whole.
// The result is a view into relPath and lives no longer than its text.
std::string_view LinkName(std::string_view relPath) {
  size_t start = relPath.size();
  while (start > 0 && relPath[start - 1] != '/') --start;
  return relPath.substr(start);
}

void WriteDescriptionLines(PageText& page, bool opened, std::string_view contents,
                           std::string_view relPath) {
  if (!opened) {
    page.Raw(NoDescriptionText());
    page.Name(relPath);
    page.EndLine();
    return;
  }
  // A file that is not UTF-8 as a whole is an old Windows-1251 one: its bytes go as they are.
  const bool utf8 = IsValidUtf8(contents);
  LineCursor lines(SkipUtf8Bom(contents));
  if (!lines.AtEnd()) lines.ReadLine();  // the title, shown in the title cell
  // An empty file, or one that holds just a title, leaves the cell blank.
  while (!lines.AtEnd()) {
    const std::string_view line = lines.ReadLine();
    if (utf8) {
      page.Text(line);
    } else {
      page.Raw(line);
    }
    page.Raw("<BR>");
    page.EndLine();
  }
}

// Prefixes and colours are encoded once here, not for each row. Description texts are looked up
// with the style's separator, pictures with "/" whatever the style.
RowContext::RowContext(const PageOptions& opts, Disk& disk)
    : options(opts),
      fileLinkPrefix(UrlEncode(LinkPrefix(opts.htmlDir, opts.filesDir, opts.style), opts.style)),
      pictureLinkPrefix(
          UrlEncode(LinkPrefix(opts.htmlDir, opts.imagesDir, opts.style), opts.style)),
      fontBack(ColorToHTML(opts.colors.fontBack)),
      title(ColorToHTML(opts.colors.title)),
      titleBack(ColorToHTML(opts.colors.titleBack)),
      other(ColorToHTML(opts.colors.other)),
      otherBack(ColorToHTML(opts.colors.otherBack)),
      texts(opts.textsDir, opts.style.separator, &disk),
      images(opts.imagesDir, '/', &disk) {}

bool RowContext::PictureExists(std::string_view name) {
  return !name.empty() && images.IsFile(name);
}

void RowContext::WritePictureTag(PageText& page, std::string_view name) const {
  page.Raw("<IMG SRC=\"");
  // The prefix was encoded in the constructor, so it goes out raw; a second pass would turn its
  // "%20" into "%2520".
  page.Raw(pictureLinkPrefix);
  page.Url(name, options.style);
  page.Raw("\">");
}

void RowContext::WriteDescription(PageText& page, std::string_view descName,
                                  std::string_view relPath) {
  bool cut = false;
  // contents is a member that each description overwrites, so its text is good until the next row
  // is written.
  const bool opened = texts.ReadDescription(descName, contents, cut);
  WriteDescriptionLines(page, opened, contents, relPath);
}

// Leaves HTML, BODY, the second FONT and TABLE open for the rows; the caller closes them in
// reverse order. The generator text is an unfinished tag that the date and the closing quote
// complete.
void WriteTableHead(PageText& page, const RowContext& ctx, std::string_view title, bool titleIsName,
                    const char* generator, const char* heading) {
  page.Line("<HTML>");
  page.Line("<HEAD>");
  page.Raw("<TITLE>");
  if (titleIsName) {
    page.Name(title);
  } else {
    page.Text(title);
  }
  page.Line("</TITLE>");
  page.Line(page_texts::kMetaContentType);
  page.TextLine(page_texts::kMetaKeywords);
  page.Raw(generator);
  page.Text(ctx.options.dateText);
  page.Line("\">");
  page.Line("</HEAD>");
  page.Raw("<BODY BGCOLOR=\"");
  page.Raw(ctx.fontBack);
  page.Line("\">");
  page.Raw("<FONT FACE=\"Arial Cyr\" SIZE=\"3\" COLOR=\"");
  page.Raw(ctx.title);
  page.Line("\">");
  page.Line("</FONT>");
  page.Line(" <A NAME=\"list\"></A>");
  page.Raw("<CENTER><H3>");
  page.Text(heading);
  page.Line("</H3></CENTER>");
  page.Raw("<FONT FACE=\"Times New Roman\" COLOR=\"");
  page.Raw(ctx.other);
  page.Line("\">");
  page.Line("<TABLE BORDER=0>");
}

RowMarkup::RowMarkup(Page page, const RowContext& ctx) : page_(page) {
  const PageOptions& options = ctx.options;
  const bool list = page == Page::kList;
  // On the list page, cells after the title alternate shading: a cell is shaded when its
  // counter and the number of counted columns differ in parity.
  const int columns = (options.title && !options.titleTable) + options.fileName + options.picture +
                      options.size + options.description;
  std::string shade[2];
  // With the default options on the list page, columns is 3, so shade[0] is filled: the link cell
  // (1) stays plain, the size cell (2) is shaded and the description (3) is plain. File pages
  // leave both entries empty.
  if (list) shade[(columns + 1) % 2] = " BGCOLOR=\"" + ctx.otherBack + "\" ";
  int counter = options.titleTable ? 0 : 1;
  const auto cellOpening = [&shade](int c) { return "<TD" + shade[c % 2] + ">"; };
  // The counter steps in the order in which Write() puts out the cells; changing one order without
  // the other would break the alternation.
  const std::string linkCell = cellOpening(++counter);
  if (options.picture) pictureCell_ = cellOpening(++counter);
  if (options.size) {
    sizeCell_ = list ? cellOpening(++counter) : "<TD BGCOLOR=" + ctx.otherBack + ">";
  }
  descriptionCell_ = cellOpening(++counter) + "\r\n";

  // The start ends inside the anchor's name so that Write() can put the row number there: row 3
  // gets the name "n3", the target of the catalogue's links.
  rowStart_ = "<TR>\r\n<TD BGCOLOR=" + ctx.titleBack;
  if (options.titleTable) rowStart_ += " COLSPAN=3 ALIGN=CENTER";
  rowStart_ += "><A NAME=\"n";
  titleStart_ = list ? "\"></A><FONT COLOR=\"" + ctx.title + "\"><B>"
                     : "\"></A><FONT COLOR=" + ctx.title + ">";
  titleEnd_ = list ? "</B></FONT></TD>\r\n" : "</FONT></TD>\r\n";
  // With a title table the title fills a table row of its own, and the remaining cells begin in a
  // second one.
  if (options.titleTable) titleEnd_ += "</TR><TR>\r\n";
  titleEnd_ += linkCell;
  linkStart_ = "<A HREF=\"" + ctx.fileLinkPrefix;
}

void RowMarkup::Write(PageText& page, RowContext& ctx, const FileGrid& grid, int r,
                      std::string& size) const {
  constexpr std::string_view kCellEnd = "</TD>\r\n";
  const PageOptions& options = ctx.options;
  const bool list = page_ == Page::kList;
  const std::string_view relPath = grid.Cell(kColPath, r);
  const std::string_view picture = grid.Cell(kColPicture, r);
  // The append functions add to what is there, so the caller's reused string must be emptied for
  // each row.
  size.clear();
  if (list) {
    AppendListSize(size, grid.Cell(kColSize, r));
  } else if (options.size) {
    AppendFileSize(size, grid.Cell(kColSize, r));
  }
  // The options come first, so the picture directory is not consulted when no picture could be
  // shown.
  const bool hasPicture = (options.picture || options.gifAsAnchor) && ctx.PictureExists(picture);

  page.Raw(rowStart_);
  page.Int(r);
  page.Raw(titleStart_);
  page.Text(grid.Cell(kColTitle, r));
  page.Raw(titleEnd_);
  // A path that leads outside the collection shows its name, not a link.
  const bool link = LinksInside(relPath, options.style);
  if (link) {
    page.Raw(linkStart_);
    page.Url(relPath, options.style);
    page.Raw("\">");
  }
  // When the picture is missing, the link falls back to the file's name and never ends up empty.
  if (options.gifAsAnchor && hasPicture) {
    ctx.WritePictureTag(page, picture);
  } else {
    page.Name(LinkName(relPath));
  }
  if (link) page.Raw("</A>");
  // Without a size column the list page gives the size below the link.
  if (list && !options.size) {
    page.Raw("<BR> ");
    page.Raw(size);
  }
  page.Raw(kCellEnd);

  if (options.picture) {
    page.Raw(pictureCell_);
    // The cell is written even without a picture, which keeps the later cells in their columns.
    if (hasPicture) ctx.WritePictureTag(page, picture);
    page.Raw(kCellEnd);
  }
  if (options.size) {
    page.Raw(sizeCell_);
    page.Raw(size);
    // The date shares the size cell, so it does not appear when the size column is off.
    if (options.fileDate) {
      page.Raw("  ");
      page.Text(grid.Cell(kColDate, r));
    }
    page.Raw(kCellEnd);
  }

  page.Raw(descriptionCell_);
  // relPath goes along because it is shown in place of a description that cannot be read.
  ctx.WriteDescription(page, grid.Cell(kColDescription, r), relPath);
  page.Raw("</TD>\r\n</TR>\r\n");
}

}  // namespace zentrova::page
