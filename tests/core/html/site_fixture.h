#pragma once

#include <string>
#include <vector>

#include "filelist/file_grid.h"
#include "html/page_options.h"
#include "support/grid_helpers.h"
#include "support/test_data.h"

namespace zentrova::testing {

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
  o.htmlDir = (kSite / "html").string();
  o.filesDir = (kSite / "files").string();
  o.imagesDir = (kSite / "images").string();
  o.textsDir = (kSite / "texts").string();
  o.topTitle = "Архив программ";
  o.colors.font = 0x000000;
  o.colors.fontBack = 0xCCFFFF;   // #FFFFCC
  o.colors.title = 0x000080;      // #800000
  o.colors.titleBack = 0xFFCC99;  // #99CCFF
  o.colors.other = 0x004000;      // #004000
  o.colors.otherBack = 0xCCEEDD;  // #DDEECC
  o.dateText = "05.03.24 - 09:07";
  o.style = PathStyle::Native();
  return o;
}

}  // namespace zentrova::testing
