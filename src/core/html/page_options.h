#pragma once

#include <functional>
#include <string>

#include "base/paths.h"
#include "html/htmlutil.h"

namespace zentrova {

struct PageColors {
  Color font = 0x000000;       // FColFont (written into no page)
  Color fontBack = 0xFFFFFF;   // FColFontBack
  Color title = 0x000000;      // FColTitle
  Color titleBack = 0xFFFFFF;  // FColTitleBack
  Color other = 0x000000;      // FColOther
  Color otherBack = 0xFFFFFF;  // FColOtherBack
};

// Everything the page writers read from the wizard, taken when a writer starts.
struct PageOptions {
  std::string htmlDir;                 // HTMLdir
  std::string filesDir;                // DirectoryEdit1
  std::string imagesDir;               // DirImages
  std::string textsDir;                // DirTexts
  std::string mainName = "index.htm";  // edtMainName
  std::string topName = "top.htm";     // edtTopName
  std::string catName = "cat.htm";     // edtCatName
  std::string listName = "list.htm";   // edtListName
  std::string topTitle;                // edtTopTitle

  bool russian = true;         // chkRussian
  bool titleTable = true;      // rbtnTitleTable
  bool separateFiles = false;  // rbtnSeparateFiles
  bool title = true;           // chkTitle
  bool fileName = true;        // chkFileName
  bool size = true;            // chkSize
  bool fileDate = true;        // chkFileDate
  bool picture = false;        // chkPicture
  bool description = true;     // chkDescription
  bool gifAsAnchor = false;    // chkGIFasAnchor

  PageColors colors;
  std::string dateText;  // GENERATOR date, "dd/mm/yy - hh:mm" with the locale's separators
  PathStyle style = PathStyle::Native();

  // One page per file as the wizard writes it: the first page's save dialog chooses the
  // folder of all of them, and the pages that exist there are asked about in one question.
  // Otherwise every page is offered on its own (the batch program's answers).
  bool filePagesAskOnce = false;
  // Told of every page a writer finishes: changed is false when the file held its bytes
  // already and was left alone. May be empty.
  std::function<void(const std::string& path, bool changed)> pageDone;
  // Called now and then while pages are written with the rows (or pages) done and their
  // number; it may throw RunCancelled to stop the run. May be empty.
  std::function<void(int done, int total)> progress;
};

}  // namespace zentrova
