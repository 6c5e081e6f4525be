#include "modern/modern_rows.h"

#include "base/encoding.h"
#include "base/said.h"
#include "base/strconv.h"
#include "base/text_lines.h"
#include "html/htmlutil.h"
#include "modern/readable.h"

namespace zentrova::modern {
namespace {

// The grid's cells are program text, or raw Windows-1251 bytes from old files.
std::string Utf8(std::string_view cell) {
  if (IsAscii(cell) || IsValidUtf8(cell)) return std::string(cell);
  return Cp1251ToUtf8(cell);
}

bool DefaultColors(const PageColors& c) {
  const PageColors d;
  return c.font == d.font && c.fontBack == d.fontBack && c.title == d.title &&
         c.titleBack == d.titleBack && c.other == d.other && c.otherBack == d.otherBack;
}

}  // namespace

// Tab, line ends and the other control characters separate
// fields, rows and description lines there, so inside a text they become a blank; lineBreak
// is what a "\n" of the text becomes instead ("\r" between description lines).
void AppendRecordText(std::string& out, std::string_view text, std::string_view lineBreak) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && !lineBreak.empty()) {
      out += lineBreak;
    } else if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '/' && i > 0 && text[i - 1] == '<') {
      // The data can never close a script element.
      out += "\\/";
    } else if (AppendScriptLineEndEscape(out, text, i)) {
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
}

std::string_view RecordDescription(std::string_view text) {
  if (text.size() <= kRecordDescriptionBytes) return text;
  size_t cut = kRecordDescriptionBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

void AppendRowRecord(std::string& out, const Row& row, std::string_view ownPage,
                     std::string_view place) {
  AppendRecordText(out, row.titleText, {});
  out += '\t';
  AppendRecordText(out, row.pathText, {});
  out += '\t';
  AppendRecordText(out, RecordDescription(row.descText), "\\r");
  out += '\t';
  AppendRecordText(out, row.sizeText, {});
  out += '\t';
  out += std::to_string(row.size);
  out += '\t';
  AppendRecordText(out, row.dateText, {});
  out += '\t';
  AppendRecordText(out, ownPage, {});
  out += '\t';
  AppendRecordText(out, place, {});
  // The row ends with a "\n" of the string; the backslash before the file's own line end
  // continues the literal on the next line, so each row keeps a line of its own.
  out += "\\n\\\n";
}

bool IsRelativeUrl(std::string_view url) {
  if (url.empty()) return true;
  if (url[0] == '/' || url[0] == '\\') return false;
  const size_t colon = url.find(':');
  return colon == std::string_view::npos || url.find_first_of("/\\") < colon;
}

RowReader::RowReader(const FileGrid& grid, const PageOptions& options,
                     const std::string& datePattern, Disk& disk)
    : grid_(grid), options_(options), ctx_(options, disk), order_(DateOrderOf(datePattern)) {
  // The pages read each row's description once (the entry page's and the feed's few rows
  // twice): kept, every description of a large list would stay in memory for nothing. What
  // the scan kept is still taken.
  ctx_.texts.KeepNoTexts();
}

std::string RowReader::TitleText(int r) const { return PlainText(Utf8(grid_.Cell(kColTitle, r))); }

std::string RowReader::PathText(int r) const { return Utf8(grid_.Cell(kColPath, r)); }

std::string RowReader::DateText(int r) const { return Utf8(grid_.Cell(kColDate, r)); }

int64_t RowReader::Size(int r) const {
  int64_t size = -1;
  return TryStrToInt64(grid_.Cell(kColSize, r), size) ? size : -1;
}

void RowReader::ReadCells(int r, Row& row) {
  row.row = r;
  row.titleText = TitleText(r);
  row.pathText = PathText(r);
  row.sizeText = page::ListSizeText(grid_.Cell(kColSize, r));
  row.size = Size(r);
  row.dateText = DateText(r);
}

void RowReader::Read(int r, Row& row) {
  row.row = r;
  const std::string_view relPath = grid_.Cell(kColPath, r);
  row.titleHtml = Utf8(grid_.Cell(kColTitle, r));
  row.titleText = PlainText(row.titleHtml);
  row.pathText = Utf8(relPath);
  row.nameHtml = HtmlEscape(Utf8(page::LinkName(relPath)));
  // A path that leads outside the collection gets no link: the row shows its name.
  row.fileUrl.clear();
  if (LinksInside(relPath, options_.style)) {
    row.fileUrl = ctx_.fileLinkPrefix;
    AppendUrl(row.fileUrl, relPath, options_.style);
  }

  const std::string_view sizeCell = grid_.Cell(kColSize, r);
  row.sizeText = page::ListSizeText(sizeCell);
  if (!TryStrToInt64(sizeCell, row.size)) row.size = -1;
  row.dateText = Utf8(grid_.Cell(kColDate, r));
  row.dateKey = DateSortKey(row.dateText, order_);

  row.pictureUrl.clear();
  row.thumbUrl.clear();
  const std::string_view picture = grid_.Cell(kColPicture, r);
  if ((options_.picture || options_.gifAsAnchor) && ctx_.PictureExists(picture)) {
    row.pictureUrl = ctx_.pictureLinkPrefix;
    AppendUrl(row.pictureUrl, picture, options_.style);
  }

  row.descHtml.clear();
  row.descText.clear();
  row.sha256.clear();
  // As the classic pages read it: at most 1 MiB, cut at a line end, whatever the file's size.
  bool cut = false;
  row.described = ctx_.texts.ReadDescription(grid_.Cell(kColDescription, r), contents_, cut);
  if (!row.described) {
    // The classic pages' fallback line, in the language of the page: the file's path.
    row.descHtml =
        Fill(modern_texts::For(options_.russian).noDescription, {HtmlEscape(row.pathText)});
    row.descHtml += "<br>\n";
    return;
  }
  // A file that is not UTF-8 as a whole is an old Windows-1251 one.
  const bool utf8 = IsValidUtf8(contents_);
  LineCursor lines(SkipUtf8Bom(contents_));
  if (!lines.AtEnd()) lines.ReadLine();  // the title
  std::string line;
  while (!lines.AtEnd()) {
    const std::string_view raw = lines.ReadLine();
    line = utf8 ? std::string(raw) : Cp1251ToUtf8(raw);
    row.descHtml += line;
    row.descHtml += "<br>\n";
    if (!row.descText.empty() || !line.empty()) {
      if (!row.descText.empty()) row.descText += '\n';
      row.descText += PlainText(line);
    }
  }
  while (!row.descText.empty() && row.descText.back() == '\n') row.descText.pop_back();
}

void AppendPageStart(std::string& out, const PageOptions& options, const PageHead& head) {
  const modern_texts::Texts& t = modern_texts::For(options.russian);
  const PageColors& c = options.colors;
  const bool defaults = DefaultColors(c);
  out += "<!doctype html>\n<html lang=\"";
  out += t.lang;
  out += defaults ? "\" class=\"zt-default-colors\">\n" : "\">\n";
  out +=
      "<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += HtmlEscape(head.title);
  out += "</title>\n<link rel=\"stylesheet\" href=\"";
  out += head.root;
  out += "assets/site.css\">\n";
  if (!defaults) {
    out += "<style>:root{--zt-text:" + ColorToHTML(c.font) +
           ";--zt-back:" + ColorToHTML(c.fontBack) + ";--zt-title-text:" + ColorToHTML(c.title) +
           ";--zt-title-back:" + ColorToHTML(c.titleBack) +
           ";--zt-other-text:" + ColorToHTML(c.other) +
           ";--zt-other-back:" + ColorToHTML(c.otherBack) + "}</style>\n";
  }
  if (head.feedLink) {
    out += "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"feed.xml\" title=\"";
    out += t.feedTitle;
    out += "\">\n";
  }
  out += "<script src=\"";
  out += head.root;
  out += "assets/site.js\" defer></script>\n</head>\n<body data-zt-root=\"";
  out += head.root;
  out += "\" data-zt-page=\"";
  out += head.kind;
  out += "\">\n<a class=\"zt-skip\" href=\"#main\">";
  out += t.skip;
  out += "</a>\n<header class=\"zt-header\">\n<p class=\"zt-site\"><a href=\"";
  out += head.root;
  out += "index.html\">";
  out += HtmlEscape(PlainText(Utf8(options.topTitle)));
  out += "</a></p>\n<form class=\"zt-search\" role=\"search\" action=\"";
  out += head.root;
  out += "index.html\" method=\"get\">\n<label for=\"zt-q\">";
  out += t.search;
  out +=
      "</label>\n<input id=\"zt-q\" name=\"q\" type=\"search\" autocomplete=\"off\">\n"
      "<button type=\"submit\">";
  out += t.find;
  out += "</button>\n</form>\n</header>\n<main id=\"main\">\n";
}

void AppendPageEnd(std::string& out, const PageOptions& options, int rows) {
  const modern_texts::Texts& t = modern_texts::For(options.russian);
  out += "</main>\n<footer class=\"zt-footer\"><p>";
  out += Fill(t.filesCount, {std::to_string(rows)});
  out += " · ";
  out += t.madeWith;
  out += "</p></footer>\n</body>\n</html>\n";
}

void AppendRowParts(std::string& out, const Row& row, const PageOptions& options,
                    std::string_view root, std::string_view ownUrl, const char* headingTag) {
  const modern_texts::Texts& t = modern_texts::For(options.russian);
  const auto url = [&](const std::string& u) {
    if (IsRelativeUrl(u)) out += root;
    out += u;
  };
  if (options.title) {
    out += '<';
    out += headingTag;
    out += " class=\"zt-title\">";
    out += row.titleHtml;
    out += "</";
    out += headingTag;
    out += ">\n";
  }
  const bool link = !row.fileUrl.empty();
  if (options.fileName) {
    out += "<p class=\"zt-file\">";
    if (link) {
      out += "<a href=\"";
      url(row.fileUrl);
      out += "\">";
    }
    out += row.nameHtml;
    out += link ? "</a></p>\n" : "</p>\n";
  }
  // As on the classic pages, the date goes with the size.
  if (options.size) {
    out += "<p class=\"zt-meta\">";
    if (row.size >= 0) {
      AppendSizeElement(out, row.size, options.russian);
    } else {
      out += "<span class=\"zt-size\">";
      out += HtmlEscape(row.sizeText);
      out += "</span>";
    }
    if (options.fileDate) {
      out += ' ';
      AppendDateElement(out, row.dateKey, row.dateText, options.russian);
    }
    out += "</p>\n";
  }
  if (!row.pictureUrl.empty()) {
    const bool thumb = !row.thumbUrl.empty();
    // A thumbnail opens the picture, unless the picture is to open the file.
    const bool fileAnchor = options.gifAsAnchor && link;
    out += "<figure class=\"zt-pic\">";
    if (fileAnchor || thumb) {
      out += "<a href=\"";
      url(fileAnchor ? row.fileUrl : row.pictureUrl);
      out += "\">";
    }
    out += "<img src=\"";
    url(thumb ? row.thumbUrl : row.pictureUrl);
    out += "\" alt=\"";
    out += HtmlEscape(row.titleText);
    out += "\" loading=\"lazy\" width=\"";
    out += thumb ? std::to_string(row.thumbWidth) : "160";
    out += "\" height=\"";
    out += thumb ? std::to_string(row.thumbHeight) : "120";
    out += "\">";
    if (fileAnchor || thumb) out += "</a>";
    out += "</figure>\n";
  }
  if (!row.sha256.empty()) {
    out += "<p class=\"zt-sum\">SHA-256 <code>";
    out += row.sha256;
    out += "</code></p>\n";
  }
  if (options.description && !row.descHtml.empty()) {
    out += "<div class=\"zt-desc\">";
    out += row.descHtml;
    out += "</div>\n";
  }
  if (!ownUrl.empty()) {
    out += "<p class=\"zt-own\"><a href=\"";
    out += ownUrl;
    out += "\">";
    out += t.ownPage;
    out += "</a></p>\n";
  }
}

}  // namespace zentrova::modern
