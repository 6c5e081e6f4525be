#pragma once

#include <span>
#include <string_view>

namespace zentrova {

// A file of src/core/modern/assets, built into the program; the site holds it as
// assets/<name>.
struct EmbeddedAsset {
  std::string_view name;
  std::string_view bytes;
};

// Every asset, in name order (the source is made at build time by cmake/embed_assets.cmake).
std::span<const EmbeddedAsset> EmbeddedAssets();

}  // namespace zentrova
