#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zentrova::gui::testing {

// Makes dir (and any folders in the names) holding the files with the given contents.
void MakeTree(const std::string& dir,
              const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace zentrova::gui::testing
