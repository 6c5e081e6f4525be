// Texts of the modern site's Atom feed from any title and description, as the feed writer
// makes them (the author's markup made plain, then XML text): what comes out is always
// character data of a well-formed document.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/encoding.h"
#include "modern/modern_rows.h"
#include "modern/plain_text.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Character data XML 1.0 reads: UTF-8 of allowed characters, no markup, and every "&" one
// of the entities written.
void CheckXmlText(std::string_view text) {
  Check(zentrova::IsValidUtf8(text));
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = zentrova::DecodeUtf8At(text, i, cp);
    Check(len > 0);
    Check(cp == '\t' || cp == '\n' || cp == '\r' || (cp >= 0x20 && cp != 0xFFFE && cp != 0xFFFF));
    Check(cp != '<' && cp != '>' && cp != '"');
    if (cp == '&') {
      const std::string_view rest = text.substr(i);
      Check(rest.starts_with("&amp;") || rest.starts_with("&lt;") || rest.starts_with("&gt;") ||
            rest.starts_with("&quot;"));
    }
    i += len;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string title = in.ConsumeRandomLengthString(512);
  const std::string description = in.ConsumeRemainingBytesAsString();

  // Raw bytes, as a careless caller would hand them.
  std::string out;
  zentrova::AppendXmlText(out, title);
  CheckXmlText(out);
  // As the feed writer hands them: the row's plain texts.
  out.clear();
  zentrova::AppendXmlText(out, zentrova::PlainText(zentrova::ToDisplayUtf8(title)));
  CheckXmlText(out);
  out.clear();
  const std::string plain = zentrova::PlainText(zentrova::ToDisplayUtf8(description));
  zentrova::AppendXmlText(out, zentrova::modern::RecordDescription(plain));
  CheckXmlText(out);
  return 0;
}
