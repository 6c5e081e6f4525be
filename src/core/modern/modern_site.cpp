#include "modern/modern_site.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "base/atomic_file.h"
#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "html/htmlutil.h"
#include "html/site_check.h"
#include "modern/embedded_assets.h"
#include "modern/modern_rows.h"
#include "modern/site_manifest.h"

namespace zentrova {
namespace {

using modern::Row;

// A file name any file system takes, from a description file's stem: separators, reserved
// and control characters become "_"; a device name or a name ending in a dot or blank gets
// a "_" more.
std::string SafeStem(std::string_view descName, const PathStyle& style) {
  std::string stem = ChangeFileExt(ExtractFileName(descName, style), "", style);
  for (char& c : stem) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F ||
        std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  if (stem.empty() || stem[0] == '.') stem.insert(0, "_");
  if (!WindowsNameProblem(stem + ".html").empty()) stem += '_';
  return stem;
}

std::string OwnPageUrl(const ModernSitePlan& plan, int r) {
  if (plan.ownPages.empty()) return {};
  return UrlEncode(plan.ownPages[static_cast<size_t>(r - 1)], PathStyle::Posix());
}

// "2024-02-01T00:00:00Z" of a yyyymmdd key (the list holds dates, not times).
std::string AtomDate(int32_t key) {
  if (key == 0) return "1970-01-01T00:00:00Z";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT00:00:00Z", key / 10000, key / 100 % 100,
                key % 100);
  return buf;
}

class SiteWriter {
 public:
  SiteWriter(const FileGrid& grid, const PageOptions& options, const ModernOptions& modern,
             Disk* disk, const ModernProgress& progress)
      : grid_(grid),
        options_(options),
        disk_(disk != nullptr ? *disk : own_),
        progress_(progress),
        plan_(PlanModernSite(grid, options, modern.pageRows)),
        reader_(grid, options, modern.datePattern, disk_),
        texts_(modern_texts::For(options.russian)),
        topHtml_(IsValidUtf8(options.topTitle) ? options.topTitle : Cp1251ToUtf8(options.topTitle)),
        topText_(PlainText(topHtml_)) {}

  ModernSiteResult Run();

 private:
  // Writes one file of the site; false when the person asked to stop.
  bool Put(std::string_view name, std::string_view bytes);
  void MakeFolder(std::string_view name);
  bool WriteAssets();
  bool WriteRows();
  bool WriteListPage(int k, const std::vector<Row>& rows);
  bool WriteOwnPage(const Row& row);
  void AppendRecord(const Row& row);
  bool WriteFeed();
  bool WriteEntryPage();

  const FileGrid& grid_;
  const PageOptions& options_;
  Disk own_;  // without the run's disk: one of the writer's own
  Disk& disk_;
  const ModernProgress& progress_;
  ModernSitePlan plan_;
  modern::RowReader reader_;
  const modern_texts::Texts& texts_;
  std::string topHtml_;  // the top title with the author's markup
  std::string topText_;

  AtomicBatch batch_;
  ModernSiteResult result_;
  std::vector<std::string> writtenNames_;
  std::string page_;                                        // the page being put together
  std::string data_;                                        // rows.js
  std::vector<std::pair<int32_t, int>> dates_;              // date key and row of every row
  std::vector<std::pair<std::string, std::string>> index_;  // first and last title per page
};

bool SiteWriter::Put(std::string_view name, std::string_view bytes) {
  const std::string path = SiteFilePath(options_.htmlDir, name, options_.style);
  AtomicFile file(path, &disk_, &batch_);
  file.Write(bytes);
  file.Commit();
  result_.written.push_back(path);
  writtenNames_.emplace_back(name);
  if (name.ends_with(".html")) ++result_.pages;
  if (progress_ && !progress_(writtenNames_.size(), plan_.files.size())) {
    result_.cancelled = true;
    return false;
  }
  return true;
}

void SiteWriter::MakeFolder(std::string_view name) {
  const std::string path = SiteFilePath(options_.htmlDir, name, options_.style);
  disk_.MakeFolders(path);
}

bool SiteWriter::WriteAssets() {
  MakeFolder("assets");
  for (const EmbeddedAsset& asset : EmbeddedAssets()) {
    if (!Put("assets/" + std::string(asset.name), asset.bytes)) return false;
  }
  return true;
}

void SiteWriter::AppendRecord(const Row& row) {
  modern::AppendRowRecord(
      data_, row, plan_.ownPages.empty() ? std::string_view() : plan_.ownPages[row.row - 1]);
}

bool SiteWriter::WriteOwnPage(const Row& row) {
  page_.clear();
  modern::AppendPageStart(page_, options_, {row.titleText, "../", "file", false});
  page_ += "<article class=\"zt-row\" id=\"r" + std::to_string(row.row) + "\">\n";
  modern::AppendRowParts(page_, row, options_, "../", {}, "h1");
  page_ += "<p class=\"zt-back\"><a href=\"../" + ListPageName(plan_.ListPageOf(row.row)) + "#r" +
           std::to_string(row.row) + "\">";
  page_ += texts_.backToList;
  page_ += "</a></p>\n</article>\n";
  modern::AppendPageEnd(page_, options_, plan_.rows);
  return Put(plan_.ownPages[static_cast<size_t>(row.row - 1)], page_);
}

bool SiteWriter::WriteListPage(int k, const std::vector<Row>& rows) {
  const std::string pageOf =
      modern::Fill(texts_.pageOf, std::to_string(k), std::to_string(plan_.listPages));
  page_.clear();
  modern::AppendPageStart(page_, options_, {topText_ + " — " + pageOf, "", "list", false});
  page_ += "<h1>";
  if (!topHtml_.empty()) page_ += topHtml_ + " — ";
  page_ += pageOf;
  page_ += "</h1>\n";
  std::string pager;
  const auto appendPager = [&](const char* label) {
    pager = "<nav class=\"zt-pager\" aria-label=\"";
    pager += label;
    pager += "\">";
    if (k > 1) {
      pager += "<a rel=\"prev\" href=\"" + ListPageName(k - 1) + "\">" + texts_.previous + "</a> ";
    }
    pager += "<a href=\"index.html\">";
    pager += texts_.contents;
    pager += "</a>";
    if (k < plan_.listPages) {
      pager += " <a rel=\"next\" href=\"" + ListPageName(k + 1) + "\">" + texts_.next + "</a>";
    }
    pager += "</nav>\n";
    page_ += pager;
  };
  appendPager(texts_.pagesTop);
  page_ += "<ol class=\"zt-rows\" start=\"" + std::to_string(rows.front().row) + "\">\n";
  for (const Row& row : rows) {
    page_ += "<li class=\"zt-row\" id=\"r" + std::to_string(row.row) + "\">\n";
    modern::AppendRowParts(page_, row, options_, "", OwnPageUrl(plan_, row.row), "h2");
    page_ += "</li>\n";
  }
  page_ += "</ol>\n";
  appendPager(texts_.pagesBottom);
  modern::AppendPageEnd(page_, options_, plan_.rows);
  return Put(ListPageName(k), page_);
}

bool SiteWriter::WriteRows() {
  data_ = "ztRows({\"v\":2,\"perPage\":" + std::to_string(plan_.pageRows) + ",\"pages\":[";
  for (int k = 1; k <= plan_.listPages; ++k) {
    data_ += k == 1 ? "\"" : ",\"";
    data_ += ListPageName(k);
    data_ += '"';
  }
  data_ += "],\"own\":";
  data_ += plan_.ownPages.empty() ? "false" : "true";
  data_ += ",\n\"rows\":";
  data_ += modern::kRowsStart;
  if (!plan_.ownPages.empty()) MakeFolder("files");

  std::vector<Row> rows;
  dates_.reserve(static_cast<size_t>(plan_.rows));
  for (int k = 1; k <= plan_.listPages; ++k) {
    const int first = (k - 1) * plan_.pageRows + 1;
    const int last = std::min(plan_.rows, k * plan_.pageRows);
    rows.resize(static_cast<size_t>(last - first + 1));
    for (int r = first; r <= last; ++r) {
      Row& row = rows[static_cast<size_t>(r - first)];
      reader_.Read(r, row);
      AppendRecord(row);
      dates_.emplace_back(row.dateKey, r);
      if (!plan_.ownPages.empty() && !WriteOwnPage(row)) return false;
    }
    index_.emplace_back(rows.front().titleText, rows.back().titleText);
    if (!WriteListPage(k, rows)) return false;
  }
  data_ += modern::kRowsEnd;
  data_ += "});\n";
  return Put("rows.js", data_);
}

bool SiteWriter::WriteFeed() {
  // The newest first; rows of one date in list order.
  const size_t n = std::min(dates_.size(), static_cast<size_t>(kFeedEntries));
  std::partial_sort(dates_.begin(), dates_.begin() + static_cast<ptrdiff_t>(n), dates_.end(),
                    [](const auto& a, const auto& b) {
                      return a.first != b.first ? a.first > b.first : a.second < b.second;
                    });
  const int32_t newest = n > 0 ? dates_.front().first : 0;
  std::string feed =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"";
  feed += texts_.lang;
  feed += "\">\n<title>";
  AppendXmlText(feed, topText_);
  feed += "</title>\n<subtitle>";
  feed += texts_.feedTitle;
  feed +=
      "</subtitle>\n<link href=\"index.html\"/>\n"
      "<link rel=\"self\" type=\"application/atom+xml\" href=\"feed.xml\"/>\n<id>";
  feed += "urn:zentrova:site:" + UrlEncode(topText_, PathStyle::Posix());
  feed += "</id>\n<updated>" + AtomDate(newest) + "</updated>\n<author><name>";
  AppendXmlText(feed, topText_);
  feed += "</name></author>\n<generator>Zentrova</generator>\n";
  Row row;
  for (size_t i = 0; i < n; ++i) {
    reader_.Read(dates_[i].second, row);
    feed += "<entry>\n<title>";
    AppendXmlText(feed, row.titleText);
    feed += "</title>\n<link href=\"" + ListPageName(plan_.ListPageOf(row.row)) + "#r" +
            std::to_string(row.row) + "\"/>\n<id>urn:zentrova:file:";
    AppendXmlText(feed, UrlEncode(grid_.Cell(kColPath, row.row), PathStyle::Posix()));
    feed += "</id>\n<updated>" + AtomDate(row.dateKey) + "</updated>\n";
    if (!row.descText.empty()) {
      feed += "<summary>";
      AppendXmlText(feed, row.descText);
      feed += "</summary>\n";
    }
    feed += "</entry>\n";
  }
  feed += "</feed>\n";
  return Put("feed.xml", feed);
}

bool SiteWriter::WriteEntryPage() {
  page_.clear();
  modern::AppendPageStart(page_, options_, {topText_, "", "entry", true});
  page_ += "<h1>";
  page_ += topHtml_;
  page_ +=
      "</h1>\n<div id=\"zt-results\" hidden></div>\n<div id=\"zt-all\"></div>\n"
      "<nav class=\"zt-index\" aria-labelledby=\"zt-index-h\">\n<h2 id=\"zt-index-h\">";
  page_ += texts_.listPages;
  page_ += "</h2>\n";
  if (index_.empty()) {
    page_ += "<p>";
    page_ += texts_.emptyList;
    page_ += "</p>\n";
  } else {
    page_ += "<ol>\n";
    for (size_t i = 0; i < index_.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      const int count = std::min(plan_.rows, k * plan_.pageRows) - (k - 1) * plan_.pageRows;
      page_ += "<li><a href=\"" + ListPageName(k) + "\">";
      page_ += HtmlEscape(index_[i].first);
      page_ += "</a> – ";
      page_ += HtmlEscape(index_[i].second);
      page_ += " <span class=\"zt-count\">(" + std::to_string(count) + ")</span></li>\n";
    }
    page_ += "</ol>\n";
  }
  page_ += "</nav>\n";
  modern::AppendPageEnd(page_, options_, plan_.rows);
  return Put("index.html", page_);
}

ModernSiteResult SiteWriter::Run() {
  const std::vector<std::string> earlier =
      ReadSiteManifest(options_.htmlDir, disk_, options_.style);
  bool done = false;
  try {
    done = WriteAssets() && WriteRows() && WriteFeed() && WriteEntryPage();
    batch_.Finish();
  } catch (...) {
    // What was committed before the failure is good; the first error is the one to report.
    try {
      batch_.Finish();
    } catch (const IoError&) {
    }
    throw;
  }
  std::vector<std::string> names = writtenNames_;
  if (done) {
    result_.removed = RemoveStaleSiteFiles(options_.htmlDir, earlier, names, disk_, options_.style);
  } else {
    // Stopped half way: the files of the earlier run stay, and the manifest still names them.
    std::unordered_set<std::string> seen(names.begin(), names.end());
    for (const std::string& name : earlier) {
      if (seen.insert(name).second) names.push_back(name);
    }
  }
  AtomicFile manifest(SiteFilePath(options_.htmlDir, kSiteManifestName, options_.style), &disk_);
  manifest.Write(SiteManifestText(names));
  manifest.Commit();
  return std::move(result_);
}

}  // namespace

std::string ListPageName(int k) { return "list-" + std::to_string(k) + ".html"; }

ModernSitePlan PlanModernSite(const FileGrid& grid, const PageOptions& options, int pageRows) {
  ModernSitePlan plan;
  plan.rows = std::max(0, grid.RowCount() - 1);
  plan.pageRows = std::max(1, pageRows);
  plan.listPages = (plan.rows + plan.pageRows - 1) / plan.pageRows;
  for (const EmbeddedAsset& asset : EmbeddedAssets()) {
    plan.files.push_back("assets/" + std::string(asset.name));
  }
  if (options.separateFiles) {
    // Two rows whose stems differ only in letter case would share a file on Windows and on
    // most USB sticks: the later one gets "-2", "-3" ...
    std::unordered_set<std::string> taken;
    plan.ownPages.reserve(static_cast<size_t>(plan.rows));
    for (int r = 1; r <= plan.rows; ++r) {
      const std::string stem = SafeStem(grid.Cell(kColDescription, r), options.style);
      std::string name = stem;
      for (int n = 2; !taken.insert(NameCaseKey(name)).second; ++n) {
        name = stem + "-" + std::to_string(n);
      }
      plan.ownPages.push_back("files/" + name + ".html");
    }
  }
  // In the order the writer puts them: each list page after the own pages of its rows.
  for (int k = 1; k <= plan.listPages; ++k) {
    if (!plan.ownPages.empty()) {
      const int first = (k - 1) * plan.pageRows;
      const int last = std::min(plan.rows, k * plan.pageRows);
      for (int i = first; i < last; ++i)
        plan.files.push_back(plan.ownPages[static_cast<size_t>(i)]);
    }
    plan.files.push_back(ListPageName(k));
  }
  plan.files.emplace_back("rows.js");
  plan.files.emplace_back("feed.xml");
  plan.files.emplace_back("index.html");
  return plan;
}

SitePlan ModernPagePlan(const ModernSitePlan& plan, const PageOptions& options) {
  std::unordered_map<std::string_view, int> rowOf;
  for (size_t i = 0; i < plan.ownPages.size(); ++i) {
    rowOf.emplace(plan.ownPages[i], static_cast<int>(i) + 1);
  }
  std::vector<PlannedPage> pages;
  pages.reserve(plan.files.size());
  for (const std::string& name : plan.files) {
    PlannedPage page;
    page.name = name;
    page.path = SiteFilePath(options.htmlDir, name, options.style);
    if (const auto it = rowOf.find(name); it != rowOf.end()) {
      page.row = it->second;
      page.kind = PlannedPage::Kind::kRow;
    } else if (name == "index.html") {
      page.kind = PlannedPage::Kind::kEntry;
    } else if (name.starts_with("list-")) {
      page.kind = PlannedPage::Kind::kList;
    } else if (name == "rows.js") {
      page.kind = PlannedPage::Kind::kRowData;
    } else if (name == "feed.xml") {
      page.kind = PlannedPage::Kind::kFeed;
    } else {
      page.kind = PlannedPage::Kind::kAsset;
    }
    pages.push_back(std::move(page));
  }
  return SitePlan(std::move(pages), options);
}

std::vector<std::string> ForeignSiteFiles(const ModernSitePlan& plan, const PageOptions& options,
                                          Disk& disk) {
  std::vector<std::string> foreign;
  if (options.htmlDir.empty()) return foreign;
  const std::vector<std::string> earlier = ReadSiteManifest(options.htmlDir, disk, options.style);
  const std::unordered_set<std::string_view> ours(earlier.begin(), earlier.end());
  // One listing per folder answers for every file.
  DirectoryFiles root(options.htmlDir, options.style.separator, &disk);
  DirectoryFiles assets(SiteFilePath(options.htmlDir, "assets", options.style),
                        options.style.separator, &disk);
  DirectoryFiles files(SiteFilePath(options.htmlDir, "files", options.style),
                       options.style.separator, &disk);
  for (const std::string& name : plan.files) {
    if (ours.count(name) != 0) continue;
    bool exists = false;
    if (name.starts_with("assets/")) {
      exists = assets.Exists(std::string_view(name).substr(7));
    } else if (name.starts_with("files/")) {
      exists = files.Exists(std::string_view(name).substr(6));
    } else {
      exists = root.Exists(name);
    }
    if (exists) foreign.push_back(SiteFilePath(options.htmlDir, name, options.style));
  }
  return foreign;
}

ModernSiteResult WriteModernSite(const FileGrid& grid, const PageOptions& options,
                                 const ModernOptions& modern, Disk* disk,
                                 const ModernProgress& progress) {
  SiteWriter writer(grid, options, modern, disk, progress);
  return writer.Run();
}

}  // namespace zentrova
