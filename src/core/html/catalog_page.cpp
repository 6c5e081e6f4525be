/*
 * Builds the catalogue page: a bulleted link for each grid row after row 0, opened in the frame
 * named "list". The save dialog comes first, and without an opened file the writer returns an
 * empty vector. The markup then gathers in a PageText. Commit() has to come before PageDone, which
 * reports the finished page to the caller's callback, and the saved path is returned last.
 */
#include "html/htmlutil.h"
#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/site_plan.h"
#include "html/writers.h"

namespace zentrova {

std::vector<std::string> WriteCatalogPage(const FileGrid& grid, const PageOptions& options,
                                          Prompts& prompts, Disk* disk) {
  OpenResult out =
      OpenOutputFile(prompts, JoinPath(options.htmlDir, options.catName, options.style), disk,
                     page_texts::kSaveCatalogPage);
  if (out.status != OpenResult::kOpened) return {};

  const char* title = options.russian ? page_texts::kTitleRu : page_texts::kTitleEn;
  page::PageText page(*out.file);
  page.Line("<HTML>");
  page.Line("<HEAD>");
  page.Raw("<TITLE>");
  page.Text(title);
  page.Line("</TITLE>");
  page.Line(page_texts::kMetaContentType);
  page.Raw(page_texts::kGeneratorCatalog);
  page.Text(options.dateText);
  page.Line("\">");
  page.Line(" <A NAME=\"top\"></A>");
  page.Line("</HEAD>");
  page.Raw("<BODY BGCOLOR=\"");
  page.Raw(ColorToHTML(options.colors.fontBack));
  page.Line("\">");
  page.Raw("<FONT FACE=\"Arial Cyr\" SIZE=\"3\" COLOR=\"");
  page.Raw(ColorToHTML(options.colors.title));
  page.Line("\">");
  page.Raw("<CENTER><H3>");
  page.Text(title);
  page.Line("</H3></CENTER>");
  page.Line("</FONT>");
  page.Line("<UL><FONT SIZE=\"2\">");

  // In list mode every entry points into the one list page; its name is encoded once.
  const std::string listLink = "<LI><A HREF=\"" + UrlEncode(options.listName, options.style) + "#n";
  // Row 0 is not an entry, so links start at 1 and match the anchors that RowMarkup puts on its
  // rows: with listName "list.htm", row 3 links to "list.htm#n3".
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (options.separateFiles) {
      page.Raw("<LI><A HREF=\"");
      page.Url(FilePageName(grid.Cell(kColDescription, r), options.style), options.style);
    } else {
      page.Raw(listLink);
      page.Int(r);
    }
    page.Raw("\" TARGET=\"list\">");
    page.Text(grid.Cell(kColTitle, r));
    page.Line("</A>");
  }

  page.Line("</FONT>");
  page.Line("</UL>");
  page.Line("</BODY>");
  page.Commit();
  page::PageDone(options, out);
  return {out.path};
}

}  // namespace zentrova
