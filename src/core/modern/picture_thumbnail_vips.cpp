#include <vips/vips.h>

#include <chrono>
#include <memory>
#include <string_view>

#include "base/errors.h"
#include "base/file_text.h"
#include "base/folder.h"
#include "base/said.h"
#include "modern/picture_thumbnail.h"

namespace zentrova {
namespace {

// Formats whose loaders are kept up as a browser's are; the rest (SVG, PDF, ImageMagick,
// scientific formats) are not run on files from anywhere.
// (libvips names a loader by its class.)
constexpr std::string_view kLoaders[] = {
    "VipsForeignLoadJpeg", "VipsForeignLoadPng",  "VipsForeignLoadGif", "VipsForeignLoadNsgif",
    "VipsForeignLoadWebp", "VipsForeignLoadTiff", "VipsForeignLoadHeif"};

template <typename T>
struct Unref {
  void operator()(T* object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref<T>>;

using Clock = std::chrono::steady_clock;

// Stops the work on an image once its time is up: libvips asks at each tile.
void OnEval(VipsImage* image, VipsProgress*, void* deadline) {
  if (Clock::now() > *static_cast<Clock::time_point*>(deadline)) {
    vips_image_set_kill(image, TRUE);
  }
}

bool KnownLoader(const char* loader) {
  if (loader == nullptr) return false;
  const std::string_view name(loader);
  for (const std::string_view known : kLoaders) {
    if (name.starts_with(known)) return true;
  }
  return false;
}

// The library's warnings would go to standard error, in the middle of the run's own report.
void Quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

bool Fail(std::string& why, const Said& text) {
  // libvips's messages of all threads share one buffer: the reason given is ours.
  vips_error_clear();
  why = text.english;
  return false;
}

}  // namespace

bool ThumbnailsAvailable() { return true; }

unsigned StartThumbnails() {
  // Once per process: later calls return at once.
  if (VIPS_INIT("zentrova") != 0) return 0;
  // The run makes one picture per core: one thread per picture, nothing kept between them.
  vips_concurrency_set(1);
  vips_cache_set_max(0);
  vips_cache_set_max_mem(0);
  vips_block_untrusted_set(TRUE);
  return g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, Quiet, nullptr);
}

void EndThumbnails(unsigned token) {
  if (token != 0) g_log_remove_handler("VIPS", token);
}

void EndThumbnailThread() { vips_thread_shutdown(); }

bool MakeThumbnail(const std::string& path, const ThumbnailBudget& budget, ThumbnailPicture& out,
                   std::string& why) {
  // Before the images, so that it outlives every handler that reads it.
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(budget.seconds);
  FileStamp stamp;
  if (KindOfPath(path) != EntryKind::kRegular || !StampOfPath(path, stamp)) {
    return Fail(why, said::kNotReadableFile);
  }
  if (stamp.size > budget.maxBytes) return Fail(why, said::kPictureTooLarge);
  const bool inMemory = stamp.size <= budget.readWholeBytes;
  WholeFile whole;
  if (inMemory) {
    try {
      whole = ReadWholeFile(path, static_cast<size_t>(budget.readWholeBytes));
    } catch (const IoError&) {
      return Fail(why, said::kNotReadableFile);
    }
    if (!whole.Opened()) return Fail(why, said::kNotReadableFile);
    // Grown past its size of a moment ago.
    if (!whole.whole) return Fail(why, said::kChangedWhileRead);
  }
  // A source, not a file name: libvips would read "[...]" at the end of a name as options.
  const Ref<VipsSource> source(
      inMemory ? vips_source_new_from_memory(whole.text.data(), whole.text.size())
               : vips_source_new_from_file(path.c_str()));
  if (!source) return Fail(why, said::kNotReadableFile);
  if (!KnownLoader(vips_foreign_find_load_source(source.get()))) {
    return Fail(why, said::kNotAThumbnailKind);
  }
  // The header alone: what the picture claims, before a pixel is decoded.
  {
    const Ref<VipsImage> header(
        vips_image_new_from_source(source.get(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!header) return Fail(why, said::kUnreadablePicture);
    const int64_t w = vips_image_get_width(header.get());
    const int64_t h = vips_image_get_height(header.get());
    if (w <= 0 || h <= 0 || w > budget.maxSide || h > budget.maxSide || w * h > budget.maxPixels) {
      return Fail(why, said::kTooManyPixels);
    }
  }
  // A picture cut short is only a warning to the JPEG decoder: any warning stops it. (Given
  // to the loader in its option text: a thumbnail of a source passes no "fail_on" of its own.)
  VipsImage* made = nullptr;
  if (vips_thumbnail_source(source.get(), &made, budget.box, "height", budget.box, "size",
                            VIPS_SIZE_DOWN, "option_string", "fail_on=warning", nullptr) != 0) {
    return Fail(why, said::kPictureNotWhole);
  }
  Ref<VipsImage> image(made);
  // Every browser shows an 8-bit sRGB JPEG; transparency goes onto white.
  VipsImage* next = nullptr;
  if (vips_colourspace(image.get(), &next, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
    return Fail(why, said::kPictureNotWhole);
  }
  image.reset(next);
  if (vips_image_hasalpha(image.get())) {
    VipsArrayDouble* white = vips_array_double_newv(1, 255.0);
    const int failed = vips_flatten(image.get(), &next, "background", white, nullptr);
    vips_area_unref(VIPS_AREA(white));
    if (failed != 0) return Fail(why, said::kPictureNotWhole);
    image.reset(next);
  }
  vips_image_set_progress(image.get(), TRUE);
  g_signal_connect(image.get(), "eval", G_CALLBACK(OnEval), &deadline);
  void* buffer = nullptr;
  size_t length = 0;
  // Huffman tables fitted to the picture: the same pixels in about a tenth fewer bytes, which a
  // page of hundreds of thumbnails feels. At 160 pixels quality 65 shows no blocks yet costs
  // about a fifth less than 80.
  if (vips_jpegsave_buffer(image.get(), &buffer, &length, "Q", 65, "strip", TRUE, "optimize_coding",
                           TRUE, nullptr) != 0) {
    return Fail(why, Clock::now() > deadline ? said::kTookTooLong : said::kPictureNotWhole);
  }
  out.bytes.assign(static_cast<const char*>(buffer), length);
  g_free(buffer);
  out.width = vips_image_get_width(image.get());
  out.height = vips_image_get_height(image.get());
  return true;
}

}  // namespace zentrova
