#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/writers.h"

namespace zentrova {

std::vector<std::string> WriteListPage(const FileGrid& grid, const PageOptions& options,
                                       Prompts& prompts) {
  OpenResult out =
      OpenOutputFile(prompts, JoinPath(options.htmlDir, options.listName, options.style));
  if (out.status != OpenResult::kOpened) return {};

  page::RowContext ctx(options);
  page::PageText page(*out.file);
  page::WriteTableHead(page, ctx, options.russian ? page_texts::kTitleRu : page_texts::kTitleEn,
                       false, page_texts::kGeneratorList,
                       options.russian ? page_texts::kHeadingRu : page_texts::kHeadingEn);

  // Cells after the title alternate shading; a cell is shaded when its counter and the
  // number of counted columns differ in parity.
  const int columns = (options.title && !options.titleTable) + options.fileName + options.picture +
                      options.size + options.description;
  std::string shade[2];
  shade[(columns + 1) % 2] = " BGCOLOR=\"" + ctx.otherBack + "\" ";
  auto openCell = [&](int counter) {
    page.Raw("<TD");
    page.Raw(shade[counter % 2]);
    page.Raw(">");
  };

  std::string size;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string& title = grid.Cell(1, r);
    const std::string& relPath = grid.Cell(2, r);
    const std::string& picture = grid.Cell(5, r);
    size.clear();
    page::AppendListSize(size, grid.Cell(3, r));
    const bool hasPicture = (options.picture || options.gifAsAnchor) && ctx.PictureExists(picture);

    page.Line("<TR>");
    page::WriteTitleCellOpening(page, ctx, r);
    int counter = options.titleTable ? 0 : 1;
    page.Raw("<FONT COLOR=\"");
    page.Raw(ctx.title);
    page.Raw("\"><B>");
    page.Text(title);
    page.Line("</B></FONT></TD>");
    if (options.titleTable) page.Line("</TR><TR>");

    openCell(++counter);
    ctx.WriteFileLink(page, relPath, picture, hasPicture);
    if (!options.size) {
      page.Raw("<BR> ");
      page.Raw(size);
    }
    page.Line("</TD>");

    if (options.picture) {
      openCell(++counter);
      if (hasPicture) ctx.WritePictureTag(page, picture);
      page.Line("</TD>");
    }
    if (options.size) {
      openCell(++counter);
      page.Raw(size);
      if (options.fileDate) {
        page.Raw("  ");
        page.Text(grid.Cell(4, r));
      }
      page.Line("</TD>");
    }

    openCell(++counter);
    page.EndLine();
    ctx.WriteDescription(page, grid.Cell(6, r), relPath);
    page.Line("</TD>");
    page.Line("</TR>");
  }

  page.Line("</TABLE>");
  page.Line("</FONT>");
  page.Line("</BODY>");
  page.Line("</HTML>");
  page.Commit();
  return {out.path};
}

}  // namespace zentrova
