/*
 * Writes the two pages that hold the site together: the frameset page, which names the files shown
 * in its three frames, and the title page for the top frame. Each has its own save dialog,
 * frameset first, because the title page's folder is taken from the path chosen for the frameset.
 * The returned paths cover the pages that were really saved: none, the frameset alone, or both.
 */
#include "html/htmlutil.h"
#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/site_plan.h"
#include "html/writers.h"

namespace zentrova {

std::vector<std::string> WriteFramePages(const FileGrid& grid, const PageOptions& options,
                                         Prompts& prompts, Disk* disk) {
  std::vector<std::string> written;
  const char* title = options.russian ? page_texts::kTitleRu : page_texts::kTitleEn;

  OpenResult frames =
      OpenOutputFile(prompts, JoinPath(options.htmlDir, options.mainName, options.style), disk,
                     page_texts::kSaveFramesetPage);
  if (frames.status != OpenResult::kOpened) return written;
  {
    page::PageText page(*frames.file);
    page.Line("<HTML>");
    page.Raw("<TITLE>");
    page.Text(title);
    page.Line("</TITLE>");
    // Without it browsers guess the character set and garble a Cyrillic title.
    page.Line(page_texts::kMetaContentTypeTop);
    page.TextLine(page_texts::kMetaKeywordsFrames);
    page.Line(page_texts::kGeneratorFrames);
    // The outer frameset gives 15% of the height to the title. The inner one fills the remaining
    // row and splits it into a 25% menu column and the list.
    page.Line("<FRAMESET ROWS=\"15%, *\" FRAMEBORDER=0 FRAMESPACING=0>");
    page.Raw(" <FRAME SRC=\"");
    page.Url(options.topName, options.style);
    page.Line("\" NAME=\"top\" FRAMEBORDER=0 marginwidth=0>");
    page.Line("<FRAMESET COLS=\"25%, *\">");
    page.Raw(" <FRAME SRC=\"");
    page.Url(options.catName, options.style);
    page.Line("\" NAME=\"menu\" FRAMEBORDER=0>");
    // The frame name "list" is a contract with the catalogue page, whose links carry
    // TARGET="list"; renaming it here alone would make them open elsewhere.
    page.Raw(" <FRAME SRC=\"");
    page.Url(ListFramePage(grid, options), options.style);
    page.Line("\" NAME=\"list\" FRAMEBORDER=0 MARGINWINTH=0>");
    page.Line("</FRAMESET>");
    page.Line("</FRAMESET>");
    page.Line("</HTML>");
    page.Commit();
    page::PageDone(options, frames);
  }
  written.push_back(frames.path);

  // The title page goes beside the frameset page as it was actually saved.
  OpenResult top =
      OpenOutputFile(prompts, ExtractFilePath(frames.path, options.style) + options.topName, disk,
                     page_texts::kSaveTitlePage);
  // The frameset page is already committed at this point, so cancelling or declining here still
  // returns its path.
  if (top.status != OpenResult::kOpened) return written;
  {
    page::PageText page(*top.file);
    page.Line("<HTML>");
    page.Line("<HEAD>");
    page.Line(page_texts::kMetaContentTypeTop);
    page.Line(page_texts::kGeneratorFrames);
    page.Raw("<TITLE>");
    page.Text(title);
    page.Line("</TITLE>");
    page.Line("</HEAD>");
    page.Raw("<BODY BGCOLOR=\"");
    page.Raw(ColorToHTML(options.colors.fontBack));
    page.Line("\" leftmargin=0 topmargin=0 marginwidth=0 marginheight=0>");
    page.Raw("<FONT COLOR=\"");
    page.Raw(ColorToHTML(options.colors.title));
    page.Line("\">");
    page.Raw("<DIV><CENTER><H2>");
    page.Text(options.topTitle);
    page.Line("</H2></CENTER></DIV>");
    page.Line("</FONT>");
    page.Line("</BODY></HTML>");
    page.Commit();
    page::PageDone(options, top);
  }
  written.push_back(top.path);
  return written;
}

}  // namespace zentrova
