// Description texts from outside: the character set guessed and decoded, the lines cleaned
// and put together as a description file, and shown as a page shows them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "base/text_lines.h"
#include "filelist/description_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = zentrova::DecodeForeignText(bytes);
  if (!zentrova::IsValidUtf8(utf8)) __builtin_trap();
  const std::string fileText = zentrova::DescriptionFileText(zentrova::CleanDescriptionLines(utf8));
  (void)zentrova::FoldNameCase(utf8);

  // A description file as the page writers read it: UTF-8 or Windows-1251, any line ends.
  zentrova::LineCursor lines(zentrova::SkipUtf8Bom(bytes));
  std::string page;
  while (!lines.AtEnd()) {
    const std::string_view line = lines.ReadLine();
    zentrova::AppendCp1251Html(
        page, zentrova::IsValidUtf8(line) ? std::string(line) : zentrova::Cp1251ToUtf8(line));
    (void)zentrova::ToDisplayUtf8(line);
  }
  (void)zentrova::ToCp1251(fileText);
  return 0;
}
