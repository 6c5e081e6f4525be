#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "base/disk.h"
#include "base/paths.h"

namespace zentrova {

// The modern site keeps a list of the files it wrote in its folder, so that a later run
// can remove what it no longer writes (list pages of a longer list, pages of files gone)
// and nothing else.
inline constexpr const char* kSiteManifestName = ".zentrova-site";

// Whether name (relative, "/" between parts) is one the modern site writes: index.html,
// index-K.html, folders/N.html, folders/N-K.html, feed.xml, assets/<name>,
// files/<name>.html, the pieces of data/, thumbs/<16 hex digits>.jpg (and rows.js and list-K.html
// of earlier versions). Any other name a manifest holds (edited by hand, or damaged) is never
// touched.
bool IsSiteFileName(std::string_view name);

// The manifest in htmlDir as it stands; empty when there is none.
std::string ReadSiteManifestText(const std::string& htmlDir, Disk& disk,
                                 const PathStyle& style = PathStyle::Native());
// The names a manifest's text holds that IsSiteFileName accepts.
std::vector<std::string> SiteManifestNames(std::string_view text);

// The names the manifest in htmlDir holds that IsSiteFileName accepts; none when there is
// no manifest.
std::vector<std::string> ReadSiteManifest(const std::string& htmlDir, Disk& disk,
                                          const PathStyle& style = PathStyle::Native());

// The manifest's bytes for names.
std::string SiteManifestText(const std::vector<std::string>& names);

// htmlDir + separator + name with the style's separators.
std::string SiteFilePath(const std::string& htmlDir, std::string_view name,
                         const PathStyle& style = PathStyle::Native());

// When htmlDir lies inside the collection folder root (or is it), the files its manifest
// names (and the manifest itself) as the scan would list them: their paths below root, folder
// parts joined by the style's separator and "/" before the name. Empty otherwise. The scan
// skips them, so a site written inside its collection never lists itself.
std::vector<std::string> SiteFilesInCollection(const std::string& htmlDir, const std::string& root,
                                               Disk& disk,
                                               const PathStyle& style = PathStyle::Native());

// Removes the files of earlier that now does not hold, each only when it is a file (not a
// folder); returns the paths removed. A files/, folders/, data/ or thumbs/ folder left empty
// goes too.
std::vector<std::string> RemoveStaleSiteFiles(const std::string& htmlDir,
                                              const std::vector<std::string>& earlier,
                                              const std::vector<std::string>& now, Disk& disk,
                                              const PathStyle& style = PathStyle::Native());

}  // namespace zentrova
