#include "modern/modern_site.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/atomic_file.h"
#include "base/directory_files.h"
#include "base/encoding.h"
#include "base/errors.h"
#include "base/html_text.h"
#include "base/name_rules.h"
#include "base/said.h"
#include "html/htmlutil.h"
#include "html/site_check.h"
#include "modern/checksums.h"
#include "modern/embedded_assets.h"
#include "modern/modern_rows.h"
#include "modern/readable.h"
#include "modern/search_data.h"
#include "modern/sha256.h"
#include "modern/site_folders.h"
#include "modern/site_manifest.h"
#include "modern/thumbnails.h"

namespace zentrova {
namespace {

using modern::Row;

// The bytes of a page's stem at most: with "-N" for a name taken and ".html", a page name
// stays well below the 255 bytes (or UTF-16 units) any file system takes.
constexpr size_t kStemBytes = 200;

// A file name any file system takes, from a description file's stem: UTF-8 (an old
// Windows-1251 name read as such, so that every link and every search result leads to it),
// at most kStemBytes; separators, reserved and control characters become "_"; a device name
// or a name ending in a dot or blank gets a "_" more.
std::string SafeStem(std::string_view descName, const PathStyle& style) {
  std::string stem = ChangeFileExt(ExtractFileName(descName, style), "", style);
  if (!IsValidUtf8(stem)) stem = Cp1251ToUtf8(stem);
  if (stem.size() > kStemBytes) {
    size_t cut = kStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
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

// The feed's order: the newest first; rows of one date in list order.
bool NewerInFeed(const std::pair<int32_t, int>& a, const std::pair<int32_t, int>& b) {
  return a.first != b.first ? a.first > b.first : a.second < b.second;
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

// A folder page goes to its file whenever this much of it is put together.
constexpr size_t kPagePiece = 256 * 1024;

// The grid's cells are program text, or raw Windows-1251 bytes from old files.
std::string Utf8Text(std::string_view text) {
  return IsValidUtf8(text) ? std::string(text) : Cp1251ToUtf8(text);
}

class SiteWriter {
 public:
  SiteWriter(const FileGrid& grid, const PageOptions& options, const ModernOptions& modern,
             ModernSitePlan plan, Disk* disk, const ModernProgress& progress)
      : grid_(grid),
        options_(options),
        modern_(modern),
        disk_(disk != nullptr ? *disk : own_),
        progress_(progress),
        plan_(std::move(plan)),
        reader_(grid, options, modern.datePattern, disk_),
        texts_(modern_texts::For(options.russian)),
        topHtml_(Utf8Text(options.topTitle)),
        topText_(PlainText(topHtml_)) {}

  ModernSiteResult Run();

 private:
  // Writes one file of the site; false when the person asked to stop.
  bool Put(std::string_view name, std::string_view bytes);
  // A page's bytes as the file gets them: with no raw control character.
  void WriteClean(AtomicFile& file, std::string_view name, std::string_view bytes);
  // Tells of a file committed; false when the person asked to stop.
  bool Written(std::string_view name, const std::string& path);
  // Whether to go on: asks whoever watches the run, also while no file is written (checksums,
  // thumbnails), so that a stop is heard at once.
  bool KeepGoing();
  void MakeFolder(std::string_view name);
  bool WriteAssets();
  bool WriteFolders();
  bool WriteFolder(int f);
  // A folder page goes out in pieces while its rows are read one by one, so that a page of
  // many long descriptions is never held whole: its start, each row, its end.
  void StartFolderPage(int f, int k);
  void AddFolderRow(int f, const Row& row);
  bool EndFolderPage(int f, int k);
  // Reads row r and writes what it gives besides the folder page: its line of the row data,
  // its date for the feed, its own page.
  // What the run made for row r: its checksum and thumbnail.
  void AddMade(int r, Row& row) const;
  bool ReadRow(int r, Row& row);
  bool WriteEntryPage();
  void AppendCrumbs(int f);
  void AppendPager(int f, int k, const char* label);
  void AppendSubfolders(const SiteFolder& folder, size_t first, size_t last);
  bool WriteOwnPage(const Row& row);
  // The sorted orders need nothing but the grid: they are made on a thread of their own while
  // the folder pages are written, and written after them.
  void StartOrders();
  // Waits for them; false when they were stopped.
  bool JoinOrders();
  void StopOrders() noexcept;
  bool WriteRows();
  bool WriteFeed();
  bool WriteChecksums();
  // Before any file of the site: the manifest as it was, and the files this run is about to
  // write, so that a run killed outright leaves a site whose files the next run knows.
  void WriteManifestIntent(const std::string& earlierText, const std::vector<std::string>& earlier);
  void WriteThumbnails(const std::string& manifestText);
  // A folder's name as text.
  std::string FolderName(int f) const;

  const FileGrid& grid_;
  const PageOptions& options_;
  const ModernOptions& modern_;
  Disk own_;  // without the run's disk: one of the writer's own
  Disk& disk_;
  const ModernProgress& progress_;
  ModernSitePlan plan_;
  modern::RowReader reader_;
  const modern_texts::Texts& texts_;
  std::string topHtml_;  // the top title with the author's markup
  std::string topText_;

  // Files put in place 8192 at a time: each time costs a sync of the file system, and a
  // million-row site has 85,000 files (one in 1024 made the syncs a third of the batch's time).
  AtomicBatch batch_{8192, AtomicBatch::Writing::kInBackground};
  ModernSiteResult result_;
  std::vector<std::string> writtenNames_;
  std::string page_;                      // the page being put together
  std::unique_ptr<AtomicFile> pageFile_;  // where the folder page goes, piece by piece
  std::string ownPage_;                   // a row's own page
  std::string clean_;                     // a page with its raw controls replaced
  // The rows' lines go out in list order after the folders, which read the rows in folder
  // order: of each row only the start of its description is kept (the one part of the line
  // that needs a file read), all of them in one buffer; the rest comes from the grid again.
  std::string descriptions_;
  std::vector<uint64_t> descriptionAt_;    // of row r at [r - 1]: where it starts ...
  std::vector<uint32_t> descriptionSize_;  // ... and its bytes
  // The feed's rows as the folders are read: a heap of at most kFeedEntries date keys and
  // rows, the first to drop on top, so that a list of any size keeps fifty.
  std::vector<std::pair<int32_t, int>> newest_;
  std::vector<int> entryRows_;  // the rows of the entry page, written last
  Row row_;                     // the row in hand
  RowSums sums_;                // with checksums
  Thumbnails thumbs_;           // with thumbnails
  // The search data, its sorted orders made by ordersThread_ into orderPieces_ (names and
  // bytes, in writing order) until it is joined.
  std::unique_ptr<modern::SearchDataWriter> data_;
  std::vector<std::pair<std::string, std::string>> orderPieces_;
  std::atomic<bool> ordersStop_{false};
  std::exception_ptr ordersError_;
  bool ordersMade_ = false;
  std::thread ordersThread_;

 public:
  ~SiteWriter() { StopOrders(); }
};

bool SiteWriter::Put(std::string_view name, std::string_view bytes) {
  const std::string path = SiteFilePath(options_.htmlDir, name, options_.style);
  AtomicFile file(path, &disk_, &batch_);
  WriteClean(file, name, bytes);
  file.Commit();
  return Written(name, path);
}

void SiteWriter::WriteClean(AtomicFile& file, std::string_view name, std::string_view bytes) {
  if (name.ends_with(".html") && ReplaceControlCharacters(bytes, clean_)) bytes = clean_;
  file.Write(bytes);
}

bool SiteWriter::Written(std::string_view name, const std::string& path) {
  result_.written.push_back(path);
  writtenNames_.emplace_back(name);
  if (name.ends_with(".html")) ++result_.pages;
  return KeepGoing();
}

bool SiteWriter::KeepGoing() {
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

std::string SiteWriter::FolderName(int f) const {
  if (f == 0) return topText_;
  const std::string& path = plan_.folders[static_cast<size_t>(f)].path;
  size_t start = path.size();
  while (start > 0 && path[start - 1] != '/' && path[start - 1] != options_.style.separator) {
    --start;
  }
  return Utf8Text(std::string_view(path).substr(start));
}

bool SiteWriter::WriteOwnPage(const Row& row) {
  ownPage_.clear();
  modern::AppendPageStart(ownPage_, options_, {row.titleText, "../", "file", false});
  ownPage_ += "<article class=\"zt-row\" id=\"r" + std::to_string(row.row) + "\">\n";
  modern::AppendRowParts(ownPage_, row, options_, "../", {}, "h1");
  ownPage_ += "<p class=\"zt-back\"><a href=\"../" + plan_.RowPlace(row.row) + "\">";
  ownPage_ += texts_.backToList;
  ownPage_ += "</a></p>\n</article>\n";
  modern::AppendPageEnd(ownPage_, options_, plan_.rows);
  return Put(plan_.ownPages[static_cast<size_t>(row.row - 1)], ownPage_);
}

// Breadcrumbs from the top to folder f, the last one the page itself.
void SiteWriter::AppendCrumbs(int f) {
  if (f == 0) return;
  std::vector<int> chain;
  for (int g = f; g >= 0; g = plan_.folders[static_cast<size_t>(g)].parent) chain.push_back(g);
  page_ += "<nav class=\"zt-crumbs\" aria-label=\"";
  page_ += texts_.crumbs;
  page_ += "\">\n<ol>\n";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const int g = *it;
    if (g == f) {
      page_ += "<li><a href=\"" + ModernSitePlan::FolderPageName(g, 1).substr(8) +
               "\" aria-current=\"page\">";
    } else {
      page_ += "<li><a href=\"../" + ModernSitePlan::FolderPageName(g, 1) + "\">";
    }
    page_ += HtmlEscape(FolderName(g));
    page_ += "</a></li>\n";
  }
  page_ += "</ol>\n</nav>\n";
}

void SiteWriter::AppendPager(int f, int k, const char* label) {
  const SiteFolder& folder = plan_.folders[static_cast<size_t>(f)];
  if (folder.pages < 2) return;
  // Links between pages of one folder: they share a folder of the site.
  const auto href = [f](int page) {
    const std::string name = ModernSitePlan::FolderPageName(f, page);
    return f == 0 ? name : name.substr(8);
  };
  page_ += "<nav class=\"zt-pager\" aria-label=\"";
  page_ += label;
  page_ += "\">";
  if (k > 1) {
    page_ += "<a href=\"" + href(1) + "\">";
    page_ += texts_.first;
    page_ += "</a> <a rel=\"prev\" href=\"" + href(k - 1) + "\">";
    page_ += texts_.previous;
    page_ += "</a> ";
  }
  page_ += "<span class=\"zt-page-of\">";
  page_ += Fill(texts_.pageOf, {std::to_string(k), std::to_string(folder.pages)});
  page_ += "</span>";
  if (k < folder.pages) {
    page_ += " <a rel=\"next\" href=\"" + href(k + 1) + "\">";
    page_ += texts_.next;
    page_ += "</a> <a href=\"" + href(folder.pages) + "\">";
    page_ += texts_.last;
    page_ += "</a>";
  }
  page_ += "</nav>\n";
}

// The subfolder entries first..last (from 0) of a folder.
void SiteWriter::AppendSubfolders(const SiteFolder& folder, size_t first, size_t last) {
  const std::string_view root = folder.parent < 0 ? "" : "../";
  page_ += "<nav class=\"zt-folders\" aria-label=\"";
  page_ += texts_.folders;
  page_ += "\">\n<ul>\n";
  for (size_t e = first; e < last; ++e) {
    const int g = folder.folders[e];
    const SiteFolder& sub = plan_.folders[static_cast<size_t>(g)];
    page_ += "<li class=\"zt-folder\"><a href=\"";
    page_ += root;
    page_ += ModernSitePlan::FolderPageName(g, 1);
    page_ += "\">";
    page_ += HtmlEscape(FolderName(g));
    page_ += "</a> <span class=\"zt-meta\"><span class=\"zt-count\">";
    page_ += Fill(texts_.filesBelow, {std::to_string(sub.filesBelow)});
    page_ += "</span> ";
    modern::AppendSizeElement(page_, sub.sizeBelow, options_.russian);
    if (sub.newestBelow > 0) {
      page_ += ' ';
      modern::AppendDateElement(page_, sub.newestBelow, {}, options_.russian);
    }
    page_ += "</span></li>\n";
  }
  page_ += "</ul>\n</nav>\n";
}

void SiteWriter::StartFolderPage(int f, int k) {
  const SiteFolder& folder = plan_.folders[static_cast<size_t>(f)];
  const bool entry = f == 0 && k == 1;
  const std::string root = f == 0 ? "" : "../";
  const std::string name = FolderName(f);
  std::string title = f == 0 ? topText_ : name + " — " + topText_;
  std::string pageOf;
  if (folder.pages > 1) {
    pageOf = Fill(texts_.pageOf, {std::to_string(k), std::to_string(folder.pages)});
    title += " — " + pageOf;
  }
  const std::string pageName = ModernSitePlan::FolderPageName(f, k);
  pageFile_ = std::make_unique<AtomicFile>(SiteFilePath(options_.htmlDir, pageName, options_.style),
                                           &disk_, &batch_);
  page_.clear();
  modern::AppendPageStart(page_, options_, {title, root, entry ? "entry" : "folder", entry});
  AppendCrumbs(f);
  page_ += "<h1>";
  page_ += f == 0 ? topHtml_ : HtmlEscape(name);
  if (!pageOf.empty()) page_ += " <span class=\"zt-page-of\">— " + pageOf + "</span>";
  page_ += "</h1>\n";
  if (entry) page_ += "<div id=\"zt-results\" hidden></div>\n<div id=\"zt-all\"></div>\n";
  AppendPager(f, k, texts_.pagesTop);

  const size_t first = static_cast<size_t>(k - 1) * static_cast<size_t>(plan_.pageRows);
  const size_t last = std::min(folder.Entries(), first + static_cast<size_t>(plan_.pageRows));
  if (first < folder.folders.size()) {
    AppendSubfolders(folder, first, std::min(last, folder.folders.size()));
  }
  if (last > folder.folders.size()) {
    const size_t firstFile = std::max(first, folder.folders.size()) - folder.folders.size();
    page_ += "<ol class=\"zt-rows\" start=\"" + std::to_string(firstFile + 1) + "\">\n";
  }
}

void SiteWriter::AddFolderRow(int f, const Row& row) {
  const std::string_view root = f == 0 ? "" : "../";
  page_ += "<li class=\"zt-row\" id=\"r" + std::to_string(row.row) + "\">\n";
  std::string own = OwnPageUrl(plan_, row.row);
  if (!own.empty()) own.insert(0, root);
  modern::AppendRowParts(page_, row, options_, root, own, "h2");
  page_ += "</li>\n";
  // Whole rows go out: a character is never cut between two pieces.
  if (page_.size() >= kPagePiece) {
    WriteClean(*pageFile_, ".html", page_);
    page_.clear();
  }
}

bool SiteWriter::EndFolderPage(int f, int k) {
  const SiteFolder& folder = plan_.folders[static_cast<size_t>(f)];
  const size_t first = static_cast<size_t>(k - 1) * static_cast<size_t>(plan_.pageRows);
  const size_t last = std::min(folder.Entries(), first + static_cast<size_t>(plan_.pageRows));
  if (last > folder.folders.size()) page_ += "</ol>\n";
  if (plan_.rows == 0) {
    page_ += "<p>";
    page_ += texts_.emptyList;
    page_ += "</p>\n";
  }
  AppendPager(f, k, texts_.pagesBottom);
  modern::AppendPageEnd(page_, options_, plan_.rows);
  const std::string pageName = ModernSitePlan::FolderPageName(f, k);
  WriteClean(*pageFile_, pageName, page_);
  page_.clear();
  pageFile_->Commit();
  const std::string path = pageFile_->Target();
  pageFile_.reset();
  return Written(pageName, path);
}

void SiteWriter::AddMade(int r, Row& row) const {
  if (!sums_.hex.empty()) row.sha256 = sums_.hex[static_cast<size_t>(r - 1)];
  if (row.pictureUrl.empty() || thumbs_.byPicture.empty()) return;
  const auto it = thumbs_.byPicture.find(std::string(grid_.Cell(kColPicture, r)));
  if (it == thumbs_.byPicture.end()) return;
  row.thumbUrl = UrlEncode(it->second.name, PathStyle::Posix());
  row.thumbWidth = it->second.width;
  row.thumbHeight = it->second.height;
}

bool SiteWriter::ReadRow(int r, Row& row) {
  reader_.Read(r, row);
  AddMade(r, row);
  const std::string_view description = modern::RecordDescription(row.descText);
  descriptionAt_[static_cast<size_t>(r - 1)] = descriptions_.size();
  descriptionSize_[static_cast<size_t>(r - 1)] = static_cast<uint32_t>(description.size());
  descriptions_ += description;
  newest_.emplace_back(row.dateKey, r);
  std::push_heap(newest_.begin(), newest_.end(), NewerInFeed);
  if (newest_.size() > static_cast<size_t>(kFeedEntries)) {
    std::pop_heap(newest_.begin(), newest_.end(), NewerInFeed);
    newest_.pop_back();
  }
  return plan_.ownPages.empty() || WriteOwnPage(row);
}

bool SiteWriter::WriteFolder(int f) {
  const SiteFolder& folder = plan_.folders[static_cast<size_t>(f)];
  for (int k = 1; k <= folder.pages; ++k) {
    const size_t first = static_cast<size_t>(k - 1) * static_cast<size_t>(plan_.pageRows);
    const size_t last = std::min(folder.Entries(), first + static_cast<size_t>(plan_.pageRows));
    const size_t subs = folder.folders.size();
    // The entry page goes last of all, after the data it searches: its rows are read again
    // then.
    const bool entry = f == 0 && k == 1;
    if (!entry) StartFolderPage(f, k);
    for (size_t e = std::max(first, subs); e < last; ++e) {
      const int r = folder.rows[e - subs];
      if (!ReadRow(r, row_)) return false;
      if (entry) {
        entryRows_.push_back(r);
      } else {
        AddFolderRow(f, row_);
      }
    }
    if (!entry && !EndFolderPage(f, k)) return false;
  }
  return true;
}

bool SiteWriter::WriteEntryPage() {
  StartFolderPage(0, 1);
  for (const int r : entryRows_) {
    reader_.Read(r, row_);
    AddMade(r, row_);
    AddFolderRow(0, row_);
  }
  return EndFolderPage(0, 1);
}

bool SiteWriter::WriteFolders() {
  descriptionAt_.assign(static_cast<size_t>(plan_.rows), 0);
  descriptionSize_.assign(static_cast<size_t>(plan_.rows), 0);
  if (plan_.folders.size() > 1) MakeFolder("folders");
  if (!plan_.ownPages.empty()) MakeFolder("files");
  for (size_t f = 1; f < plan_.folders.size(); ++f) {
    if (!WriteFolder(static_cast<int>(f))) return false;
  }
  return WriteFolder(0);
}

void SiteWriter::StartOrders() {
  data_ = std::make_unique<modern::SearchDataWriter>(plan_.rows);
  ordersThread_ = std::thread([this] {
    try {
      // Only the grid is read here, as the folder pages read it too; nothing else is shared
      // until the thread is joined.
      const auto row = [](uint32_t i) { return static_cast<int>(i) + 1; };
      const modern::RowReader& reader = reader_;
      modern::SearchDataWriter::RowValues values;
      values.title = [&](uint32_t i, std::string& text) { text = reader.TitleText(row(i)); };
      values.path = [&](uint32_t i, std::string& text) { text = reader.PathText(row(i)); };
      values.date = [&](uint32_t i, std::string& text) { text = reader.DateText(row(i)); };
      values.size = [&](uint32_t i) { return reader.Size(row(i)); };
      ordersMade_ =
          data_->WriteOrdersAhead(values, [this](std::string_view name, std::string_view bytes) {
            orderPieces_.emplace_back(name, bytes);
            return !ordersStop_.load(std::memory_order_relaxed);
          });
    } catch (...) {
      ordersError_ = std::current_exception();
    }
  });
}

bool SiteWriter::JoinOrders() {
  if (ordersThread_.joinable()) ordersThread_.join();
  if (ordersError_ != nullptr) std::rethrow_exception(ordersError_);
  return ordersMade_;
}

void SiteWriter::StopOrders() noexcept {
  ordersStop_ = true;
  if (ordersThread_.joinable()) ordersThread_.join();
}

bool SiteWriter::WriteRows() {
  if (!JoinOrders()) return false;
  MakeFolder("data");
  for (auto& [name, bytes] : orderPieces_) {
    if (!Put(name, bytes)) return false;
    std::string().swap(bytes);
  }
  decltype(orderPieces_)().swap(orderPieces_);
  modern::SearchDataWriter& data = *data_;
  const modern::PutPiece put = [this](std::string_view name, std::string_view bytes) {
    return Put(name, bytes);
  };
  std::string record;
  for (int r = 1; r <= plan_.rows; ++r) {
    const auto i = static_cast<size_t>(r - 1);
    reader_.ReadCells(r, row_);
    row_.descText.assign(descriptions_, descriptionAt_[i], descriptionSize_[i]);
    record.clear();
    modern::AppendRowRecord(record, row_,
                            plan_.ownPages.empty() ? std::string_view() : plan_.ownPages[i],
                            plan_.RowPlace(r));
    if (!data.Add(record, put)) return false;
  }
  std::string().swap(descriptions_);
  std::vector<uint64_t>().swap(descriptionAt_);
  std::vector<uint32_t>().swap(descriptionSize_);
  return data.Finish(put);
}

bool SiteWriter::WriteFeed() {
  // The newest first; rows of one date in list order.
  std::sort_heap(newest_.begin(), newest_.end(), NewerInFeed);
  const size_t n = newest_.size();
  const int32_t newest = n > 0 ? newest_.front().first : 0;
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
    reader_.Read(newest_[i].second, row);
    feed += "<entry>\n<title>";
    AppendXmlText(feed, row.titleText);
    feed += "</title>\n<link href=\"" + plan_.RowPlace(row.row) + "\"/>\n<id>urn:zentrova:file:";
    AppendXmlText(feed, UrlEncode(grid_.Cell(kColPath, row.row), PathStyle::Posix()));
    feed += "</id>\n<updated>" + AtomDate(row.dateKey) + "</updated>\n";
    if (!row.descText.empty()) {
      feed += "<summary>";
      // The start of the description, as the search holds it: 50 entries of a long
      // description each would make a feed no reader fetches twice.
      AppendXmlText(feed, modern::RecordDescription(row.descText));
      feed += "</summary>\n";
    }
    feed += "</entry>\n";
  }
  feed += "</feed>\n";
  return Put("feed.xml", feed);
}

bool SiteWriter::WriteChecksums() {
  if (!modern_.checksums || !Sha256Available()) return true;
  return Put(kChecksumsName, ChecksumsText(grid_, sums_.hex, options_.style.separator));
}

// Before the pages that show them. Only thumbnails made anew are written; the others stay as
// they are.
void SiteWriter::WriteThumbnails(const std::string& manifestText) {
  if (!modern_.thumbnails || !ThumbnailsAvailable()) return;
  if (result_.cancelled) {
    // Stopped before the pictures: the thumbnails kept stay kept, as their files stay.
    thumbs_.kept = ParseKeptThumbnails(manifestText);
    return;
  }
  const std::vector<std::string> pictures = ShownPictures(grid_, options_, disk_);
  if (pictures.empty()) return;
  const DirectoryFiles folder(SiteFilePath(options_.htmlDir, kThumbnailFolder, options_.style),
                              options_.style.separator, &disk_);
  const auto present = [&folder](const std::string& name) {
    return folder.IsFile(std::string_view(name).substr(kThumbnailFolder.size() + 1));
  };
  bool folderMade = false;
  const auto put = [this, &folderMade](const std::string& name, const std::string& bytes) {
    if (!folderMade) MakeFolder(kThumbnailFolder);
    folderMade = true;
    AtomicFile file(SiteFilePath(options_.htmlDir, name, options_.style), &disk_, &batch_);
    file.Write(bytes);
    file.Commit();
  };
  thumbs_ = MakeThumbnails(pictures, options_.imagesDir, options_.style,
                           ParseKeptThumbnails(manifestText), present, put, {}, modern_.threads,
                           [this](size_t, size_t) { return KeepGoing(); });
  // Every thumbnail the pages show is a file of the site, kept ones too.
  std::vector<const SiteThumbnail*> shown;
  for (const auto& entry : thumbs_.byPicture) shown.push_back(&entry.second);
  std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->name < b->name; });
  for (const SiteThumbnail* thumb : shown) {
    result_.written.push_back(SiteFilePath(options_.htmlDir, thumb->name, options_.style));
    writtenNames_.push_back(thumb->name);
  }
  for (const ThumbnailProblem& p : thumbs_.problems) {
    result_.unthumbed.push_back(p.picture + ": " + p.why);
  }
  result_.picturesRead = thumbs_.made;
}

void SiteWriter::WriteManifestIntent(const std::string& earlierText,
                                     const std::vector<std::string>& earlier) {
  std::string text = earlierText.empty() ? SiteManifestText({}) : earlierText;
  if (text.back() != '\n') text += '\n';
  const std::unordered_set<std::string_view> had(earlier.begin(), earlier.end());
  for (const std::string& name : plan_.files) {
    if (had.count(name) == 0) text.append(name).append("\n");
  }
  AtomicFile manifest(SiteFilePath(options_.htmlDir, kSiteManifestName, options_.style), &disk_);
  manifest.Write(text);
  manifest.Commit();
}

ModernSiteResult SiteWriter::Run() {
  // Whoever calls (the batch program has said so already): nothing is written through a
  // link or over something that is not the site's.
  if (const std::vector<SiteProblem> problems = SiteFolderProblems(plan_, options_, disk_);
      !problems.empty()) {
    throw IoError("Unable to write the site: " + problems[0].path + ": " + problems[0].why);
  }
  const std::string manifestText = ReadSiteManifestText(options_.htmlDir, disk_, options_.style);
  const std::vector<std::string> earlier = SiteManifestNames(manifestText);
  WriteManifestIntent(manifestText, earlier);
  if (modern_.checksums && Sha256Available()) {
    sums_ = ComputeChecksums(grid_, options_.filesDir, options_.style, ParseKeptSums(manifestText),
                             modern_.threads, [this](size_t, size_t) { return KeepGoing(); });
    result_.unsummed = sums_.problems;
    result_.filesRead = sums_.filesRead;
  }
  bool done = false;
  try {
    WriteThumbnails(manifestText);
    if (!result_.cancelled) StartOrders();
    done = !result_.cancelled && WriteAssets() && WriteFolders() && WriteChecksums() &&
           WriteRows() && WriteFeed() && WriteEntryPage();
    StopOrders();
    batch_.Finish();
  } catch (...) {
    StopOrders();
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
  std::string text = SiteManifestText(names);
  AppendKeptSums(text, sums_.kept);
  AppendKeptThumbnails(text, thumbs_.kept);
  manifest.Write(text);
  manifest.Commit();
  return std::move(result_);
}

}  // namespace

std::string ModernSitePlan::FolderPageName(int f, int k) {
  std::string name = f == 0 ? "index" : "folders/" + std::to_string(f);
  if (k > 1) name += "-" + std::to_string(k);
  name += ".html";
  return name;
}

std::string ModernSitePlan::RowPlace(int r) const {
  const auto i = static_cast<size_t>(r - 1);
  return FolderPageName(rowFolder[i], PageOfEntry(rowEntry[i])) + "#r" + std::to_string(r);
}

std::string DefaultSiteTitle(const std::string& filesDir, bool russian, const PathStyle& style) {
  std::string_view dir = filesDir;
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == style.separator)) {
    dir.remove_suffix(1);
  }
  std::string name = ExtractFileName(dir, style);
  // "C:" of a drive root is no name either.
  if (name.size() == 2 && name[1] == ':' && style.separator == '\\') name.clear();
  if (name.empty()) return modern_texts::For(russian).contents;
  // The title is markup; the folder's name is text.
  return HtmlEscape(Utf8Text(name));
}

std::vector<std::string> ShownPictures(const FileGrid& grid, const PageOptions& options,
                                       Disk& disk) {
  std::vector<std::string> pictures;
  if (!options.picture && !options.gifAsAnchor) return pictures;
  // As the rows find them: names below the pictures folder.
  const DirectoryFiles images(options.imagesDir, '/', &disk);
  std::unordered_set<std::string_view> seen;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const std::string_view picture = grid.Cell(kColPicture, r);
    if (picture.empty() || !seen.insert(picture).second) continue;
    if (images.IsFile(picture)) pictures.emplace_back(picture);
  }
  return pictures;
}

std::vector<ThumbnailProblem> PicturesWithoutThumbnails(const FileGrid& grid,
                                                        const PageOptions& options,
                                                        const ModernOptions& modern, Disk& disk) {
  if (!modern.thumbnails || !ThumbnailsAvailable()) return {};
  const std::vector<std::string> pictures = ShownPictures(grid, options, disk);
  if (pictures.empty()) return {};
  const DirectoryFiles folder(SiteFilePath(options.htmlDir, kThumbnailFolder, options.style),
                              options.style.separator, &disk);
  const auto present = [&folder](const std::string& name) {
    return folder.IsFile(std::string_view(name).substr(kThumbnailFolder.size() + 1));
  };
  return MakeThumbnails(
             pictures, options.imagesDir, options.style,
             ParseKeptThumbnails(ReadSiteManifestText(options.htmlDir, disk, options.style)),
             present, {}, {}, modern.threads)
      .problems;
}

ModernSitePlan PlanModernSite(const FileGrid& grid, const PageOptions& options,
                              const ModernOptions& modern) {
  ModernSitePlan plan;
  plan.rows = std::max(0, grid.RowCount() - 1);
  plan.pageRows = std::max(1, modern.pageRows);
  PlanFolders(grid, options.style.separator, DateOrderOf(modern.datePattern), plan);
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
  // In the order the writer puts them: each folder page after the own pages of its rows,
  // the folders below the top first, the entry page last.
  const auto addFolder = [&plan](int f) {
    const SiteFolder& folder = plan.folders[static_cast<size_t>(f)];
    for (int k = 1; k <= folder.pages; ++k) {
      if (!plan.ownPages.empty()) {
        const size_t first = static_cast<size_t>(k - 1) * static_cast<size_t>(plan.pageRows);
        const size_t last = std::min(folder.Entries(), first + static_cast<size_t>(plan.pageRows));
        for (size_t e = std::max(first, folder.folders.size()); e < last; ++e) {
          const int r = folder.rows[e - folder.folders.size()];
          plan.files.push_back(plan.ownPages[static_cast<size_t>(r - 1)]);
        }
      }
      if (f != 0 || k != 1) plan.files.push_back(ModernSitePlan::FolderPageName(f, k));
    }
  };
  for (size_t f = 1; f < plan.folders.size(); ++f) addFolder(static_cast<int>(f));
  addFolder(0);
  if (modern.checksums && Sha256Available()) plan.files.emplace_back(kChecksumsName);
  modern::AppendOrderNames(plan.rows, plan.files);
  for (int k = 0; k < modern::RowPieces(plan.rows); ++k) {
    plan.files.push_back(modern::RowPieceName(k));
  }
  modern::AppendClosingDataNames(plan.rows, plan.files);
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
    } else if (name.starts_with("index-") || name.starts_with("folders/")) {
      page.kind = PlannedPage::Kind::kList;
    } else if (name.starts_with("data/") || name == kChecksumsName) {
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

std::vector<SiteProblem> SiteFolderProblems(const ModernSitePlan& plan, const PageOptions& options,
                                            Disk& disk) {
  std::vector<SiteProblem> problems;
  if (options.htmlDir.empty() || disk.KindOf(options.htmlDir) != EntryKind::kDirectory) {
    return problems;
  }
  const auto kindText = [&disk](const std::string& path) {
    if (disk.IsLink(path)) return std::string("a symbolic link stands there");
    switch (disk.KindOf(path)) {
      case EntryKind::kDirectory:
        return std::string("a folder stands there");
      case EntryKind::kOther:
        return std::string("something that is no file stands there (a FIFO, device or socket)");
      default:
        return std::string();
    }
  };
  for (const char* folder : {"assets", "files", "folders", "data", "thumbs"}) {
    const std::string path = SiteFilePath(options.htmlDir, folder, options.style);
    if (disk.IsLink(path)) {
      problems.push_back({path, "a symbolic link stands where the site keeps its own folder"});
    } else if (const EntryKind kind = disk.KindOf(path);
               kind != EntryKind::kMissing && kind != EntryKind::kDirectory) {
      problems.push_back({path, "a file stands where the site keeps its own folder"});
    }
  }
  const std::string manifest = SiteFilePath(options.htmlDir, kSiteManifestName, options.style);
  if (const std::string why = kindText(manifest); !why.empty()) {
    problems.push_back({manifest, why + " instead of the site's list of its files"});
  }
  // Links among the files of the plan: one listing per folder answers for all of them.
  std::unordered_map<std::string, std::unordered_set<std::string>> links;
  for (const std::string& name : plan.files) {
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
    auto it = links.find(folder);
    if (it == links.end()) {
      const std::string path =
          folder.empty() ? options.htmlDir : SiteFilePath(options.htmlDir, folder, options.style);
      const std::vector<std::string> found = disk.LinksIn(path);
      it = links.emplace(folder, std::unordered_set<std::string>(found.begin(), found.end())).first;
    }
    if (it->second.count(name.substr(slash == std::string::npos ? 0 : slash + 1)) != 0) {
      problems.push_back({SiteFilePath(options.htmlDir, name, options.style),
                          "a symbolic link stands where the site writes its file"});
    }
  }
  return problems;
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
  DirectoryFiles folders(SiteFilePath(options.htmlDir, "folders", options.style),
                         options.style.separator, &disk);
  DirectoryFiles data(SiteFilePath(options.htmlDir, "data", options.style), options.style.separator,
                      &disk);
  for (const std::string& name : plan.files) {
    if (ours.count(name) != 0) continue;
    bool exists = false;
    if (name.starts_with("assets/")) {
      exists = assets.Exists(std::string_view(name).substr(7));
    } else if (name.starts_with("files/")) {
      exists = files.Exists(std::string_view(name).substr(6));
    } else if (name.starts_with("folders/")) {
      exists = folders.Exists(std::string_view(name).substr(8));
    } else if (name.starts_with("data/")) {
      exists = data.Exists(std::string_view(name).substr(5));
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
  return WriteModernSite(grid, options, modern, PlanModernSite(grid, options, modern), disk,
                         progress);
}

ModernSiteResult WriteModernSite(const FileGrid& grid, const PageOptions& options,
                                 const ModernOptions& modern, ModernSitePlan plan, Disk* disk,
                                 const ModernProgress& progress) {
  SiteWriter writer(grid, options, modern, std::move(plan), disk, progress);
  return writer.Run();
}

}  // namespace zentrova
