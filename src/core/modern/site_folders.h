#pragma once

#include "filelist/file_grid.h"
#include "modern/modern_site.h"
#include "modern/plain_text.h"

namespace zentrova {

// Fills plan.folders, plan.rowFolder and plan.rowEntry from the rows' paths (whatever made
// the list: a scan, DIRINFO or the list file): a folder for every folder part, and the
// counts, sizes and newest dates below each. plan.rows and plan.pageRows are set already.
// separator: the path style's own, taken besides "/".
void PlanFolders(const FileGrid& grid, char separator, const DateOrder& order,
                 ModernSitePlan& plan);

}  // namespace zentrova
