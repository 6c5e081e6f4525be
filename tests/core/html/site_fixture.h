#pragma once

#include <string>
#include <vector>

#include "filelist/file_grid.h"
#include "html/page_options.h"

namespace zentrova::testing {

inline const std::string kData = ZENTROVA_TEST_DATA;
inline const std::string kSite = kData + "/site";
inline const std::string kGolden = kData + "/golden";

// A grid of the given rows (columns 0 to 6; the number in column 0 is filled in).
inline FileGrid MakeGrid(const std::vector<std::vector<std::string>>& rows) {
  FileGrid grid;
  grid.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    grid.SetCell(0, r, std::to_string(r));
    for (size_t c = 0; c < rows[i].size(); ++c) {
      grid.SetCell(static_cast<int>(c) + 1, r, rows[i][c]);
    }
  }
  return grid;
}

// The fixture site: a description with CR LF lines, one with LF only, an empty one and a
// missing one; a picture for the first row only (the second names a missing one).
inline FileGrid SiteGrid() {
  return MakeGrid({
      {"Архиватор АРК", "arc.zip", "1536", "05.03.24", "arc.gif", "arc.txt"},
      {"Tool & <i>kit</i>", "sub/tool.exe", "2097664", "06.03.24", "tool.gif", "tool.txt"},
      {"Пустое", "empty.dat", "999", "07.03.24", "", "empty.txt"},
      {"Readme", "docs/", "abc", "08.03.24", "", "readme.txt"},
  });
}

// Default options over the fixture site, with colours that tell every use apart.
inline PageOptions SiteOptions() {
  PageOptions o;
  o.htmlDir = kSite + "/html";
  o.filesDir = kSite + "/files";
  o.imagesDir = kSite + "/images";
  o.textsDir = kSite + "/texts";
  o.topTitle = "Архив программ";
  o.colors.font = 0x000000;
  o.colors.fontBack = 0xCCFFFF;   // #FFFFCC
  o.colors.title = 0x000080;      // #800000
  o.colors.titleBack = 0xFFCC99;  // #99CCFF
  o.colors.other = 0x004000;      // #004000
  o.colors.otherBack = 0xCCEEDD;  // #DDEECC
  o.dateText = "05.03.24 - 09:07";
  o.style = PathStyle::Posix();
  return o;
}

}  // namespace zentrova::testing
