/*
 * Writes the single list page, a table with a row for each grid row after row 0. Once the file is
 * open, RowContext gathers what the rows share, WriteTableHead opens the table, RowMarkup fills
 * it, and the closing tags end what the head left open.
 */
#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/writers.h"

namespace zentrova {

std::vector<std::string> WriteListPage(const FileGrid& grid, const PageOptions& options,
                                       Prompts& prompts, Disk* disk) {
  // RowContext needs a real Disk by reference, so a local one stands in when the caller passes
  // null.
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

  const page::RowMarkup row(page::RowMarkup::Page::kList, ctx);
  std::string size;
  for (int r = 1; r < grid.RowCount(); ++r) {
    row.Write(page, ctx, grid, r, size);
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
