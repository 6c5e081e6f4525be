#include <optional>
#include <string>
#include <unordered_set>

#include "base/errors.h"
#include "html/output_file.h"
#include "html/page_parts.h"
#include "html/page_texts.h"
#include "html/site_plan.h"
#include "html/writers.h"

namespace zentrova {
namespace {

void WriteFilePage(const FileGrid& grid, page::RowContext& ctx, const page::RowMarkup& row, int r,
                   AtomicFile& file, std::string& size) {
  page::PageText page(file);
  page::WriteTableHead(page, ctx, grid.Cell(kColDescription, r), true, page_texts::kGeneratorFile,
                       page_texts::kHeadingEn);
  row.Write(page, ctx, grid, r, size);
  page.Line("</TABLE>");
  page.Line("</FONT>");
  page.Line("</BODY>");
  page.Line("</HTML>");
  page.Commit();
}

// Every page offered in the save dialog on its own, and each existing one asked about.
void WriteEachAsked(const FileGrid& grid, const PageOptions& options, Prompts& prompts, Disk& run,
                    page::RowContext& ctx, AtomicBatch& batch, std::vector<std::string>& written) {
  // The pages go into one directory: listed once, not asked once per page.
  DirectoryFiles htmlDir(options.htmlDir, options.style.separator, &run);
  // An empty HTML directory names the root folder, which a listing of "no directory" would
  // hide: each page is then asked for by its path.
  DirectoryFiles* listed = options.htmlDir.empty() ? nullptr : &htmlDir;
  const page::RowMarkup row(page::RowMarkup::Page::kFile, ctx);
  std::string size;
  const int total = grid.RowCount() - 1;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (options.progress) options.progress(r - 1, total);
    const std::string pageName = FilePageName(grid.Cell(kColDescription, r), options.style);
    OpenResult out = page::OpenPageFile(prompts, JoinPath(options.htmlDir, pageName, options.style),
                                        listed, pageName, run, batch);
    // A declined overwrite skips this row only; a cancelled dialog means the person wants
    // no more pages, so the run ends quietly here.
    if (out.status == OpenResult::kCancelled) break;
    if (out.status == OpenResult::kDeclined) continue;
    WriteFilePage(grid, ctx, row, r, *out.file, size);
    page::PageDone(options, out);
    written.push_back(std::move(out.path));
  }
}

// One save dialog for the folder of all pages, one question for the pages that exist there.
void WriteAskingOnce(const FileGrid& grid, const PageOptions& options, Prompts& prompts, Disk& run,
                     page::RowContext& ctx, AtomicBatch& batch, std::vector<std::string>& written) {
  if (grid.RowCount() <= 1) return;
  const std::string proposed = JoinPath(
      options.htmlDir, FilePageName(grid.Cell(kColDescription, 1), options.style), options.style);
  const std::optional<std::string> chosen = prompts.SavePage(page_texts::kSaveFilePages, proposed);
  if (!chosen) return;
  // Only the folder is taken from the dialog: each page keeps the name the catalogue links to.
  std::string folder = ExtractFilePath(*chosen, options.style);
  if (folder == ExtractFilePath(proposed, options.style)) {
    folder = options.htmlDir;
  } else if (folder.size() > 1 && folder.back() == options.style.separator) {
    folder.pop_back();
  }

  DirectoryFiles dir(folder.empty() ? std::string(1, options.style.separator) : folder,
                     options.style.separator, &run);
  // Pages that stand there before the run; a page two rows share is asked about once.
  std::unordered_set<std::string> seen;
  std::unordered_set<std::string> existing;
  std::vector<std::string> existingPaths;
  for (int r = 1; r < grid.RowCount(); ++r) {
    std::string name = FilePageName(grid.Cell(kColDescription, r), options.style);
    if (!seen.insert(name).second) continue;
    if (dir.IsFile(name)) {
      existingPaths.push_back(JoinPath(folder, name, options.style));
      existing.insert(std::move(name));
    }
  }
  bool keepExisting = false;
  if (!existing.empty()) {
    const std::string question = page_texts::kRewritePagesPrefix + std::to_string(existing.size()) +
                                 page_texts::kRewritePagesSuffix;
    switch (prompts.ConfirmFiles(question, existingPaths)) {
      case Prompts::Reply::kYes:
        break;
      case Prompts::Reply::kNo:
        keepExisting = true;
        break;
      case Prompts::Reply::kCancel:
        return;
    }
  }

  const page::RowMarkup row(page::RowMarkup::Page::kFile, ctx);
  std::string size;
  const int total = grid.RowCount() - 1;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (options.progress) options.progress(r - 1, total);
    const std::string name = FilePageName(grid.Cell(kColDescription, r), options.style);
    if (keepExisting && existing.count(name) > 0) continue;
    std::string path = JoinPath(folder, name, options.style);
    // A page that another row wrote a moment ago is still waiting in the batch: it goes
    // out first, so that this row's page replaces it (the last one stays).
    if (batch.Holds(path)) batch.Finish();
    AtomicFile file(path, &run, &batch);
    WriteFilePage(grid, ctx, row, r, file, size);
    if (options.pageDone) options.pageDone(path, file.Replaced());
    written.push_back(std::move(path));
  }
}

}  // namespace

std::vector<std::string> WriteFilePages(const FileGrid& grid, const PageOptions& options,
                                        Prompts& prompts, Disk* disk) {
  Disk own;
  Disk& run = disk != nullptr ? *disk : own;
  std::vector<std::string> written;
  page::RowContext ctx(options, run);
  // The pages are made durable together, a few hundred at a time, not one sync apiece.
  AtomicBatch batch;
  try {
    if (options.filePagesAskOnce) {
      WriteAskingOnce(grid, options, prompts, run, ctx, batch, written);
    } else {
      WriteEachAsked(grid, options, prompts, run, ctx, batch, written);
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
