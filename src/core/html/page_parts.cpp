#include "html/page_parts.h"

#include <charconv>

#include "base/encoding.h"
#include "base/strconv.h"
#include "html/htmlutil.h"
#include "html/page_texts.h"
#include "html/relative_url.h"

namespace zentrova::page {
namespace {

// Pieces of this size go to the output file at once.
constexpr size_t kChunk = 1 << 16;

void AppendInt(std::string& out, int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

// (v + 512) / 1024 for v > 0, without forming the sum, so the largest sizes cannot overflow.
int64_t RoundedKilo(int64_t v) { return v / 1024 + (v % 1024 >= 512 ? 1 : 0); }

}  // namespace

PageText::PageText(AtomicFile& file) : file_(file) { buf_.reserve(kChunk + 4096); }

void PageText::Text(std::string_view text) { AppendCp1251Html(buf_, text); }

void PageText::Name(std::string_view name) {
  if (name.find_first_of("&<>\"") == std::string_view::npos) {
    AppendCp1251Html(buf_, name);
    return;
  }
  scratch_.clear();
  AppendHtmlEscaped(scratch_, name);
  AppendCp1251Html(buf_, scratch_);
}

void PageText::Url(std::string_view url, const PathStyle& style) { AppendUrl(buf_, url, style); }

void PageText::Int(int64_t value) { AppendInt(buf_, value); }

void PageText::EndLine() {
  buf_ += "\r\n";
  if (buf_.size() >= kChunk) HandOver();
}

void PageText::HandOver() {
  file_.Write(buf_);
  buf_.clear();
}

void PageText::Commit() {
  HandOver();
  file_.Commit();
}

void AppendListSize(std::string& out, std::string_view cell) {
  int64_t v = 0;
  if (!TryStrToInt64(cell, v)) {
    out += "1 ?";
    return;
  }
  const char* unit = " b";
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
  if (!TryStrToInt64(cell, v)) {
    out += '?';
    return;
  }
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

std::string_view LinkName(std::string_view relPath) {
  const size_t slash = relPath.rfind('/');
  return slash == std::string_view::npos ? relPath : relPath.substr(slash + 1);
}

void WriteDescription(PageText& page, const std::string& path, std::string_view relPath,
                      std::string& contents) {
  if (!TryReadFile(path, contents)) {
    page.Text(page_texts::kNoDescription);
    page.Name(relPath);
    page.EndLine();
    return;
  }
  // A file that is not UTF-8 as a whole is an old Windows-1251 one: its bytes go as they are.
  const bool utf8 = IsValidUtf8(contents);
  LineCursor lines(contents);
  if (!lines.AtEnd()) lines.ReadLine();  // the title, shown in the title cell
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

RowContext::RowContext(const PageOptions& opts)
    : options(opts),
      fileLinkPrefix(UrlEncode(LinkPrefix(opts.htmlDir, opts.filesDir, opts.style), opts.style)),
      pictureLinkPrefix(
          UrlEncode(LinkPrefix(opts.htmlDir, opts.imagesDir, opts.style), opts.style)),
      fontBack(ColorToHTML(opts.colors.fontBack)),
      title(ColorToHTML(opts.colors.title)),
      titleBack(ColorToHTML(opts.colors.titleBack)),
      other(ColorToHTML(opts.colors.other)),
      otherBack(ColorToHTML(opts.colors.otherBack)) {}

bool RowContext::PictureExists(std::string_view name) {
  if (name.empty()) return false;
  path.assign(options.imagesDir);
  path += '/';
  path.append(name);
  return FileExists(path);
}

void RowContext::WritePictureTag(PageText& page, std::string_view name) const {
  page.Raw("<IMG SRC=\"");
  page.Raw(pictureLinkPrefix);
  page.Url(name, options.style);
  page.Raw("\">");
}

void RowContext::WriteFileLink(PageText& page, std::string_view relPath,
                               std::string_view pictureName, bool hasPicture) const {
  page.Raw("<A HREF=\"");
  page.Raw(fileLinkPrefix);
  page.Url(relPath, options.style);
  page.Raw("\">");
  if (options.gifAsAnchor && hasPicture) {
    WritePictureTag(page, pictureName);
  } else {
    page.Name(LinkName(relPath));
  }
  page.Raw("</A>");
}

void RowContext::WriteDescription(PageText& page, std::string_view descName,
                                  std::string_view relPath) {
  path.assign(options.textsDir);
  path += options.style.separator;
  path.append(descName);
  page::WriteDescription(page, path, relPath, contents);
}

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

void WriteTitleCellOpening(PageText& page, const RowContext& ctx, int row) {
  page.Raw("<TD BGCOLOR=");
  page.Raw(ctx.titleBack);
  if (ctx.options.titleTable) page.Raw(" COLSPAN=3 ALIGN=CENTER");
  page.Raw("><A NAME=\"n");
  page.Int(row);
  page.Raw("\"></A>");
}

}  // namespace zentrova::page
