#include "base/errors.h"
#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/site_plan.h"
#include "html/writers.h"

namespace zentrova {

std::vector<std::string> WriteFilePages(const FileGrid& grid, const PageOptions& options,
                                        Prompts& prompts, Disk* disk) {
  Disk own;
  Disk& run = disk != nullptr ? *disk : own;
  std::vector<std::string> written;
  page::RowContext ctx(options, run);
  // The pages go into one directory: listed once, not asked once per page.
  DirectoryFiles htmlDir(options.htmlDir, options.style.separator, &run);
  // An empty HTML directory names the root folder, which a listing of "no directory" would
  // hide: each page is then asked for by its path.
  DirectoryFiles* listed = options.htmlDir.empty() ? nullptr : &htmlDir;
  // The pages are made durable together, a few hundred at a time, not one sync apiece.
  AtomicBatch batch;
  std::string size;
  try {
    for (int r = 1; r < grid.RowCount(); ++r) {
      const std::string& descName = grid.Cell(kColDescription, r);
      const std::string pageName = FilePageName(descName, options.style);
      OpenResult out =
          page::OpenPageFile(prompts, JoinPath(options.htmlDir, pageName, options.style), listed,
                             pageName, run, batch);
      // A declined overwrite skips this row only; a cancelled dialog means the person wants
      // no more pages, so the run ends quietly here.
      if (out.status == OpenResult::kCancelled) break;
      if (out.status == OpenResult::kDeclined) continue;

      const std::string& relPath = grid.Cell(kColPath, r);
      const std::string& picture = grid.Cell(kColPicture, r);
      const bool hasPicture =
          (options.picture || options.gifAsAnchor) && ctx.PictureExists(picture);

      page::PageText page(*out.file);
      page::WriteTableHead(page, ctx, descName, true, page_texts::kGeneratorFile,
                           page_texts::kHeadingEn);
      page.Line("<TR>");
      page::WriteTitleCellOpening(page, ctx, r);
      page.Raw("<FONT COLOR=");
      page.Raw(ctx.title);
      page.Raw(">");
      page.Text(grid.Cell(kColTitle, r));
      page.Line("</FONT></TD>");
      if (options.titleTable) page.Line("</TR><TR>");

      page.Raw("<TD>");
      ctx.WriteFileLink(page, relPath, picture, hasPicture);
      page.Line("</TD>");
      if (options.picture) {
        page.Raw("<TD>");
        if (hasPicture) ctx.WritePictureTag(page, picture);
        page.Line("</TD>");
      }
      if (options.size) {
        size.clear();
        page::AppendFileSize(size, grid.Cell(kColSize, r));
        page.Raw("<TD BGCOLOR=");
        page.Raw(ctx.otherBack);
        page.Raw(">");
        page.Raw(size);
        if (options.fileDate) {
          page.Raw("  ");
          page.Text(grid.Cell(kColDate, r));
        }
        page.Line("</TD>");
      }
      page.Line("<TD>");
      ctx.WriteDescription(page, descName, relPath);
      page.Line("</TD>");
      page.Line("</TR>");
      page.Line("</TABLE>");
      page.Line("</FONT>");
      page.Line("</BODY>");
      page.Line("</HTML>");
      page.Commit();
      written.push_back(std::move(out.path));
    }
  } catch (...) {
    // The pages before the failing row are good: they stay written, as they would have
    // without the batch. The first error is the one to report.
    try {
      batch.Finish();
    } catch (const IoError&) {
    }
    throw;
  }
  batch.Finish();
  return written;
}

}  // namespace zentrova
