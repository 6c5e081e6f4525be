#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/writers.h"

namespace zentrova {

namespace {

// The markup between a row's texts, the same in every row, so it is put together once.
struct ListRowMarkup {
  ListRowMarkup(const PageOptions& options, const page::RowContext& ctx) {
    // Cells after the title alternate shading; a cell is shaded when its counter and the
    // number of counted columns differ in parity.
    const int columns = (options.title && !options.titleTable) + options.fileName +
                        options.picture + options.size + options.description;
    std::string shade[2];
    shade[(columns + 1) % 2] = " BGCOLOR=\"" + ctx.otherBack + "\" ";
    int counter = options.titleTable ? 0 : 1;
    const auto cellOpening = [&shade](int c) { return "<TD" + shade[c % 2] + ">"; };
    const std::string linkCell = cellOpening(++counter);
    pictureCell = options.picture ? cellOpening(++counter) : std::string();
    sizeCell = options.size ? cellOpening(++counter) : std::string();
    descriptionCell = cellOpening(++counter) + "\r\n";

    rowStart = "<TR>\r\n<TD BGCOLOR=" + ctx.titleBack;
    if (options.titleTable) rowStart += " COLSPAN=3 ALIGN=CENTER";
    rowStart += "><A NAME=\"n";
    titleStart = "\"></A><FONT COLOR=\"" + ctx.title + "\"><B>";
    titleEnd = "</B></FONT></TD>\r\n";
    if (options.titleTable) titleEnd += "</TR><TR>\r\n";
    titleEnd += linkCell + "<A HREF=\"" + ctx.fileLinkPrefix;
  }

  std::string rowStart, titleStart, titleEnd, pictureCell, sizeCell, descriptionCell;
};

constexpr std::string_view kCellEnd = "</TD>\r\n";

// One row of the list: title, file link, picture, size and date, description.
void WriteListRow(page::PageText& page, page::RowContext& ctx, const FileGrid& grid,
                  const PageOptions& options, const ListRowMarkup& markup, int r,
                  std::string& size) {
  const std::string& relPath = grid.Cell(kColPath, r);
  const std::string& picture = grid.Cell(kColPicture, r);
  size.clear();
  page::AppendListSize(size, grid.Cell(kColSize, r));
  const bool hasPicture = (options.picture || options.gifAsAnchor) && ctx.PictureExists(picture);

  page.Raw(markup.rowStart);
  page.Int(r);
  page.Raw(markup.titleStart);
  page.Text(grid.Cell(kColTitle, r));
  page.Raw(markup.titleEnd);
  page.Url(relPath, options.style);
  page.Raw("\">");
  if (options.gifAsAnchor && hasPicture) {
    ctx.WritePictureTag(page, picture);
  } else {
    page.Name(page::LinkName(relPath));
  }
  page.Raw("</A>");
  if (!options.size) {
    page.Raw("<BR> ");
    page.Raw(size);
  }
  page.Raw(kCellEnd);

  if (options.picture) {
    page.Raw(markup.pictureCell);
    if (hasPicture) ctx.WritePictureTag(page, picture);
    page.Raw(kCellEnd);
  }
  if (options.size) {
    page.Raw(markup.sizeCell);
    page.Raw(size);
    if (options.fileDate) {
      page.Raw("  ");
      page.Text(grid.Cell(kColDate, r));
    }
    page.Raw(kCellEnd);
  }

  page.Raw(markup.descriptionCell);
  ctx.WriteDescription(page, grid.Cell(kColDescription, r), relPath);
  page.Raw("</TD>\r\n</TR>\r\n");
}

}  // namespace

std::vector<std::string> WriteListPage(const FileGrid& grid, const PageOptions& options,
                                       Prompts& prompts, Disk* disk) {
  Disk own;
  Disk& run = disk != nullptr ? *disk : own;
  OpenResult out =
      OpenOutputFile(prompts, JoinPath(options.htmlDir, options.listName, options.style), &run,
                     page_texts::kSaveListPage);
  if (out.status != OpenResult::kOpened) return {};

  page::RowContext ctx(options, run);
  page::PageText page(*out.file);
  page::WriteTableHead(page, ctx, options.russian ? page_texts::kTitleRu : page_texts::kTitleEn,
                       false, page_texts::kGeneratorList,
                       options.russian ? page_texts::kHeadingRu : page_texts::kHeadingEn);

  const ListRowMarkup markup(options, ctx);
  std::string size;
  for (int r = 1; r < grid.RowCount(); ++r) {
    WriteListRow(page, ctx, grid, options, markup, r, size);
    page.EndPiece();
    if (options.progress && r % page::kProgressRows == 0) options.progress(r, grid.RowCount() - 1);
  }

  page.Line("</TABLE>");
  page.Line("</FONT>");
  page.Line("</BODY>");
  page.Line("</HTML>");
  page.Commit();
  page::PageDone(options, out);
  return {out.path};
}

}  // namespace zentrova
