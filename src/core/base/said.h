#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zentrova {

// The languages the wizard speaks. The batch program and the logs speak English.
enum class Language { kEnglish, kRussian };

// A text the core shows a person, in both languages. Patterns hold %1 ... %9 where data
// goes, since the two languages put it in different places.
struct Said {
  std::string_view english;
  std::string_view russian;
  std::string_view In(Language language) const {
    return language == Language::kRussian ? russian : english;
  }
};

// pattern with %1 ... %9 replaced by args[0] ... args[8] (data is never read as a pattern).
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string Fill(const Said& said, Language language, std::initializer_list<std::string_view> args);

// Why a picture has no thumbnail or a file no checksum, as the makers say it.
namespace said {
inline constexpr Said kNotReadableFile{"not a file that can be read",
                                       "не файл, который можно прочесть"};
inline constexpr Said kChangedWhileRead{"it changed while it was read",
                                        "он изменился, пока его читали"};
inline constexpr Said kPictureTooLarge{"the file is larger than a picture may be",
                                       "файл больше, чем может быть картинка"};
inline constexpr Said kNotAThumbnailKind{"not a picture of a kind thumbnails are made of",
                                         "картинка такого вида, из которого миниатюры не делаются"};
inline constexpr Said kUnreadablePicture{"not a picture that can be read",
                                         "не картинка, которую можно прочесть"};
inline constexpr Said kTooManyPixels{"more pixels than a thumbnail is made of",
                                     "больше точек, чем берётся для миниатюры"};
inline constexpr Said kPictureNotWhole{"not a picture that can be read whole",
                                       "картинка, которую не удаётся прочесть целиком"};
inline constexpr Said kTookTooLong{"it took longer than a picture may",
                                   "на картинку ушло больше времени, чем положено"};
inline constexpr Said kNoThumbnailsInBuild{"this build makes no thumbnails",
                                           "эта сборка не делает миниатюр"};
}  // namespace said

// One of the phrases above said in language when text is its English; any other text (a
// library's or the system's own) as it is.
std::string_view Translated(std::string_view text, Language language);

}  // namespace zentrova
